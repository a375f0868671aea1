// The POSIX file layer's parts, one file each: the class (file_system_posix.cc), errno's
// translation (file_system_posix_errors.cc), the walk of an export's path and what it names
// (file_system_posix_paths.cc), reading (file_system_posix_reading.cc), streams and writing
// (file_system_posix_streams.cc), the replacement's temporary file
// (file_system_posix_replacement.cc), its move, sync and deletion (file_system_posix_move.cc) and
// the sweep of leftovers (file_system_posix_sweep.cc). Internal to the POSIX backend.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/file_system.h"
#include "platform/interrupts.h"

namespace csv2kvn::posix {

/// The Windows code of `err` for an operation on `path`, with errno kept for the system's text.
ErrorCode TranslateErrno(int err, const std::string& path);

inline int ToFd(FileHandle file) { return static_cast<int>(file); }

/// `call` again for as long as a signal interrupts it (EINTR): a caught or stopping signal may
/// interrupt any call that waits, on file systems over a network or in user space too.
template <typename Call>
auto Retried(Call call) {
  decltype(call()) result;
  do {
    result = call();
  } while (result < 0 && errno == EINTR);
  return result;
}

/// A descriptor that closes with its owner.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(other.Release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept;
  ~Descriptor();
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

/// A folder held open and a name in it: what every step of an export works on, so that no
/// link or folder swapped in on the way after the walk can send a step elsewhere.
struct HeldName {
  Descriptor folder;  // O_PATH: for *at calls only
  std::string name;   // one component, no slash
  /// A symbolic link of another user met on the way, never followed: its path as walked and
  /// its owner. Then `folder` is not held.
  std::string foreign_link;
  uid_t foreign_owner = 0;
  /// Whether a link was followed on the way; `path` is then the path walked to the name.
  bool followed = false;
  std::string path;
  /// The last part is a link of the system's own that names an open file (/proc/self/fd/N)
  /// rather than a path: a stream there is opened through the link.
  bool open_file_link = false;
};

/// Walks `path` component by component from "/" or the current folder, each folder opened with
/// O_PATH|O_DIRECTORY|O_NOFOLLOW relative to the one before. A symbolic link is followed only
/// where the user running the program or root owns it (the rule the kernel's
/// protected_symlinks applies in sticky folders, here in every folder); the first link of
/// another user ends the walk. The last part is followed as well when `follow_last`.
ErrorCode WalkToName(const std::string& path, bool follow_last, HeldName* held);

/// A second descriptor of the open file `fd` (close-on-exec), or none on failure.
Descriptor Duplicate(int fd);

/// Whether `fd` is still the file called `name` in `folder` (no link followed).
bool StillNamed(int fd, int folder, const std::string& name);

/// A user's name, or the number where the system knows no name.
std::string UserName(uid_t uid);

/// The real file system of a POSIX system.
class PosixFileSystem : public FileSystem {
 public:
  explicit PosixFileSystem(bool maps_files);

  ErrorCode OpenForReading(const Path& path, FileHandle* file) override;
  std::uint64_t SizeHint(FileHandle file) override;
  ErrorCode Read(FileHandle file, char* buffer, std::size_t size, std::size_t* count) override;
  std::unique_ptr<MappedFile> MapForReading(FileHandle file) override;
  ErrorCode CreateReplacement(const Path& path, Path* temp_path, FileHandle* file) override;
  ErrorCode Reserve(FileHandle file, std::uint64_t size) override;
  ErrorCode Write(FileHandle file, const char* data, std::size_t size) override;
  ErrorCode SetLength(FileHandle file, std::uint64_t size) override;
  ErrorCode Sync(FileHandle file) override;
  ErrorCode Close(FileHandle file) override;
  ErrorCode RenameOver(const Path& from, const Path& to) override;
  ErrorCode SyncFolderOf(const Path& path) override;
  ErrorCode Delete(const Path& path) override;
  ErrorCode RemoveLeftovers(const Path& path, const ContentMark& mark) override;
  ErrorCode Identify(const Path& path, FileIdentity* identity) override;
  ErrorCode InspectExportTarget(const Path& path, ExportTarget* target) override;
  ErrorCode OpenStream(const Path& path, FileHandle* file) override;

 private:
  /// A temporary file this process is writing, from its creation until it is moved or deleted.
  struct Temporary {
    Descriptor folder;        // the held folder of the file it replaces
    std::string name;         // its name there
    std::string target;       // the path it replaces, as CreateReplacement was given it
    std::string target_name;  // the name of that file in `folder`
    int fd = -1;              // the descriptor written, until Close
    /// A duplicate of `fd` that holds the lock on the file (and the file) until the move or
    /// the deletion: Close must not let a sweep take the file.
    Descriptor lock;
    mode_t final_mode = 0600;  // given with fchmod just before the move
    gid_t final_group = static_cast<gid_t>(-1);
    dev_t device = 0;  // which file it is, to know it again once moved
    ino_t inode = 0;
    std::unique_ptr<RemovedOnInterrupt> removed_on_interrupt;
  };

  // The steps of CreateReplacement (file_system_posix_replacement.cc).
  struct Existing;
  ErrorCode ProbeExisting(const HeldName& target, Existing* existing);
  ErrorCode CreatePrivateFile(const HeldName& target, Temporary* temporary, bool* taken);
  ErrorCode LockOwnFile(Temporary* temporary, bool* taken);
  void ChooseFinalMode(const HeldName& target, const Existing& existing, Temporary* temporary);

  /// The folder of `path`: the one a temporary file for it holds, else walked to now.
  ErrorCode FolderOf(const std::string& path, Descriptor* folder, std::string* name);
  /// RenameOver of a file this process created.
  ErrorCode MoveTemporary(Temporary& temporary, const std::string& to);

  std::mutex mutex_;
  std::map<std::string, Temporary> temporaries_;  // by temporary path
  /// Which folder each file moved is in, by its path, until that folder is synced: no
  /// descriptor outlives a replacement, and the folder walked to again for the sync must be it.
  struct FolderIdentity {
    dev_t device;
    ino_t inode;
  };
  std::map<std::string, FolderIdentity> moved_into_;
  const bool maps_files_;
};

}  // namespace csv2kvn::posix
