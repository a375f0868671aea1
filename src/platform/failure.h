// The failures a conversion reports to the user. Their messages are code page 932 bytes, the
// product's own texts; they are decoded only where a toolkit must display them.
#pragma once

#include <exception>
#include <string>

#include "platform/error_codes.h"

namespace csv2kvn {

/// A failure that ends a conversion and is shown to the user as its message.
class Failure : public std::exception {
 public:
  explicit Failure(std::string message) : message_(std::move(message)) {}

  /// The message in code page 932, without the final period the report adds.
  const std::string& message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

/// The I/O failure: a file operation failed with `code`, and the message is chosen by the code.
class IoFailure : public Failure {
 public:
  explicit IoFailure(ErrorCode code);
  ErrorCode code() const { return code_; }

 private:
  ErrorCode code_;
};

/// The message of the I/O failure for `code`, in code page 932.
std::string IoFailureMessage(ErrorCode code);

/// Throws IoFailure when `code` is not success. Follows every file operation of a conversion.
inline void CheckIo(ErrorCode code) {
  if (code != error::kSuccess) throw IoFailure(code);
}

}  // namespace csv2kvn
