#include "platform/path_syntax.h"

namespace csv2kvn {

// The system code page of a POSIX system is no double-byte one: "/" is always a delimiter.
const PathSyntax& NativePathSyntax() { return kPosixSyntax; }

}  // namespace csv2kvn
