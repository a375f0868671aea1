/*
 * Gives both spellings of a path the same bytes.
 */
#include "platform/path.h"
#include "platform/text.h"

namespace csv2kvn {

// bytes_ is declared before native_, so it is filled before the copy.
Path::Path(std::string bytes) : bytes_(std::move(bytes)), native_(bytes_) {}

Path Path::FromNative(NativeName native) { return Path(std::move(native)); }

std::string ShownName(std::string_view bytes) { return EscapeName(bytes, MessageEncoding::kUtf8); }

}  // namespace csv2kvn
