#include "batch_conversion.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "batch_summary.h"
#include "command_line.h"
#include "csv/line_table.h"
#include "job/export_destination.h"
#include "job/input_checks.h"
#include "job/report.h"
#include "job/source_report.h"
#include "job/texts.h"
#include "job/working_paths.h"
#include "platform/failure.h"
#include "platform/path_syntax.h"
#include "platform/replacement_file.h"
#include "platform/standard_input.h"
#include "platform/text.h"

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

ConversionSummary Convert(FileSystem& file_system, const Job& job, const Destination& destination,
                          const ConversionLimits& limits) {
  const PathSyntax& syntax = NativePathSyntax();
  LineTable table(limits);
  if (destination.kind == Destination::Kind::kReplace) {
    return ConvertCsvFile(file_system, job.source, destination.path, syntax, table, job.options);
  }
  std::string content;
  const ConversionSummary summary =
      ConvertCsvToContent(file_system, job.source, syntax, table, job.options, &content);
  WriteToStream(file_system, destination.path, content);
  return summary;
}

void WarnAbout(const Path& source, const std::vector<InputWarning>& warnings, Language language,
               Outcome* outcome) {
  for (const InputWarning warning : warnings) {
    outcome->messages.push_back(WarningOfFile(source, warning, language));
  }
}

// The first bytes of the source again, up to its 0x1A, where reading it again gives the same
// bytes: a regular file (a pipe's writer is gone by now, and a device gives other bytes).
std::string HeadOf(FileSystem& file_system, const Path& source) {
  FileIdentity identity;
  if (source.is_standard_stream() || file_system.Identify(source, &identity) != error::kSuccess ||
      !identity.regular) {
    return {};
  }
  FileHandle file;
  if (file_system.OpenForReading(source, &file) != error::kSuccess) return {};
  std::string head(64 << 10, '\0');
  std::size_t got = 0;
  if (file_system.Read(file, head.data(), head.size(), &got) != error::kSuccess) got = 0;
  file_system.Close(file);
  head.resize(std::min(got, head.find('\x1a')));
  return head;
}

// A pipe or a device named as the source is refused, with the way to give it: its bytes
// cannot be read again, and the file layer reads only regular files by name.
bool IsNamedStream(FileSystem& file_system, const Path& source) {
  FileIdentity identity;
  ExportTarget target;
  return !source.is_standard_stream() &&
         file_system.Identify(source, &identity) == error::kSuccess && !identity.regular &&
         file_system.InspectExportTarget(source, &target) == error::kSuccess &&
         target.kind == ExportTarget::Kind::kStream;
}

// What a conversion that went well tells: its warnings, its summary line or where the default
// export went, its JSON.
void TellSuccess(const RunContext& run, const Job& job, const Destination& destination,
                 const ConversionSummary& summary, Outcome* outcome) {
  const Invocation& invocation = run.invocation;
  if (!invocation.quiet) WarnAbout(job.source, summary.warnings, run.language, outcome);
  if (invocation.verbose) {
    outcome->messages.push_back(
        Say(texts::kSummary, run.language,
            {ShownName(job.source.bytes()), std::to_string(summary.line_count),
             std::to_string(summary.field_count), std::to_string(summary.record_length),
             std::to_string(summary.bytes_written), ShownName(destination.path.bytes())}));
  } else if (!invocation.quiet && !job.export_path && IsTerminal(stderr)) {
    // The default export lies beside the program, where a person would not look for it.
    outcome->messages.push_back(
        Say(texts::kWroteDefault, run.language, {ShownName(destination.path.bytes())}));
  }
  if (invocation.json_summary) {
    outcome->json = JsonSummary(job.source.bytes(), destination.path.bytes(), summary);
    outcome->json_to_stderr = destination.kind == Destination::Kind::kStandardOutput;
  }
}

}  // namespace

Outcome Failed(std::string message) {
  Outcome outcome;
  outcome.status = kExitFailure;
  outcome.messages.push_back(std::move(message));
  return outcome;
}

// One conversion, whatever it throws caught and told.
Outcome ConvertOne(const RunContext& run, const Job& job) {
  const Language language = run.language;
  FileSystem& file_system = run.file_system;
  if (!job.export_path && run.program.empty())
    return Failed(Say(texts::kNoProgramFolder, language));
  Path export_path = job.export_path.value_or(Path());  // the path refusals name
  Outcome outcome;
  try {
    if (IsNamedStream(file_system, job.source)) {
      return Failed(Say(texts::kSourceIsStream, language, {ShownName(job.source.bytes())}));
    }
    const Destination destination =
        ChooseDestination(file_system, job.export_path,
                          MakeWorkingPaths(run.program, NativePathSyntax()).export_path);
    export_path = destination.path;
    if (IsTheSource(file_system, job.source, destination)) {
      return Failed(Say(texts::kSameFile, language, {ShownName(destination.path.bytes())}));
    }
    if (!run.invocation.force) RefuseUnlessExport(file_system, destination);
    const ConversionSummary summary = Convert(file_system, job, destination, run.limits);
    TellSuccess(run, job, destination, summary, &outcome);
  } catch (const NotDurableFailure& failure) {
    // The export is the new one: the conversion did not fail, but its durability is unknown.
    outcome.messages.push_back(
        Say(texts::kWarning, language) + ": " +
        Say(texts::kNotDurableWarning, language, {ShownName(failure.path().bytes())}) + ": " +
        DescribeFailure(failure, language));
  } catch (const ModelLimitFailure& failure) {
    return Failed(DescribeRefusal(failure, job.source.bytes(), export_path.bytes(), language) +
                  LineEndHint(failure, HeadOf(file_system, job.source),
                              job.options.transform.lf_ends_lines, language));
  } catch (const InputEncodingFailure& failure) {
    return Failed(OfFile(job.source, DescribeFailure(failure, language), language));
  } catch (...) {
    return Failed(DescribeCurrentFailure(language));
  }
  return outcome;
}

// Tells what one conversion found. The JSON is ASCII, the same in every encoding.
void Emit(const Outcome& outcome) {
  for (const std::string& message : outcome.messages) Tell(message);
  if (!outcome.json.empty())
    WriteNativeText(outcome.json_to_stderr ? stderr : stdout, outcome.json);
}

}  // namespace csv2kvn
