// The POSIX file layer: thin calls, with errno translated once into the Windows error space.
#include <dirent.h>
#include <pwd.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <random>
#include <string>

#include "platform/file_system.h"
#include "platform/interrupts.h"
#include "platform/replacement_name.h"

namespace csv2kvn {
namespace {

// Writes from this size on start the writing-back of their file (Write).
constexpr std::size_t kWritebackFrom = std::size_t{256} << 10;

bool FolderOfPathExists(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return true;
  const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  struct stat info;
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// ENOENT is "path not found" (3) when a folder of the path is missing, as Windows reports it,
// and "file not found" (2) when only the file is.
std::uint32_t WindowsCode(int err, const std::string& path) {
  switch (err) {
    case ENOENT:
      return FolderOfPathExists(path) ? error::kFileNotFound : error::kPathNotFound;
    case ENOTDIR:
      return error::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return error::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return error::kAccessDenied;
    case ENOMEM:
      return error::kNotEnoughMemory;
    case EXDEV:
      return error::kNotSameDevice;
    case EBUSY:
    case ETXTBSY:
      return error::kSharingViolation;
    case EEXIST:
      return error::kFileExists;
    case EINVAL:
      return error::kInvalidParameter;
    case EPIPE:
      return error::kBrokenPipe;
    case ENOSPC:
    case EDQUOT:
      return error::kDiskFull;
    case ENAMETOOLONG:
      return error::kFilenameTooLong;
    case EFBIG:
      return error::kFileTooLarge;
    case ELOOP:
      return error::kCantResolveFilename;
    default:
      return error::kGenFailure;
  }
}

// The Windows code, with errno kept for the system's own text.
ErrorCode TranslateErrno(int err, const std::string& path) { return {WindowsCode(err, path), err}; }

int ToFd(FileHandle file) { return static_cast<int>(file); }

// `call` again for as long as a signal interrupts it (EINTR): a caught or stopping signal may
// interrupt any call that waits, on file systems over a network or in user space too.
template <typename Call>
auto Retried(Call call) {
  decltype(call()) result;
  do {
    result = call();
  } while (result < 0 && errno == EINTR);
  return result;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A name unlikely to collide; O_EXCL makes a collision a retry, never an overwrite.
std::string RandomReplacementName() {
  static std::atomic<unsigned> counter{0};
  std::minstd_rand random(
      static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                            (getpid() << 16) ^ counter.fetch_add(1)));
  return MakeReplacementName(kPosixReplacementName, static_cast<unsigned>(random()));
}

// Whether `fd` is still the file at `path`: a sweep of another run may have removed the path.
bool StillNamed(int fd, const std::string& path) {
  struct stat opened, named;
  return Retried([&] { return fstat(fd, &opened); }) == 0 &&
         Retried([&] { return lstat(path.c_str(), &named); }) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Whether `fd` could be locked because no process holds the file; on a file system without
// locks nothing counts as abandoned.
bool LockedNow(int fd) {
  return Retried([&] { return flock(fd, LOCK_EX | LOCK_NB); }) == 0;
}

// The export itself opened for writing at its start, its content kept until it is overwritten;
// *temp_path names it, which tells the replacement that there is nothing to move.
ErrorCode OpenInPlace(const Path& path, Path* temp_path, FileHandle* file) {
  const int fd =
      Retried([&] { return open(path.native().c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC); });
  if (fd < 0) return TranslateErrno(errno, path.native());
  // Written in place, a file with a second name would change under that name too, and a
  // device or FIFO is no export: both are refused as Windows refuses them.
  struct stat info;
  if (Retried([&] { return fstat(fd, &info); }) != 0 || !S_ISREG(info.st_mode) ||
      info.st_nlink != 1) {
    close(fd);
    return {error::kAccessDenied, 0};
  }
  *temp_path = path;
  *file = fd;
  return error::kSuccess;
}

// Whether the file open as `fd` may be a leftover of ours: a regular file of this user with one
// link (a hard link to another file is never taken), empty or beginning with `mark`.
bool LooksLikeOurLeftover(int fd, const ContentMark& mark) {
  struct stat info;
  if (Retried([&] { return fstat(fd, &info); }) != 0 || !S_ISREG(info.st_mode) ||
      info.st_nlink != 1 || info.st_uid != geteuid()) {
    return false;
  }
  if (info.st_size == 0) return true;
  std::string head(mark.bytes.size(), '\0');
  const ssize_t got = Retried(
      [&] { return pread(fd, head.data(), head.size(), static_cast<off_t>(mark.offset)); });
  return got == static_cast<ssize_t>(head.size()) && head == mark.bytes;
}

constexpr int kMaxLinks = 40;  // as the system's own limit on following links

// What one sweep of leftovers looks at, at most: folder entries, and files of the pattern.
constexpr int kSweepEntries = 100000;
constexpr int kSweepCandidates = 64;

// A new file `fd` in `folder` (its path with the final "/", or empty for the current folder)
// that the folder's group may write: readable and writable by that group too.
ErrorCode ShareWithGroup(int fd, const std::string& folder) {
  struct stat folder_info, file_info;
  const std::string name = folder.empty() ? "." : folder;
  if (stat(name.c_str(), &folder_info) != 0 || (folder_info.st_mode & S_IWGRP) == 0) {
    return error::kSuccess;
  }
  if (Retried([&] { return fstat(fd, &file_info); }) != 0 ||
      Retried([&] { return fchmod(fd, (file_info.st_mode & 0777) | S_IRGRP | S_IWGRP); }) != 0) {
    return {error::kAccessDenied, errno};
  }
  return error::kSuccess;
}

std::string FolderWithSlash(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A user's name, or the number where the system knows no name.
std::string UserName(uid_t uid) {
  passwd entry;
  passwd* found = nullptr;
  std::string buffer(16384, '\0');
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    return found->pw_name;
  }
  return std::to_string(uid);
}

// Whether a link of `owner` may be followed for this user: its own or root's.
bool TrustedLinkOwner(uid_t owner) { return owner == geteuid() || owner == 0; }

// The final target of the chain of links that starts at `path`, followed by name: a dangling
// link gives the path it would create. A link of another user stops the walk: *foreign names
// it and *owner its owner.
ErrorCode FollowLinks(std::string path, std::string* target, std::string* foreign,
                      uid_t* owner) {
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      *target = path;
      return error::kSuccess;
    }
    if (!TrustedLinkOwner(info.st_uid)) {
      *foreign = path;
      *owner = info.st_uid;
      return error::kSuccess;
    }
    std::string link(4096, '\0');
    const ssize_t length = readlink(path.c_str(), link.data(), link.size());
    if (length < 0) return {error::kCantResolveFilename, errno};
    link.resize(static_cast<std::size_t>(length));
    path = link.front() == '/' ? link : FolderWithSlash(path) + link;
  }
  return {error::kCantResolveFilename, ELOOP};
}

// A regular file mapped whole, read-only. The pages are filled at once from the page cache
// (MAP_POPULATE): a read would copy them into fresh pages that the system must first clear.
class PosixMappedFile : public MappedFile {
 public:
  PosixMappedFile(void* data, std::size_t size) : data_(data), size_(size) {}
  ~PosixMappedFile() override { munmap(data_, size_); }
  std::string_view Bytes() const override { return {static_cast<const char*>(data_), size_}; }

