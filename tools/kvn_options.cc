// kvn's commands' options and operands.
#include "kvn_commands.h"

namespace csv2kvn {
namespace {

constexpr std::string_view kEncodings[] = {"cp932", "utf-8"};
constexpr OptionSpec kHelp{.name = "--help", .letter = 'h', .stands_alone = true};
constexpr OptionSpec kCheckOptions[] = {kHelp};
constexpr OptionSpec kShowOptions[] = {{.name = "--records", .takes_value = true}, kHelp};
constexpr OptionSpec kCsvOptions[] = {
    {.name = "--output-encoding", .takes_value = true, .accepted = kEncodings}, kHelp};
constexpr OptionSpec kDiffOptions[] = {{.name = "--all"}, kHelp};
constexpr std::string_view kFiles[] = {"FILE..."};
constexpr std::string_view kFile[] = {"FILE"};
constexpr std::string_view kTwoFiles[] = {"A", "B"};

struct Entry {
  std::string_view command;
  CommandSpec spec;
};
constexpr Entry kCommandLines[] = {
    {"check", {.options = kCheckOptions, .operands = kFiles, .required = 1, .last_repeats = true}},
    {"show", {.options = kShowOptions, .operands = kFile, .required = 1}},
    {"csv", {.options = kCsvOptions, .operands = kFile, .required = 1}},
    {"diff", {.options = kDiffOptions, .operands = kTwoFiles, .required = 2}},
};

}  // namespace

const CommandSpec* KvnCommandLine(std::string_view command) {
  for (const Entry& entry : kCommandLines) {
    if (entry.command == command) return &entry.spec;
  }
  return nullptr;
}

}  // namespace csv2kvn
