// csv2kvn-batch: the desktop program's conversion without its dialog, for scripts and tests.
#include "batch_run.h"

#include <memory>
#include <optional>
#include <vector>

#include "batch_conversion.h"
#include "batch_into.h"
#include "batch_options.h"
#include "command_line.h"
#include "job/texts.h"
#include "platform/program_file.h"
#include "platform/standard_input.h"
#include "platform/text.h"
#include "platform/user_language.h"

namespace csv2kvn {
namespace {

int Run(const std::vector<Path>& args, FileSystem& file_system, const ConversionLimits& limits) {
  const Language language = UserLanguage();
  Invocation invocation;
  if (const std::optional<int> done = ParseArguments(args, language, &invocation)) return *done;
  const RunContext run{file_system, invocation, limits, language, ProgramFilePath()};
  if (invocation.into) return RunInto(run);
  // An export's bytes are no text: a terminal would take its control bytes as commands.
  if (invocation.export_path && invocation.export_path->is_standard_stream() &&
      IsTerminal(stdout)) {
    return ReportUsageError("csv2kvn-batch", Say(texts::kExportToTerminal, language), language);
  }
  const Outcome outcome =
      ConvertOne(run, Job{invocation.sources.front(), invocation.export_path, invocation.options});
  Emit(outcome);
  return outcome.status;
}

}  // namespace

int RunBatch(const std::vector<Path>& args, FileSystem& file_system,
             const ConversionLimits& limits) {
  NameProgram("csv2kvn-batch");
  const std::unique_ptr<FileSystem> with_standard_streams = WithStandardStreams(file_system);
  return Run(args, *with_standard_streams, limits);
}

}  // namespace csv2kvn
