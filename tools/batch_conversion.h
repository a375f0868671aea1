// One source's conversion in a run of csv2kvn-batch, and what it tells: the conversion of the
// one-file forms and each of -t FOLDER's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch_options.h"
#include "csv/model_limits.h"
#include "job/conversion.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/user_language.h"

namespace csv2kvn {

/// What one conversion tells: its lines for stderr (each without the program's name), its
/// JSON summary, and its status.
struct Outcome {
  int status = kExitOk;
  std::vector<std::string> messages;
  std::string json;
  bool json_to_stderr = false;  // the export went to standard output
};

/// One conversion of a run: its source, the export the user named (none: the default), and
/// its options.
struct Job {
  Path source;
  std::optional<Path> export_path;
  ConversionOptions options;
};

/// What every conversion of a run shares.
struct RunContext {
  FileSystem& file_system;
  const Invocation& invocation;
  const ConversionLimits& limits;
  Language language;
  std::string program;  // the program's file, for the default export
};

/// A conversion refused before it began, with its one message.
Outcome Failed(std::string message);

/// Converts `job` as `run` asks; whatever fails is caught and told in the outcome.
Outcome ConvertOne(const RunContext& run, const Job& job);

/// Tells what one conversion found: its messages on stderr, its JSON summary.
void Emit(const Outcome& outcome);

}  // namespace csv2kvn
