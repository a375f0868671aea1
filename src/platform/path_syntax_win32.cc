#include <windows.h>

#include "platform/path_syntax.h"

namespace csv2kvn {
namespace {

// The lead-byte ranges of the system's ANSI code page, in which the A functions spell paths.
bool IsSystemLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != 0; }

}  // namespace

const PathSyntax& NativePathSyntax() {
  static const PathSyntax syntax{"\\:", '\\', ':', IsSystemLeadByte};
  return syntax;
}

}  // namespace csv2kvn
