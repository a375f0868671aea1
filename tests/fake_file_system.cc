#include "fake_file_system.h"

#include <algorithm>
#include <cstring>

#include "platform/replacement_name.h"

namespace csv2kvn {
namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool FakeFileSystem::FolderExists(const std::string& path) const {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos || folders.count(path.substr(0, slash)) > 0;
}

void FakeFileSystem::MarkAllDurable() {
  recording_ = true;
  inodes_.clear();
  live_entries_.clear();
  pending_.clear();
  for (const auto& [path, content] : files) {
    const int inode = next_inode_++;
    inodes_[inode] = {content, content.size()};
    live_entries_[path] = inode;
  }
  durable_entries_ = live_entries_;
}

void FakeFileSystem::RecordEntryChange(const std::string& from, const std::string& to, int inode) {
  if (!recording_) return;
  if (!from.empty()) live_entries_.erase(from);
  if (!to.empty()) live_entries_[to] = inode;
  pending_.push_back({from, to, inode});
}

std::vector<std::optional<std::string>> FakeFileSystem::CrashStates(const std::string& path) const {
  std::vector<std::optional<std::string>> states;
  const auto add = [&](std::optional<std::string> state) {
    if (std::find(states.begin(), states.end(), state) == states.end())
      states.push_back(std::move(state));
  };
  // Each change not yet synced is kept or lost on its own.
  const std::size_t changes = std::min<std::size_t>(pending_.size(), 16);
  for (unsigned long kept = 0; kept < (1ul << changes); ++kept) {
    std::map<std::string, int> entries = durable_entries_;
    for (std::size_t i = 0; i < changes; ++i) {
      if ((kept >> i & 1) == 0) continue;
      const EntryChange& change = pending_[i];
      if (!change.from.empty()) entries.erase(change.from);
      if (!change.to.empty()) entries[change.to] = change.inode;
    }
    const auto entry = entries.find(path);
    if (entry == entries.end()) {
      add(std::nullopt);
      continue;
    }
    const Inode& inode = inodes_.at(entry->second);
    // What was written since the last sync: gone, cut anywhere (a few places stand for all),
    // or its room kept with zero bytes in it.
    const std::size_t synced = inode.synced, size = inode.data.size();
    for (const std::size_t length :
         {synced, synced + 1, synced + (size - synced) / 2, size - 1, size}) {
      if (length < synced || length > size) continue;
      add(inode.data.substr(0, length));
      add(inode.data.substr(0, synced) + std::string(length - synced, '\0'));
    }
  }
  return states;
}

ErrorCode FakeFileSystem::OpenForReading(const std::string& path, FileHandle* file) {
  if (!FolderExists(path)) return error::kPathNotFound;
  if (files.count(path) == 0) return error::kFileNotFound;
  if (held_open.count(path) > 0) return error::kSharingViolation;
  *file = next_handle_++;
  open_[*file] = {path, 0};
  return error::kSuccess;
}

std::uint64_t FakeFileSystem::SizeHint(FileHandle file) {
  return files[open_.at(file).path].size();
}

ErrorCode FakeFileSystem::Read(FileHandle file, char* buffer, std::size_t size,
                               std::size_t* count) {
  OpenFile& open = open_.at(file);
  const std::string& content = files[open.path];
  const std::size_t n = std::min(size, content.size() - open.position);
  if (n > 0) std::memcpy(buffer, content.data() + open.position, n);
  open.position += n;
  *count = n;
  return error::kSuccess;
}

ErrorCode FakeFileSystem::CreateReplacement(const std::string& path, std::string* temp_path,
                                            FileHandle* file) {
  if (!FolderExists(path)) return error::kPathNotFound;
  if (files.count(path) > 0 && read_only.count(path) > 0) return error::kAccessDenied;
  if (files.count(path) > 0 && held_open.count(path) > 0) return error::kSharingViolation;
  const std::string folder = path.rfind('/') == std::string::npos ? "" : FolderOf(path) + "/";
  if (no_new_files.count(FolderOf(path)) > 0) {
    if (files.count(path) == 0) return error::kAccessDenied;
    files[path].clear();
    *temp_path = path;
    *file = next_handle_++;
    open_[*file] = {path, 0};
    return error::kSuccess;
  }
  do {
    *temp_path =
        folder + MakeReplacementName(kPosixReplacementName, static_cast<unsigned>(++temp_count_));
  } while (files.count(*temp_path) > 0);
  files[*temp_path] = "";
  *file = next_handle_++;
  open_[*file] = {*temp_path, 0};
  if (recording_) {
    inodes_[next_inode_] = {};
    RecordEntryChange("", *temp_path, next_inode_++);
  }
  return error::kSuccess;
}

ErrorCode FakeFileSystem::Write(FileHandle file, const char* data, std::size_t size) {
  const std::string& path = open_.at(file).path;
  files[path].append(data, size);
  if (recording_) inodes_[live_entries_.at(path)].data.append(data, size);
  return error::kSuccess;
}

ErrorCode FakeFileSystem::Sync(FileHandle file) {
  const std::string& path = open_.at(file).path;
  if (recording_) {
    Inode& inode = inodes_[live_entries_.at(path)];
    inode.synced = inode.data.size();
  }
  return error::kSuccess;
}

ErrorCode FakeFileSystem::Close(FileHandle file) {
  open_.erase(file);
  return error::kSuccess;
}

ErrorCode FakeFileSystem::RenameOver(const std::string& from, const std::string& to) {
  if (files.count(from) == 0) return error::kFileNotFound;
  if (read_only.count(to) > 0 && files.count(to) > 0) return error::kAccessDenied;
  files[to] = std::move(files[from]);
  files.erase(from);
  if (recording_) RecordEntryChange(from, to, live_entries_.at(from));
  return error::kSuccess;
}

ErrorCode FakeFileSystem::SyncFolderOf(const std::string& path) {
  if (!FolderExists(path)) return error::kPathNotFound;
  // The folder's changes reach the disk, in order; those of other folders stay pending.
  const std::string folder = FolderOf(path);
  std::vector<EntryChange> others;
  for (const EntryChange& change : pending_) {
    if (FolderOf(change.to.empty() ? change.from : change.to) != folder) {
      others.push_back(change);
      continue;
    }
    if (!change.from.empty()) durable_entries_.erase(change.from);
    if (!change.to.empty()) durable_entries_[change.to] = change.inode;
  }
  pending_ = std::move(others);
  return error::kSuccess;
}

ErrorCode FakeFileSystem::Delete(const std::string& path) {
  if (!FolderExists(path)) return error::kPathNotFound;
  if (files.erase(path) == 0) return error::kFileNotFound;
  if (recording_) RecordEntryChange(path, "", 0);
  return error::kSuccess;
}

ErrorCode FakeFileSystem::RemoveLeftovers(const std::string& path) {
  if (!FolderExists(path)) return error::kPathNotFound;
  const std::string folder = FolderOf(path);
  std::vector<std::string> leftovers;
  for (const auto& file : files) {
    const std::string& name = file.first;
    if (FolderOf(name) != folder || !IsReplacementName(NameOf(name), kPosixReplacementName) ||
        held_open.count(name) > 0) {
      continue;
    }
    const bool open_here = std::any_of(open_.begin(), open_.end(),
                                       [&](const auto& open) { return open.second.path == name; });
    if (!open_here) leftovers.push_back(name);
  }
  for (const std::string& leftover : leftovers) Delete(leftover);
  return error::kSuccess;
}

}  // namespace csv2kvn
