// Error codes of the Windows error space. Every file layer reports its failures in these
// numbers, so the messages the user sees are the same on every platform.
#pragma once

#include <cstdint>
#include <string>

namespace csv2kvn {

/// A file operation's result: 0 for success, else a Windows system error code, which it reads
/// as. On POSIX it also keeps the system's own error number, so that a message can give the
/// system's text (several errno values share one Windows code).
class ErrorCode {
 public:
  constexpr ErrorCode(std::uint32_t code = 0, int system_error = 0)
      : code_(code), system_error_(system_error) {}
  constexpr operator std::uint32_t() const { return code_; }
  /// errno on POSIX; 0 where the code is the system's own (Windows) or none is known.
  constexpr int system_error() const { return system_error_; }

 private:
  std::uint32_t code_;
  int system_error_;
};

/// The system's own text for `code`, for messages that say what failed; empty when none.
std::string SystemErrorText(ErrorCode code);

namespace error {
inline constexpr ErrorCode kSuccess = 0;
inline constexpr ErrorCode kFileNotFound = 2;
inline constexpr ErrorCode kPathNotFound = 3;
inline constexpr ErrorCode kTooManyOpenFiles = 4;
inline constexpr ErrorCode kAccessDenied = 5;
inline constexpr ErrorCode kNotEnoughMemory = 8;
inline constexpr ErrorCode kNotSameDevice = 17;
inline constexpr ErrorCode kWriteFault = 29;
inline constexpr ErrorCode kReadFault = 30;
inline constexpr ErrorCode kGenFailure = 31;
inline constexpr ErrorCode kSharingViolation = 32;
inline constexpr ErrorCode kFileExists = 80;
inline constexpr ErrorCode kInvalidParameter = 87;
inline constexpr ErrorCode kBrokenPipe = 109;
inline constexpr ErrorCode kDiskFull = 112;
inline constexpr ErrorCode kFilenameTooLong = 206;
inline constexpr ErrorCode kFileTooLarge = 223;
/// ERROR_FILE_INVALID: the file at a name is no longer the one the program opened there (a
/// file moved into place that another file took the place of).
inline constexpr ErrorCode kFileChanged = 1006;
inline constexpr ErrorCode kCantResolveFilename = 1921;
}  // namespace error

}  // namespace csv2kvn
