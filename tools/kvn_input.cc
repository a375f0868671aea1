/*
 * Gives kvn one file system in which the path "-" is standard input and the other paths are the
 * platform's own files. Opening "-" yields a reserved handle, and the calls that can meet it
 * afterwards test for it before passing anything on to the real file system.
 */
#include "kvn_input.h"

#include <cstdio>

namespace csv2kvn {
namespace {

// Must differ from every handle the real file system gives out, since the methods tell the two
// apart by this value alone.
constexpr FileHandle kStandardInput = -2;

// Forwards everything to the real file system but the path "-", read through C's stdin.
class StandardInputFileSystem : public FileSystem {
 public:
  ErrorCode OpenForReading(const std::string& path, FileHandle* file) override {
    if (path != "-") return real_.OpenForReading(path, file);
    *file = kStandardInput;
    return error::kSuccess;
  }
  std::uint64_t SizeHint(FileHandle file) override {
    return file == kStandardInput ? 0 : real_.SizeHint(file);
  }
  ErrorCode Read(FileHandle file, char* buffer, std::size_t size, std::size_t* count) override {
    if (file != kStandardInput) return real_.Read(file, buffer, size, count);
    *count = std::fread(buffer, 1, size, stdin);
    // No bytes and no error is the end of input. An error after some bytes counts as success here
    // and is reported by a later call that gets none.
    return *count == 0 && std::ferror(stdin) ? error::kReadFault : error::kSuccess;
  }
  ErrorCode CreateReplacement(const std::string& path, std::string* temp_path,
                              FileHandle* file) override {
    return real_.CreateReplacement(path, temp_path, file);
  }
  ErrorCode Write(FileHandle file, const char* data, std::size_t size) override {
    return real_.Write(file, data, size);
  }
  ErrorCode Sync(FileHandle file) override {
    return file == kStandardInput ? error::kSuccess : real_.Sync(file);
  }
  ErrorCode Close(FileHandle file) override {
    // stdin stays open, so a second "-" goes on where the first stopped reading.
    return file == kStandardInput ? error::kSuccess : real_.Close(file);
  }
  ErrorCode RenameOver(const std::string& from, const std::string& to) override {
    return real_.RenameOver(from, to);
  }
  ErrorCode SyncFolderOf(const std::string& path) override { return real_.SyncFolderOf(path); }
  ErrorCode Delete(const std::string& path) override { return real_.Delete(path); }
  ErrorCode RemoveLeftovers(const std::string& path) override {
    return real_.RemoveLeftovers(path);
  }

 private:
  FileSystem& real_ = RealFileSystem();
};

}  // namespace

FileSystem& InputFileSystem() {
  static StandardInputFileSystem file_system;
  return file_system;
}

}  // namespace csv2kvn
