// The console of the command-line tools: standard streams in binary mode and the pager that
// `kvn show` writes to (console_posix.cc, console_win32.cc).
#pragma once

#include <cstdio>
#include <string>

namespace csv2kvn {

/// Standard input and output carry bytes as they are: no line-end translation on Windows.
void UseBinaryStandardStreams();

/// The pager that `kvn show` writes to when standard output is a terminal: $PAGER, else less
/// (with LESS=FRSX unless LESS is set, so that a short table is simply shown and a wide one is
/// not wrapped). Null when there is none to use: not a terminal, PAGER empty or "cat", no less
/// on Windows or the PATH, or a PAGER whose program is not found (its command then in *missing).
std::FILE* OpenPager(std::string* missing);

/// Waits for the pager to end. Gives its exit status: 0 when it ended well (also when the user
/// quit it before the end), else the status, or -1 when it ended by a signal or cannot be waited
/// for.
int ClosePager(std::FILE* pager);

}  // namespace csv2kvn
