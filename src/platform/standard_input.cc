#include "platform/standard_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace csv2kvn {
namespace {

constexpr FileHandle kStandardInput = -2;

// Forwards everything to the real file system but the path "-", read through C's stdin.
class StandardInputFileSystem : public FileSystem {
 public:
  ErrorCode OpenForReading(const std::string& path, FileHandle* file) override {
    if (path != kStandardStream) return real_.OpenForReading(path, file);
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);  // no CR LF translation, no end at 0x1A
#endif
    *file = kStandardInput;
    return error::kSuccess;
  }
  std::uint64_t SizeHint(FileHandle file) override {
    return file == kStandardInput ? 0 : real_.SizeHint(file);
  }
  ErrorCode Read(FileHandle file, char* buffer, std::size_t size, std::size_t* count) override {
    if (file != kStandardInput) return real_.Read(file, buffer, size, count);
    *count = std::fread(buffer, 1, size, stdin);
    // fread stops short only at the end or at a failure.
    if (*count < size && std::ferror(stdin)) return {error::kReadFault, errno};
    return error::kSuccess;
  }
  std::unique_ptr<MappedFile> MapForReading(FileHandle file) override {
    return file == kStandardInput ? nullptr : real_.MapForReading(file);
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

FileSystem& FileSystemWithStandardInput() {
  static StandardInputFileSystem file_system;
  return file_system;
}

ErrorCode ReadStandardInput(std::string* bytes, std::size_t limit) {
  FileSystem& input = FileSystemWithStandardInput();
  FileHandle file;
  const ErrorCode opened = input.OpenForReading(std::string(kStandardStream), &file);
  if (opened != error::kSuccess) return opened;
  char chunk[1 << 16];
  bytes->clear();
  while (bytes->size() <= limit) {
    std::size_t got = 0;
    const ErrorCode code = input.Read(file, chunk, sizeof chunk, &got);
    if (code != error::kSuccess) return code;
    bytes->append(chunk, got);
    // A short read is the end: asking again would wait at a terminal. A terminal or a pipe
    // may go on after the end mark; nothing past it is read.
    if (got < sizeof chunk || std::memchr(chunk, 0x1A, got)) break;
  }
  return input.Close(file);
}

}  // namespace csv2kvn
