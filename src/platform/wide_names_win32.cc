// Wide names on Windows: WideCharToMultiByte and MultiByteToWideChar with the ANSI code page.
#include "platform/wide_names_win32.h"

#include <windows.h>

#include "platform/wide_names.h"

namespace csv2kvn {
namespace {

std::wstring Widen(UINT code_page, std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(code_page, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(code_page, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string Narrow(UINT code_page, DWORD flags, std::wstring_view wide, BOOL* used_default) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(code_page, flags, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(code_page, flags, wide.data(), size, bytes.data(), length, nullptr,
                      used_default);
  return bytes;
}

bool IsMarked(std::string_view path) {
  return path.substr(0, kWideNameMark.size()) == kWideNameMark;
}

}  // namespace

std::string WideToAnsi(std::wstring_view wide, bool* whole) {
  BOOL used_default = FALSE;
  std::string ansi = Narrow(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, &used_default);
  if (whole) *whole = !used_default;
  return ansi;
}

std::wstring AnsiToWide(std::string_view ansi) { return Widen(CP_ACP, ansi); }

std::string PathFromWide(std::wstring_view wide) {
  bool whole = false;
  std::string ansi = WideToAnsi(wide, &whole);
  if (whole) return ansi;
  return std::string(kWideNameMark) + Narrow(CP_UTF8, 0, wide, nullptr);
}

std::wstring WidePath(std::string_view path) {
  if (IsMarked(path)) return Widen(CP_UTF8, path.substr(kWideNameMark.size()));
  return AnsiToWide(path);
}

std::string PathBytes(std::string_view path) {
  if (!IsMarked(path)) return std::string(path);
  return WideToAnsi(WidePath(path));
}

}  // namespace csv2kvn
