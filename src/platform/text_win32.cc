// The text module on Windows: the console and the ANSI code page through the W functions; code
// page 932 by the program's own table (text.cc), as on POSIX.
#include "platform/text_win32.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <string>

#include "platform/text.h"

namespace csv2kvn {
namespace {

constexpr UINT kCodePage932 = 932;

}  // namespace

std::wstring Cp932ToWide(std::string_view cp932) {
  // The program's own table, as on POSIX, so that both read every byte alike.
  std::wstring wide;
  wide.reserve(cp932.size());
  for (std::size_t i = 0; i < cp932.size();) {
    char32_t character;
    i += DecodeCp932(cp932, i, &character);
    if (character >= 0x10000) {
      wide += static_cast<wchar_t>(0xD800 + ((character - 0x10000) >> 10));
      wide += static_cast<wchar_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
    } else {
      wide += static_cast<wchar_t>(character);
    }
  }
  return wide;
}

std::string WideToUtf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

std::string Cp932ToNative(std::string_view cp932) {
  if (GetACP() == kCodePage932) return std::string(cp932);
  const std::wstring wide = Cp932ToWide(cp932);
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string native(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), size, native.data(), length, nullptr, nullptr);
  return native;
}

bool IsTerminal(std::FILE* stream) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

namespace {

// Redirected, every stream gets the bytes as they are, lines ending in LF as on every platform:
// standard error would else end its lines in CR LF where standard output, binary for the
// exports it carries, ends them in LF. Set once for each standard stream, so that the stream's
// buffer is flushed only then.
void KeepLineEnds(std::FILE* stream) {
  static unsigned binary_streams = 0;  // a bit for each of the descriptors 0 to 2
  const int descriptor = _fileno(stream);
  const bool standard = descriptor >= 0 && descriptor < 3;
  if (standard && (binary_streams & (1u << descriptor)) != 0) return;
  std::fflush(stream);
  _setmode(descriptor, _O_BINARY);
  if (standard) binary_streams |= 1u << descriptor;
}

}  // namespace

void WriteNativeText(std::FILE* stream, std::string_view native) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode;
  if (native.empty() || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
    KeepLineEnds(stream);
    std::fwrite(native.data(), 1, native.size(), stream);
    return;
  }
  const int size = static_cast<int>(native.size());
  const int length = MultiByteToWideChar(CP_ACP, 0, native.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, native.data(), size, wide.data(), length);
  std::fflush(stream);
  DWORD written;
  WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

// Windows paths are in the ANSI code page, code page 932 on the systems the program is made for.
std::string FileNameToCp932(std::string_view name) { return std::string(name); }

void WriteCp932Text(std::FILE* stream, std::string_view cp932) {
  // A console shows Unicode whatever its code page; a pipe or file gets the bytes as they are.
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode;
  if (cp932.empty() || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
    std::fwrite(cp932.data(), 1, cp932.size(), stream);
    return;
  }
  const std::wstring wide = Cp932ToWide(cp932);
  std::fflush(stream);
  DWORD written;
  WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

}  // namespace csv2kvn
