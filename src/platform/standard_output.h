// Standard output as the file layer writes it: every byte unchanged (binary mode on Windows),
// interrupted writes retried, and its close at the end of a run told as a failure when
// something written was lost.
#pragma once

#include <cstddef>

#include "platform/error_codes.h"

namespace csv2kvn {

/// Writes all `size` bytes to standard output's descriptor, past C's buffer, or fails with
/// 29 and the system's error.
ErrorCode WriteStandardOutput(const char* data, std::size_t size);

/// Flushes and closes standard output, C's stream and its descriptor: success when every write
/// of the run and the close went well, or when nothing was ever written (a descriptor closed
/// before the run that nothing was written to loses nothing, as gnulib's close_stream holds);
/// else 29 and the system's error of the first failure.
ErrorCode FinishStandardOutput();

}  // namespace csv2kvn
