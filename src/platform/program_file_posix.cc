#include <unistd.h>

#include <string>

#include "platform/program_file.h"

namespace csv2kvn {

std::string ProgramFilePath() {
  // readlink cuts silently; a buffer it fills may hold a cut path, so grow it and read again.
  for (std::size_t size = 4096; size <= (std::size_t{1} << 20); size *= 2) {
    std::string path(size, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0) return {};
    if (static_cast<std::size_t>(length) < path.size()) {
      path.resize(static_cast<std::size_t>(length));
      return path;
    }
  }
  return {};
}

}  // namespace csv2kvn
