// The arguments from the wide command line.
#include <windows.h>
// After <windows.h>, which it builds on.
#include <shellapi.h>

#include "platform/arguments.h"

namespace csv2kvn {

std::vector<Path> ProgramArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return std::vector<Path>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<Path> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Path::FromNative(wide[i]));
  LocalFree(wide);
  return arguments;
}

}  // namespace csv2kvn
