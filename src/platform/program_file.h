// The program file's own full path, in the file system's bytes.
#pragma once

#include <string>

namespace csv2kvn {

/// The full path of the running program's file; empty when the system cannot tell.
std::string ProgramFilePath();

}  // namespace csv2kvn
