// kvn's standard streams and terminal: the few calls that differ between POSIX and Windows
// (kvn_console_posix.cc, kvn_console_win32.cc).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace csv2kvn {

/// Standard input and output carry bytes as they are: no line-end translation on Windows.
void UseBinaryStandardStreams();

/// Writes UTF-8 `text` to `stream`: a Windows console gets it as Unicode, anything else the
/// bytes themselves.
void WriteText(std::FILE* stream, std::string_view text);

/// `path` as the user gave it, in UTF-8 for WriteText.
std::string DisplayPath(std::string_view path);

/// The pager that `kvn show` writes to when standard output is a terminal: $PAGER, else less
/// (with LESS=FRX unless LESS is set, so that a short table is simply shown). Null when there is
/// none to use: not a terminal, PAGER empty or "cat", or no less on Windows or the PATH.
std::FILE* OpenPager();

/// Waits for the pager to end.
void ClosePager(std::FILE* pager);

}  // namespace csv2kvn
