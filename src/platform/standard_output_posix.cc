// POSIX standard output: written with write(2) on descriptor 1.
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#ifdef __GLIBC__
#include <stdio_ext.h>
#endif

#include "platform/standard_output.h"
#include "platform/standard_streams_backend.h"

namespace csv2kvn {
namespace {

std::atomic<bool> written_past_stdio{false};

}  // namespace

ErrorCode WriteStandardOutput(const char* data, std::size_t size) {
  written_past_stdio = true;
  while (size > 0) {
    const ssize_t written = write(STDOUT_FILENO, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return {error::kWriteFault, errno};
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return error::kSuccess;
}

bool StandardOutputEverWritten() {
#ifdef __GLIBC__
  // The C library makes its buffer at the first write.
  return written_past_stdio || __fbufsize(stdout) != 0;
#else
  return true;
#endif
}

}  // namespace csv2kvn
