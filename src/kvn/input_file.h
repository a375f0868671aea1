// The files kvn reads: paths through the platform's file layer (where kvn's own makes "-" standard
// input).
#pragma once

#include <string>

#include "platform/file_system.h"

namespace csv2kvn {

/// A file opened for reading through kvn's file system (where "-" is standard input), and
/// closed when it goes.
class InputFile {
 public:
  InputFile(FileSystem& files, const Path& path)
      : files_(files), code_(files.OpenForReading(path, &handle_)) {}
  ~InputFile() {
    if (code_ == error::kSuccess) files_.Close(handle_);
  }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  /// The code of the failed open, or success.
  ErrorCode open_code() const { return code_; }
  FileHandle handle() const { return handle_; }
  FileSystem& files() const { return files_; }

 private:
  FileSystem& files_;
  FileHandle handle_ = 0;
  ErrorCode code_;
};

}  // namespace csv2kvn
