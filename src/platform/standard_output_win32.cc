// Windows standard output: descriptor 1 of the C runtime in binary mode, so that no LF gains a
// CR and no byte is translated.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/standard_output.h"
#include "platform/standard_streams_backend.h"

namespace csv2kvn {

ErrorCode WriteStandardOutput(const char* data, std::size_t size) {
  _setmode(_fileno(stdout), _O_BINARY);
  while (size > 0) {
    const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30));
    const int written = _write(_fileno(stdout), data, chunk);
    if (written < 0) {
      if (errno == EINTR) continue;
      return {error::kWriteFault, errno};
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return error::kSuccess;
}

bool StandardOutputEverWritten() { return true; }

}  // namespace csv2kvn
