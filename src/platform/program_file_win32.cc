#include <windows.h>

#include <string>
#include <vector>

#include "platform/program_file.h"
#include "platform/wide_names_win32.h"

namespace csv2kvn {

std::string ProgramFilePath() {
  // The wide path, in a buffer grown until it fits: a cut path would name another folder.
  std::vector<wchar_t> buffer(MAX_PATH + 1);
  DWORD length = 0;
  for (;;) {
    length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) break;
    if (buffer.size() >= 32768) return {};  // beyond the longest path Windows has
    buffer.resize(buffer.size() * 2);
  }
  // The working paths are ANSI: a path the code page cannot hold whole names no folder of ours.
  bool whole = false;
  std::string path = WideToAnsi(std::wstring_view(buffer.data(), length), &whole);
  return whole ? path : std::string();
}

}  // namespace csv2kvn
