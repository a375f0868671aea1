// The platform's part of the standard streams (standard_input_*.cc, standard_output_*.cc), for
// their common parts (standard_input.cc, standard_output.cc).
#pragma once

#include <cstddef>

#include "platform/file_system.h"

namespace csv2kvn {

/// Makes standard input read unchanged: binary mode on Windows (no CR LF translation, no end
/// at 0x1A), nothing elsewhere.
void ReadStandardInputUnchanged();

/// Reads up to `size` bytes of standard input through C's stdin; fewer only at its end or at a
/// failure, and what was read before a failure counts.
ErrorCode ReadStandardInput(char* buffer, std::size_t size, std::size_t* count);

/// Which file standard input reads, if it reads one.
ErrorCode IdentifyStandardInput(FileIdentity* identity);

/// Whether anything was ever written to standard output, through C's stream or past it.
/// Where that cannot be told, something was.
bool StandardOutputEverWritten();

}  // namespace csv2kvn
