// The file layer every program runs on: one narrow interface, a thin real implementation per
// platform (file_system_posix.cc, file_system_win32.cc), decorators over it (FileSystemWrapper)
// and an in-memory double in the tests. No file is reached any other way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/error_codes.h"
#include "platform/path.h"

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

/// Which file a path names: equal for two names of one file (links, other spellings).
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  /// A regular file, which reads the same bytes again (no pipe, device or folder).
  bool regular = false;
  friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
    return a.device == b.device && a.file == b.file;
  }
};

/// What an export path that a user names stands for. The program's own kelvane/temp.kvn is never
/// inspected this way: a link planted there is replaced, not followed.
struct ExportTarget {
  enum class Kind {
    kFile,         // a regular file, or none yet: replaced whole, atomically, in its own folder
    kStream,       // a FIFO, a character device or a terminal: written straight through
    kFolder,       // refused
    kForeignLink,  // a symbolic link of another user on the way: refused, never followed
  };
  Kind kind = Kind::kFile;
  /// The path to write: symbolic links followed to their final target, so that the target is
  /// replaced and the link stays a link. A stream keeps the path given. For a foreign link, the
  /// link.
  Path path;
  /// For a foreign link: its owner, by name where the system knows one, else by number.
  std::string owner;
};

/// How the files a program writes begin: `bytes` at `offset`. The sweep of leftovers takes only
/// files that are empty or begin so.
struct ContentMark {
  std::size_t offset = 0;
  std::string_view bytes;
};

/// The file operations of the programs. Every operation but SizeHint and MapForReading can fail
/// and then returns its Windows error code (error_codes.h); none of them throws.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  /// Opens an existing file for reading. Where the platform has share modes, others may read it
  /// meanwhile and a file that another process holds open for writing cannot be opened (32).
  virtual ErrorCode OpenForReading(const Path& path, FileHandle* file) = 0;

  /// The size of an open file in bytes where it is known, else 0. Only a hint for buffer sizes.
  virtual std::uint64_t SizeHint(FileHandle file) = 0;

  /// Reads up to `size` bytes at the current position; *count is 0 at the end of the file.
  virtual ErrorCode Read(FileHandle file, char* buffer, std::size_t size, std::size_t* count) = 0;

  /// The whole content of a file just opened, before any Read, as memory, where the platform maps
  /// it and that costs less than reading it (no copy, no fresh pages); null otherwise, a failed
  /// mapping included, and then the file is read with Read. Pipes, devices and empty files are
  /// never mapped.
  virtual std::unique_ptr<MappedFile> MapForReading(FileHandle file) = 0;

  /// Prepares to replace the file at `path`: fails as creating it for writing would (3 when its
  /// folder is missing, 5 when an existing file may not be written, 32 when another process holds
  /// it), then creates a new, empty file exclusively in the same folder, opened for writing; it
  /// gets the permission bits of the file it replaces (or those of a new file) as RenameOver
  /// moves it, and is readable by its user alone until then where the platform can tell (POSIX).
  /// Its name goes to *temp_path; RenameOver later moves it into place. On POSIX the folder is
  /// walked once, a link on the way followed by the rule of InspectExportTarget, and held: the
  /// move, the folder's sync, the sweep and the deletion of the temporary file all happen in
  /// that folder, whatever is renamed or linked on its path meanwhile. Where the earlier file may
  /// be written but cannot be replaced (a folder that makes no new file; a viewer on Windows that
  /// lets the file be written but not moved), the file at `path` itself is opened for writing at
  /// its start, its content kept until it is overwritten, and *temp_path is `path`: there is then
  /// nothing to move. A file created here is removed on an interrupt (interrupts.h) until it is
  /// moved or deleted.
  virtual ErrorCode CreateReplacement(const Path& path, Path* temp_path, FileHandle* file) = 0;

  /// Makes room on the disk for a file of `size` bytes, keeping its content: afterwards writes
  /// up to that size cannot fail for want of space.
  virtual ErrorCode Reserve(FileHandle file, std::uint64_t size) = 0;

  /// Writes all `size` bytes at the current position, or fails.
  virtual ErrorCode Write(FileHandle file, const char* data, std::size_t size) = 0;

  /// Cuts the file to `size` bytes (or extends it with zero bytes).
  virtual ErrorCode SetLength(FileHandle file, std::uint64_t size) = 0;

  /// Makes the data written to the file so far durable: on the disk, not only in the system's
  /// cache, so that it survives a crash or a power cut.
  virtual ErrorCode Sync(FileHandle file) = 0;

  /// Closes a file from OpenForReading, CreateReplacement or OpenStream. The handle is gone even
  /// on failure.
  virtual ErrorCode Close(FileHandle file) = 0;

  /// Moves the closed file `from` to `to`, replacing a file there in one step. Where the
  /// platform can tell (POSIX), the file then at `to` must be the one created as `from`: 1006
  /// when another file took its place meanwhile.
  virtual ErrorCode RenameOver(const Path& from, const Path& to) = 0;

  /// Makes the entries of the folder that holds `path` durable (a file created or moved there),
  /// where the platform's move does not do so itself. After a move on POSIX that folder must be
  /// the one moved into (1006 when another stands at the path now).
  virtual ErrorCode SyncFolderOf(const Path& path) = 0;

  /// Deletes one file.
  virtual ErrorCode Delete(const Path& path) = 0;

  /// Deletes the temporary files that replacements in the folder of `path` left behind when
  /// their process was killed: regular files of the replacement name pattern
  /// (replacement_name.h) of the user running the program, with one link, empty or beginning
  /// with `mark`, that no live process holds. Never another file; the
  /// work is bounded, whatever the folder holds. Gives the first failure.
  virtual ErrorCode RemoveLeftovers(const Path& path, const ContentMark& mark) = 0;

  /// Which file `path` names, links followed: 2 or 3 when none.
  virtual ErrorCode Identify(const Path& path, FileIdentity* identity) = 0;

  /// What the export path `path` that a user named stands for. A symbolic link on the way is
  /// followed only when the user running the program or root owns it (the rule the kernel's
  /// protected_symlinks applies in sticky folders, here in every folder): in a folder others
  /// may write, another user's link would send the export into any file the user may write.
  /// Fails only when its links cannot be followed (a loop: 1921).
  virtual ErrorCode InspectExportTarget(const Path& path, ExportTarget* target) = 0;

  /// Opens the existing stream at `path` (a FIFO, a device: ExportTarget::Kind::kStream) for
  /// writing, never creating or cutting a file, and without waiting; its path walked again by
  /// the rule of InspectExportTarget (5 for another user's link on the way), and what it opened
  /// must be a stream still (checked on the open file: 5 otherwise). Write and Close then apply.
  virtual ErrorCode OpenStream(const Path& path, FileHandle* file) = 0;
};

