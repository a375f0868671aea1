// The arguments from the wide command line: argv in the ANSI code page has already lost what
// the code page cannot hold.
#include <windows.h>
// After <windows.h>, which it builds on.
#include <shellapi.h>

#include "platform/arguments.h"
#include "platform/wide_names_win32.h"

namespace csv2kvn {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(PathFromWide(wide[i]));
  LocalFree(wide);
  return arguments;
}

}  // namespace csv2kvn
