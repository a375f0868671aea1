// Code page 932 bytes made readable: converted to UTF-8 for the terminal and for
// `kvn csv --output-encoding=utf-8`.
#pragma once

#include <string>
#include <string_view>

namespace csv2kvn {

/// `cp932` as UTF-8; a byte that is not valid code page 932 becomes U+FFFD.
std::string ConvertCp932ToUtf8(std::string_view cp932);

/// `cp932` for the terminal: control bytes shown as ".", so that no byte of a file steers the
/// terminal, then converted to UTF-8.
std::string DisplayText(std::string_view cp932);

}  // namespace csv2kvn
