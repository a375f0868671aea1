// The POSIX file layer: thin calls, with errno translated once into the Windows error space.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <random>
#include <string>

#include "platform/file_system.h"

namespace csv2kvn {
namespace {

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

// Six letters unlikely to collide; O_EXCL makes a collision a retry, never an overwrite.
std::string RandomSuffix() {
  static std::atomic<unsigned> counter{0};
  std::minstd_rand random(
      static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                            (getpid() << 16) ^ counter.fetch_add(1)));
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix(6, 'x');
  for (char& c : suffix) c = kLetters[random() % (sizeof(kLetters) - 1)];
  return suffix;
}

class PosixFileSystem : public FileSystem {
 public:
  ErrorCode OpenForReading(const std::string& path, FileHandle* file) override {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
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
    ssize_t got;
    do {
      got = read(ToFd(file), buffer, size);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return TranslateErrno(errno, {});
    *count = static_cast<std::size_t>(got);
    return error::kSuccess;
  }

  ErrorCode CreateReplacement(const std::string& path, std::string* temp_path,
                              FileHandle* file) override {
    // An existing file must be one we could open for writing; a symbolic link is not followed,
    // since the rename replaces the link itself.
    const int probe = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (probe >= 0) {
      close(probe);
    } else if (errno != ENOENT && errno != ELOOP) {
      return TranslateErrno(errno, path);
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string candidate = path + "." + RandomSuffix() + ".tmp";
      const int fd =
          open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd >= 0) {
        *temp_path = std::move(candidate);
        *file = fd;
        return error::kSuccess;
      }
      if (errno != EEXIST) return TranslateErrno(errno, path);
    }
    return error::kFileExists;
  }

  ErrorCode Write(FileHandle file, const char* data, std::size_t size) override {
    while (size > 0) {
      const ssize_t written = write(ToFd(file), data, size);
      if (written < 0) {
        if (errno == EINTR) continue;
        return TranslateErrno(errno, {});
      }
      data += written;
      size -= static_cast<std::size_t>(written);
    }
    return error::kSuccess;
  }

  ErrorCode Close(FileHandle file) override {
    // The descriptor is released even when close reports an error; never retry it.
    if (close(ToFd(file)) != 0 && errno != EINTR) return TranslateErrno(errno, {});
    return error::kSuccess;
  }

  ErrorCode RenameOver(const std::string& from, const std::string& to) override {
    if (rename(from.c_str(), to.c_str()) != 0) return TranslateErrno(errno, to);
    return error::kSuccess;
  }

  ErrorCode Delete(const std::string& path) override {
    if (unlink(path.c_str()) != 0) return TranslateErrno(errno, path);
    return error::kSuccess;
  }
};

}  // namespace

FileSystem& RealFileSystem() {
  static PosixFileSystem file_system;
  return file_system;
}

}  // namespace csv2kvn
