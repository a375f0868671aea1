// csv2kvn-batch's whole run over a file system its main hands it.
#pragma once

#include <vector>

#include "csv/model_limits.h"
#include "platform/file_system.h"
#include "platform/path.h"

namespace csv2kvn {

/// Runs csv2kvn-batch with `args` (without the program's name) on `file_system`, the
/// conversion within `limits` (the model's; the benchmark lifts the line limit); standard input
/// is added for the path "-". Returns the exit status.
int RunBatch(const std::vector<Path>& args, FileSystem& file_system,
             const ConversionLimits& limits = {});

}  // namespace csv2kvn
