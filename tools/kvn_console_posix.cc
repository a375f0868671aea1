#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "kvn_console.h"

namespace csv2kvn {
namespace {

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string folders = path;
  for (std::size_t begin = 0; begin <= folders.size();) {
    std::size_t end = folders.find(':', begin);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = end > begin ? folders.substr(begin, end - begin) : ".";
    if (access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    begin = end + 1;
  }
  return false;
}

}  // namespace

void UseBinaryStandardStreams() {}

std::FILE* OpenPager() {
  if (!isatty(STDOUT_FILENO)) return nullptr;
  // The user's own choice of program, run by the shell as every pager-using tool runs it.
  const char* chosen = std::getenv("PAGER");
  const std::string command = chosen ? chosen : OnPath("less") ? "less" : "";
  if (command.empty() || command == "cat") return nullptr;
  setenv("LESS", "FRX", 0);
  // A pager the user quits early closes the pipe: the writes then fail instead of killing kvn.
  std::signal(SIGPIPE, SIG_IGN);
  std::fflush(stdout);
  return popen(command.c_str(), "w");
}

void ClosePager(std::FILE* pager) { pclose(pager); }

}  // namespace csv2kvn
