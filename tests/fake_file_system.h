// An in-memory FileSystem for tests: files and folders in maps, and the failures a real system
// gives for missing folders, read-only and held files. To make any operation fail, wrap it in a
// FaultInjectingFileSystem.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>

#include "platform/file_system.h"

namespace csv2kvn {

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

  bool FolderExists(const std::string& path) const;

  std::map<FileHandle, OpenFile> open_;
  FileHandle next_handle_ = 1;
  int temp_count_ = 0;
};

}  // namespace csv2kvn
