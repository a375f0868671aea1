#include "batch_options.h"

#include <cstdio>

#include "job/texts.h"
#include "platform/text.h"

namespace csv2kvn {
namespace {

int UsageError(std::string_view text, Language language) {
  Tell(text);
  WriteNativeText(stderr, Say(texts::kTryHelp, language) + "\n");
  return kExitUsage;
}

// The value of "--name=value" when `arg` is that option.
std::optional<std::string> OptionValue(const std::string& arg, std::string_view name) {
  if (!arg.starts_with(name) || arg.size() <= name.size() || arg[name.size()] != '=') {
    return std::nullopt;
  }
  return arg.substr(name.size() + 1);
}

}  // namespace

void Tell(std::string_view text) {
  WriteNativeText(stderr, "csv2kvn-batch: " + std::string(text) + "\n");
}

std::optional<int> ParseArguments(const std::vector<Path>& args, Language language,
                                  Invocation* invocation) {
  std::vector<Path> operands;
  bool options_done = false;
  for (const Path& given : args) {
    const std::string& arg = given.bytes();
    if (options_done || arg.empty() || arg == kStandardStream || arg[0] != '-') {
      operands.push_back(given);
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
    } else if (const auto encoding = OptionValue(arg, "--input-encoding")) {
      if (*encoding != "utf-8" && *encoding != "cp932") {
        return UsageError(Say(texts::kBadOptionValue, language, {"--input-encoding"}), language);
      }
      invocation->options.transform.from_utf8 = *encoding == "utf-8";
    } else if (const auto line_ends = OptionValue(arg, "--line-ends")) {
      if (*line_ends != "any" && *line_ends != "cr") {
        return UsageError(Say(texts::kBadOptionValue, language, {"--line-ends"}), language);
      }
      invocation->options.transform.lf_ends_lines = *line_ends == "any";
    } else if (const auto stem = OptionValue(arg, "--stem")) {
      invocation->options.source_stem = FileNameToCp932(*stem);
    } else {
      return UsageError(Say(texts::kUnknownOption, language, {arg}), language);
    }
  }
  if (operands.empty()) return UsageError(Say(texts::kMissingSource, language), language);
  if (operands.size() > 2) return UsageError(Say(texts::kTooManyOperands, language), language);
  for (const Path& operand : operands) {
    if (operand.empty()) return UsageError(Say(texts::kEmptyOperand, language), language);
  }
  invocation->source = operands[0];
  if (operands.size() == 2) invocation->export_path = operands[1];
  return std::nullopt;
}

}  // namespace csv2kvn
