#include "fault_injecting_file_system.h"

#include <algorithm>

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
    case FsOp::kSync:
      return "Sync";
    case FsOp::kClose:
      return "Close";
    case FsOp::kRenameOver:
      return "RenameOver";
    case FsOp::kSyncFolderOf:
      return "SyncFolderOf";
    case FsOp::kDelete:
      return "Delete";
    case FsOp::kRemoveLeftovers:
      return "RemoveLeftovers";
  }
  return "?";
}

void FaultInjectingFileSystem::FailOn(FsOp op, int occurrence, ErrorCode code) {
  op_failures_[{op, occurrence}] = code;
}

void FaultInjectingFileSystem::FailOperation(int index, ErrorCode code) {
  index_failures_[index] = code;
}

ErrorCode FaultInjectingFileSystem::Begin(FsOp op) {
  log_.push_back(op);
  const int occurrence = ++calls_[op];
  if (stop_after_ >= 0 && static_cast<int>(log_.size()) > stop_after_) return error::kGenFailure;
  if (auto it = index_failures_.find(static_cast<int>(log_.size())); it != index_failures_.end()) {
    return it->second;
  }
  if (auto it = op_failures_.find({op, occurrence}); it != op_failures_.end()) return it->second;
  return error::kSuccess;
}

ErrorCode FaultInjectingFileSystem::OpenForReading(const std::string& path, FileHandle* file) {
  if (ErrorCode code = Begin(FsOp::kOpenForReading)) return code;
  return target_.OpenForReading(path, file);
}

std::uint64_t FaultInjectingFileSystem::SizeHint(FileHandle file) { return target_.SizeHint(file); }

ErrorCode FaultInjectingFileSystem::Read(FileHandle file, char* buffer, std::size_t size,
                                         std::size_t* count) {
  if (ErrorCode code = Begin(FsOp::kRead)) return code;
  return target_.Read(file, buffer, std::min(size, max_read_size), count);
}

ErrorCode FaultInjectingFileSystem::CreateReplacement(const std::string& path,
                                                      std::string* temp_path, FileHandle* file) {
  if (ErrorCode code = Begin(FsOp::kCreateReplacement)) return code;
  return target_.CreateReplacement(path, temp_path, file);
}

ErrorCode FaultInjectingFileSystem::Write(FileHandle file, const char* data, std::size_t size) {
  if (ErrorCode code = Begin(FsOp::kWrite)) return code;
  return target_.Write(file, data, size);
}

ErrorCode FaultInjectingFileSystem::Sync(FileHandle file) {
  if (ErrorCode code = Begin(FsOp::kSync)) return code;
  return target_.Sync(file);
}

ErrorCode FaultInjectingFileSystem::Close(FileHandle file) {
  const ErrorCode code = Begin(FsOp::kClose);
  if (stop_after_ >= 0 && static_cast<int>(log_.size()) > stop_after_) return code;
  const ErrorCode closed = target_.Close(file);
  return code ? code : closed;
}

ErrorCode FaultInjectingFileSystem::SyncFolderOf(const std::string& path) {
  if (ErrorCode code = Begin(FsOp::kSyncFolderOf)) return code;
  return target_.SyncFolderOf(path);
}

ErrorCode FaultInjectingFileSystem::RemoveLeftovers(const std::string& path) {
  if (ErrorCode code = Begin(FsOp::kRemoveLeftovers)) return code;
  return target_.RemoveLeftovers(path);
}

ErrorCode FaultInjectingFileSystem::RenameOver(const std::string& from, const std::string& to) {
  if (ErrorCode code = Begin(FsOp::kRenameOver)) return code;
  return target_.RenameOver(from, to);
}

ErrorCode FaultInjectingFileSystem::Delete(const std::string& path) {
  if (ErrorCode code = Begin(FsOp::kDelete)) return code;
  return target_.Delete(path);
}

}  // namespace csv2kvn
