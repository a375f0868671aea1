/*
 * Chooses the help text of a kvn command by its exact name; any other string, an empty one
 * included, gets the program's general help.
 */
#include "kvn/kvn_texts.h"

namespace csv2kvn::texts {

std::string_view KvnHelpOf(std::string_view command) {
  if (command == "check") return kKvnCheckHelp;
  if (command == "show") return kKvnShowHelp;
  if (command == "csv") return kKvnCsvHelp;
  if (command == "diff") return kKvnDiffHelp;
  return kKvnProgramHelp;
}

}  // namespace csv2kvn::texts
