// csv2kvn-batch: the desktop program's conversion without its dialog, for scripts and tests.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch_options.h"
#include "csv/line_table.h"
#include "csv/model_limits.h"
#include "job/conversion.h"
#include "job/report.h"
#include "job/texts.h"
#include "job/working_paths.h"
#include "platform/arguments.h"
#include "platform/export_target.h"
#include "platform/failure.h"
#include "platform/file_system.h"
#include "platform/interrupts.h"
#include "platform/path_syntax.h"
#include "platform/program_file.h"
#include "platform/replacement_file.h"
#include "platform/standard_input.h"
#include "platform/text.h"
#include "platform/user_language.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace csv2kvn {
namespace {

// Where the export goes.
struct Destination {
  enum class Kind { kReplace, kStream, kStandardOutput } kind = Kind::kReplace;
  std::string path;
};

// The program's own kelvane/temp.kvn replaces whatever is there, a link included, as the
// desktop program does; a path the user names is followed to what it stands for.
Destination DestinationOf(const Invocation& invocation, const std::string& default_path) {
  if (!invocation.export_path) return {Destination::Kind::kReplace, default_path};
  if (*invocation.export_path == kStandardStream) {
    return {Destination::Kind::kStandardOutput, std::string(kStandardStream)};
  }
  ExportTarget target;
  CheckIo(InspectExportTarget(*invocation.export_path, &target), FileOperation::kCreate,
          *invocation.export_path);
  if (target.kind == ExportTarget::Kind::kStream) return {Destination::Kind::kStream, target.path};
  return {Destination::Kind::kReplace, target.path};
}

// The source's bytes, read now when it is standard input.
CsvSource SourceOf(const Invocation& invocation) {
  if (invocation.source != kStandardStream) return {invocation.source, std::nullopt};
  std::string bytes;
  const std::size_t enough = 2 * static_cast<std::size_t>(kMaxLines) * (kMaxLineBytes + 2);
  CheckIo(ReadStandardInput(&bytes, enough), FileOperation::kRead, kStandardStream);
  return {std::string(kStandardStream), std::move(bytes)};
}

void WriteStandardOutput(const std::string& content) {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  if (std::fwrite(content.data(), 1, content.size(), stdout) != content.size() ||
      std::fflush(stdout) != 0) {
    throw IoFailure(ErrorCode(error::kWriteFault, errno), FileOperation::kWrite,
                    std::string(kStandardStream));
  }
}

ConversionSummary Convert(const Invocation& invocation, const Destination& destination) {
  FileSystem& file_system = RealFileSystem();
  const PathSyntax& syntax = NativePathSyntax();
  const CsvSource source = SourceOf(invocation);
  LineTable table;
  if (destination.kind == Destination::Kind::kReplace) {
    return ConvertCsv(file_system, source, destination.path, syntax, table, invocation.options);
  }
  std::string content;
  const ConversionSummary summary =
      ConvertCsvToContent(file_system, source, syntax, table, invocation.options, &content);
  if (destination.kind == Destination::Kind::kStandardOutput) {
    WriteStandardOutput(content);
  } else {
    CheckIo(WriteToStream(destination.path, content), FileOperation::kWrite, destination.path);
  }
  return summary;
}

// The export and the source being one file would lose the source.
bool IsTheSource(const Invocation& invocation, const Destination& destination) {
  return invocation.source != kStandardStream &&
         destination.kind != Destination::Kind::kStandardOutput &&
         (invocation.source == destination.path || IsSameFile(invocation.source, destination.path));
}

void WarnAbout(const std::vector<InputWarning>& warnings, Language language) {
  for (const InputWarning warning : warnings) {
    const ToolText& text = warning == InputWarning::kLfOnlyLineEnds  ? texts::kLfOnlyWarning
                           : warning == InputWarning::kByteOrderMark ? texts::kBomWarning
                                                                     : texts::kUtf8Warning;
    Tell(Say(texts::kWarning, language) + ": " + Say(text, language));
  }
}

// A refusal of line 1 for its length, of a file whose lines end in LF alone, says so.
std::string LineEndHint(const ModelLimitFailure& failure, const Invocation& invocation,
                        Language language) {
  if (failure.limit() != ModelLimitFailure::Limit::kLineLength || failure.line() != 1 ||
      invocation.source == kStandardStream || invocation.options.transform.lf_ends_lines) {
    return {};
  }
  // Only a regular file is read again: a pipe or a device would give other bytes, or none.
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(invocation.source, ignored)) return {};
  std::FILE* file = std::fopen(invocation.source.c_str(), "rb");
  if (!file) return {};
  std::string head(64 << 10, '\0');
  head.resize(std::fread(head.data(), 1, head.size(), file));
  std::fclose(file);
  return HasLfOnlyLineEnds(head) ? Say(texts::kLfOnlyHint, language) : std::string();
}

int Run(const std::vector<std::string>& args) {
  const Language language = UserLanguage();
  Invocation invocation;
  if (const std::optional<int> done = ParseArguments(args, language, &invocation)) return *done;
  const std::string program = ProgramFilePath();
  if (!invocation.export_path && program.empty()) {
    Tell(Say(texts::kNoProgramFolder, language));
    return kExitFailure;
  }
  try {
    const Destination destination =
        DestinationOf(invocation, MakeWorkingPaths(program, NativePathSyntax()).export_path);
    if (IsTheSource(invocation, destination)) {
      Tell(Say(texts::kSameFile, language, {destination.path}));
      return kExitFailure;
    }
    const ConversionSummary summary = Convert(invocation, destination);
    WarnAbout(summary.warnings, language);
    if (invocation.verbose) {
      Tell(Say(texts::kSummary, language,
               {invocation.source, std::to_string(summary.line_count),
                std::to_string(summary.field_count), std::to_string(summary.record_length),
                std::to_string(summary.bytes_written), destination.path}));
    }
  } catch (const NotDurableFailure& failure) {
    // The export is the new one: the conversion did not fail, but its durability is unknown.
    Tell(Say(texts::kWarning, language) + ": " +
         Say(texts::kNotDurableWarning, language, {failure.path()}) + ": " +
         DescribeFailure(failure, language));
    return 0;
  } catch (const ModelLimitFailure& failure) {
    Tell(DescribeFailure(failure, language) + LineEndHint(failure, invocation, language));
    return kExitFailure;
  } catch (...) {
    Tell(DescribeCurrentFailure(language));
    return kExitFailure;
  }
  return 0;
}

}  // namespace
}  // namespace csv2kvn

int main(int argc, char** argv) {
  // An interrupted run removes its temporary file before it ends.
  csv2kvn::InstallInterruptCleanup(
      "csv2kvn-batch: " + Say(csv2kvn::texts::kSourceChanged, csv2kvn::UserLanguage()) + "\n");
  // On Windows from the wide command line: a file named beyond code page 932 still opens.
  return csv2kvn::Run(csv2kvn::ProgramArguments(argc, argv));
}
