/*
 * Copies the path unchanged, so the result does not depend on the view's lifetime.
 */
#include "platform/wide_names.h"

namespace csv2kvn {

std::string PathBytes(std::string_view path) { return std::string(path); }

}  // namespace csv2kvn
