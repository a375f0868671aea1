// The replacement's end: the temporary file given its final mode and moved over the export in
// the held folder, the folder synced, or the temporary file deleted there.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/file_system_posix.h"

namespace csv2kvn::posix {

ErrorCode PosixFileSystem::FolderOf(const std::string& path, Descriptor* folder,
                                    std::string* name) {
  {
    const std::lock_guard<std::mutex> guard(mutex_);
    for (const auto& [temp_name, temporary] : temporaries_) {
      if (temporary.target != path) continue;
      *folder = Duplicate(temporary.folder.get());
      if (!*folder) return TranslateErrno(errno, path);
      *name = temporary.target_name;
      return error::kSuccess;
    }
  }
  HeldName held;
  if (const ErrorCode walked = WalkToName(path, false, &held)) return walked;
  if (!held.foreign_link.empty()) return {error::kAccessDenied, 0};
  *folder = std::move(held.folder);
  *name = std::move(held.name);
  return error::kSuccess;
}

// The move of a temporary file of ours, in its held folder: its final mode given first, then
// renamed over the export's name there, then checked to be the file now under that name.
ErrorCode PosixFileSystem::MoveTemporary(Temporary& temporary, const std::string& to) {
  Descriptor to_folder;
  std::string to_name;
  if (to == temporary.target) {
    to_folder = Duplicate(temporary.folder.get());
    to_name = temporary.target_name;
    if (!to_folder) return TranslateErrno(errno, to);
  } else {
    HeldName held;
    if (const ErrorCode walked = WalkToName(to, false, &held)) return walked;
    if (!held.foreign_link.empty()) return {error::kAccessDenied, 0};
    to_folder = std::move(held.folder);
    to_name = std::move(held.name);
  }
  if (Retried([&] { return fchmod(temporary.lock.get(), temporary.final_mode); }) != 0) {
    return TranslateErrno(errno, to);
  }
  if (temporary.final_group != static_cast<gid_t>(-1) &&
      fchown(temporary.lock.get(), static_cast<uid_t>(-1), temporary.final_group) != 0) {
    // not a member of that group: the file keeps the process's own group
  }
  bool interrupted = false;
  int result;
  while ((result = renameat(temporary.folder.get(), temporary.name.c_str(), to_folder.get(),
                            to_name.c_str())) != 0 &&
         errno == EINTR) {
    interrupted = true;
  }
  const int err = errno;
  // An interrupted move may have been made before the signal came: the file at `to` is then
  // the one this process holds the lock of.
  if (result != 0 && err == ENOENT && interrupted &&
      StillNamed(temporary.lock.get(), to_folder.get(), to_name)) {
    result = 0;
  }
  if (result != 0) return TranslateErrno(err, to);
  // Another user of the folder may have put another file under the temporary name before the
  // move. Known only where the name can be read: a failure to read it is no sign of another
  // file.
  struct stat placed;
  bool ours = true;
  if (Retried([&] {
        return fstatat(to_folder.get(), to_name.c_str(), &placed, AT_SYMLINK_NOFOLLOW);
      }) == 0) {
    ours = placed.st_dev == temporary.device && placed.st_ino == temporary.inode;
  } else {
    ours = errno != ENOENT;
  }
  if (!ours) return error::kFileChanged;
  struct stat folder;
  if (fstat(to_folder.get(), &folder) == 0) moved_into_[to] = {folder.st_dev, folder.st_ino};
  return error::kSuccess;
}

ErrorCode PosixFileSystem::RenameOver(const Path& from, const Path& to) {
  std::unique_lock<std::mutex> guard(mutex_);
  const auto it = temporaries_.find(from.native());
  if (it == temporaries_.end()) {
    // None of ours: moved by name in the folders walked to, with nothing to compare.
    guard.unlock();
    Descriptor from_folder, to_folder;
    std::string from_name, to_name;
    if (const ErrorCode found = FolderOf(from.native(), &from_folder, &from_name)) return found;
    if (const ErrorCode found = FolderOf(to.native(), &to_folder, &to_name)) return found;
    if (Retried([&] {
          return renameat(from_folder.get(), from_name.c_str(), to_folder.get(), to_name.c_str());
        }) != 0) {
      return TranslateErrno(errno, to.native());
    }
    return error::kSuccess;
  }
  const ErrorCode moved = MoveTemporary(it->second, to.native());
  // Once moved, under its own name or not, the file is no temporary file of ours any more; one
  // that did not move stays registered, and goes on an interrupt or with Delete.
  if (moved == error::kSuccess || moved == error::kFileChanged) temporaries_.erase(it);
  return moved;
}

ErrorCode PosixFileSystem::SyncFolderOf(const Path& target) {
  const std::string& path = target.native();
  Descriptor folder;
  std::string name;
  if (const ErrorCode found = FolderOf(path, &folder, &name)) return found;
  // fsync needs a descriptor that reads the folder: "." of the held one, no name to swap.
  const Descriptor readable(Retried([&] {
    return openat(folder.get(), ".",
                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  }));
  if (!readable) return TranslateErrno(errno, path);
  // The folder a file was moved into is the one synced, or the sync fails: another folder put
  // on its way since is not taken for it.
  std::optional<FolderIdentity> moved;
  {
    const std::lock_guard<std::mutex> guard(mutex_);
    if (const auto it = moved_into_.find(path); it != moved_into_.end()) {
      moved = it->second;
      moved_into_.erase(it);
    }
  }
  struct stat info;
  if (moved && (fstat(readable.get(), &info) != 0 || info.st_dev != moved->device ||
                info.st_ino != moved->inode)) {
    return {error::kFileChanged, 0};
  }
  // Some file systems cannot sync a folder (EINVAL): their entries are as durable as it gets.
  if (Retried([&] { return fsync(readable.get()); }) != 0 && errno != EINVAL) {
    return TranslateErrno(errno, path);
  }
  return error::kSuccess;
}

ErrorCode PosixFileSystem::Delete(const Path& path) {
  Descriptor folder;
  std::string name;
  // A temporary file of ours goes from its held folder, its lock and its removal on an
  // interrupt kept until it is gone (`ours` goes before `folder`).
  std::map<std::string, Temporary>::node_type ours;
  {
    const std::lock_guard<std::mutex> guard(mutex_);
    if (const auto it = temporaries_.find(path.native()); it != temporaries_.end()) {
      ours = temporaries_.extract(it);
      name = ours.mapped().name;
    }
  }
  if (ours) {
    folder = std::move(ours.mapped().folder);
  } else {
    HeldName held;
    if (const ErrorCode walked = WalkToName(path.native(), false, &held)) return walked;
    if (!held.foreign_link.empty()) return {error::kAccessDenied, 0};
    folder = std::move(held.folder);
    name = std::move(held.name);
  }
  bool interrupted = false;
  int result;
  while ((result = unlinkat(folder.get(), name.c_str(), 0)) != 0 && errno == EINTR) {
    interrupted = true;
  }
  // An interrupted unlink may have been made before the signal came.
  if (result != 0 && !(interrupted && errno == ENOENT)) {
    return TranslateErrno(errno, path.native());
  }
  return error::kSuccess;
}

}  // namespace csv2kvn::posix
