// Windows text between UTF-16, which the system's W functions take, and the ANSI code page
// (932), in which the program holds its bytes.
#pragma once

#include <string>
#include <string_view>

namespace csv2kvn {

/// The ANSI form of `wide`, with one "?" for each character the ANSI code page lacks (no best
/// fit, which could name another file; a character beyond the Basic Multilingual Plane, two
/// UTF-16 units, is one character). *whole is false when a character was replaced.
std::string WideToAnsi(std::wstring_view wide, bool* whole = nullptr);

/// ANSI text as UTF-16.
std::wstring AnsiToWide(std::string_view ansi);

}  // namespace csv2kvn
