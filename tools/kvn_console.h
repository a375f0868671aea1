// kvn's standard streams and pager: the few calls that differ between POSIX and Windows
// (kvn_console_posix.cc, kvn_console_win32.cc).
#pragma once

#include <cstdio>

namespace csv2kvn {

/// Standard input and output carry bytes as they are: no line-end translation on Windows.
void UseBinaryStandardStreams();

/// The pager that `kvn show` writes to when standard output is a terminal: $PAGER, else less
/// (with LESS=FRX unless LESS is set, so that a short table is simply shown). Null when there is
/// none to use: not a terminal, PAGER empty or "cat", or no less on Windows or the PATH.
std::FILE* OpenPager();

/// Waits for the pager to end.
void ClosePager(std::FILE* pager);

}  // namespace csv2kvn
