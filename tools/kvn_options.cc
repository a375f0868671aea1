// kvn's options and operands: the program's own, then each command's.
#include <string>

#include "kvn/kvn_texts.h"
#include "kvn_commands.h"

namespace csv2kvn {
namespace {

constexpr std::string_view kEncodings[] = {"cp932", "utf-8"};
// RunCommand and Run recognise this option and --version by these exact names, so a new name must
// be changed there too.
constexpr OptionSpec kHelp{
    .name = "--help", .letter = 'h', .stands_alone = true, .help = "show this help and exit"};
constexpr OptionSpec kVersion{
    .name = "--version", .stands_alone = true, .help = "show the version and exit"};
constexpr OptionSpec kProgramOptions[] = {kHelp, kVersion};
constexpr OptionSpec kCheckOptions[] = {kHelp, kVersion};
// The range's form is checked by ParseRange in RunShow, which refuses "0", "-" and "5-3".
constexpr OptionSpec kShowOptions[] = {
    {.name = "--records",
     .takes_value = true,
     .value = "A-B",
     .help = "only records A to B, by their numbers in the file (the title record is 1, the "
             "heading record 4, the first body record 6); also A-, -B or A"},
    kHelp,
    kVersion};
// RunCsv compares the value with "utf-8" alone and writes cp932 bytes for another one, so a new
// entry in kEncodings needs a branch there.
constexpr OptionSpec kCsvOptions[] = {
    {.name = "--output-encoding",
     .takes_value = true,
     .accepted = kEncodings,
     .value = "ENCODING",
     .help = "cp932 (the bytes as they are) or utf-8, to a terminal too; without it a terminal "
             "gets text it can show (each control byte as '.'), a pipe or file the bytes"},
    kHelp,
    kVersion};
// The 10 in this help repeats kShown in RunDiff; change both together.
constexpr OptionSpec kDiffOptions[] = {
    {.name = "--all", .help = "show every difference (without it, the first 10 and how many more)"},
    kHelp,
    kVersion};
constexpr std::string_view kCommand[] = {"COMMAND"};
constexpr std::string_view kFiles[] = {"FILE..."};
constexpr std::string_view kFile[] = {"FILE"};
constexpr std::string_view kTwoFiles[] = {"A", "B"};

struct Entry {
  std::string_view command;
  CommandSpec spec;
};
// The row named "" is the program's own line. Its operands hold the command and all that follows,
// so in "kvn diff --all A B" the --all is left for RunCommand to parse. Each name in kCommands
// needs a row here, because RunCommand dereferences the lookup's result without a test.
constexpr Entry kCommandLines[] = {
    {"",
     {.options = kProgramOptions,
      .operands = kCommand,
      .last_repeats = true,
      .options_first = true}},
    {"check", {.options = kCheckOptions, .operands = kFiles, .required = 1, .last_repeats = true}},
    {"show", {.options = kShowOptions, .operands = kFile, .required = 1}},
    {"csv", {.options = kCsvOptions, .operands = kFile, .required = 1}},
    {"diff", {.options = kDiffOptions, .operands = kTwoFiles, .required = 2}},
};

}  // namespace

// The pointer leads into the static table, so it stays valid for the whole run; a name without a
// row gives null.
const CommandSpec* KvnCommandLine(std::string_view command) {
  for (const Entry& entry : kCommandLines) {
    if (entry.command == command) return &entry.spec;
  }
  return nullptr;
}

// Splices the generated option list in just after the first "options:" line, which is 9 characters
// with its line end: found at 40, the list goes in at 49. Help without that line is returned as it
// is.
std::string KvnHelp(std::string_view command) {
  std::string help(texts::KvnHelpOf(command));
  constexpr std::string_view kOptions = "options:\n";
  const std::size_t at = help.find(kOptions);
  const CommandSpec* spec = KvnCommandLine(command);
  if (at == std::string::npos || spec == nullptr) return help;
  return help.insert(at + kOptions.size(), OptionsHelp(spec->options));
}

}  // namespace csv2kvn
