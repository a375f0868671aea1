// What an export's path names: walked one folder at a time, held, and inspected there.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/vfs.h>
#endif

#include <deque>
#include <string>

#include "platform/file_system_posix.h"

namespace csv2kvn::posix {
namespace {

constexpr int kMaxLinks = 40;  // as the system's own limit on following links

// Whether a link of `owner` may be followed for this user: its own or root's.
bool TrustedLinkOwner(uid_t owner) { return owner == geteuid() || owner == 0; }

// The components of `path`, empty ones (from "//" or a final "/") left out.
std::deque<std::string> Components(const std::string& path) {
  std::deque<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// "/" or the current folder, held for the walk.
Descriptor StartOf(const std::string& path) {
  const char* start = !path.empty() && path.front() == '/' ? "/" : ".";
  return Descriptor(Retried([&] { return open(start, O_PATH | O_DIRECTORY | O_CLOEXEC); }));
}

ErrorCode ReadLinkAt(int folder, const std::string& name, std::string* target) {
  std::string link(4096, '\0');
  const ssize_t length = readlinkat(folder, name.c_str(), link.data(), link.size());
  if (length < 0) return {error::kCantResolveFilename, errno};
  if (length == 0 || static_cast<std::size_t>(length) == link.size()) {
    return {error::kCantResolveFilename, ENAMETOOLONG};
  }
  link.resize(static_cast<std::size_t>(length));
  *target = std::move(link);
  return error::kSuccess;
}

// Whether `name` in `folder` is one of the system's links to an open file, a stream (the
// links of /proc/self/fd): no path reaches what such a link names (a pipe's link reads
// "pipe:[...]"), so it is opened through the link itself.
bool IsLinkToOpenStream(int folder, const std::string& name) {
#ifdef __linux__
  constexpr long kProcMagic = 0x9fa0;
  struct statfs system;
  struct stat target;
  return fstatfs(folder, &system) == 0 && system.f_type == kProcMagic &&
         fstatat(folder, name.c_str(), &target, 0) == 0 &&
         (S_ISFIFO(target.st_mode) || S_ISCHR(target.st_mode) || S_ISSOCK(target.st_mode));
#else
  (void)folder;
  (void)name;
  return false;
#endif
}

// The walk's end: the folder reached and the name in it.
void Reached(Descriptor folder, std::string name, const std::string& walked, bool followed,
             const std::string& path, HeldName* held) {
  held->folder = std::move(folder);
  held->followed = followed;
  held->path = followed ? walked + name : path;
  held->name = std::move(name);
}

}  // namespace

ErrorCode WalkToName(const std::string& path, bool follow_last, HeldName* held) {
  std::deque<std::string> parts = Components(path);
  Descriptor folder = StartOf(path);
  if (!folder) return TranslateErrno(errno, path);
  std::string walked = !path.empty() && path.front() == '/' ? "/" : "";
  bool followed = false;
  int links = 0;
  while (!parts.empty()) {
    std::string part = std::move(parts.front());
    parts.pop_front();
    const bool last = parts.empty();
    struct stat info;
    const bool exists = Retried([&] {
                          return fstatat(folder.get(), part.c_str(), &info, AT_SYMLINK_NOFOLLOW);
                        }) == 0;
    if (!exists && errno != ENOENT) return TranslateErrno(errno, path);
    if (exists && S_ISLNK(info.st_mode) && (follow_last || !last)) {
      if (!TrustedLinkOwner(info.st_uid)) {
        held->foreign_link = walked + part;
        held->foreign_owner = info.st_uid;
        return error::kSuccess;
      }
      if (last && IsLinkToOpenStream(folder.get(), part)) {
        held->open_file_link = true;
        Reached(std::move(folder), std::move(part), walked, followed, path, held);
        return error::kSuccess;
      }
      if (++links > kMaxLinks) return {error::kCantResolveFilename, ELOOP};
      std::string target;
      if (const ErrorCode read = ReadLinkAt(folder.get(), part, &target)) return read;
      followed = true;
      std::deque<std::string> link_parts = Components(target);
      parts.insert(parts.begin(), link_parts.begin(), link_parts.end());
      if (target.front() == '/') {
        folder = StartOf(target);
        if (!folder) return TranslateErrno(errno, path);
        walked.assign(1, '/');
      }
      if (parts.empty()) {  // a link to "/"
        Reached(std::move(folder), ".", walked, followed, path, held);
        return error::kSuccess;
      }
      continue;
    }
    if (last) {
      Reached(std::move(folder), std::move(part), walked, followed, path, held);
      return error::kSuccess;
    }
    if (!exists) return {error::kPathNotFound, ENOENT};
    // Never through a link: one put in place of the folder since it was looked at fails here.
    Descriptor next(Retried([&] {
      return openat(folder.get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }));
    if (!next) {
      if (errno == ENOTDIR || errno == ELOOP) return {error::kPathNotFound, ENOTDIR};
      return TranslateErrno(errno, path);
    }
    folder = std::move(next);
    walked.append(part).push_back('/');
  }
  // "/" or "": the folder itself.
  Reached(std::move(folder), ".", walked, followed, path, held);
  return error::kSuccess;
}

bool StillNamed(int fd, int folder, const std::string& name) {
  struct stat opened, named;
  return Retried([&] { return fstat(fd, &opened); }) == 0 &&
         Retried([&] { return fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW); }) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

std::string UserName(uid_t uid) {
  passwd entry;
  passwd* found = nullptr;
  std::string buffer(16384, '\0');
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    return found->pw_name;
  }
  return std::to_string(uid);
}

ErrorCode PosixFileSystem::Identify(const Path& path, FileIdentity* identity) {
  struct stat info;
  if (stat(path.native().c_str(), &info) != 0) return TranslateErrno(errno, path.native());
  *identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
               S_ISREG(info.st_mode)};
  return error::kSuccess;
}

ErrorCode PosixFileSystem::InspectExportTarget(const Path& path, ExportTarget* target) {
  HeldName held;
  if (const ErrorCode walked = WalkToName(path.native(), true, &held)) {
    // Only links that cannot be followed fail here; a missing or closed folder is reported by
    // the creation of the file, as for any path.
    if (walked == error::kCantResolveFilename) return walked;
    *target = {ExportTarget::Kind::kFile, path, {}};
    return error::kSuccess;
  }
  if (!held.foreign_link.empty()) {
    *target = {ExportTarget::Kind::kForeignLink, Path(held.foreign_link),
               UserName(held.foreign_owner)};
    return error::kSuccess;
  }
  struct stat info;
  const int flags = held.open_file_link ? 0 : AT_SYMLINK_NOFOLLOW;
  if (fstatat(held.folder.get(), held.name.c_str(), &info, flags) == 0) {
    if (S_ISDIR(info.st_mode)) {
      *target = {ExportTarget::Kind::kFolder, path, {}};
      return error::kSuccess;
    }
    // A stream keeps the name given: OpenStream walks it again and opens what it reaches.
    if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) {
      *target = {ExportTarget::Kind::kStream, path, {}};
      return error::kSuccess;
    }
  }
  *target = {ExportTarget::Kind::kFile, held.followed ? Path(held.path) : path, {}};
  return error::kSuccess;
}

}  // namespace csv2kvn::posix
