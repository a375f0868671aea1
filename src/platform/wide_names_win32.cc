// Wide names on Windows: WideCharToMultiByte and MultiByteToWideChar with the ANSI code page.
#include "platform/wide_names_win32.h"

#include <windows.h>

namespace csv2kvn {
namespace {

// A character that no ANSI code page holds, for a surrogate pair or a lone surrogate, so that
// the conversion replaces it with one "?" and says so.
constexpr wchar_t kUnmappable = 0xFFFF;

bool IsHighSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// `wide` with each character beyond the Basic Multilingual Plane as one unit.
std::wstring OneUnitPerCharacter(std::wstring_view wide) {
  std::wstring units;
  units.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const wchar_t unit = wide[i];
    if (IsHighSurrogate(unit) && i + 1 < wide.size() && IsLowSurrogate(wide[i + 1])) {
      units += kUnmappable;
      ++i;
    } else {
      units += IsHighSurrogate(unit) || IsLowSurrogate(unit) ? kUnmappable : unit;
    }
  }
  return units;
}

}  // namespace

std::string WideToAnsi(std::wstring_view wide, bool* whole) {
  if (whole) *whole = true;
  if (wide.empty()) return {};
  const std::wstring units = OneUnitPerCharacter(wide);
  const int size = static_cast<int>(units.size());
  BOOL used_default = FALSE;
  const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, units.data(), size, nullptr,
                                         0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, units.data(), size, bytes.data(), length,
                      nullptr, &used_default);
  if (whole) *whole = !used_default;
  return bytes;
}

std::wstring AnsiToWide(std::string_view ansi) {
  if (ansi.empty()) return {};
  const int size = static_cast<int>(ansi.size());
  const int length = MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, wide.data(), length);
  return wide;
}

}  // namespace csv2kvn
