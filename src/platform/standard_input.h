// Standard input as a source of bytes, for a CSV file given as "-".
#pragma once

#include <string>

#include "platform/error_codes.h"

namespace csv2kvn {

/// Reads standard input to its end (or to the first 0x1A, or once `limit` bytes are read) into
/// *bytes, unchanged (binary mode on Windows).
ErrorCode ReadStandardInput(std::string* bytes, std::size_t limit);

}  // namespace csv2kvn
