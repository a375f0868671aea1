// The POSIX file layer: thin calls, with errno translated once into the Windows error space.
// Its parts are listed in file_system_posix.h.
#include "platform/file_system_posix.h"

namespace csv2kvn {
namespace posix {

PosixFileSystem::PosixFileSystem(bool maps_files) : maps_files_(maps_files) {}

}  // namespace posix

std::unique_ptr<FileSystem> MakeRealFileSystem(bool maps_files) {
  return std::make_unique<posix::PosixFileSystem>(maps_files);
}

}  // namespace csv2kvn
