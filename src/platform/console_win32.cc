// The console of the tools on Windows: binary standard streams, a pager the user names (_popen).
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdlib>

#include "platform/console.h"

namespace csv2kvn {

void UseBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

std::FILE* OpenPager(std::string* /*missing*/) {
  // Windows has no pager of its own to fall back on: only one the user names.
  const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode;
  const char* chosen = std::getenv("PAGER");
  if (!chosen || !*chosen || !GetConsoleMode(handle, &mode)) return nullptr;
  std::fflush(stdout);
  return _popen(chosen, "wb");
}

int ClosePager(std::FILE* pager) { return _pclose(pager); }

}  // namespace csv2kvn
