#include "platform/path.h"

namespace csv2kvn {

Path::Path(std::string bytes) : bytes_(std::move(bytes)), native_(bytes_) {}

Path Path::FromNative(NativeName native) { return Path(std::move(native)); }

Path Path::InFolder(const Path& folder, std::string_view name) {
  return Path(folder.bytes_ + std::string(name));
}

}  // namespace csv2kvn
