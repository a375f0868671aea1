// csv2kvn-batch -t FOLDER: every source to FOLDER/STEM.kvn, several at once.
#pragma once

#include "batch_conversion.h"

namespace csv2kvn {

/// Converts each of the invocation's sources into its --into folder, as many at once as there
/// are processors; tells each one's outcome in the order of the sources. Returns the exit
/// status: 1 when any failed.
int RunInto(const RunContext& run);

}  // namespace csv2kvn
