#include "platform/replacement_file.h"

#include <cstring>

#include "platform/failure.h"

namespace csv2kvn {

namespace {

void Reserve(std::size_t size, std::unique_ptr<char[]>& data, std::size_t& capacity) {
  if (capacity >= size) return;
  data = std::make_unique_for_overwrite<char[]>(size);
  capacity = size;
}

}  // namespace

ReplacementFile::ReplacementFile(FileSystem& file_system, Path path, std::uint64_t size,
                                 ContentMark mark, std::size_t buffer_size)
    : file_system_(file_system), path_(std::move(path)) {
  Reserve(buffer_size, buffer_.data, buffer_.capacity);
  CheckIo(file_system_.CreateReplacement(path_, &temp_path_, &file_), FileOperation::kCreate,
          path_);
  open_ = true;
  // The leftovers of killed runs would take room the new file needs. Removing them is a
  // courtesy: the conversion does not depend on it, so its failure is not reported.
  file_system_.RemoveLeftovers(path_, mark);
  // Written in place, the earlier file is overwritten from its first byte: the room for the
  // new content is taken first, so that a full disk refuses with the earlier file whole.
  // A constructor that throws runs no destructor: the file is closed here.
  if (const ErrorCode reserved = InPlace() ? file_system_.Reserve(file_, size) : error::kSuccess) {
    Discard();
    throw IoFailure(reserved, FileOperation::kWrite, path_);
  }
}

ReplacementFile::~ReplacementFile() {
  if (!committed_) Discard();
}

char* ReplacementFile::Extend(std::size_t size) {
  if (buffer_.capacity - used_ < size) {
    if (used_ > 0) Write(buffer_.data.get(), used_);
    used_ = 0;
    Reserve(size, buffer_.data, buffer_.capacity);
  }
  char* room = buffer_.data.get() + used_;
  used_ += size;
  return room;
}

void ReplacementFile::Append(std::string_view bytes) {
  if (!bytes.empty()) std::memcpy(Extend(bytes.size()), bytes.data(), bytes.size());
}

void ReplacementFile::WriteThrough(const char* data, std::size_t size) {
  if (used_ > 0) Write(buffer_.data.get(), used_);
  used_ = 0;
  if (size > 0) Write(data, size);
}

void ReplacementFile::Commit() {
  if (used_ > 0) Write(buffer_.data.get(), used_);
  used_ = 0;
  // In place, the earlier file may have been longer.
  if (InPlace()) {
    CheckIo(file_system_.SetLength(file_, written_), FileOperation::kOverwrite, path_);
  }
  // The data reaches the disk before the name does, and the name before success is reported:
  // after a crash the file at path_ is the earlier one or the whole new one, never a part.
  CheckIo(file_system_.Sync(file_), Spoiling(FileOperation::kSync), path_);
  open_ = false;  // a failed close releases the handle as well
  CheckIo(file_system_.Close(file_), Spoiling(FileOperation::kClose), path_);
  if (!InPlace()) {
    CheckIo(file_system_.RenameOver(temp_path_, path_), FileOperation::kRename, path_);
  }
  committed_ = true;
  // The new file is in place; a failure here means it may not survive a crash, and says so.
  if (const ErrorCode synced = file_system_.SyncFolderOf(path_); synced != error::kSuccess) {
    throw NotDurableFailure(synced, FileOperation::kSync, path_);
  }
}

void ReplacementFile::Write(const char* data, std::size_t size) {
  CheckIo(file_system_.Write(file_, data, size), Spoiling(FileOperation::kWrite), path_);
  written_ += size;
}

void ReplacementFile::Discard() noexcept {
  // Clean-up after a failure: its own results cannot be reported and are ignored.
  if (open_) file_system_.Close(file_);
  open_ = false;
  if (!InPlace()) file_system_.Delete(temp_path_);
}

}  // namespace csv2kvn
