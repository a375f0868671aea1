// The subcommands of kvn (kvn_check.cc, kvn_show.cc, kvn_csv.cc, kvn_diff.cc) and what they share.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command_line.h"
#include "platform/failure.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/user_language.h"
#include "readback/byte_sink.h"

namespace csv2kvn {

/// A subcommand's operands and options, as its command line (KvnCommandLine) gave them, and the
/// language of its messages.
struct Arguments {
  std::string_view command;
  Language language = Language::kEnglish;
  /// The file system the files are read through, with "-" as standard input.
  FileSystem* files = nullptr;
  std::vector<Path> operands;
  std::vector<std::pair<std::string, std::string>> options;  // "--name", value
  /// The value of option `name`, if given (the last one counts).
  std::optional<std::string> Option(std::string_view name) const;
};

/// The options and operands of kvn's `command` ("check", "show", "csv", "diff"), or of the
/// program before its command (""); nullptr for any other word. Every command takes "-h",
/// "--help" and "--version".
const CommandSpec* KvnCommandLine(std::string_view command);

/// The help of `command` ("" for the program), its options made from its table.
std::string KvnHelp(std::string_view command);

/// Writes `text`, in the encoding of the system's messages, to `stream` (converted for a
/// terminal or console).
void Print(std::FILE* stream, std::string_view text);

/// What failed, as DescribeFailure says it: the operation, the path, the reason and the code.
void TellFailure(const Failure& failure, Language language);

/// A usage error of `args.command`: one line, then where the help is. Gives kExitUsage.
int UsageError(const Arguments& args, std::string_view text);

/// Rendered code page 932 lines for the terminal, converted on the way (WriteCp932Text).
class DisplaySink : public readback::ByteSink {
 public:
  explicit DisplaySink(std::FILE* stream) : stream_(stream) {}
  void Write(std::string_view bytes) override;

 private:
  std::FILE* stream_;
};

int RunCheck(const Arguments& args);
int RunShow(const Arguments& args);
int RunCsv(const Arguments& args);
int RunDiff(const Arguments& args);

}  // namespace csv2kvn
