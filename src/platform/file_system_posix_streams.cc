// Writing: a stream opened as what its walk reached, and the writes, syncs and sizes of any file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_system_posix.h"

namespace csv2kvn::posix {
namespace {

// Writes from this size on start the writing-back of their file (Write).
constexpr std::size_t kWritebackFrom = std::size_t{256} << 10;

}  // namespace

ErrorCode PosixFileSystem::OpenStream(const Path& path, FileHandle* file) {
  // Walked again as the inspection walked it, so that a link of another user put on the way
  // since is refused, and the stream opened in the folder the walk holds. Never waiting at the
  // open, never following a link but the system's own to an open file, never taking a
  // terminal as the controlling one.
  HeldName held;
  if (const ErrorCode walked = WalkToName(path.native(), true, &held)) {
    return {error::kAccessDenied, walked.system_error()};
  }
  if (!held.foreign_link.empty()) return {error::kAccessDenied, 0};
  const int flags =
      O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | (held.open_file_link ? 0 : O_NOFOLLOW);
  Descriptor fd(Retried([&] { return openat(held.folder.get(), held.name.c_str(), flags); }));
  if (!fd) return {error::kAccessDenied, errno};
  // What was opened must be a stream: another file put under the name meanwhile is refused
  // before a byte is written (nothing was cut: no O_TRUNC).
  struct stat opened;
  if (Retried([&] { return fstat(fd.get(), &opened); }) != 0 ||
      !(S_ISFIFO(opened.st_mode) || S_ISCHR(opened.st_mode))) {
    return {error::kAccessDenied, 0};
  }
  // Written as a plain write would: waiting for a slow reader.
  const int status = fcntl(fd.get(), F_GETFL);
  if (status < 0 || fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) != 0) {
    return TranslateErrno(errno, path.native());
  }
  *file = fd.Release();
  return error::kSuccess;
}

ErrorCode PosixFileSystem::Write(FileHandle file, const char* data, std::size_t size) {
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
#else
  (void)whole;
#endif
  return error::kSuccess;
}

ErrorCode PosixFileSystem::Reserve(FileHandle file, std::uint64_t size) {
  if (size == 0) return error::kSuccess;
  int err;
  do {
    err = posix_fallocate(ToFd(file), 0, static_cast<off_t>(size));
  } while (err == EINTR);
  return err == 0 ? error::kSuccess : TranslateErrno(err, {});
}

ErrorCode PosixFileSystem::SetLength(FileHandle file, std::uint64_t size) {
  int result;
  do {
    result = ftruncate(ToFd(file), static_cast<off_t>(size));
  } while (result != 0 && errno == EINTR);
  return result == 0 ? error::kSuccess : TranslateErrno(errno, {});
}

ErrorCode PosixFileSystem::Sync(FileHandle file) {
  if (Retried([&] { return fsync(ToFd(file)); }) != 0) return TranslateErrno(errno, {});
  return error::kSuccess;
}

}  // namespace csv2kvn::posix
