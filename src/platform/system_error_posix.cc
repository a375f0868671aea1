#include <cstring>

#include "platform/error_codes.h"

namespace csv2kvn {

std::string SystemErrorText(ErrorCode code) {
  // The program leaves LC_MESSAGES at "C", so the text is the system's English one.
  if (code.system_error() == 0) return {};
  return std::strerror(code.system_error());
}

}  // namespace csv2kvn