/// A FileSystem that forwards every call to another one: decorators derive from it and
/// override only what they change.
class FileSystemWrapper : public FileSystem {
 public:
  explicit FileSystemWrapper(FileSystem& target) : target_(target) {}
  FileSystem& target() const { return target_; }

  ErrorCode OpenForReading(const Path& path, FileHandle* file) override {
    return target_.OpenForReading(path, file);
  }
  std::uint64_t SizeHint(FileHandle file) override { return target_.SizeHint(file); }
  ErrorCode Read(FileHandle file, char* buffer, std::size_t size, std::size_t* count) override {
    return target_.Read(file, buffer, size, count);
  }
  std::unique_ptr<MappedFile> MapForReading(FileHandle file) override {
    return target_.MapForReading(file);
  }
  ErrorCode CreateReplacement(const Path& path, Path* temp_path, FileHandle* file) override {
    return target_.CreateReplacement(path, temp_path, file);
  }
  ErrorCode Reserve(FileHandle file, std::uint64_t size) override {
    return target_.Reserve(file, size);
  }
  ErrorCode Write(FileHandle file, const char* data, std::size_t size) override {
    return target_.Write(file, data, size);
  }
  ErrorCode SetLength(FileHandle file, std::uint64_t size) override {
    return target_.SetLength(file, size);
  }
  ErrorCode Sync(FileHandle file) override { return target_.Sync(file); }
  ErrorCode Close(FileHandle file) override { return target_.Close(file); }
  ErrorCode RenameOver(const Path& from, const Path& to) override {
    return target_.RenameOver(from, to);
  }
  ErrorCode SyncFolderOf(const Path& path) override { return target_.SyncFolderOf(path); }
  ErrorCode Delete(const Path& path) override { return target_.Delete(path); }
  ErrorCode RemoveLeftovers(const Path& path, const ContentMark& mark) override {
    return target_.RemoveLeftovers(path, mark);
  }
  ErrorCode Identify(const Path& path, FileIdentity* identity) override {
    return target_.Identify(path, identity);
  }
  ErrorCode InspectExportTarget(const Path& path, ExportTarget* target) override {
    return target_.InspectExportTarget(path, target);
  }
  ErrorCode OpenStream(const Path& path, FileHandle* file) override {
    return target_.OpenStream(path, file);
  }

 private:
  FileSystem& target_;
};

/// True when `a` and `b` name one existing file (same device and file number).
bool IsSameFile(FileSystem& file_system, const Path& a, const Path& b);

/// A new real file system of the platform the program was built for; each program's main makes
/// one and hands it down. Where the platform can (POSIX) and `maps_files`, MapForReading maps a
/// regular file: another program that cuts a mapped file while it is in use ends this process
/// with a signal (SIGBUS), which a program that reports every failure in a window of its own
/// cannot turn into its message, so the desktop programs read instead.
std::unique_ptr<FileSystem> MakeRealFileSystem(bool maps_files = true);

}  // namespace csv2kvn
