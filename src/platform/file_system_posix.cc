// The POSIX file layer: thin calls, with errno translated once into the Windows error space.
#include <dirent.h>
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

// The export itself opened for writing and cut to zero length; *temp_path names it, which tells
// the replacement that there is nothing to move.
ErrorCode OpenInPlace(const std::string& path, std::string* temp_path, FileHandle* file) {
  const int fd =
      Retried([&] { return open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC); });
  if (fd < 0) return TranslateErrno(errno, path);
  *temp_path = path;
  *file = fd;
  return error::kSuccess;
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

  ErrorCode OpenForReading(const std::string& path, FileHandle* file) override {
    const int fd = Retried([&] { return open(path.c_str(), O_RDONLY | O_CLOEXEC); });
    if (fd < 0) return TranslateErrno(errno, path);
    // A folder opens for reading on POSIX; Windows refuses it with "access denied".
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
      close(fd);
      return {error::kAccessDenied, EISDIR};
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

  ErrorCode CreateReplacement(const std::string& path, std::string* temp_path,
                              FileHandle* file) override {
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
    const std::string folder = path.rfind('/') == std::string::npos ? "" : FolderOf(path) + "/";
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string candidate = folder + RandomReplacementName();
      const int fd = Retried([&] {
        return open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      });
      if (fd < 0) {
        if (errno == EEXIST) continue;
        // A folder that lets its files be written but no file be made (set up so for its
        // users): the export is written in place, as a plain open for writing would.
        if ((errno == EACCES || errno == EPERM) && replaces_a_file && probe >= 0) {
          return OpenInPlace(path, temp_path, file);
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
      // set it; a new file gets what the umask gives.
      if (replaces_a_file) {
        if (Retried([&] { return fchmod(fd, existing.st_mode & 0777); }) != 0) {
          return abandon(errno);
        }
        if (fchown(fd, static_cast<uid_t>(-1), existing.st_gid) != 0) {
          // not a member of that group: the file keeps the process's own group
        }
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
      {
        const std::lock_guard<std::mutex> guard(locks_mutex_);
        locks_[candidate] = lock;
      }
      *temp_path = std::move(candidate);
      *file = fd;
      return error::kSuccess;
    }
    return error::kFileExists;
  }

  ErrorCode Sync(FileHandle file) override {
    if (Retried([&] { return fsync(ToFd(file)); }) != 0) return TranslateErrno(errno, {});
    return error::kSuccess;
  }

  ErrorCode SyncFolderOf(const std::string& path) override {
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

  ErrorCode RemoveLeftovers(const std::string& path) override {
    const std::string folder = FolderOf(path);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return TranslateErrno(errno, path);
    ErrorCode first_failure = error::kSuccess;
    while (const dirent* entry = readdir(dir)) {
      if (!IsReplacementName(entry->d_name, kPosixReplacementName)) continue;
      const std::string candidate = folder + "/" + entry->d_name;
      const int fd = Retried(
          [&] { return open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); });
      if (fd < 0) continue;  // gone meanwhile, or no regular file of ours
      struct stat info;
      // Only a regular file that no process holds, still under that name, once it is locked.
      if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && LockedNow(fd) &&
          StillNamed(fd, candidate) && Retried([&] { return unlink(candidate.c_str()); }) != 0 &&
          errno != ENOENT &&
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
    // The descriptor is released even when close reports an error; never retry it.
    if (close(ToFd(file)) != 0 && errno != EINTR) return TranslateErrno(errno, {});
    return error::kSuccess;
  }

  ErrorCode RenameOver(const std::string& from, const std::string& to) override {
    bool interrupted = false;
    int result;
    while ((result = rename(from.c_str(), to.c_str())) != 0 && errno == EINTR) interrupted = true;
    int err = errno;
    // An interrupted move may have been made before the signal came: the file at `to` is
    // then the one this process holds the lock of.
    if (result != 0 && err == ENOENT && interrupted && MovedTo(from, to)) result = 0;
    ReleaseLock(from);
    if (result != 0) return TranslateErrno(err, to);
    return error::kSuccess;
  }

  ErrorCode Delete(const std::string& path) override {
    bool interrupted = false;
    int result;
    while ((result = unlink(path.c_str())) != 0 && errno == EINTR) interrupted = true;
    const int err = errno;
    ReleaseLock(path);
    // An interrupted unlink may have been made before the signal came.
    if (result != 0 && !(interrupted && err == ENOENT)) return TranslateErrno(err, path);
    return error::kSuccess;
  }

 private:
  // Whether the file at `to` is the temporary file `from` whose lock this process holds.
  bool MovedTo(const std::string& from, const std::string& to) {
    const std::lock_guard<std::mutex> guard(locks_mutex_);
    const auto it = locks_.find(from);
    return it != locks_.end() && StillNamed(it->second, to);
  }

  void ReleaseLock(const std::string& temp_path) {
    const std::lock_guard<std::mutex> guard(locks_mutex_);
    if (const auto it = locks_.find(temp_path); it != locks_.end()) {
      close(it->second);
      locks_.erase(it);
    }
  }

  // The lock descriptors of the temporary files this process is writing, by path.
  std::mutex locks_mutex_;
  std::map<std::string, int> locks_;
  const bool maps_files_;
};

}  // namespace

FileSystem& RealFileSystem() {
  static PosixFileSystem file_system(true);
  return file_system;
}

FileSystem& RealFileSystemWithoutMapping() {
  static PosixFileSystem file_system(false);
  return file_system;
}

}  // namespace csv2kvn
