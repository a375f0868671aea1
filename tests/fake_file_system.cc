#include "fake_file_system.h"

#include <algorithm>
#include <cstring>

namespace csv2kvn {

const char* FsOpName(FsOp op) {
  switch (op) {
    case FsOp::kOpenForReading:
      return "OpenForReading";
    case FsOp::kRead:
      return "Read";
    case FsOp::kCreateReplacement:
      return "CreateReplacement";
    case FsOp::kWrite:
      return "Write";
    case FsOp::kClose:
      return "Close";
    case FsOp::kRenameOver:
      return "RenameOver";
    case FsOp::kDelete:
      return "Delete";
  }
  return "?";
}

void FakeFileSystem::FailOn(FsOp op, int occurrence, ErrorCode code) {
  op_failures_[{op, occurrence}] = code;
}

void FakeFileSystem::FailOperation(int index, ErrorCode code) { index_failures_[index] = code; }

ErrorCode FakeFileSystem::Begin(FsOp op) {
  log_.push_back(op);
  const int occurrence = ++calls_[op];
  if (auto it = index_failures_.find(static_cast<int>(log_.size())); it != index_failures_.end()) {
    return it->second;
  }
  if (auto it = op_failures_.find({op, occurrence}); it != op_failures_.end()) return it->second;
  return error::kSuccess;
}

bool FakeFileSystem::FolderExists(const std::string& path) const {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos || folders.count(path.substr(0, slash)) > 0;
}

ErrorCode FakeFileSystem::OpenForReading(const std::string& path, FileHandle* file) {
  if (ErrorCode code = Begin(FsOp::kOpenForReading)) return code;
  if (!FolderExists(path)) return error::kPathNotFound;
  if (files.count(path) == 0) return error::kFileNotFound;
  if (held_open.count(path) > 0) return error::kSharingViolation;
  *file = next_handle_++;
  open_[*file] = {path, 0};
  return error::kSuccess;
}

std::uint64_t FakeFileSystem::SizeHint(FileHandle file) {
  return files[open_.at(file).path].size();
}

ErrorCode FakeFileSystem::Read(FileHandle file, char* buffer, std::size_t size,
                               std::size_t* count) {
  if (ErrorCode code = Begin(FsOp::kRead)) return code;
  OpenFile& open = open_.at(file);
  const std::string& content = files[open.path];
  const std::size_t n = std::min({size, max_read_size, content.size() - open.position});
  if (n > 0) std::memcpy(buffer, content.data() + open.position, n);
  open.position += n;
  *count = n;
  return error::kSuccess;
}

ErrorCode FakeFileSystem::CreateReplacement(const std::string& path, std::string* temp_path,
                                            FileHandle* file) {
  if (ErrorCode code = Begin(FsOp::kCreateReplacement)) return code;
  if (!FolderExists(path)) return error::kPathNotFound;
  if (files.count(path) > 0 && read_only.count(path) > 0) return error::kAccessDenied;
  if (files.count(path) > 0 && held_open.count(path) > 0) return error::kSharingViolation;
  *temp_path = path + ".tmp" + std::to_string(++temp_count_);
  files[*temp_path] = "";
  *file = next_handle_++;
  open_[*file] = {*temp_path, 0};
  return error::kSuccess;
}

ErrorCode FakeFileSystem::Write(FileHandle file, const char* data, std::size_t size) {
  if (ErrorCode code = Begin(FsOp::kWrite)) return code;
  files[open_.at(file).path].append(data, size);
  return error::kSuccess;
}

ErrorCode FakeFileSystem::Close(FileHandle file) {
  const ErrorCode code = Begin(FsOp::kClose);
  open_.erase(file);  // the handle is gone even when closing fails
  return code;
}

ErrorCode FakeFileSystem::RenameOver(const std::string& from, const std::string& to) {
  if (ErrorCode code = Begin(FsOp::kRenameOver)) return code;
  if (files.count(from) == 0) return error::kFileNotFound;
  if (read_only.count(to) > 0 && files.count(to) > 0) return error::kAccessDenied;
  files[to] = std::move(files[from]);
  files.erase(from);
  return error::kSuccess;
}

ErrorCode FakeFileSystem::Delete(const std::string& path) {
  if (ErrorCode code = Begin(FsOp::kDelete)) return code;
  if (!FolderExists(path)) return error::kPathNotFound;
  if (files.erase(path) == 0) return error::kFileNotFound;
  return error::kSuccess;
}

}  // namespace csv2kvn
