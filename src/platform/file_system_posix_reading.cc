// Reading: a file opened for reading only when it is a regular file, read or mapped whole.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_system_posix.h"

namespace csv2kvn::posix {
namespace {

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

}  // namespace

ErrorCode PosixFileSystem::OpenForReading(const Path& given, FileHandle* file) {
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

std::uint64_t PosixFileSystem::SizeHint(FileHandle file) {
  struct stat info;
  if (fstat(ToFd(file), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  return static_cast<std::uint64_t>(info.st_size);
}

ErrorCode PosixFileSystem::Read(FileHandle file, char* buffer, std::size_t size,
                                std::size_t* count) {
  const ssize_t got = Retried([&] { return read(ToFd(file), buffer, size); });
  // A read's EPIPE (some file systems in user space give it) is a failed read; the Windows
  // code of a broken pipe would read as the end of the input.
  if (got < 0 && errno == EPIPE) return {error::kReadFault, EPIPE};
  if (got < 0) return TranslateErrno(errno, {});
  *count = static_cast<std::size_t>(got);
  return error::kSuccess;
}

std::unique_ptr<MappedFile> PosixFileSystem::MapForReading(FileHandle file) {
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

}  // namespace csv2kvn::posix
