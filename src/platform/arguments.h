// The program's command-line arguments as byte strings the file system can open.
#pragma once

#include <string>
#include <vector>

namespace csv2kvn {

/// The arguments after the program's name. POSIX: argv as it is. Windows: read from the wide
/// command line, each in its ANSI form when that keeps every character and spelled with
/// kWideNameMark otherwise (wide_names.h), so a file named beyond code page 932 can be opened.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace csv2kvn
