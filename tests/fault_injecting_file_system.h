// A FileSystem that forwards every call to another one (the in-memory fake or the real file
// layer), logs it, and fails the calls a test chooses instead of running them.
#pragma once

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "platform/file_system.h"

namespace csv2kvn {

enum class FsOp {
  kOpenForReading,
  kRead,
  kCreateReplacement,
  kReserve,
  kWrite,
  kSetLength,
  kSync,
  kClose,
  kRenameOver,
  kSyncFolderOf,
  kDelete,
  kRemoveLeftovers,
  kIdentify,
  kInspectExportTarget,
  kOpenStream,
};

const char* FsOpName(FsOp op);

class FaultInjectingFileSystem : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;

  /// Makes the `occurrence`-th call (from 1) of `op` fail with `code`.
  void FailOn(FsOp op, int occurrence, ErrorCode code);
  /// Makes the `index`-th operation (from 1) of any kind fail with `code`.
  void FailOperation(int index, ErrorCode code);
  /// Stops the machine after the `index`-th operation (0: before the first): every later one
  /// fails with 31 and reaches nothing, so the target keeps the state of that moment.
  void StopAfter(int index) { stop_after_ = index; }
  /// The most bytes one Read hands out, to cut the input at every possible place.
  std::size_t max_read_size = static_cast<std::size_t>(-1);

  /// Every operation called so far, in order, failed ones included (SizeHint and MapForReading
  /// are no operations).
  const std::vector<FsOp>& log() const { return log_; }

  ErrorCode Read(FileHandle file, char* buffer, std::size_t size, std::size_t* count) override;
  /// A failed close still closes the file, as the interface promises.
  ErrorCode Close(FileHandle file) override;
  ErrorCode OpenForReading(const Path& path, FileHandle* file) override;
  ErrorCode CreateReplacement(const Path& path, Path* temp_path, FileHandle* file) override;
  ErrorCode Reserve(FileHandle file, std::uint64_t size) override;
  ErrorCode Write(FileHandle file, const char* data, std::size_t size) override;
  ErrorCode SetLength(FileHandle file, std::uint64_t size) override;
  ErrorCode Sync(FileHandle file) override;
  ErrorCode RenameOver(const Path& from, const Path& to) override;
  ErrorCode SyncFolderOf(const Path& path) override;
  ErrorCode Delete(const Path& path) override;
  ErrorCode RemoveLeftovers(const Path& path, const ContentMark& mark) override;
  ErrorCode Identify(const Path& path, FileIdentity* identity) override;
  ErrorCode InspectExportTarget(const Path& path, ExportTarget* found) override;
  ErrorCode OpenStream(const Path& path, FileHandle* file) override;

 private:
  /// Logs `op` and gives the code it must fail with, or 0.
  ErrorCode Begin(FsOp op);

  std::vector<FsOp> log_;
  std::map<FsOp, int> calls_;
  std::map<std::pair<FsOp, int>, ErrorCode> op_failures_;
  std::map<int, ErrorCode> index_failures_;
  int stop_after_ = -1;
};

}  // namespace csv2kvn
