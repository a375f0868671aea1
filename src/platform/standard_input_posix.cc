// POSIX standard input: descriptor 0, waited for where it was left non-blocking.
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/standard_streams_backend.h"

namespace csv2kvn {
namespace {

// Whether a read of standard input that failed with `err` is to be tried again: a signal
// interrupted it, or the input is non-blocking (a descriptor shared with a program that set
// O_NONBLOCK) and has nothing yet, which is then waited for.
bool ReadAgain(int err) {
  if (err == EINTR) return true;
  if (err != EAGAIN && err != EWOULDBLOCK) return false;
  pollfd input = {STDIN_FILENO, POLLIN, 0};
  while (poll(&input, 1, -1) < 0 && errno == EINTR) {
  }
  return true;
}

}  // namespace

void ReadStandardInputUnchanged() {}

ErrorCode ReadStandardInput(char* buffer, std::size_t size, std::size_t* count) {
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

ErrorCode IdentifyStandardInput(FileIdentity* identity) {
  struct stat info;
  if (fstat(STDIN_FILENO, &info) != 0) return {error::kInvalidParameter, errno};
  *identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  return error::kSuccess;
}

}  // namespace csv2kvn
