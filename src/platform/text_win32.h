// The text module's Windows-only forms, for the Win32 shell that shows text through the W
// functions.
#pragma once

#include <string>
#include <string_view>

namespace csv2kvn {

/// Code page 932 text as UTF-16, with the replacement policy of Cp932ToUtf8.
std::wstring Cp932ToWide(std::string_view cp932);

/// UTF-16 text as UTF-8.
std::string WideToUtf8(std::wstring_view wide);

}  // namespace csv2kvn
