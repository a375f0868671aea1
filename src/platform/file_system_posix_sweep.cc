// The sweep of leftovers: the temporary files of this user's killed runs in an export's folder.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_system_posix.h"
#include "platform/replacement_name.h"

namespace csv2kvn::posix {
namespace {

// What one sweep looks at, at most: folder entries read, and files of this user's of the
// pattern. Names of the pattern that are not this user's files cost a look each and count only
// as entries, so that no one else's files keep the user's own from going.
constexpr int kSweepEntries = 100000;
constexpr int kSweepCandidates = 64;

// Whether the entry looked at as `named` may be a leftover of ours: a regular file of this
// user with one link (a hard link to another file is never taken).
bool OursByName(const struct stat& named) {
  return S_ISREG(named.st_mode) && named.st_nlink == 1 && named.st_uid == geteuid();
}

// Whether the file open as `fd` is the one looked at as `named`, still ours, and empty or
// beginning with `mark`.
bool LooksLikeOurLeftover(int fd, const struct stat& named, const ContentMark& mark) {
  struct stat info;
  if (Retried([&] { return fstat(fd, &info); }) != 0 || info.st_dev != named.st_dev ||
      info.st_ino != named.st_ino || !OursByName(info)) {
    return false;
  }
  if (info.st_size == 0) return true;
  std::string head(mark.bytes.size(), '\0');
  const ssize_t got =
      Retried([&] { return pread(fd, head.data(), head.size(), static_cast<off_t>(mark.offset)); });
  return got == static_cast<ssize_t>(head.size()) && head == mark.bytes;
}

// Whether `fd` could be locked because no process holds the file; on a file system without
// locks nothing counts as abandoned.
bool LockedNow(int fd) {
  return Retried([&] { return flock(fd, LOCK_EX | LOCK_NB); }) == 0;
}

std::string FolderWithSlash(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

ErrorCode PosixFileSystem::RemoveLeftovers(const Path& target, const ContentMark& mark) {
  const std::string& path = target.native();
  Descriptor folder;
  std::string name;
  if (const ErrorCode found = FolderOf(path, &folder, &name)) return found;
  // The held folder is listed through a descriptor of its own ("." of it: no name to swap).
  Descriptor listing(Retried([&] {
    return openat(folder.get(), ".",
                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  }));
  if (!listing) return TranslateErrno(errno, path);
  DIR* dir = fdopendir(listing.get());
  if (dir == nullptr) return TranslateErrno(errno, path);
  listing.Release();
  const int at = dirfd(dir);
  ErrorCode first_failure = error::kSuccess;
  // Bounded, whatever others planted there: a later run takes what this one leaves.
  int entries_left = kSweepEntries;
  int candidates_left = kSweepCandidates;
  while (const dirent* entry = readdir(dir)) {
    if (--entries_left < 0 || candidates_left <= 0) break;
    if (!IsReplacementName(entry->d_name, kPosixReplacementName)) continue;
    struct stat named;
    if (fstatat(at, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !OursByName(named)) {
      continue;  // gone meanwhile, or no file of ours: not counted
    }
    --candidates_left;
    Descriptor fd(Retried([&] {
      return openat(at, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }));
    if (!fd) continue;
    // Only a file of ours that no process holds, still under that name once it is locked.
    if (LooksLikeOurLeftover(fd.get(), named, mark) && LockedNow(fd.get()) &&
        StillNamed(fd.get(), at, entry->d_name) &&
        Retried([&] { return unlinkat(at, entry->d_name, 0); }) != 0 && errno != ENOENT &&
        first_failure == error::kSuccess) {
      first_failure = TranslateErrno(errno, FolderWithSlash(path) + entry->d_name);
    }
  }
  closedir(dir);
  return first_failure;
}

}  // namespace csv2kvn::posix
