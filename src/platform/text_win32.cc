// The text module on Windows: MultiByteToWideChar with code page 932.
#include "platform/text_win32.h"

#include <io.h>
#include <windows.h>

#include <string>

#include "platform/text.h"

namespace csv2kvn {
namespace {

constexpr UINT kCodePage932 = 932;
constexpr wchar_t kReplacement = 0xFFFD;

// One character of 1 or 2 bytes, or false when code page 932 has none there.
bool DecodeCharacter(const char* bytes, int length, wchar_t* out) {
  return MultiByteToWideChar(kCodePage932, MB_ERR_INVALID_CHARS, bytes, length, out, 1) == 1;
}

}  // namespace

std::wstring Cp932ToWide(std::string_view cp932) {
  std::wstring wide;
  wide.reserve(cp932.size());
  // Character by character, so that a bad byte is replaced exactly as on POSIX: one byte, one
  // U+FFFD, and the next byte starts afresh.
  for (std::size_t i = 0; i < cp932.size();) {
    wchar_t decoded;
    const bool pair = IsCp932LeadByte(static_cast<unsigned char>(cp932[i])) && i + 1 < cp932.size();
    if (pair && DecodeCharacter(cp932.data() + i, 2, &decoded)) {
      wide += decoded;
      i += 2;
    } else if (!IsCp932LeadByte(static_cast<unsigned char>(cp932[i])) &&
               DecodeCharacter(cp932.data() + i, 1, &decoded)) {
      wide += decoded;
      i += 1;
    } else {
      wide += kReplacement;
      i += 1;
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

std::string Cp932ToUtf8(std::string_view cp932) { return WideToUtf8(Cp932ToWide(cp932)); }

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
