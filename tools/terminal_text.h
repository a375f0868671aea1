// Code page 932 text written to the terminal in the terminal's own encoding.
#pragma once

#include <cstdio>
#include <string_view>

namespace csv2kvn {

/// Writes `text` (code page 932) to `stream`, converted to the terminal's encoding.
void WriteCp932Text(std::FILE* stream, std::string_view text);

}  // namespace csv2kvn
