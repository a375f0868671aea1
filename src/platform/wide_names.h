// Names beyond the system's code page. Paths are the file system's bytes, which on Windows are
// the ANSI code page (932): it cannot hold every name a user can give a file (〜 as U+301C, Hangul,
// emoji). Such a path is spelled in UTF-8 after kWideNameMark; the file system opens it by its
// wide name, and PathBytes gives the ANSI form that SourcePath and the title hold. POSIX paths
// are bytes already and are never marked.
#pragma once

#include <string>
#include <string_view>

namespace csv2kvn {

/// Begins a Windows path spelled in UTF-8. No Windows path holds a control character, so no
/// ANSI path begins with it.
inline constexpr std::string_view kWideNameMark = "\x01utf-8:";

/// `path` in the file system's bytes: a marked path becomes its ANSI form, with "?" for each
/// character the code page lacks; every other path is returned as it is (on POSIX, always).
std::string PathBytes(std::string_view path);

}  // namespace csv2kvn
