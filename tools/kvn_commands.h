// The subcommands of kvn (kvn_check.cc, kvn_show.cc, kvn_csv.cc, kvn_diff.cc) and what they share.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "readback/byte_sink.h"

namespace csv2kvn {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

/// A subcommand's operands and options, as ParseArguments found them.
struct Arguments {
  std::vector<std::string> operands;
  std::vector<std::pair<std::string, std::string>> options;  // "--name", value
  /// The value of option `name`, if given (the last one counts).
  std::optional<std::string> Option(std::string_view name) const;
};

/// Parses `args` of `command`: "--help" shows the command's help, "--" ends the options and
/// "-" is an operand. The options in `known` take a value ("--name=VALUE" or "--name VALUE").
/// Gives the exit code when the command is done already (help, wrong usage), else nothing.
std::optional<int> ParseArguments(std::string_view command, const std::vector<std::string>& args,
                                  const std::vector<std::string_view>& known, Arguments* out);

/// Writes UTF-8 `text` to `stream` (a Windows console takes it as Unicode).
void Say(std::FILE* stream, const std::string& text);

/// Rendered code page 932 lines for the terminal: converted to UTF-8 on the way.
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
