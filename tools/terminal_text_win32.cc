#include <io.h>
#include <windows.h>

#include <string>

#include "terminal_text.h"

namespace csv2kvn {

void WriteCp932Text(std::FILE* stream, std::string_view text) {
  // A console shows Unicode whatever its code page; a pipe or file gets the bytes as they are.
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode;
  if (text.empty() || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
    std::fwrite(text.data(), 1, text.size(), stream);
    return;
  }
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(932, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(932, 0, text.data(), size, wide.data(), length);
  std::fflush(stream);
  DWORD written;
  WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

}  // namespace csv2kvn
