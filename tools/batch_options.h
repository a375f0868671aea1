// csv2kvn-batch's command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "job/conversion.h"
#include "platform/path.h"
#include "platform/standard_input.h"  // kStandardStream
#include "platform/user_language.h"

namespace csv2kvn {

/// What the command line asks for.
struct Invocation {
  Path source;
  std::optional<Path> export_path;  // none: kelvane/temp.kvn beside the program
  ConversionOptions options;
  bool verbose = false;
  bool force = false;  // replace a named file that is no export
};

/// csv2kvn-batch's options and operands.
extern const CommandSpec kBatchCommandLine;

/// Reads `args` (without the program's name) into *invocation. Returns the exit code when the
/// program ends here: 0 after --help or --version, kExitUsage after a usage error, which it
/// reports on stderr in `language`.
std::optional<int> ParseArguments(const std::vector<Path>& args, Language language,
                                  Invocation* invocation);

/// One line on stderr: "csv2kvn-batch: " and `text`, in the native encoding.
void Tell(std::string_view text);

}  // namespace csv2kvn
