// The failures that end a conversion. They carry what failed, never wording: the texts a user
// reads are chosen from them in the job layer (job/texts.h).
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "platform/error_codes.h"
#include "platform/path.h"

namespace csv2kvn {

/// A failure that ends a conversion and is reported to the user.
class Failure : public std::exception {
 public:
  /// A short English description for developers (logs, test output); not shown to users.
  const char* what() const noexcept override { return description_.c_str(); }

 protected:
  explicit Failure(std::string description) : description_(std::move(description)) {}

 private:
  std::string description_;
};

/// The file operations whose failures a conversion reports. kOverwrite is a write of the export
/// in place that failed after it had overwritten bytes of the earlier export, which is gone.
enum class FileOperation {
  kOpen,
  kRead,
  kClose,
  kCreate,
  kWrite,
  kSync,
  kRename,
  kDelete,
  kOverwrite
};

/// The I/O failure: a file operation on `path` failed with the system's `code`.
class IoFailure : public Failure {
 public:
  IoFailure(ErrorCode code, FileOperation operation, Path path);

  ErrorCode code() const { return code_; }
  FileOperation operation() const { return operation_; }
  /// The path the user named or the program works on (for a temporary file, the file it
  /// replaces).
  const Path& path() const { return path_; }

 private:
  ErrorCode code_;
  FileOperation operation_;
  Path path_;
};

/// Throws IoFailure when `code` is not success. Follows every file operation of a conversion.
inline void CheckIo(ErrorCode code, FileOperation operation, const Path& path) {
  if (code != error::kSuccess) throw IoFailure(code, operation, path);
}

}  // namespace csv2kvn
