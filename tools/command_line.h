// The command-line kit of csv2kvn-batch and kvn: their options read by getopt_long (glibc, and
// mingw-w64's runtime), so that both take "--name=VALUE" and "--name VALUE", grouped short
// options ("-vh"), abbreviations of long names, "--" before operands and options after them,
// and the same mistake gets the same words in both.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/path.h"
#include "platform/user_language.h"

namespace csv2kvn {

// The exit statuses both tools share: done, the work failed, wrong usage.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

/// One option: its long name ("--stem", a literal: getopt_long reads it from after the "--"
/// up to its terminating null), its letter ('v' for "-v", 0 for none), whether it
/// takes a value, and the values it accepts (empty: any). An option that `stands_alone` (help,
/// version) leaves the operands unchecked. The help's line is made from `value` (the value's
/// name, "NAME"; for an option whose values are listed, the one the help line shows) and
/// `help`, the words after it, which the help wraps; both are English, as the help is.
struct OptionSpec {
  std::string_view name;
  char letter = 0;
  bool takes_value = false;
  std::span<const std::string_view> accepted = {};
  bool stands_alone = false;
  std::string_view value = {};
  std::string_view help = {};
};

/// A command line's shape: the options, the operands' names in order, how many must be given,
/// and whether the last one may repeat ("FILE..."). Where `options_first`, the options end at
/// the first operand (a command's name, whose own options follow it), and the operands are not
/// checked for emptiness: the command does that.
struct CommandSpec {
  std::span<const OptionSpec> options;
  std::span<const std::string_view> operands;
  std::size_t required = 0;
  bool last_repeats = false;
  bool options_first = false;
};

/// The options section of a help made from `options`: one entry each, "  -v, --verbose" or
/// "      --stem=NAME", its words wrapped at 90 columns (the helps' width) in one column for all.
std::string OptionsHelp(std::span<const OptionSpec> options);

/// What a command line gave: each option by its long name, with its value ("" for none, else
/// its bytes), in the order given; and the operands, as the system gave them (paths), "-" as
/// Path::StandardStream().
struct CommandLine {
  std::vector<std::pair<std::string, std::string>> options;
  std::vector<Path> operands;

  bool Has(std::string_view name) const;
  /// The value of option `name` when given (the last one counts).
  std::optional<std::string> Value(std::string_view name) const;
};

/// Reads `args` (without the program's name) as `spec` shapes them into *out. Gives the usage
/// mistake, said in `language`, or nothing: an unknown or ambiguous option, a missing value or
/// one given to an option that takes none, a value not accepted (with the accepted ones), an
/// operand missing, one too many or an empty one.
std::optional<std::string> ParseCommandLine(const std::vector<Path>& args, const CommandSpec& spec,
                                            Language language, CommandLine* out);

/// The usage mistake `text` on stderr: "PROGRAM: " and the text, then where the help is
/// ("Try 'PROGRAM --help' ..."). Gives kExitUsage.
int ReportUsageError(std::string_view program, std::string_view text, Language language);

/// Names the program that Tell and the tools' messages speak for ("csv2kvn-batch", "kvn").
void NameProgram(std::string_view program);

/// One message line on stderr: the program named by NameProgram, ": " and `text`, in the
/// native encoding, written whole (lines of several threads never mix).
void Tell(std::string_view text);

}  // namespace csv2kvn