 private:
  void* data_;
  std::size_t size_;
};

class PosixFileSystem : public FileSystem {
 public:
  explicit PosixFileSystem(bool maps_files) : maps_files_(maps_files) {}

  ErrorCode OpenForReading(const Path& given, FileHandle* file) override {
    const std::string& path = given.native();
    // Opened so that the open cannot wait (a FIFO without a writer would, for ever), and the kind
    // then checked on the descriptor itself, so that no other file can take the name between.
    const int fd =
        Retried([&] { return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
    if (fd < 0) {
      // A socket cannot be opened at all; it is refused as every other file that is none.
      if (errno == ENXIO) return {error::kAccessDenied, ENXIO};
      return TranslateErrno(errno, path);
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
      const int err = errno;
      close(fd);
      return TranslateErrno(err, path);
    }
    // Only a regular file is converted. A folder opens for reading on POSIX, where Windows
    // refuses it with "access denied"; a FIFO, a socket or a device gets the same refusal.
    if (!S_ISREG(info.st_mode)) {
      close(fd);
      return {error::kAccessDenied, S_ISDIR(info.st_mode) ? EISDIR : 0};
    }
    // Reads of a regular file block as usual; the flag was only for the open.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      const int err = errno;
      close(fd);
      return TranslateErrno(err, path);
    }
    *file = fd;
    return error::kSuccess;
  }

  std::uint64_t SizeHint(FileHandle file) override {
    struct stat info;
    if (fstat(ToFd(file), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    return static_cast<std::uint64_t>(info.st_size);
  }

  ErrorCode Read(FileHandle file, char* buffer, std::size_t size, std::size_t* count) override {
    const ssize_t got = Retried([&] { return read(ToFd(file), buffer, size); });
    // A read's EPIPE (some file systems in user space give it) is a failed read; the Windows
    // code of a broken pipe would read as the end of the input.
    if (got < 0 && errno == EPIPE) return {error::kReadFault, EPIPE};
    if (got < 0) return TranslateErrno(errno, {});
    *count = static_cast<std::size_t>(got);
    return error::kSuccess;
  }

  std::unique_ptr<MappedFile> MapForReading(FileHandle file) override {
    if (!maps_files_) return nullptr;
    struct stat info;
    if (fstat(ToFd(file), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
      return nullptr;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, ToFd(file), 0);
    if (data == MAP_FAILED) return nullptr;
    return std::make_unique<PosixMappedFile>(data, size);
  }

  ErrorCode CreateReplacement(const Path& target, Path* temp_path, FileHandle* file) override {
    const std::string& path = target.native();
    // An existing file must be one we could open for writing; a symbolic link is not followed,
    // since the rename replaces the link itself.
    const int probe = Retried(
        [&] { return open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); });
    if (probe >= 0) {
      close(probe);
    } else if (errno != ENOENT && errno != ELOOP) {
      return TranslateErrno(errno, path);
    }
    // The mode of the file replaced is part of what the replacement keeps: not knowing it fails.
    struct stat existing;
    const bool exists = Retried([&] { return lstat(path.c_str(), &existing); }) == 0;
    if (!exists && errno != ENOENT) return TranslateErrno(errno, path);
    const bool replaces_a_file = exists && S_ISREG(existing.st_mode);
    const std::string folder = FolderWithSlash(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string candidate = folder + RandomReplacementName();
      // An interrupt now would miss the new file: it waits until the file is registered.
      const InterruptsDeferred deferred;
      const int fd = Retried([&] {
        return open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      });
      if (fd < 0) {
        if (errno == EEXIST) continue;
        // A folder that lets its files be written but no file be made (set up so for its
        // users): the export is written in place, as a plain open for writing would.
        if ((errno == EACCES || errno == EPERM) && replaces_a_file && probe >= 0) {
          return OpenInPlace(target, temp_path, file);
        }
        return TranslateErrno(errno, path);
      }
      // A file made but not to be used goes again, and the creation fails with `err`.
      int lock = -1;
      const auto abandon = [&](int err) {
        if (lock >= 0) close(lock);
        close(fd);
        unlink(candidate.c_str());
        return TranslateErrno(err, path);
      };
      // The replaced file keeps its permission bits, and its group where this process may
      // set it, when it is the user's own: another user's file lends it none. A new file gets
      // what the umask gives, and in a folder its group may write, the group may write it too,
      // so that the next member of the group can replace it.
      if (replaces_a_file && existing.st_uid == geteuid()) {
        if (Retried([&] { return fchmod(fd, existing.st_mode & 0777); }) != 0) {
          return abandon(errno);
        }
        if (fchown(fd, static_cast<uid_t>(-1), existing.st_gid) != 0) {
          // not a member of that group: the file keeps the process's own group
        }
      } else if (const ErrorCode shared = ShareWithGroup(fd, folder); shared) {
        return abandon(shared.system_error());
      }
      // A live run holds a lock on its temporary file, on a descriptor of its own that stays
      // open until the file is moved into place or deleted: Close must not let a sweep take it.
      // A file that cannot be locked could be taken by another run's sweep while it is
      // written, so the lock is part of its creation. Between open and lock another run's sweep
      // may take the file (it is gone, or that sweep holds it); then try another name. On a
      // file system without locks no sweep takes anything.
      lock = Retried([&] { return open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC); });
      if (lock < 0) {
        if (errno == ENOENT) {
          close(fd);
          continue;
        }
        return abandon(errno);
      }
      if (Retried([&] { return flock(lock, LOCK_EX | LOCK_NB); }) != 0) {
        if (errno == EWOULDBLOCK) {
          close(lock);
          close(fd);
          continue;
        }
        if (errno != EOPNOTSUPP) return abandon(errno);
      }
      if (!StillNamed(fd, candidate)) {
        close(lock);
        close(fd);
        continue;
      }
      Register(candidate, fd, lock);
      *temp_path = Path(std::move(candidate));
      *file = fd;
      return error::kSuccess;
    }
    return error::kFileExists;
  }

  ErrorCode Reserve(FileHandle file, std::uint64_t size) override {
    if (size == 0) return error::kSuccess;
    int err;
    do {
      err = posix_fallocate(ToFd(file), 0, static_cast<off_t>(size));
    } while (err == EINTR);
    return err == 0 ? error::kSuccess : TranslateErrno(err, {});
  }

  ErrorCode SetLength(FileHandle file, std::uint64_t size) override {
    int result;
    do {
      result = ftruncate(ToFd(file), static_cast<off_t>(size));
    } while (result != 0 && errno == EINTR);
    return result == 0 ? error::kSuccess : TranslateErrno(errno, {});
  }

  ErrorCode Sync(FileHandle file) override {
    if (Retried([&] { return fsync(ToFd(file)); }) != 0) return TranslateErrno(errno, {});
    return error::kSuccess;
  }

  ErrorCode SyncFolderOf(const Path& target) override {
    const std::string& path = target.native();
    const std::string folder = FolderOf(path);
    const int fd =
        Retried([&] { return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) return TranslateErrno(errno, path);
    // Some file systems cannot sync a folder (EINVAL): their entries are as durable as it gets.
    const bool synced = Retried([&] { return fsync(fd); }) == 0 || errno == EINVAL;
    const int err = errno;
    close(fd);
    return synced ? error::kSuccess : TranslateErrno(err, path);
  }

  ErrorCode RemoveLeftovers(const Path& target, const ContentMark& mark) override {
    const std::string& path = target.native();
    const std::string folder = FolderOf(path);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return TranslateErrno(errno, path);
    ErrorCode first_failure = error::kSuccess;
    // Bounded, whatever others planted there: a later run takes what this one leaves.
    int entries_left = kSweepEntries;
    int candidates_left = kSweepCandidates;
    while (const dirent* entry = readdir(dir)) {
      if (--entries_left < 0 || candidates_left <= 0) break;
      if (!IsReplacementName(entry->d_name, kPosixReplacementName)) continue;
      --candidates_left;
      const std::string candidate = folder + "/" + entry->d_name;
      const int fd = Retried(
          [&] { return open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); });
      if (fd < 0) continue;  // gone meanwhile, or no regular file of ours
      // Only a file of ours that no process holds, still under that name, once it is locked.
      if (LooksLikeOurLeftover(fd, mark) && LockedNow(fd) && StillNamed(fd, candidate) &&
          Retried([&] { return unlink(candidate.c_str()); }) != 0 && errno != ENOENT &&
          first_failure == error::kSuccess) {
        first_failure = TranslateErrno(errno, candidate);
      }
      close(fd);
    }
    closedir(dir);
    return first_failure;
  }

  ErrorCode Write(FileHandle file, const char* data, std::size_t size) override {
    const std::size_t whole = size;
    while (size > 0) {
      const ssize_t written = write(ToFd(file), data, size);
      if (written < 0) {
        if (errno == EINTR) continue;
        return TranslateErrno(errno, {});
      }
      data += written;
      size -= static_cast<std::size_t>(written);
    }
#ifdef __linux__
    // A large file is synced before it replaces the earlier one: its writing-back starts now,
    // while the program makes the next part, so that the sync waits for less. Only a hint, so
    // its failure (a pipe, a file system that has no such thing) is no failure of the write.
    if (whole >= kWritebackFrom) sync_file_range(ToFd(file), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    return error::kSuccess;
  }

  ErrorCode Close(FileHandle file) override {
    // From now on an interrupt deletes the temporary file by its name.
    MarkClosed(file);
    // The descriptor is released even when close reports an error; never retry it.
    if (close(ToFd(file)) != 0 && errno != EINTR) return TranslateErrno(errno, {});
    return error::kSuccess;
  }

  ErrorCode RenameOver(const Path& from, const Path& to) override {
    bool interrupted = false;
    int result;
    while ((result = rename(from.native().c_str(), to.native().c_str())) != 0 && errno == EINTR) {
      interrupted = true;
    }
    const int err = errno;
    // An interrupted move may have been made before the signal came: the file at `to` is
    // then the one this process holds the lock of.
    if (result != 0 && err == ENOENT && interrupted && MovedTo(from.native(), to.native())) {
      result = 0;
    }
    const bool ours = result != 0 || PlacedIsOurs(from.native(), to.native());
    Unregister(from.native());
    if (result != 0) return TranslateErrno(err, to.native());
    if (!ours) return error::kFileChanged;
    return error::kSuccess;
  }

  ErrorCode Delete(const Path& path) override {
    bool interrupted = false;
    int result;
    while ((result = unlink(path.native().c_str())) != 0 && errno == EINTR) interrupted = true;
    const int err = errno;
    Unregister(path.native());
    // An interrupted unlink may have been made before the signal came.
    if (result != 0 && !(interrupted && err == ENOENT)) return TranslateErrno(err, path.native());
    return error::kSuccess;
  }

  ErrorCode Identify(const Path& path, FileIdentity* identity) override {
    struct stat info;
    if (stat(path.native().c_str(), &info) != 0) return TranslateErrno(errno, path.native());
    *identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                 S_ISREG(info.st_mode)};
    return error::kSuccess;
  }

  ErrorCode InspectExportTarget(const Path& path, ExportTarget* target) override {
    std::string followed, foreign;
    uid_t owner = 0;
    const ErrorCode code = FollowLinks(path.native(), &followed, &foreign, &owner);
    if (code != error::kSuccess) return code;
    if (!foreign.empty()) {
      *target = {ExportTarget::Kind::kForeignLink, Path(foreign), UserName(owner)};
      return error::kSuccess;
    }
    struct stat info;
    if (stat(path.native().c_str(), &info) == 0) {
      if (S_ISDIR(info.st_mode)) {
        *target = {ExportTarget::Kind::kFolder, path, {}};
        return error::kSuccess;
      }
      // A stream is opened by the name given: links in /proc name pipes that no path reaches.
      if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) {
        *target = {ExportTarget::Kind::kStream, path, {}};
        return error::kSuccess;
      }
    }
    *target = {ExportTarget::Kind::kFile, Path(std::move(followed)), {}};
    return error::kSuccess;
  }

  ErrorCode OpenStream(const Path& path, FileHandle* file) override {
    // Never waiting at the open, and never through a link that was not there when the path was
    // inspected (a name given as a link, such as /dev/fd/N, had its links' owners checked).
    struct stat named;
    const bool is_link = lstat(path.native().c_str(), &named) == 0 && S_ISLNK(named.st_mode);
    const int flags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | (is_link ? 0 : O_NOFOLLOW);
    const int fd = Retried([&] { return open(path.native().c_str(), flags); });
    if (fd < 0) return {error::kAccessDenied, errno};
    // What was opened must be a stream still: another file put under the name meanwhile is
    // refused before a byte is written (nothing was cut: no O_TRUNC).
    struct stat opened;
    if (Retried([&] { return fstat(fd, &opened); }) != 0 ||
        !(S_ISFIFO(opened.st_mode) || S_ISCHR(opened.st_mode))) {
      close(fd);
      return {error::kAccessDenied, 0};
    }
    // Written as a plain write would: waiting for a slow reader.
    const int status = fcntl(fd, F_GETFL);
    if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
      const int err = errno;
      close(fd);
      return TranslateErrno(err, path.native());
    }
    *file = fd;
    return error::kSuccess;
  }

