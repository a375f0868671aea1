// The file layer the conversion runs on: one narrow interface, a thin real implementation per
// platform (file_system_posix.cc, file_system_win32.cc) and an in-memory double in the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/error_codes.h"

namespace csv2kvn {

/// An open file as a FileSystem hands it out; meaningful only to the FileSystem that made it.
using FileHandle = std::intptr_t;

/// The content of a file mapped into memory for reading. The bytes stay readable while the
/// object lives, after the file is closed too.
class MappedFile {
 public:
  virtual ~MappedFile() = default;
  virtual std::string_view Bytes() const = 0;
};

/// The file operations of a conversion. Every operation but SizeHint and MapForReading can fail
/// and then returns its Windows error code (error_codes.h); none of them throws.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  /// Opens an existing file for reading. Where the platform has share modes, others may read it
  /// meanwhile and a file that another process holds open for writing cannot be opened (32).
  virtual ErrorCode OpenForReading(const std::string& path, FileHandle* file) = 0;

  /// The size of an open file in bytes where it is known, else 0. Only a hint for buffer sizes.
  virtual std::uint64_t SizeHint(FileHandle file) = 0;

  /// Reads up to `size` bytes at the current position; *count is 0 at the end of the file.
  virtual ErrorCode Read(FileHandle file, char* buffer, std::size_t size, std::size_t* count) = 0;

  /// The whole content of a file just opened, before any Read, as memory, where the platform maps
  /// it and that costs less than reading it (no copy, no fresh pages); null otherwise, a failed
  /// mapping included, and then the file is read with Read. Pipes, devices and empty files are
  /// never mapped.
  virtual std::unique_ptr<MappedFile> MapForReading(FileHandle /*file*/) { return nullptr; }

  /// Prepares to replace the file at `path`: fails as creating it for writing would (3 when its
  /// folder is missing, 5 when an existing file may not be written, 32 when another process holds
  /// it), then creates a new, empty file exclusively in the same folder, opened for writing, with
  /// the permission bits of the file it replaces. Its name goes to *temp_path; RenameOver later
  /// moves it into place. Where the folder lets the existing file be written but no file be made
  /// there, the file at `path` itself is opened for writing and cut to zero length, as a plain
  /// creation would, and *temp_path is `path`: there is then nothing to move.
  virtual ErrorCode CreateReplacement(const std::string& path, std::string* temp_path,
                                      FileHandle* file) = 0;

  /// Writes all `size` bytes at the end of the file, or fails.
  virtual ErrorCode Write(FileHandle file, const char* data, std::size_t size) = 0;

  /// Makes the data written to the file so far durable: on the disk, not only in the system's
  /// cache, so that it survives a crash or a power cut.
  virtual ErrorCode Sync(FileHandle file) = 0;

  /// Closes a file from OpenForReading or CreateReplacement. The handle is gone even on failure.
  virtual ErrorCode Close(FileHandle file) = 0;

  /// Moves the closed file `from` to `to`, replacing a file there in one step. Where the system
  /// refuses the move only because another program holds `to` open while letting it be written
  /// (Windows), `from`'s content is written into `to` in place and `from` deleted.
  virtual ErrorCode RenameOver(const std::string& from, const std::string& to) = 0;

  /// Makes the entries of the folder that holds `path` durable (a file created or moved there),
  /// where the platform's move does not do so itself.
  virtual ErrorCode SyncFolderOf(const std::string& path) = 0;

  /// Deletes one file.
  virtual ErrorCode Delete(const std::string& path) = 0;

  /// Deletes the temporary files that replacements in the folder of `path` left behind when
  /// their process was killed: files of the replacement name pattern (replacement_name.h) that
  /// no live process holds. Never another file. Gives the first failure.
  virtual ErrorCode RemoveLeftovers(const std::string& path) = 0;
};

/// The real file system of the platform the program was built for. Where the platform can
/// (POSIX), MapForReading maps a regular file.
FileSystem& RealFileSystem();

/// The same, with every file read and none mapped: another program that cuts a mapped file
/// while it is in use ends this process with a signal (SIGBUS), which a program that reports
/// every failure in a window of its own cannot turn into its message.
FileSystem& RealFileSystemWithoutMapping();

}  // namespace csv2kvn
