// The files kvn reads: paths through the platform's file layer, and "-" for standard input.
#pragma once

#include <string>

#include "platform/file_system.h"
#include "platform/standard_input.h"

namespace csv2kvn {

/// A file opened for reading through FileSystemWithStandardInput (so "-" is standard input),
/// and closed when it goes.
class InputFile {
 public:
  explicit InputFile(const std::string& path)
      : code_(FileSystemWithStandardInput().OpenForReading(path, &handle_)) {}
  ~InputFile() {
    if (code_ == error::kSuccess) FileSystemWithStandardInput().Close(handle_);
  }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  /// The code of the failed open, or success.
  ErrorCode open_code() const { return code_; }
  FileHandle handle() const { return handle_; }

 private:
  FileHandle handle_ = 0;
  ErrorCode code_;
};

}  // namespace csv2kvn
