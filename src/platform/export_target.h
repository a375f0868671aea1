// What an export path that a user names stands for: a file to replace, a stream to write
// through, or a folder. The program's own kelvane/temp.kvn is never inspected this way: a link
// planted there is replaced, not followed.
#pragma once

#include <string>
#include <string_view>

#include "platform/error_codes.h"

namespace csv2kvn {

struct ExportTarget {
  enum class Kind {
    kFile,    // a regular file, or none yet: replaced whole, atomically, in its own folder
    kStream,  // a FIFO, a character device or a terminal: written straight through
    kFolder,  // refused
  };
  Kind kind = Kind::kFile;
  /// The path to write: symbolic links followed to their final target, so that the target is
  /// replaced and the link stays a link. A stream keeps the path given.
  std::string path;
};

/// Inspects `path`. Fails only when its links cannot be followed (a loop: 1921).
ErrorCode InspectExportTarget(const std::string& path, ExportTarget* target);

/// True when `a` and `b` name the same existing file (the same device and file number).
bool IsSameFile(const std::string& a, const std::string& b);

/// Writes `bytes` to the existing stream at `path` (opened for writing only, never created).
ErrorCode WriteToStream(const std::string& path, std::string_view bytes);

}  // namespace csv2kvn
