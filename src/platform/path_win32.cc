// Paths on Windows: the ANSI bytes made from the wide name, never the other way round for a
// name the code page cannot hold.
#include "platform/path.h"
#include "platform/text.h"
#include "platform/wide_names_win32.h"

namespace csv2kvn {

Path::Path(std::string bytes) : bytes_(std::move(bytes)), native_(AnsiToWide(bytes_)) {}

Path Path::FromNative(NativeName native) {
  Path path;
  path.bytes_ = WideToAnsi(native, &path.whole_);
  path.native_ = std::move(native);
  return path;
}

std::string ShownName(std::string_view bytes) { return EscapeName(bytes, MessageEncoding::kCp932); }

}  // namespace csv2kvn
