#include "platform/replacement_file.h"

#include <cstring>

#include "platform/failure.h"

namespace csv2kvn {

ReplacementFile::ReplacementFile(FileSystem& file_system, std::string path, std::size_t buffer_size)
    : file_system_(file_system), path_(std::move(path)), buffer_(buffer_size) {
  CheckIo(file_system_.CreateReplacement(path_, &temp_path_, &file_), FileOperation::kCreate,
          path_);
  open_ = true;
}

ReplacementFile::~ReplacementFile() {
  if (!committed_) Discard();
}

char* ReplacementFile::Extend(std::size_t size) {
  if (buffer_.size() - used_ < size) {
    StartWrite();
    if (buffer_.size() < size) buffer_.resize(size);
  }
  char* room = buffer_.data() + used_;
  used_ += size;
  return room;
}

void ReplacementFile::Append(std::string_view bytes) {
  if (!bytes.empty()) std::memcpy(Extend(bytes.size()), bytes.data(), bytes.size());
}

void ReplacementFile::Commit() {
  FinishWrite();
  if (used_ > 0)
    CheckIo(file_system_.Write(file_, buffer_.data(), used_), FileOperation::kWrite, path_);
  used_ = 0;
  open_ = false;  // a failed close releases the handle as well
  CheckIo(file_system_.Close(file_), FileOperation::kClose, path_);
  CheckIo(file_system_.RenameOver(temp_path_, path_), FileOperation::kRename, path_);
  committed_ = true;
}

void ReplacementFile::StartWrite() {
  // The full buffer is written by a thread of its own while the caller fills the other one, so
  // the system's copying of large files overlaps with making their content. One write is in
  // flight at a time, and its result is checked before the next one starts.
  if (used_ == 0) return;
  FinishWrite();
  std::swap(buffer_, in_flight_);
  if (buffer_.size() < in_flight_.size()) buffer_.resize(in_flight_.size());
  const std::size_t size = used_;
  used_ = 0;
  writer_ = std::thread(
      [this, size] { in_flight_result_ = file_system_.Write(file_, in_flight_.data(), size); });
}

void ReplacementFile::FinishWrite() {
  if (!writer_.joinable()) return;
  writer_.join();
  const ErrorCode result = in_flight_result_;
  in_flight_result_ = error::kSuccess;
  CheckIo(result, FileOperation::kWrite, path_);
}

void ReplacementFile::Discard() noexcept {
  // Clean-up after a failure: its own results cannot be reported and are ignored.
  if (writer_.joinable()) writer_.join();
  if (open_) file_system_.Close(file_);
  open_ = false;
  file_system_.Delete(temp_path_);
}

}  // namespace csv2kvn
