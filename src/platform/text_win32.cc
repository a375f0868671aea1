// The text module on Windows: MultiByteToWideChar with code page 932.
#include "platform/text_win32.h"

#include <fcntl.h>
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

bool EncodeCp932Character(char32_t character, std::string* out) {
  wchar_t wide[2];
  int units = 1;
  if (character >= 0x10000) {
    wide[0] = static_cast<wchar_t>(0xD800 + ((character - 0x10000) >> 10));
    wide[1] = static_cast<wchar_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
    units = 2;
  } else {
    wide[0] = static_cast<wchar_t>(character);
  }
  char bytes[8];
  BOOL defaulted = FALSE;
  const int length = WideCharToMultiByte(kCodePage932, WC_NO_BEST_FIT_CHARS, wide, units, bytes,
                                         sizeof bytes, nullptr, &defaulted);
  if (length <= 0 || defaulted) return false;
  out->assign(bytes, static_cast<std::size_t>(length));
  return true;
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
