// csv2kvn-batch's command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "job/conversion.h"
#include "platform/path.h"
#include "platform/user_language.h"

namespace csv2kvn {

/// What the command line asks for.
struct Invocation {
  /// One source; with --into, one or more.
  std::vector<Path> sources;
  std::optional<Path> export_path;  // none: kelvane/temp.kvn beside the program
  std::optional<Path> into;         // --into: each source to FOLDER/STEM.kvn
  ConversionOptions options;
  /// --stem's value as given: with --into, the name of standard input's export.
  std::optional<std::string> stem_name;
  bool verbose = false;
  /// --quiet: no informational line (the summary, where the default export went) and no
  /// warning about the input; errors stay.
  bool quiet = false;
  /// --summary=json: one JSON object per export written.
  bool json_summary = false;
  bool force = false;  // replace a named file that is no export
};

/// csv2kvn-batch's options and operands.
extern const CommandSpec kBatchCommandLine;

/// csv2kvn-batch's help, its options section made from kBatchCommandLine.
std::string BatchHelp();

/// The line that a source cut while it is read (SIGBUS) ends the run with, made before the
/// run from `args` as they will be read: the source by its name in the one-file forms; with
/// --into (or arguments that will not be run), what that means for a run of many.
std::string SourceChangedLine(const std::vector<Path>& args, Language language);

/// Reads `args` (without the program's name) into *invocation. Returns the exit code when the
/// program ends here: 0 after --help or --version, kExitUsage after a usage error, which it
/// reports on stderr in `language`.
std::optional<int> ParseArguments(const std::vector<Path>& args, Language language,
                                  Invocation* invocation);

}  // namespace csv2kvn
