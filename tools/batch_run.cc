// csv2kvn-batch: the desktop program's conversion without its dialog, for scripts and tests.
#include "batch_run.h"

#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch_options.h"
#include "csv/line_table.h"
#include "csv/model_limits.h"
#include "job/conversion.h"
#include "job/export_destination.h"
#include "job/report.h"
#include "job/texts.h"
#include "job/working_paths.h"
#include "platform/failure.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/path_syntax.h"
#include "platform/program_file.h"
#include "platform/replacement_file.h"
#include "platform/standard_input.h"
#include "platform/text.h"
#include "platform/user_language.h"

namespace csv2kvn {
namespace {

// Writes the whole content to the stream at `path` (standard output for "-") through the
// file layer.
void WriteToStream(FileSystem& file_system, const Path& path, const std::string& content) {
  FileHandle stream;
  CheckIo(file_system.OpenStream(path, &stream), FileOperation::kWrite, path);
  const ErrorCode written = file_system.Write(stream, content.data(), content.size());
  const ErrorCode closed = file_system.Close(stream);
  CheckIo(written, FileOperation::kWrite, path);
  CheckIo(closed, FileOperation::kWrite, path);
}

ConversionSummary Convert(FileSystem& file_system, const Invocation& invocation,
                          const Destination& destination, const ConversionLimits& limits) {
  const PathSyntax& syntax = NativePathSyntax();
  LineTable table(limits);
  if (destination.kind == Destination::Kind::kReplace) {
    return ConvertCsvFile(file_system, invocation.source, destination.path, syntax, table,
                          invocation.options);
  }
  std::string content;
  const ConversionSummary summary = ConvertCsvToContent(file_system, invocation.source, syntax,
                                                        table, invocation.options, &content);
  WriteToStream(file_system, destination.path, content);
  return summary;
}

void WarnAbout(const std::vector<InputWarning>& warnings, Language language) {
  for (const InputWarning warning : warnings) {
    const ToolText& text = warning == InputWarning::kLfOnlyLineEnds  ? texts::kLfOnlyWarning
                           : warning == InputWarning::kByteOrderMark ? texts::kBomWarning
                                                                     : texts::kUtf8Warning;
    Tell(Say(texts::kWarning, language) + ": " + Say(text, language));
  }
}

// The first bytes of the source again, where reading it again gives the same bytes: a regular
// file (a pipe's writer is gone by now, and a device gives other bytes).
std::string HeadOf(FileSystem& file_system, const Path& source) {
  FileIdentity identity;
  if (IsStandardStream(source) || file_system.Identify(source, &identity) != error::kSuccess ||
      !identity.regular) {
    return {};
  }
  FileHandle file;
  if (file_system.OpenForReading(source, &file) != error::kSuccess) return {};
  std::string head(64 << 10, '\0');
  std::size_t got = 0;
  if (file_system.Read(file, head.data(), head.size(), &got) != error::kSuccess) got = 0;
  file_system.Close(file);
  head.resize(got);
  return head;
}

// A refusal of line 1 for its length, of a file whose lines end in LF alone, says so.
std::string LineEndHint(FileSystem& file_system, const ModelLimitFailure& failure,
                        const Invocation& invocation, Language language) {
  if (failure.limit() != ModelLimitFailure::Limit::kLineLength || failure.line() != 1 ||
      invocation.options.transform.lf_ends_lines) {
    return {};
  }
  return HasLfOnlyLineEnds(HeadOf(file_system, invocation.source))
             ? Say(texts::kLfOnlyHint, language)
             : std::string();
}

int Run(const std::vector<Path>& args, FileSystem& file_system, const ConversionLimits& limits) {
  const Language language = UserLanguage();
  Invocation invocation;
  if (const std::optional<int> done = ParseArguments(args, language, &invocation)) return *done;
  // An export's bytes are no text: a terminal would take its control bytes as commands.
  if (invocation.export_path && IsStandardStream(*invocation.export_path) && IsTerminal(stdout)) {
    return ReportUsageError("csv2kvn-batch", Say(texts::kExportToTerminal, language), language);
  }
  const std::string program = ProgramFilePath();
  if (!invocation.export_path && program.empty()) {
    Tell(Say(texts::kNoProgramFolder, language));
    return kExitFailure;
  }
  Path export_path = invocation.export_path.value_or(Path());  // the path refusals name
  try {
    const Destination destination =
        ChooseDestination(file_system, invocation.export_path,
                          MakeWorkingPaths(program, NativePathSyntax()).export_path);
    export_path = destination.path;
    if (IsTheSource(file_system, invocation.source, destination)) {
      Tell(Say(texts::kSameFile, language, {ShownName(destination.path.bytes())}));
      return kExitFailure;
    }
    if (!invocation.force) RefuseUnlessExport(file_system, destination);
    const ConversionSummary summary = Convert(file_system, invocation, destination, limits);
    WarnAbout(summary.warnings, language);
    if (invocation.verbose) {
      Tell(Say(texts::kSummary, language,
               {ShownName(invocation.source.bytes()), std::to_string(summary.line_count),
                std::to_string(summary.field_count), std::to_string(summary.record_length),
                std::to_string(summary.bytes_written), ShownName(destination.path.bytes())}));
    } else if (!invocation.export_path && IsTerminal(stderr)) {
      // The default export lies beside the program, where a person would not look for it.
      Tell(Say(texts::kWroteDefault, language, {ShownName(destination.path.bytes())}));
    }
  } catch (const NotDurableFailure& failure) {
    // The export is the new one: the conversion did not fail, but its durability is unknown.
    Tell(Say(texts::kWarning, language) + ": " +
         Say(texts::kNotDurableWarning, language, {ShownName(failure.path().bytes())}) + ": " +
         DescribeFailure(failure, language));
    return 0;
  } catch (const ModelLimitFailure& failure) {
    Tell(DescribeRefusal(failure, invocation.source.bytes(), export_path.bytes(), language) +
         LineEndHint(file_system, failure, invocation, language));
    return kExitFailure;
  } catch (...) {
    Tell(DescribeCurrentFailure(language));
    return kExitFailure;
  }
  return 0;
}

}  // namespace

int RunBatch(const std::vector<Path>& args, FileSystem& file_system,
             const ConversionLimits& limits) {
  const std::unique_ptr<FileSystem> with_standard_streams = WithStandardStreams(file_system);
  return Run(args, *with_standard_streams, limits);
}

}  // namespace csv2kvn
