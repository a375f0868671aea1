#include "batch_options.h"

#include <cstdio>

#include "job/texts.h"
#include "platform/text.h"

namespace csv2kvn {
namespace {

constexpr std::string_view kEncodings[] = {"cp932", "utf-8"};
constexpr std::string_view kLineEnds[] = {"cr", "any"};
constexpr OptionSpec kOptions[] = {
    {.name = "--input-encoding", .takes_value = true, .accepted = kEncodings},
    {.name = "--line-ends", .takes_value = true, .accepted = kLineEnds},
    {.name = "--stem", .takes_value = true},
    {.name = "--force"},
    {.name = "--verbose", .letter = 'v'},
    {.name = "--help", .letter = 'h', .stands_alone = true},
    {.name = "--version", .stands_alone = true},
};
constexpr std::string_view kOperands[] = {"SOURCE.csv", "EXPORT.kvn"};

}  // namespace

const CommandSpec kBatchCommandLine{.options = kOptions, .operands = kOperands, .required = 1};

void Tell(std::string_view text) {
  WriteNativeText(stderr, "csv2kvn-batch: " + std::string(text) + "\n");
}

std::optional<int> ParseArguments(const std::vector<Path>& args, Language language,
                                  Invocation* invocation) {
  CommandLine line;
  if (const auto mistake = ParseCommandLine(args, kBatchCommandLine, language, &line)) {
    return ReportUsageError("csv2kvn-batch", *mistake, language);
  }
  // Help and version come first, in the order given.
  for (const auto& [name, value] : line.options) {
    if (name == "--help") {
      WriteNativeText(stdout, texts::kBatchUsage);
      return 0;
    }
    if (name == "--version") {
      WriteNativeText(stdout, std::string("csv2kvn-batch ") + CSV2KVN_VERSION + "\n");
      return 0;
    }
  }
  for (const auto& [name, value] : line.options) {
    if (name == "--verbose") invocation->verbose = true;
    if (name == "--force") invocation->force = true;
    if (name == "--input-encoding") invocation->options.transform.from_utf8 = value == "utf-8";
    if (name == "--line-ends") invocation->options.transform.lf_ends_lines = value == "any";
    if (name == "--stem") invocation->options.source_stem = FileNameToCp932(value);
  }
  invocation->source = line.operands[0];
  if (line.operands.size() == 2) invocation->export_path = line.operands[1];
  return std::nullopt;
}

}  // namespace csv2kvn
