// Windows standard input: the C runtime's stdin in binary mode.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "platform/standard_streams_backend.h"

namespace csv2kvn {

void ReadStandardInputUnchanged() { _setmode(_fileno(stdin), _O_BINARY); }

ErrorCode ReadStandardInput(char* buffer, std::size_t size, std::size_t* count) {
  *count = 0;
  // With size 10 and 4 bytes read before an interrupt, the next pass asks for 6 at buffer + 4.
  while (true) {
    errno = 0;
    *count += std::fread(buffer + *count, 1, size - *count, stdin);
    if (*count == size || !std::ferror(stdin)) return error::kSuccess;
    const int err = errno;
    if (err != EINTR) return {error::kReadFault, err};
    // The flag stays set until cleared, and would make a later short read at the end look failed.
    std::clearerr(stdin);
  }
}

// The index halves form one number: high 1 and low 2 give 0x100000002.
ErrorCode IdentifyStandardInput(FileIdentity* identity) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(GetStdHandle(STD_INPUT_HANDLE), &info)) return GetLastError();
  *identity = {info.dwVolumeSerialNumber,
               (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  return error::kSuccess;
}

}  // namespace csv2kvn
