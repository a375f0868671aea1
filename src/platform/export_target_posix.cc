#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/error_codes.h"
#include "platform/export_target.h"

namespace csv2kvn {
namespace {

constexpr int kMaxLinks = 40;  // as the system's own limit on following links

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The final target of the chain of links that starts at `path`, followed by name: a dangling
// link gives the path it would create.
ErrorCode FollowLinks(std::string path, std::string* target) {
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      *target = path;
      return error::kSuccess;
    }
    std::string link(4096, '\0');
    const ssize_t length = readlink(path.c_str(), link.data(), link.size());
    if (length < 0) return {error::kCantResolveFilename, errno};
    link.resize(static_cast<std::size_t>(length));
    path = link.front() == '/' ? link : FolderOf(path) + link;
  }
  return {error::kCantResolveFilename, ELOOP};
}

}  // namespace

ErrorCode InspectExportTarget(const std::string& path, ExportTarget* target) {
  struct stat info;
  if (stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      *target = {ExportTarget::Kind::kFolder, path};
      return error::kSuccess;
    }
    // A stream is opened by the name given: links in /proc name pipes that no path reaches.
    if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) {
      *target = {ExportTarget::Kind::kStream, path};
      return error::kSuccess;
    }
  }
  target->kind = ExportTarget::Kind::kFile;
  return FollowLinks(path, &target->path);
}

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

ErrorCode WriteToStream(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {error::kAccessDenied, errno};
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      close(fd);
      return {err == EPIPE ? error::kBrokenPipe : error::kWriteFault, err};
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  if (close(fd) != 0 && errno != EINTR) return {error::kWriteFault, errno};
  return error::kSuccess;
}

}  // namespace csv2kvn
