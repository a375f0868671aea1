// An in-memory FileSystem for tests: files and folders in maps, and the failures a real system
// gives for missing folders, read-only and held files. To make any operation fail, wrap it in a
// FaultInjectingFileSystem. Once MarkAllDurable is called it also records what a crash would
// keep, as the studies of real file systems found them: data written since the file's last
// Sync may be lost, cut, or come back as zero bytes; a new name, a move or a deletion in a folder
// may or may not be kept, each on its own, until that folder is synced.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace csv2kvn {

/// Paths use "/"; a path's folder is everything before its last "/".
class FakeFileSystem : public FileSystem {
 public:
  /// Files by path, with their content.
  std::map<std::string, std::string> files;
  /// Folders that exist; "" (the current folder) always does.
  std::set<std::string> folders;
  /// Existing files that may not be written (creation gives 5) or that another process holds
  /// open (creation gives 32).
  std::set<std::string> read_only;
  std::set<std::string> held_open;
  /// Folders whose files may be written but where no file may be made (creation of a
  /// replacement gives the file itself, written in place from its start, where it exists).
  std::set<std::string> no_new_files;
  /// Symbolic links: the path of each, and what it points to (followed by Identify and
  /// InspectExportTarget, as the real layers do).
  std::map<std::string, std::string> links;
  /// The links of `links` that another user owns, with the owner's name.
  std::map<std::string, std::string> foreign_links;
  /// The file that Path::StandardStream() (standard input) reads, if any.
  std::optional<std::string> standard_input;
  /// Streams (FIFOs, devices) by path, with what was written to them.
  std::map<std::string, std::string> streams;
  /// The most bytes all files together may hold; beyond it writes and reservations fail with
  /// 112, as on a full disk.
  std::optional<std::size_t> capacity;

  /// Files opened and not yet closed.
  int open_files() const { return static_cast<int>(open_.size()); }

  /// Takes the files as they are now as durable, as after a clean shutdown, and records from
  /// then on which data and which folder entries have reached the disk.
  void MarkAllDurable();

  /// Every content that the file at `path` may have after a crash at this moment; nullopt for
  /// no file there. Recorded changes only (MarkAllDurable).
  std::vector<std::optional<std::string>> CrashStates(const std::string& path) const;

  ErrorCode OpenForReading(const Path& path, FileHandle* file) override;
  std::uint64_t SizeHint(FileHandle file) override;
  ErrorCode Read(FileHandle file, char* buffer, std::size_t size, std::size_t* count) override;
  std::unique_ptr<MappedFile> MapForReading(FileHandle) override { return nullptr; }
  ErrorCode CreateReplacement(const Path& path, Path* temp_path, FileHandle* file) override;
  ErrorCode Reserve(FileHandle file, std::uint64_t size) override;
  ErrorCode Write(FileHandle file, const char* data, std::size_t size) override;
  ErrorCode SetLength(FileHandle file, std::uint64_t size) override;
  ErrorCode Sync(FileHandle file) override;
  ErrorCode Close(FileHandle file) override;
  ErrorCode RenameOver(const Path& from, const Path& to) override;
  ErrorCode SyncFolderOf(const Path& path) override;
  ErrorCode Delete(const Path& path) override;
  /// Removes the files of the POSIX replacement pattern in the folder that are neither open
  /// here nor held_open, and are empty or begin with `mark`.
  ErrorCode RemoveLeftovers(const Path& path, const ContentMark& mark) override;
  /// The same file for every spelling of its path ("a/./b", "a//b", "a/x/../b") and through
  /// links.
  ErrorCode Identify(const Path& path, FileIdentity* identity) override;
  ErrorCode InspectExportTarget(const Path& path, ExportTarget* target) override;
  ErrorCode OpenStream(const Path& path, FileHandle* file) override;

  /// `path` in its one spelling, links followed; the first foreign link on the way, if any,
  /// goes to *foreign.
  std::string Resolve(const Path& path, std::string* foreign = nullptr) const;

 private:
  struct OpenFile {
    std::string path;
    std::size_t position = 0;
    bool stream = false;
  };

  std::size_t BytesHeld() const;

  // A file's content apart from its names; `synced` bytes of it have reached the disk.
  struct Inode {
    std::string data;
    std::size_t synced = 0;
  };
  // A change of a folder's entries not yet on the disk: `to` names `inode` (a new file or a
  // move, which also drops `from`), or `from` is deleted (inode 0).
  struct EntryChange {
    std::string from;
    std::string to;
    int inode = 0;
  };

  bool FolderExists(const std::string& path) const;
  void RecordEntryChange(const std::string& from, const std::string& to, int inode);

  std::map<FileHandle, OpenFile> open_;
  std::map<std::string, std::uint64_t> file_numbers_;  // Identify's numbers, by resolved path
  std::size_t reserved_ = 0;  // room taken by Reserve beyond the files' bytes
  FileHandle next_handle_ = 1;
  int temp_count_ = 0;

  bool recording_ = false;
  int next_inode_ = 1;
  std::map<int, Inode> inodes_;
  std::map<std::string, int> live_entries_;     // path to inode, as the program sees them
  std::map<std::string, int> durable_entries_;  // path to inode, as the disk holds them
  std::vector<EntryChange> pending_;            // in the order they were made
};

}  // namespace csv2kvn
