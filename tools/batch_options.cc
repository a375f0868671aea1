/*
 * Holds csv2kvn-batch's option table and turns its arguments into an Invocation. The one table
 * serves the parser, the check of accepted values and the help, while what an option does is
 * decided by name in ParseArguments. That function runs the shared parser, then the operand limit
 * the table cannot express, answers help or version, and only then fills the Invocation, sorting
 * operands into sources and export last. SourceChangedLine parses the same arguments separately
 * and reports no mistake of its own.
 */
#include "batch_options.h"

#include "job/texts.h"
#include "platform/text.h"

namespace csv2kvn {
namespace {

// OptionSpec and CommandSpec hold spans over these arrays, so they need static storage. Values are
// compared whole and by case: "UTF-8" is refused.
constexpr std::string_view kEncodings[] = {"cp932", "utf-8"};
constexpr std::string_view kLineEnds[] = {"cr", "any"};
constexpr std::string_view kSummaries[] = {"json"};
// Names here must match the strings compared in ParseArguments, or an option parses and does
// nothing. Unique abbreviations work too: "--inp" is enough, "--in" is ambiguous with "--into", so
// a new name can break a shorter form already in use.
constexpr OptionSpec kOptions[] = {
    {.name = "--into",
     .letter = 't',
     .takes_value = true,
     .value = "FOLDER",
     .help = "convert every SOURCE.csv given into FOLDER/STEM.kvn, STEM its name less its last "
             "four bytes, several at once; each failure is told and the others are still made"},
    {.name = "--input-encoding",
     .takes_value = true,
     .accepted = kEncodings,
     .value = "utf-8",
     .help = "read SOURCE.csv as UTF-8 (a byte order mark dropped) and convert it to code page "
             "932 first; a character code page 932 lacks refuses the conversion (default: "
             "cp932, bytes as they are)"},
    {.name = "--line-ends",
     .takes_value = true,
     .accepted = kLineEnds,
     .value = "any",
     .help = "a lone LF ends a line too (default: cr, CR LF or a lone CR)"},
    {.name = "--stem",
     .takes_value = true,
     .value = "NAME",
     .help = "the title record's stem (default: the source file's name less its last four "
             "bytes); with --into, the name of standard input's export"},
    {.name = "--force",
     .help = "replace EXPORT.kvn even when it is no export file (by default an existing one must "
             "be empty or an export)"},
    {.name = "--summary",
     .takes_value = true,
     .accepted = kSummaries,
     .value = "json",
     .help = "one JSON object per export on standard output (standard error where the export "
             "is standard output): source, export, lines, columns, record_length, bytes, "
             "warnings"},
    {.name = "--quiet",
     .letter = 'q',
     .help = "print nothing but errors: no summary, no word of where the default export went, "
             "no warning about the input"},
    {.name = "--verbose",
     .letter = 'v',
     .help = "print a summary line on success (without it, a terminal is told where the "
             "default export went)"},
    {.name = "--help", .letter = 'h', .stands_alone = true, .help = "show this help and exit"},
    {.name = "--version", .stands_alone = true, .help = "show the version and exit"},
};
constexpr std::string_view kOperands[] = {"SOURCE.csv", "EXPORT.kvn"};

// The one-file form takes SOURCE.csv [EXPORT.kvn], --into every operand as a source.
std::optional<std::string> CheckOperandCount(const CommandLine& line, Language language) {
  // The parser lets the last operand repeat, so the limit of the one-file form is kept here. For
  // "a.csv b.kvn c.csv" the message names c.csv, the first one too many.
  if (line.Has("--into") || line.operands.size() <= 2) return std::nullopt;
  return Say(texts::kTooManyOperands, language, {ShownName(line.operands[2].bytes())});
}

}  // namespace

// The repeat is there for --into; the required one is what lets ParseArguments read operands[0]
// untested.
const CommandSpec kBatchCommandLine{
    .options = kOptions, .operands = kOperands, .required = 1, .last_repeats = true};

std::string BatchHelp() {
  return std::string(texts::kBatchUsage) + "\noptions:\n" + OptionsHelp(kOptions) +
         std::string(texts::kBatchUsageEnd);
}

std::string SourceChangedLine(const std::vector<Path>& args, Language language) {
  CommandLine line;
  // ParseCommandLine gives a mistake, so "!" means it parsed. Operands can still be empty then,
  // since --help and --version leave them unchecked.
  const bool one_source = !ParseCommandLine(args, kBatchCommandLine, language, &line) &&
                          !line.Has("--into") && !line.operands.empty();
  const std::string text =
      one_source ? Say(texts::kRefusalOfFile, language,
                       {ShownName(line.operands[0].bytes()), Say(texts::kSourceChanged, language)})
                 : Say(texts::kSourcesChanged, language);
  return "csv2kvn-batch: " + text + "\n";
}

std::optional<int> ParseArguments(const std::vector<Path>& args, Language language,
                                  Invocation* invocation) {
  CommandLine line;
  std::optional<std::string> mistake = ParseCommandLine(args, kBatchCommandLine, language, &line);
  // "--help a b c" shows the help, but "--help --bogus" is still a usage error, because the parser
  // reads every option first.
  if (!mistake && !line.Has("--help") && !line.Has("--version")) {
    mistake = CheckOperandCount(line, language);
  }
  if (mistake) return ReportUsageError("csv2kvn-batch", *mistake, language);
  // Help and version come first, in the order given.
  for (const auto& [name, value] : line.options) {
    if (name == "--help") {
      WriteNativeText(stdout, BatchHelp());
      return 0;
    }
    if (name == "--version") {
      WriteNativeText(stdout, std::string("csv2kvn-batch ") + CSV2KVN_VERSION + "\n");
      return 0;
    }
  }
  // Options apply in the order given, so a repeated one overwrites its earlier value:
  // "--input-encoding=utf-8 --input-encoding=cp932" ends with from_utf8 false.
  for (const auto& [name, value] : line.options) {
    // Of --quiet and --verbose the last counts.
    if (name == "--verbose") invocation->verbose = true, invocation->quiet = false;
    if (name == "--quiet") invocation->quiet = true, invocation->verbose = false;
    // The value goes unread because "json" is the only one accepted; a second entry in kSummaries
    // would need a test here.
    if (name == "--summary") invocation->json_summary = true;
    if (name == "--force") invocation->force = true;
    if (name == "--input-encoding") invocation->options.transform.from_utf8 = value == "utf-8";
    if (name == "--line-ends") invocation->options.transform.lf_ends_lines = value == "any";
    if (name == "--stem") {
      // Kept in two forms: code page 932 bytes for the conversion, the given bytes for naming a
      // file.
      invocation->options.source_stem = FileNameToCp932(value);
      invocation->stem_name = value;
    }
    if (name == "--into") invocation->into = Path(value);
  }
  // Decided after the loop, since --into may stand anywhere among the arguments.
  if (invocation->into) {
    invocation->sources = line.operands;
  } else {
    invocation->sources = {line.operands[0]};
    if (line.operands.size() == 2) invocation->export_path = line.operands[1];
  }
  return std::nullopt;
}

}  // namespace csv2kvn
