// Standard input as a file, for the command-line tools' path "-".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/error_codes.h"
#include "platform/file_system.h"

namespace csv2kvn {

/// "-", the path of a standard stream on the command line: standard input where a file is
/// read, standard output where one is written.
inline constexpr std::string_view kStandardStream = "-";

/// The real file system (RealFileSystem) in which the path "-" opens standard input, read
/// unchanged (binary mode on Windows). Every other path and operation is the real one's.
FileSystem& FileSystemWithStandardInput();

/// Reads standard input to its end (or to the first 0x1A, or once more than `limit` bytes are
/// read) into *bytes, unchanged.
ErrorCode ReadStandardInput(std::string* bytes, std::size_t limit);

}  // namespace csv2kvn
