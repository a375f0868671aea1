/*
 * Carries text to a Windows console or, when output is redirected, as plain bytes, and starts and
 * ends the pager. Whether GetConsoleMode accepts the handle decides both: WriteText then sends
 * UTF-16 to the console, and OpenPager goes on to start the pager. Widen serves WriteText from
 * UTF-8 and DisplayPath from the ANSI code page.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "kvn_console.h"

namespace csv2kvn {
namespace {

std::wstring Widen(UINT code_page, std::string_view text) {
  const int size = static_cast<int>(text.size());
  // Called without a buffer, this only measures; the second call fills exactly that many units.
  // Empty text measures 0 and gives an empty string.
  const int length = MultiByteToWideChar(code_page, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(code_page, 0, text.data(), size, wide.data(), length);
  return wide;
}

}  // namespace

void UseBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

void WriteText(std::FILE* stream, std::string_view text) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode;
  if (text.empty() || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
    std::fwrite(text.data(), 1, text.size(), stream);
    return;
  }
  const std::wstring wide = Widen(CP_UTF8, text);
  // WriteConsoleW bypasses the C stream, so bytes still buffered there must go out first to keep
  // the output in order.
  std::fflush(stream);
  DWORD written;
  WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

std::string DisplayPath(std::string_view path) {
  // Windows hands the arguments over in the ANSI code page.
  const std::wstring wide = Widen(CP_ACP, path);
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, out.data(), length, nullptr, nullptr);
  return out;
}

std::FILE* OpenPager() {
  // Windows has no pager of its own to fall back on: only one the user names.
  const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode;
  const char* chosen = std::getenv("PAGER");
  if (!chosen || !*chosen || !GetConsoleMode(handle, &mode)) return nullptr;
  std::fflush(stdout);
  // Binary mode keeps each "\n" from becoming CR LF on its way to the pager.
  return _popen(chosen, "wb");
}

void ClosePager(std::FILE* pager) { _pclose(pager); }

}  // namespace csv2kvn