 private:
  // A temporary file this process is writing: its lock descriptor (or -1) and its entry for the
  // interrupt handlers.
  struct Temporary {
    int fd;
    int lock;
    std::unique_ptr<RemovedOnInterrupt> removed_on_interrupt;
    dev_t device = 0;  // which file it is, to know it again once moved
    ino_t inode = 0;
  };

  void Register(const std::string& name, int fd, int lock) {
    // Which file it is, for the check after the move; unknown (0, 0) where it cannot be read.
    struct stat info = {};
    if (Retried([&] { return fstat(fd, &info); }) != 0) info = {};
    const std::lock_guard<std::mutex> guard(temporaries_mutex_);
    temporaries_[name] = {fd, lock, std::make_unique<RemovedOnInterrupt>(name, fd), info.st_dev,
                          info.st_ino};
  }

  // Whether the file at `to` is the temporary file `from` that this process made: another user
  // of the folder may have put another file under the temporary name before the move.
  bool PlacedIsOurs(const std::string& from, const std::string& to) {
    dev_t device;
    ino_t inode;
    {
      const std::lock_guard<std::mutex> guard(temporaries_mutex_);
      const auto it = temporaries_.find(from);
      if (it == temporaries_.end()) return true;  // none of ours: nothing to compare
      device = it->second.device;
      inode = it->second.inode;
    }
    if (device == 0 && inode == 0) return true;  // not known: nothing to compare
    // Known only where the name can be read: a failure to read it is no sign of another file.
    struct stat placed;
    if (Retried([&] { return lstat(to.c_str(), &placed); }) != 0) return errno != ENOENT;
    return placed.st_dev == device && placed.st_ino == inode;
  }

