#include "platform/standard_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace csv2kvn {

ErrorCode ReadStandardInput(std::string* bytes, std::size_t limit) {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);  // no CR LF translation, no end at 0x1A
#endif
  char chunk[1 << 16];
  bytes->clear();
  while (bytes->size() <= limit) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, stdin);
    bytes->append(chunk, got);
    if (std::memchr(chunk, 0x1A, got)) break;
    if (got < sizeof chunk) {
      if (std::ferror(stdin)) return {error::kGenFailure, errno};
      break;
    }
  }
  return error::kSuccess;
}

}  // namespace csv2kvn
