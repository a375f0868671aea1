// errno translated once into the Windows error space, and descriptors that close themselves.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/file_system_posix.h"

namespace csv2kvn::posix {
namespace {

bool FolderOfPathExists(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return true;
  const std::string folder = path.substr(0, slash == 0 ? 1 : slash);  // "/" for "/name"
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

}  // namespace

ErrorCode TranslateErrno(int err, const std::string& path) { return {WindowsCode(err, path), err}; }

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.Release();
  }
  return *this;
}

Descriptor::~Descriptor() {
  if (fd_ >= 0) close(fd_);
}

Descriptor Duplicate(int fd) { return Descriptor(fcntl(fd, F_DUPFD_CLOEXEC, 0)); }

}  // namespace csv2kvn::posix
