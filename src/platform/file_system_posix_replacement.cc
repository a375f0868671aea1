// The replacement's temporary file: made private in the export's held folder, locked on its own
// descriptor, registered for removal on an interrupt, and closed. Its move, the folder's sync
// and its deletion are in file_system_posix_move.cc.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "platform/file_system_posix.h"
#include "platform/replacement_name.h"

namespace csv2kvn::posix {
namespace {

// A name unlikely to collide; O_EXCL makes a collision a retry, never an overwrite.
std::string RandomReplacementName() {
  static std::atomic<unsigned> counter{0};
  std::minstd_rand random(
      static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                            (getpid() << 16) ^ counter.fetch_add(1)));
  return MakeReplacementName(kPosixReplacementName, static_cast<unsigned>(random()));
}

std::string FolderWithSlash(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The process's umask. Linux tells it in /proc/self/status; elsewhere it is read as POSIX
// gives it, set and set back.
mode_t CurrentUmask() {
  if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status)) {
      found = std::sscanf(line, "Umask: %o", &mask) == 1;
    }
    std::fclose(status);
    if (found) return static_cast<mode_t>(mask);
  }
  const mode_t mask = umask(077);
  umask(mask);
  return mask;
}

// The export itself opened for writing at its start, its content kept until it is overwritten;
// *temp_path names it, which tells the replacement that there is nothing to move.
ErrorCode OpenInPlace(const HeldName& target, const Path& path, Path* temp_path, FileHandle* file) {
  Descriptor fd(Retried([&] {
    return openat(target.folder.get(), target.name.c_str(),
                  O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  }));
  if (!fd) return TranslateErrno(errno, path.native());
  // Written in place, a file with a second name would change under that name too, and a
  // device or FIFO is no export: both are refused as Windows refuses them.
  struct stat info;
  if (Retried([&] { return fstat(fd.get(), &info); }) != 0 || !S_ISREG(info.st_mode) ||
      info.st_nlink != 1) {
    return {error::kAccessDenied, 0};
  }
  *temp_path = path;
  *file = fd.Release();
  return error::kSuccess;
}

}  // namespace

// The file at the export's name before the replacement.
struct PosixFileSystem::Existing {
  bool exists = false;
  bool writable = false;  // opened for writing, as the probe did
  struct stat info = {};
};

