// The real file layer for the tests that run on it: one of each kind for the whole test program,
// as each program's main makes its own.
#pragma once

#include <memory>

#include "platform/file_system.h"

namespace csv2kvn {

inline FileSystem& RealFileSystem() {
  static const std::unique_ptr<FileSystem> file_system = MakeRealFileSystem();
  return *file_system;
}

inline FileSystem& RealFileSystemWithoutMapping() {
  static const std::unique_ptr<FileSystem> file_system = MakeRealFileSystem(false);
  return *file_system;
}

}  // namespace csv2kvn
