// csv2kvn-batch: the desktop program's conversion without its dialog, for scripts and tests.
#include <cerrno>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "csv/column_measure.h"
#include "csv/line_loader.h"
#include "csv/line_table.h"
#include "csv/model_limits.h"
#include "export/export_file.h"
#include "job/conversion.h"
#include "job/report.h"
#include "job/texts.h"
#include "job/working_paths.h"
#include "platform/failure.h"
#include "platform/file_system.h"
#include "platform/path_syntax.h"
#include "platform/program_file.h"
#include "platform/standard_input.h"
#include "platform/text.h"
#include "platform/user_language.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace csv2kvn {
namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr std::string_view kStandardStream = "-";

struct Invocation {
  std::string source;
  std::optional<std::string> export_path;
  ConversionOptions options;
  bool verbose = false;
};

// One line on stderr: "csv2kvn-batch: " and `text`, in the native encoding.
void Tell(std::string_view text) {
  WriteNativeText(stderr, "csv2kvn-batch: " + std::string(text) + "\n");
}

int UsageError(std::string_view text, Language language) {
  Tell(text);
  WriteNativeText(stderr, Say(texts::kTryHelp, language) + "\n");
  return kExitUsage;
}

// Reads the command line into `invocation`; returns an exit code when the program ends here.
std::optional<int> ParseArguments(const std::vector<std::string>& args, Language language,
                                  Invocation* invocation) {
  std::vector<std::string> operands;
  bool options_done = false;
  for (const std::string& arg : args) {
    if (options_done || arg.empty() || arg == kStandardStream || arg[0] != '-') {
      operands.push_back(arg);
    } else if (arg == "--") {
      options_done = true;
    } else if (arg == "-h" || arg == "--help") {
      std::fputs(texts::kBatchUsage.data(), stdout);
      return 0;
    } else if (arg == "--version") {
      std::printf("csv2kvn-batch %s\n", CSV2KVN_VERSION);
      return 0;
    } else if (arg == "-v" || arg == "--verbose") {
      invocation->verbose = true;
    } else if (arg.starts_with("--input-encoding=")) {
      const std::string value = arg.substr(arg.find('=') + 1);
      if (value != "utf-8" && value != "cp932") {
        return UsageError(Say(texts::kBadOptionValue, language, {"--input-encoding"}), language);
      }
      invocation->options.transform.from_utf8 = value == "utf-8";
    } else if (arg.starts_with("--line-ends=")) {
      const std::string value = arg.substr(arg.find('=') + 1);
      if (value != "any" && value != "cr") {
        return UsageError(Say(texts::kBadOptionValue, language, {"--line-ends"}), language);
      }
      invocation->options.transform.lf_ends_lines = value == "any";
    } else if (arg.starts_with("--stem=")) {
      invocation->options.source_stem = FileNameToCp932(arg.substr(arg.find('=') + 1));
    } else {
      return UsageError(Say(texts::kUnknownOption, language, {arg}), language);
    }
  }
  if (operands.empty()) return UsageError(Say(texts::kMissingSource, language), language);
  if (operands.size() > 2) return UsageError(Say(texts::kTooManyOperands, language), language);
  for (const std::string& operand : operands) {
    if (operand.empty()) return UsageError(Say(texts::kEmptyOperand, language), language);
  }
  invocation->source = operands[0];
  if (operands.size() == 2) invocation->export_path = operands[1];
  return std::nullopt;
}

// The export file beside the program, kelvane/temp.kvn, when none is named.
std::optional<std::string> DefaultExportPath() {
  const std::string program = ProgramFilePath();
  if (program.empty()) return std::nullopt;
  return MakeWorkingPaths(program, NativePathSyntax()).export_path;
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
  std::FILE* file = std::fopen(invocation.source.c_str(), "rb");
  if (!file) return {};
  std::string head(64 << 10, '\0');
  head.resize(std::fread(head.data(), 1, head.size(), file));
  std::fclose(file);
  return HasLfOnlyLineEnds(head) ? Say(texts::kLfOnlyHint, language) : std::string();
}

// The export written to standard output: made in memory, then written as one piece.
ConversionSummary ConvertToStandardOutput(FileSystem& file_system, const Invocation& invocation,
                                          LineTable& table, std::string source_bytes) {
  ConversionOptions options = invocation.options;
  if (!options.source_stem && invocation.source != kStandardStream) {
    options.source_stem = std::string(
        SourceStem(FileNameToCp932(FileNamePart(invocation.source, NativePathSyntax()))));
  }
  if (invocation.source != kStandardStream) {
    source_bytes = ReadWholeFile(file_system, invocation.source);
  }
  CutLines(options.transform.Apply(std::move(source_bytes)), table);
  const Measurement measurement = MeasureColumns(table);
  ConversionSummary summary;
  summary.line_count = table.LineCount();
  summary.field_count = measurement.field_count;
  summary.record_length = ComputeRecordLength(measurement.column_widths, measurement.field_count);
  summary.warnings = InputWarnings(table);
  const std::string content =
      BuildExportFile(options.source_stem.value_or(""), table, measurement, summary.record_length);
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  if (std::fwrite(content.data(), 1, content.size(), stdout) != content.size() ||
      std::fflush(stdout) != 0) {
    throw IoFailure(ErrorCode(error::kWriteFault, errno), FileOperation::kWrite, "-");
  }
  summary.bytes_written = content.size();
  return summary;
}

ConversionSummary Convert(const Invocation& invocation, const std::string& export_path) {
  FileSystem& file_system = RealFileSystem();
  LineTable table;
  std::string input;
  if (invocation.source == kStandardStream) {
    const std::size_t limit = 2 * static_cast<std::size_t>(kMaxLines) * (kMaxLineBytes + 2);
    CheckIo(ReadStandardInput(&input, limit), FileOperation::kRead, kStandardStream);
  }
  if (export_path == kStandardStream) {
    return ConvertToStandardOutput(file_system, invocation, table, std::move(input));
  }
  if (invocation.source == kStandardStream) {
    return ConvertCsvBytes(file_system, std::move(input), export_path, table, invocation.options);
  }
  return ConvertCsvFile(file_system, invocation.source, export_path, NativePathSyntax(), table,
                        invocation.options);
}

int Run(const std::vector<std::string>& args) {
  const Language language = UserLanguage();
  Invocation invocation;
  if (const std::optional<int> done = ParseArguments(args, language, &invocation)) return *done;
  const std::optional<std::string> export_path =
      invocation.export_path ? invocation.export_path : DefaultExportPath();
  if (!export_path) {
    Tell(Say(texts::kNoProgramFolder, language));
    return kExitFailure;
  }
  try {
    const ConversionSummary summary = Convert(invocation, *export_path);
    WarnAbout(summary.warnings, language);
    if (invocation.verbose) {
      Tell(Say(texts::kSummary, language,
               {invocation.source, std::to_string(summary.line_count),
                std::to_string(summary.field_count), std::to_string(summary.record_length),
                std::to_string(summary.bytes_written), *export_path}));
    }
  } catch (const ModelLimitFailure& failure) {
    Tell(DescribeFailure(failure, language) + LineEndHint(failure, invocation, language));
    return kExitFailure;
  } catch (const Failure& failure) {
    Tell(DescribeFailure(failure, language));
    return kExitFailure;
  } catch (const std::bad_alloc&) {
    Tell(Say(texts::kOutOfMemoryReason, language));
    return kExitFailure;
  }
  return 0;
}

}  // namespace
}  // namespace csv2kvn

int main(int argc, char** argv) {
  return csv2kvn::Run(std::vector<std::string>(argv + 1, argv + argc));
}
