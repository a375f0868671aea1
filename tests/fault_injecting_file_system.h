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
  kWrite,
  kSync,
  kClose,
  kRenameOver,
  kSyncFolderOf,
  kDelete,
  kRemoveLeftovers
};

const char* FsOpName(FsOp op);

class FaultInjectingFileSystem : public FileSystem {
 public:
  explicit FaultInjectingFileSystem(FileSystem& target) : target_(target) {}

  /// Makes the `occurrence`-th call (from 1) of `op` fail with `code`.
  void FailOn(FsOp op, int occurrence, ErrorCode code);
  /// Makes the `index`-th operation (from 1) of any kind fail with `code`.
  void FailOperation(int index, ErrorCode code);
  /// Stops the machine after the `index`-th operation (0: before the first): every later one
  /// fails with 31 and reaches nothing, so the target keeps the state of that moment.
  void StopAfter(int index) { stop_after_ = index; }
  /// The most bytes one Read hands out, to cut the input at every possible place.
  std::size_t max_read_size = static_cast<std::size_t>(-1);

  /// Every operation called so far, in order, failed ones included (SizeHint is no operation).
  const std::vector<FsOp>& log() const { return log_; }

  ErrorCode OpenForReading(const std::string& path, FileHandle* file) override;
  std::uint64_t SizeHint(FileHandle file) override;
  ErrorCode Read(FileHandle file, char* buffer, std::size_t size, std::size_t* count) override;
  ErrorCode CreateReplacement(const std::string& path, std::string* temp_path,
                              FileHandle* file) override;
  ErrorCode Write(FileHandle file, const char* data, std::size_t size) override;
  ErrorCode Sync(FileHandle file) override;
  /// A failed close still closes the file, as the interface promises.
  ErrorCode Close(FileHandle file) override;
  ErrorCode RenameOver(const std::string& from, const std::string& to) override;
  ErrorCode SyncFolderOf(const std::string& path) override;
  ErrorCode Delete(const std::string& path) override;
  ErrorCode RemoveLeftovers(const std::string& path) override;

 private:
  /// Logs `op` and gives the code it must fail with, or 0.
  ErrorCode Begin(FsOp op);

  FileSystem& target_;
  std::vector<FsOp> log_;
  std::map<FsOp, int> calls_;
  std::map<std::pair<FsOp, int>, ErrorCode> op_failures_;
  std::map<int, ErrorCode> index_failures_;
  int stop_after_ = -1;
};

}  // namespace csv2kvn
