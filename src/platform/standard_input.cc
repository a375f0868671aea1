#include "platform/standard_input.h"

#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace csv2kvn {
namespace {

constexpr FileHandle kStandardInput = -2;

// Which file standard input reads, if it reads one.
ErrorCode IdentifyStandardInput(FileIdentity* identity) {
#ifdef _WIN32
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(GetStdHandle(STD_INPUT_HANDLE), &info)) return GetLastError();
  *identity = {info.dwVolumeSerialNumber,
               (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
#else
  struct stat info;
  if (fstat(STDIN_FILENO, &info) != 0) return {error::kInvalidParameter, errno};
  *identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
#endif
  return error::kSuccess;
}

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

// Standard input, through C's stdin, for the path "-".
class StandardInputFileSystem : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;

  ErrorCode OpenForReading(const Path& path, FileHandle* file) override {
    if (!IsStandardStream(path)) return target().OpenForReading(path, file);
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);  // no CR LF translation, no end at 0x1A
#endif
    *file = kStandardInput;
    return error::kSuccess;
  }
  std::uint64_t SizeHint(FileHandle file) override {
    return file == kStandardInput ? 0 : target().SizeHint(file);
  }
  ErrorCode Read(FileHandle file, char* buffer, std::size_t size, std::size_t* count) override {
    if (file != kStandardInput) return target().Read(file, buffer, size, count);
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
    return file == kStandardInput ? nullptr : target().MapForReading(file);
  }
  ErrorCode Sync(FileHandle file) override {
    return file == kStandardInput ? error::kSuccess : target().Sync(file);
  }
  ErrorCode Close(FileHandle file) override {
    return file == kStandardInput ? error::kSuccess : target().Close(file);
  }
  ErrorCode Identify(const Path& path, FileIdentity* identity) override {
    return IsStandardStream(path) ? IdentifyStandardInput(identity)
                                  : target().Identify(path, identity);
  }
};

}  // namespace

std::unique_ptr<FileSystem> WithStandardInput(FileSystem& target) {
  return std::make_unique<StandardInputFileSystem>(target);
}

}  // namespace csv2kvn
