// Error codes of the Windows error space. Every file layer reports its failures in these
// numbers, so the messages the user sees are the same on every platform.
#pragma once

#include <cstdint>

namespace csv2kvn {

/// A file operation's result: 0 for success, else a Windows system error code.
using ErrorCode = std::uint32_t;

namespace error {
inline constexpr ErrorCode kSuccess = 0;
inline constexpr ErrorCode kFileNotFound = 2;
inline constexpr ErrorCode kPathNotFound = 3;
inline constexpr ErrorCode kTooManyOpenFiles = 4;
inline constexpr ErrorCode kAccessDenied = 5;
inline constexpr ErrorCode kNotEnoughMemory = 8;
inline constexpr ErrorCode kNotSameDevice = 17;
inline constexpr ErrorCode kWriteFault = 29;
inline constexpr ErrorCode kGenFailure = 31;
inline constexpr ErrorCode kSharingViolation = 32;
inline constexpr ErrorCode kFileExists = 80;
inline constexpr ErrorCode kInvalidParameter = 87;
inline constexpr ErrorCode kBrokenPipe = 109;
inline constexpr ErrorCode kDiskFull = 112;
inline constexpr ErrorCode kFilenameTooLong = 206;
inline constexpr ErrorCode kFileTooLarge = 223;
inline constexpr ErrorCode kCantResolveFilename = 1921;
}  // namespace error

}  // namespace csv2kvn
