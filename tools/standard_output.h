// Standard output at the end of a run: both tools treat a failed write or close of it as a
// failure, as coreutils' tools do, so that a script never takes lost output for success.
#pragma once

#include <string>

#include "platform/user_language.h"

namespace csv2kvn {

/// Flushes and closes standard output. Empty when every write of the run and the close went
/// well (or nothing was written to a closed descriptor); else the message that says so, as
/// DescribeFailure says a failed write of "-": a closed descriptor, a full disk, a pipe whose
/// reader has gone (with SIGPIPE ignored).
std::string CloseStandardOutput(Language language);

}  // namespace csv2kvn
