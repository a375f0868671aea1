#include "platform/standard_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <poll.h>
#endif

namespace csv2kvn {
namespace {

constexpr FileHandle kStandardInput = -2;

// Whether a read of standard input that failed with `err` is to be tried again: a signal
// interrupted it, or the input is non-blocking (a descriptor shared with a program that set
// O_NONBLOCK) and has nothing yet, which is then waited for.
bool ReadAgain(int err) {
#ifdef _WIN32
  return err == EINTR;
#else
  if (err == EINTR) return true;
  if (err != EAGAIN && err != EWOULDBLOCK) return false;
  pollfd input = {STDIN_FILENO, POLLIN, 0};
  while (poll(&input, 1, -1) < 0 && errno == EINTR) {
  }
  return true;
#endif
}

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
    // fread stops short only at the end or at a failure; what it read before a failure counts.
    *count = 0;
    while (true) {
      errno = 0;
      *count += std::fread(buffer + *count, 1, size - *count, stdin);
      if (*count == size || !std::ferror(stdin)) return error::kSuccess;
      const int err = errno;
      if (!ReadAgain(err)) return {error::kReadFault, err};
      std::clearerr(stdin);
    }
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
