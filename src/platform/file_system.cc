/*
 * Compares two paths by the identities the given FileSystem reports; a path it cannot identify
 * matches nothing, not even itself.
 */
#include "platform/file_system.h"

namespace csv2kvn {

bool IsSameFile(FileSystem& file_system, const Path& a, const Path& b) {
  FileIdentity first, second;
  return file_system.Identify(a, &first) == error::kSuccess &&
         file_system.Identify(b, &second) == error::kSuccess && first == second;
}

}  // namespace csv2kvn
