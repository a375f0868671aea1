// The program's command-line arguments as the system gave them.
#pragma once

#include <vector>

#include "platform/path.h"

namespace csv2kvn {

/// The arguments after the program's name, each as a Path: options are read from its bytes,
/// and a file named on the command line is opened by its system name. POSIX: argv as it is.
/// Windows: the wide command line, since argv in the ANSI code page has already lost what the
/// code page cannot hold.
std::vector<Path> ProgramArguments(int argc, char** argv);

}  // namespace csv2kvn