// An existing file must be one we could open for writing: the probe fails as creating it for
// writing would. A symbolic link is not followed (the move replaces the link itself), the open
// does not wait, and what it found is judged by its descriptor.
ErrorCode PosixFileSystem::ProbeExisting(const HeldName& target, Existing* existing) {
  const Descriptor probe(Retried([&] {
    return openat(target.folder.get(), target.name.c_str(),
                  O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  }));
  if (probe) {
    existing->writable = true;
    existing->exists = Retried([&] { return fstat(probe.get(), &existing->info); }) == 0;
    if (!existing->exists) return TranslateErrno(errno, target.path);
    return error::kSuccess;
  }
  if (errno != ENOENT && errno != ELOOP) return TranslateErrno(errno, target.path);
  // The mode of the file replaced is part of what the replacement keeps: not knowing it fails.
  existing->exists = Retried([&] {
                       return fstatat(target.folder.get(), target.name.c_str(), &existing->info,
                                      AT_SYMLINK_NOFOLLOW);
                     }) == 0;
  if (!existing->exists && errno != ENOENT) return TranslateErrno(errno, target.path);
  return error::kSuccess;
}

// A new file of a fresh name, private (0600) from its birth, never through a link, without
// waiting: O_EXCL fails on any name there, a FIFO or link planted included. It is registered
// for removal on an interrupt in the same step. *taken when the name was in use.
ErrorCode PosixFileSystem::CreatePrivateFile(const HeldName& target, Temporary* temporary,
                                             bool* taken) {
  temporary->name = RandomReplacementName();
  // An interrupt now would miss the new file: it waits until the file is registered. Nothing
  // here can wait for another process.
  const InterruptsDeferred deferred;
  temporary->fd = Retried([&] {
    return openat(temporary->folder.get(), temporary->name.c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                  0600);
  });
  if (temporary->fd < 0) {
    *taken = errno == EEXIST;
    return TranslateErrno(errno, target.path);
  }
  temporary->removed_on_interrupt =
      std::make_unique<RemovedOnInterrupt>(temporary->name, temporary->fd, temporary->folder.get());
  return error::kSuccess;
}

// A live run holds a lock on its temporary file, taken on the descriptor it was created with
// and kept by a duplicate of it until the file is moved or deleted, so that Close does not let
// a sweep take it. Between creation and lock another run's sweep may take the file (that sweep
// holds it, or it is gone): *taken, and the name is given up. On a file system without locks
// no sweep takes anything.
ErrorCode PosixFileSystem::LockOwnFile(Temporary* temporary, bool* taken) {
  if (Retried([&] { return flock(temporary->fd, LOCK_EX | LOCK_NB); }) != 0) {
    if (errno == EWOULDBLOCK) {
      *taken = true;
      return error::kSuccess;
    }
    if (errno != EOPNOTSUPP) return TranslateErrno(errno, {});
  }
  temporary->lock = Duplicate(temporary->fd);
  if (!temporary->lock) return TranslateErrno(errno, {});
  struct stat info;
  if (Retried([&] { return fstat(temporary->fd, &info); }) != 0) return TranslateErrno(errno, {});
  temporary->device = info.st_dev;
  temporary->inode = info.st_ino;
  *taken = !StillNamed(temporary->fd, temporary->folder.get(), temporary->name);
  return error::kSuccess;
}

// The mode the file gets just before the move. The replaced file keeps its permission bits,
// and its group where this process may set it, when it is the user's own: another user's file
// lends it none. A new file gets what the umask gives, and in a folder its group may write, the
// group may write it too, so that the next member of the group can replace it.
void PosixFileSystem::ChooseFinalMode(const HeldName& target, const Existing& existing,
                                      Temporary* temporary) {
  if (existing.exists && S_ISREG(existing.info.st_mode) && existing.info.st_uid == geteuid()) {
    temporary->final_mode = existing.info.st_mode & 0777;
    temporary->final_group = existing.info.st_gid;
    return;
  }
  temporary->final_mode = 0666 & ~CurrentUmask();
  struct stat folder;
  if (fstat(target.folder.get(), &folder) == 0 && (folder.st_mode & S_IWGRP) != 0) {
    temporary->final_mode |= S_IRGRP | S_IWGRP;
  }
}

ErrorCode PosixFileSystem::CreateReplacement(const Path& target, Path* temp_path,
                                             FileHandle* file) {
  const std::string& path = target.native();
  HeldName held;
  if (const ErrorCode walked = WalkToName(path, false, &held)) return walked;
  if (!held.foreign_link.empty()) return {error::kAccessDenied, 0};
  held.path = path;
  Existing existing;
  if (const ErrorCode probed = ProbeExisting(held, &existing)) return probed;
  for (int attempt = 0; attempt < 100; ++attempt) {
    Temporary temporary;
    temporary.folder = Duplicate(held.folder.get());
    if (!temporary.folder) return TranslateErrno(errno, path);
    bool taken = false;
    if (const ErrorCode created = CreatePrivateFile(held, &temporary, &taken)) {
      if (taken) continue;
      // A folder that lets its files be written but no file be made (set up so for its
      // users): the export is written in place, as a plain open for writing would.
      const int err = created.system_error();
      if ((err == EACCES || err == EPERM) && existing.writable && S_ISREG(existing.info.st_mode)) {
        return OpenInPlace(held, target, temp_path, file);
      }
      return created;
    }
    // A file made but not to be used goes again; one another run's sweep took is its own.
    const auto give_up = [&](bool remove) {
      temporary.removed_on_interrupt.reset();
      if (remove) unlinkat(temporary.folder.get(), temporary.name.c_str(), 0);
      close(temporary.fd);
    };
    const ErrorCode locked = LockOwnFile(&temporary, &taken);
    if (locked || taken) {
      give_up(locked);
      if (locked) return locked;
      continue;
    }
    ChooseFinalMode(held, existing, &temporary);
    temporary.target = path;
    temporary.target_name = held.name;
    const std::string name = FolderWithSlash(path) + temporary.name;
    *file = temporary.fd;
    {
      const std::lock_guard<std::mutex> guard(mutex_);
      temporaries_[name] = std::move(temporary);
    }
    *temp_path = Path(name);
    return error::kSuccess;
  }
  return error::kFileExists;
}

ErrorCode PosixFileSystem::Close(FileHandle file) {
  {
    // From now on an interrupt deletes the temporary file by its name.
    const std::lock_guard<std::mutex> guard(mutex_);
    for (auto& [name, temporary] : temporaries_) {
      if (temporary.fd == ToFd(file) && temporary.removed_on_interrupt) {
        temporary.removed_on_interrupt->MarkClosed();
        temporary.fd = -1;
      }
    }
  }
  // The descriptor is released even when close reports an error; never retry it.
  if (close(ToFd(file)) != 0 && errno != EINTR) return TranslateErrno(errno, {});
  return error::kSuccess;
}

}  // namespace csv2kvn::posix
