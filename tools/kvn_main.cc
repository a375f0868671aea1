// kvn: reads export files back. `kvn check`, `kvn show`, `kvn csv` and `kvn diff`.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "job/report.h"
#include "job/texts.h"
#include "kvn/kvn_texts.h"
#include "kvn_commands.h"
#include "platform/arguments.h"
#include "platform/console.h"
#include "platform/library_search.h"
#include "platform/path.h"
#include "platform/standard_input.h"
#include "platform/text.h"
#include "standard_output.h"

namespace csv2kvn {

// The whole list is walked, so the last of several equal options wins: with --records given as 4-6
// and then as 7, the result is "7". Nullopt means the option is not in the list.
std::optional<std::string> Arguments::Option(std::string_view name) const {
  std::optional<std::string> value;
  for (const auto& [option, given] : options) {
    if (option == name) value = given;
  }
  return value;
}

void Print(std::FILE* stream, std::string_view text) { WriteNativeText(stream, text); }

void TellFailure(const Failure& failure, Language language) {
  Tell(DescribeFailure(failure, language));
}

// Until a command is recognised args.command is empty and the message speaks for "kvn"; after that
// it speaks for, say, "kvn diff". The result is the exit status to return.
int UsageError(const Arguments& args, std::string_view text) {
  const std::string program = args.command.empty() ? "kvn" : "kvn " + std::string(args.command);
  return ReportUsageError(program, text, args.language);
}

// The renderer has shown control bytes as "." already; its line ends stay.
void DisplaySink::Write(std::string_view bytes) { WriteCp932Text(stream_, bytes); }

namespace {

// The run's status, then the check of standard output: a run whose output was lost fails, diff
// with 2 (its 1 says "they differ"), every other command with 1.
int Finish(int status, std::string_view command, Language language) {
  // Closes standard output, so nothing may be printed there after this; the message goes to
  // stderr.
  const std::string lost = CloseStandardOutput(language);
  if (lost.empty()) return status;
  Tell(lost);
  const int failure = command == "diff" ? kExitUsage : kExitFailure;
  // The worse status wins: a diff that ended with 1 becomes 2, while a usage error of show stays
  // 2.
  return status == kExitOk ? failure : std::max(status, failure);
}

void PrintVersion() { Print(stdout, "kvn " + std::string(CSV2KVN_VERSION) + "\n"); }

using Command = int (*)(const Arguments&);
struct Entry {
  std::string_view name;
  Command run;
};
constexpr Entry kCommands[] = {
    {"check", RunCheck}, {"show", RunShow}, {"csv", RunCsv}, {"diff", RunDiff}};

// `kvn COMMAND ARGS...`: the command's own options and operands, its help or version, or its
// run.
int RunCommand(const Entry& entry, std::vector<Path> argv, FileSystem& files, Language language) {
  Arguments args;
  args.command = entry.name;
  args.language = language;
  args.files = &files;
  CommandLine line;
  if (const auto mistake = ParseCommandLine(argv, *KvnCommandLine(entry.name), language, &line)) {
    return UsageError(args, *mistake);
  }
  // Help and version come first, in the order given.
  for (const auto& [name, value] : line.options) {
    if (name == "--help") {
      Print(stdout, KvnHelp(entry.name));
      return kExitOk;
    }
    if (name == "--version") {
      PrintVersion();
      return kExitOk;
    }
  }
  args.operands = std::move(line.operands);
  args.options = std::move(line.options);
  return entry.run(args);
}

int Run(const std::vector<Path>& argv, FileSystem& files, Language language,
        std::string_view* command) {
  NameProgram("kvn");
  UseBinaryStandardStreams();
  Arguments program;
  program.language = language;
  // The program's own options stand before the command, whose options follow it.
  CommandLine line;
  if (const auto mistake = ParseCommandLine(argv, *KvnCommandLine(""), language, &line)) {
    return UsageError(program, *mistake);
  }
  for (const auto& [name, value] : line.options) {
    if (name == "--help") {
      Print(stdout, KvnHelp(""));
      return kExitOk;
    }
    if (name == "--version") {
      PrintVersion();
      return kExitOk;
    }
  }
  if (line.operands.empty()) return UsageError(program, Say(texts::kKvnMissingCommand, language));
  const std::string_view first = line.operands[0].bytes();
  for (const Entry& entry : kCommands) {
    if (entry.name != first) continue;
    *command = entry.name;
    return RunCommand(entry, std::vector<Path>(line.operands.begin() + 1, line.operands.end()),
                      files, language);
  }
  return UsageError(program, Say(texts::kKvnUnknownCommand, language, {ShownName(first)}));
}

}  // namespace
}  // namespace csv2kvn

int main(int argc, char** argv) {
  csv2kvn::RestrictLibrarySearch();
  const csv2kvn::Language language = csv2kvn::UserLanguage();
  try {
    const std::unique_ptr<csv2kvn::FileSystem> real = csv2kvn::MakeRealFileSystem();
    const std::unique_ptr<csv2kvn::FileSystem> files = csv2kvn::WithStandardStreams(*real);
    // On Windows from the wide command line, as csv2kvn-batch reads it: a file it wrote under a
    // name beyond code page 932 opens here too.
    std::string_view command;
    const int status =
        csv2kvn::Run(csv2kvn::ProgramArguments(argc, argv), *files, language, &command);
    return csv2kvn::Finish(status, command, language);
  } catch (const std::bad_alloc&) {
    csv2kvn::Tell(csv2kvn::Say(csv2kvn::texts::kOutOfMemory, language));
    return csv2kvn::kExitFailure;
  }
}
