// The page's files: whole files in memory, named by the names the page gives them (the file a
// user chose, the export made of it). Nothing outside the page is reached.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace csv2kvn::web {

class MemoryFileSystem : public FileSystem {
 public:
  /// Room for a file of `size` bytes at `path`, replacing one there: the caller fills it.
  char* Allot(const Path& path, std::size_t size);
  /// The content of the file at `path`, or null when there is none.
  const std::string* Content(const Path& path) const;
  /// Removes the file at `path`, if there is one.
  void Forget(const Path& path);

  ErrorCode OpenForReading(const Path& path, FileHandle* file) override;
  std::uint64_t SizeHint(FileHandle file) override;
  ErrorCode Read(FileHandle file, char* buffer, std::size_t size, std::size_t* count) override;
  std::unique_ptr<MappedFile> MapForReading(FileHandle file) override;
  ErrorCode CreateReplacement(const Path& path, Path* temp_path, FileHandle* file) override;
  ErrorCode Reserve(FileHandle file, std::uint64_t size) override;
  ErrorCode Write(FileHandle file, const char* data, std::size_t size) override;
  ErrorCode SetLength(FileHandle file, std::uint64_t size) override;
  ErrorCode Sync(FileHandle file) override;
  ErrorCode Close(FileHandle file) override;
  ErrorCode RenameOver(const Path& from, const Path& to) override;
  ErrorCode SyncFolderOf(const Path& path) override;
  ErrorCode Delete(const Path& path) override;
  ErrorCode RemoveLeftovers(const Path& path, const ContentMark& mark) override;
  ErrorCode Identify(const Path& path, FileIdentity* identity) override;
  ErrorCode InspectExportTarget(const Path& path, ExportTarget* target) override;
  ErrorCode OpenStream(const Path& path, FileHandle* file) override;

 private:
  // A file's bytes, shared with the open handles and mappings that still read them.
  struct Entry {
    std::shared_ptr<std::string> bytes;
    std::uint64_t number = 0;
  };
  struct OpenFile {
    std::shared_ptr<std::string> bytes;
    std::size_t position = 0;
    bool writing = false;
  };

  OpenFile* Find(FileHandle file);
  FileHandle Open(std::shared_ptr<std::string> bytes, bool writing);

  std::map<std::string, Entry> files_;
  std::map<FileHandle, OpenFile> open_;
  FileHandle next_handle_ = 1;
  std::uint64_t next_number_ = 1;
};

}  // namespace csv2kvn::web
