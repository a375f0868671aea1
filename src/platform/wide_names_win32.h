// Windows paths between their wide form and the byte strings the rest of the program holds
// (wide_names.h).
#pragma once

#include <string>
#include <string_view>

namespace csv2kvn {

/// The ANSI form of `wide`, with "?" for each character the ANSI code page lacks (no best fit,
/// which could name another file). *whole is false when a character was replaced.
std::string WideToAnsi(std::wstring_view wide, bool* whole = nullptr);

/// ANSI text as UTF-16.
std::wstring AnsiToWide(std::string_view ansi);

/// The path for the wide name `wide`: its ANSI form when that keeps every character, else its
/// UTF-8 spelling after kWideNameMark.
std::string PathFromWide(std::wstring_view wide);

/// The wide name of `path`, ANSI or marked.
std::wstring WidePath(std::string_view path);

}  // namespace csv2kvn
