/*
 * Passes file operations on to another file system, after logging each one and deciding whether it
 * should fail. Every operation starts with Begin, which numbers the call; a nonzero code is
 * returned at once and the target is not touched, except by Close. Failures are planned beforehand
 * with FailOn or FailOperation, and a test can run once without them to learn from the log how
 * many calls there are to fail.
 */
#include "fault_injecting_file_system.h"

#include <algorithm>

namespace csv2kvn {

// Without a default case, compilers can warn when an operation is added to the enum but not here.
// The "?" is left for values outside the enum.
const char* FsOpName(FsOp op) {
  switch (op) {
    case FsOp::kOpenForReading:
      return "OpenForReading";
    case FsOp::kRead:
      return "Read";
    case FsOp::kCreateReplacement:
      return "CreateReplacement";
    case FsOp::kReserve:
      return "Reserve";
    case FsOp::kWrite:
      return "Write";
    case FsOp::kSetLength:
      return "SetLength";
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
    case FsOp::kIdentify:
      return "Identify";
    case FsOp::kInspectExportTarget:
      return "InspectExportTarget";
    case FsOp::kOpenStream:
      return "OpenStream";
  }
  return "?";
}

// Occurrences count from 1 for each kind of operation. After one create and two writes, the second
// write is occurrence 2 of kWrite but operation 3 for FailOperation. Planning the same occurrence
// again replaces its code.
void FaultInjectingFileSystem::FailOn(FsOp op, int occurrence, ErrorCode code) {
  op_failures_[{op, occurrence}] = code;
}

void FaultInjectingFileSystem::FailOperation(int index, ErrorCode code) {
  index_failures_[index] = code;
}

// Logs and counts before deciding, so a failed call uses up its number and a retry is the next
// occurrence. A stop takes precedence over a failure by index, and that over one by operation.
ErrorCode FaultInjectingFileSystem::Begin(FsOp op) {
  log_.push_back(op);
  const int occurrence = ++calls_[op];
  // A negative value means no stop. With 3, the first three calls go on as usual and every later
  // one fails.
  if (stop_after_ >= 0 && static_cast<int>(log_.size()) > stop_after_) return error::kGenFailure;
  if (auto it = index_failures_.find(static_cast<int>(log_.size())); it != index_failures_.end()) {
    return it->second;
  }
  if (auto it = op_failures_.find({op, occurrence}); it != op_failures_.end()) return it->second;
  return error::kSuccess;
}

ErrorCode FaultInjectingFileSystem::Read(FileHandle file, char* buffer, std::size_t size,
                                         std::size_t* count) {
  if (ErrorCode code = Begin(FsOp::kRead)) return code;
  // The cap forces short reads, so callers must cope with getting fewer bytes than they asked for.
  return target().Read(file, buffer, std::min(size, max_read_size), count);
}

ErrorCode FaultInjectingFileSystem::Close(FileHandle file) {
  const ErrorCode code = Begin(FsOp::kClose);
  // After the stop nothing reaches the target, not even a close, so its files stay open as when a
  // program dies.
  if (stop_after_ >= 0 && static_cast<int>(log_.size()) > stop_after_) return code;
  // A planned failure still closes the target's file; otherwise the test's count of open files
  // would show a leak the caller did not cause. The planned code wins over the target's own.
  const ErrorCode closed = target().Close(file);
  return code ? code : closed;
}

ErrorCode FaultInjectingFileSystem::OpenForReading(const Path& path, FileHandle* file) {
  if (ErrorCode code = Begin(FsOp::kOpenForReading)) return code;
  return target().OpenForReading(path, file);
}

ErrorCode FaultInjectingFileSystem::CreateReplacement(const Path& path, Path* temp_path,
                                                      FileHandle* file) {
  if (ErrorCode code = Begin(FsOp::kCreateReplacement)) return code;
  return target().CreateReplacement(path, temp_path, file);
}

ErrorCode FaultInjectingFileSystem::Reserve(FileHandle file, std::uint64_t size) {
  if (ErrorCode code = Begin(FsOp::kReserve)) return code;
  return target().Reserve(file, size);
}

ErrorCode FaultInjectingFileSystem::Write(FileHandle file, const char* data, std::size_t size) {
  // The declaration in the condition relies on success being zero. A planned failure writes
  // nothing at all, unlike a full disk in the fake, which takes the part that fits.
  if (ErrorCode code = Begin(FsOp::kWrite)) return code;
  return target().Write(file, data, size);
}

ErrorCode FaultInjectingFileSystem::SetLength(FileHandle file, std::uint64_t size) {
  if (ErrorCode code = Begin(FsOp::kSetLength)) return code;
  return target().SetLength(file, size);
}

ErrorCode FaultInjectingFileSystem::Sync(FileHandle file) {
  if (ErrorCode code = Begin(FsOp::kSync)) return code;
  return target().Sync(file);
}

ErrorCode FaultInjectingFileSystem::RenameOver(const Path& from, const Path& to) {
  // A failure here leaves both names as they were, so the caller still has its temporary file to
  // clean up.
  if (ErrorCode code = Begin(FsOp::kRenameOver)) return code;
  return target().RenameOver(from, to);
}

ErrorCode FaultInjectingFileSystem::SyncFolderOf(const Path& path) {
  if (ErrorCode code = Begin(FsOp::kSyncFolderOf)) return code;
  return target().SyncFolderOf(path);
}

ErrorCode FaultInjectingFileSystem::Delete(const Path& path) {
  // Failing this leaves the file in place, which shows how a caller copes when its own clean-up
  // does not work.
  if (ErrorCode code = Begin(FsOp::kDelete)) return code;
  return target().Delete(path);
}

ErrorCode FaultInjectingFileSystem::RemoveLeftovers(const Path& path, const ContentMark& mark) {
  if (ErrorCode code = Begin(FsOp::kRemoveLeftovers)) return code;
  return target().RemoveLeftovers(path, mark);
}

ErrorCode FaultInjectingFileSystem::Identify(const Path& path, FileIdentity* identity) {
  if (ErrorCode code = Begin(FsOp::kIdentify)) return code;
  return target().Identify(path, identity);
}

ErrorCode FaultInjectingFileSystem::InspectExportTarget(const Path& path, ExportTarget* found) {
  if (ErrorCode code = Begin(FsOp::kInspectExportTarget)) return code;
  return target().InspectExportTarget(path, found);
}

ErrorCode FaultInjectingFileSystem::OpenStream(const Path& path, FileHandle* file) {
  if (ErrorCode code = Begin(FsOp::kOpenStream)) return code;
  return target().OpenStream(path, file);
}

}  // namespace csv2kvn
