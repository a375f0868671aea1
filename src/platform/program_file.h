// The program file's own full path, in the file system's bytes.
#pragma once

#include <string>

namespace csv2kvn {

/// The full path of the running program's file, read whole; empty when the system cannot give
/// it whole (on Windows also when the ANSI code page cannot hold one of its characters). The
/// programs refuse to start then, rather than work in some other folder.
std::string ProgramFilePath();

}  // namespace csv2kvn
