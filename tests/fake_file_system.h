// An in-memory FileSystem for tests: files and folders in maps, a log of every operation, and
// any one operation made to fail with any code.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace csv2kvn {

enum class FsOp {
  kOpenForReading,
  kRead,
  kCreateReplacement,
  kWrite,
  kClose,
  kRenameOver,
  kDelete
};

const char* FsOpName(FsOp op);

/// Paths use "/"; a path's folder is everything before its last "/".
class FakeFileSystem : public FileSystem {
 public:
  /// Files by path, with their content.
  std::map<std::string, std::string> files;
  /// Folders that exist; "" (the current folder) always does.
  std::set<std::string> folders;
  /// Existing files that may not be written (creation gives 5) or that another process holds
  /// open (creation gives 32).
  std::set<std::string> read_only;
  std::set<std::string> held_open;
  /// The most bytes one Read hands out, to cut the input at every possible place.
  std::size_t max_read_size = static_cast<std::size_t>(-1);

  /// Makes the `occurrence`-th call (from 1) of `op` fail with `code`.
  void FailOn(FsOp op, int occurrence, ErrorCode code);
  /// Makes the `index`-th operation (from 1) of any kind fail with `code`.
  void FailOperation(int index, ErrorCode code);

  /// Every operation called so far, in order, failed ones included.
  const std::vector<FsOp>& log() const { return log_; }
  /// Files opened and not yet closed.
  int open_files() const { return static_cast<int>(open_.size()); }

  ErrorCode OpenForReading(const std::string& path, FileHandle* file) override;
  std::uint64_t SizeHint(FileHandle file) override;
  ErrorCode Read(FileHandle file, char* buffer, std::size_t size, std::size_t* count) override;
  ErrorCode CreateReplacement(const std::string& path, std::string* temp_path,
                              FileHandle* file) override;
  ErrorCode Write(FileHandle file, const char* data, std::size_t size) override;
  ErrorCode Close(FileHandle file) override;
  ErrorCode RenameOver(const std::string& from, const std::string& to) override;
  ErrorCode Delete(const std::string& path) override;

 private:
  struct OpenFile {
    std::string path;
    std::size_t position = 0;
  };

  /// Logs `op` and gives the code it must fail with, or 0.
  ErrorCode Begin(FsOp op);
  bool FolderExists(const std::string& path) const;

  std::vector<FsOp> log_;
  std::map<FsOp, int> calls_;
  std::map<std::pair<FsOp, int>, ErrorCode> op_failures_;
  std::map<int, ErrorCode> index_failures_;
  std::map<FileHandle, OpenFile> open_;
  FileHandle next_handle_ = 1;
  int temp_count_ = 0;
};

}  // namespace csv2kvn