  void MarkClosed(FileHandle file) {
    const std::lock_guard<std::mutex> guard(temporaries_mutex_);
    for (auto& [name, temporary] : temporaries_) {
      if (temporary.fd == ToFd(file) && temporary.removed_on_interrupt) {
        temporary.removed_on_interrupt->MarkClosed();
        temporary.fd = -1;
      }
    }
  }

  // Whether the file at `to` is the temporary file `from` whose lock this process holds.
  bool MovedTo(const std::string& from, const std::string& to) {
    const std::lock_guard<std::mutex> guard(temporaries_mutex_);
    const auto it = temporaries_.find(from);
    return it != temporaries_.end() && it->second.lock >= 0 && StillNamed(it->second.lock, to);
  }

  void Unregister(const std::string& name) {
    const std::lock_guard<std::mutex> guard(temporaries_mutex_);
    if (const auto it = temporaries_.find(name); it != temporaries_.end()) {
      if (it->second.lock >= 0) close(it->second.lock);
      temporaries_.erase(it);
    }
  }

  // The temporary files this process is writing, by name.
  std::mutex temporaries_mutex_;
  std::map<std::string, Temporary> temporaries_;
  const bool maps_files_;
};

}  // namespace

std::unique_ptr<FileSystem> MakeRealFileSystem(bool maps_files) {
  return std::make_unique<PosixFileSystem>(maps_files);
}

}  // namespace csv2kvn
