/*
 * Copies argv into Paths without the program's name; argc 0 gives none.
 */
#include "platform/arguments.h"

namespace csv2kvn {

std::vector<Path> ProgramArguments(int argc, char** argv) {
  return std::vector<Path>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace csv2kvn
