#include "platform/replacement_file.h"

#include <cstring>

#include "platform/failure.h"

namespace csv2kvn {

ReplacementFile::ReplacementFile(FileSystem& file_system, std::string path, std::size_t buffer_size)
    : file_system_(file_system), path_(std::move(path)), buffer_(buffer_size) {
  CheckIo(file_system_.CreateReplacement(path_, &temp_path_, &file_));
  open_ = true;
}

ReplacementFile::~ReplacementFile() {
  if (!committed_) Discard();
}

char* ReplacementFile::Extend(std::size_t size) {
  if (buffer_.size() - used_ < size) {
    Flush();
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
  Flush();
  open_ = false;  // a failed close releases the handle as well
  CheckIo(file_system_.Close(file_));
  CheckIo(file_system_.RenameOver(temp_path_, path_));
  committed_ = true;
}

void ReplacementFile::Flush() {
  if (used_ == 0) return;
  const std::size_t size = used_;
  used_ = 0;
  CheckIo(file_system_.Write(file_, buffer_.data(), size));
}

void ReplacementFile::Discard() noexcept {
  // Clean-up after a failure: its own results cannot be reported and are ignored.
  if (open_) file_system_.Close(file_);
  open_ = false;
  file_system_.Delete(temp_path_);
}

}  // namespace csv2kvn
