#include <windows.h>

#include <string>

#include "platform/program_file.h"

namespace csv2kvn {

std::string ProgramFilePath() {
  char buffer[261];
  const DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof(buffer));
  // A full buffer means the path was cut; an empty path is safer than a wrong one.
  if (length == 0 || length >= sizeof(buffer)) return {};
  return std::string(buffer, length);
}

}  // namespace csv2kvn
