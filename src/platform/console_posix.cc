// The console of the tools on POSIX: the pager through the shell (popen), found on the PATH.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/console.h"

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

// Whether the program that `command` starts with can be run: found on the PATH, or at its path.
// A command that starts with shell syntax is left to the shell.
bool CanStart(const std::string& command) {
  const std::size_t begin = command.find_first_not_of(" \t");
  if (begin == std::string::npos) return false;
  const std::string program = command.substr(begin, command.find_first_of(" \t", begin) - begin);
  if (program.find_first_of("'\"\\$`=;|&<>()") != std::string::npos) return true;
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
  return OnPath(program);
}

}  // namespace

void UseBinaryStandardStreams() {}

std::FILE* OpenPager(std::string* missing) {
  if (!isatty(STDOUT_FILENO)) return nullptr;
  // The user's own choice of program, run by the shell as every pager-using tool runs it.
  const char* chosen = std::getenv("PAGER");
  const std::string command = chosen ? chosen : OnPath("less") ? "less" : "";
  if (command.empty() || command == "cat") return nullptr;
  if (!CanStart(command)) {
    *missing = command;
    return nullptr;
  }
  // F: a table of one screen is shown and ends; R: the terminal's own bytes pass; S: a wide
  // table is cut at the screen's edge instead of wrapped; X: the screen is left as it is.
  setenv("LESS", "FRSX", 0);
  // A pager the user quits early closes the pipe: the writes then fail instead of killing kvn.
  std::signal(SIGPIPE, SIG_IGN);
  std::fflush(stdout);
  return popen(command.c_str(), "w");
}

int ClosePager(std::FILE* pager) {
  const int status = pclose(pager);
  if (status == -1 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace csv2kvn
