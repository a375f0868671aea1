// Code page 932 bytes made safe to show in a terminal.
#pragma once

#include <string>
#include <string_view>

namespace csv2kvn {

/// `cp932` for the terminal: control bytes shown as ".", so that no byte of a file steers the
/// terminal, then converted to UTF-8.
std::string DisplayText(std::string_view cp932);

}  // namespace csv2kvn
