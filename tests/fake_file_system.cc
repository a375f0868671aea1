/*
 * Keeps each file's content in `files` by path, while an open handle stands for a path and a
 * position, so every read or write looks the content up again. Once recording is on, a second set
 * of books runs beside it: inodes hold data with its synced length, and folder entries exist in a
 * live and a durable form with the pending changes between them. Write, Sync, RenameOver, Delete
 * and SyncFolderOf keep these books, and CrashStates combines them into the possible outcomes.
 * Recording expects files to be created through these calls from then on, since a path without a
 * live entry makes the lookups throw.
 */
#include "fake_file_system.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/replacement_name.h"

namespace csv2kvn {
namespace {

// Gives "" both for a bare name and for a name directly under "/".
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

// Each file becomes an inode whose whole content counts as synced, and the durable entries equal
// the live ones. A later call starts afresh from the present files; inode numbers go on rising, so
// none is used twice.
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

// The live view changes at once, while the durable one waits for SyncFolderOf. Does nothing until
// MarkAllDurable has turned recording on.
void FakeFileSystem::RecordEntryChange(const std::string& from, const std::string& to, int inode) {
  if (!recording_) return;
  if (!from.empty()) live_entries_.erase(from);
  if (!to.empty()) live_entries_[to] = inode;
  pending_.push_back({from, to, inode});
}

// Tries each subset of the pending folder changes on top of the durable entries, then each way the
// unsynced data of the file found at `path` may have ended. Equal outcomes are listed once.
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
    // Kept changes are applied in the order they were made, so a later move onto a name wins over
    // an earlier one.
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
    // Inodes are not removed on deletion or replacement, so a durable entry can still lead to the
    // old content.
    const Inode& inode = inodes_.at(entry->second);
    // What was written since the last sync: gone, cut anywhere (a few places stand for all),
    // or its room kept with zero bytes in it.
    const std::size_t synced = inode.synced, size = inode.data.size();
    for (const std::size_t length :
         {synced, synced + 1, synced + (size - synced) / 2, size - 1, size}) {
      // With 4 bytes synced of 10, the lengths tried are 4, 5, 7, 9 and 10. With little or nothing
      // unsynced some fall outside the range and are skipped; for an empty file, size - 1 wraps to
      // a huge number and is dropped here too.
      if (length < synced || length > size) continue;
      add(inode.data.substr(0, length));
      add(inode.data.substr(0, synced) + std::string(length - synced, '\0'));
    }
  }
  return states;
}

// Reserved room counts as used, so that a reservation by one file can make another run out of
// space.
std::size_t FakeFileSystem::BytesHeld() const {
  std::size_t held = reserved_;
  for (const auto& [path, content] : files) held += content.size();
  return held;
}

// Works on the text of the path: "a/./b//c/../d" becomes "a/b/d". Only the full spelling is looked
// up in `links`, so a link in the middle of a path is not followed.
std::string FakeFileSystem::Resolve(const Path& given, std::string* foreign) const {
  std::string path = given.is_standard_stream() && standard_input ? *standard_input : given.bytes();
  // The limit ends a cycle of links; the path reached by then is returned.
  for (int hops = 0; hops < 40; ++hops) {
    // One spelling: no empty part, no ".", and ".." takes the part before it.
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (from <= path.size()) {
      const std::size_t slash = std::min(path.find('/', from), path.size());
      const std::string part = path.substr(from, slash - from);
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      from = slash + 1;
    }
    std::string spelled = path.starts_with("/") ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) spelled += (i ? "/" : "") + parts[i];
    const auto link = links.find(spelled);
    if (link == links.end()) return spelled;
    if (foreign && foreign->empty() && foreign_links.count(spelled) > 0) *foreign = spelled;
    // The new path goes round again because a target may need spelling or be a link itself: "d/l"
    // pointing to "../x" gives "d/../x", then "x".
    path = link->second.starts_with("/") ? link->second : FolderOf(spelled) + "/" + link->second;
  }
  return path;
}

ErrorCode FakeFileSystem::Identify(const Path& given, FileIdentity* identity) {
  const std::string path = Resolve(given);
  if (files.count(path) == 0 && streams.count(path) == 0 && folders.count(path) == 0) {
    // A missing folder and a missing file in an existing folder get different codes.
    return FolderExists(path) ? error::kFileNotFound : error::kPathNotFound;
  }
  // Numbers start at 1 and no entry is removed, so they stay unique. A path seen before keeps its
  // number, because emplace leaves an existing entry alone.
  const auto [number, added] = file_numbers_.emplace(path, file_numbers_.size() + 1);
  *identity = {1, number->second, files.count(path) > 0};
  return error::kSuccess;
}

ErrorCode FakeFileSystem::InspectExportTarget(const Path& given, ExportTarget* target) {
  std::string foreign;
  const std::string path = Resolve(given, &foreign);
  // Checked first, so a link owned by another user is reported whatever it leads to.
  if (!foreign.empty()) {
    *target = {ExportTarget::Kind::kForeignLink, Path(foreign), foreign_links.at(foreign)};
  } else if (folders.count(path) > 0) {
    *target = {ExportTarget::Kind::kFolder, given, {}};
  } else if (streams.count(path) > 0) {
    *target = {ExportTarget::Kind::kStream, given, {}};
  } else {
    *target = {ExportTarget::Kind::kFile, Path(path), {}};
  }
  return error::kSuccess;
}

ErrorCode FakeFileSystem::OpenStream(const Path& given, FileHandle* file) {
  const std::string path = Resolve(given);
  if (streams.count(path) == 0) return error::kFileNotFound;
  *file = next_handle_++;
  open_[*file] = {path, 0, true};
  return error::kSuccess;
}

// Takes only the room beyond the present content: for a file of 10 bytes, a size of 30 reserves
// 20. The file itself does not grow, and a size it already has costs nothing.
ErrorCode FakeFileSystem::Reserve(FileHandle file, std::uint64_t size) {
  const std::string& path = open_.at(file).path;
  const std::size_t have = files[path].size();
  if (size <= have) return error::kSuccess;
  if (capacity && BytesHeld() + (size - have) > *capacity) return error::kDiskFull;
  reserved_ += size - have;
  return error::kSuccess;
}

ErrorCode FakeFileSystem::SetLength(FileHandle file, std::uint64_t size) {
  std::string& content = files[open_.at(file).path];
  const std::size_t length = static_cast<std::size_t>(size);
  if (length > content.size() && capacity && BytesHeld() + (length - content.size()) > *capacity)
    return error::kDiskFull;
  content.resize(length, '\0');
  // The inode's data follows the new length, but `synced` does not move, so added zero bytes are
  // not yet durable.
  if (recording_) inodes_[live_entries_.at(open_.at(file).path)].data.resize(length, '\0');
  return error::kSuccess;
}

ErrorCode FakeFileSystem::OpenForReading(const Path& given, FileHandle* file) {
  const std::string& path =
      given.is_standard_stream() && standard_input ? *standard_input : given.bytes();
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
  // At the end of the content this is 0, and the call still succeeds; a count of 0 tells the
  // caller that the file has ended.
  const std::size_t n = std::min(size, content.size() - open.position);
  if (n > 0) std::memcpy(buffer, content.data() + open.position, n);
  open.position += n;
  *count = n;
  return error::kSuccess;
}

ErrorCode FakeFileSystem::CreateReplacement(const Path& target, Path* temp_path, FileHandle* file) {
  const std::string& path = target.bytes();
  if (!FolderExists(path)) return error::kPathNotFound;
  if (files.count(path) > 0 && read_only.count(path) > 0) return error::kAccessDenied;
  if (files.count(path) > 0 && held_open.count(path) > 0) return error::kSharingViolation;
  // Tells "x" from "/x", for which FolderOf gives the same "", so the new name lands beside its
  // target in both cases.
  const std::string folder = path.rfind('/') == std::string::npos ? "" : FolderOf(path) + "/";
  if (no_new_files.count(FolderOf(path)) > 0) {
    if (files.count(path) == 0) return error::kAccessDenied;
    *temp_path = target;
    *file = next_handle_++;
    // The old content is not cleared. Writing starts at 0 over it, and a shorter result needs
    // SetLength to drop the old tail.
    open_[*file] = {path, 0};
    return error::kSuccess;
  }
  std::string name;
  do {
    name =
        folder + MakeReplacementName(kPosixReplacementName, static_cast<unsigned>(++temp_count_));
  } while (files.count(name) > 0);
  files[name] = "";
  *temp_path = Path(name);
  *file = next_handle_++;
  open_[*file] = {name, 0};
  if (recording_) {
    // The new inode starts empty with nothing synced, and its name is only a pending change; a
    // crash may lose either.
    inodes_[next_inode_] = {};
    RecordEntryChange("", name, next_inode_++);
  }
  return error::kSuccess;
}

ErrorCode FakeFileSystem::Write(FileHandle file, const char* data, std::size_t size) {
  OpenFile& open = open_.at(file);
  // Streams have no position, capacity or crash record; bytes are simply appended.
  if (open.stream) {
    streams[open.path].append(data, size);
    return error::kSuccess;
  }
  std::string& content = files[open.path];
  // Writes past the end take room, from what Reserve took first.
  const std::size_t end = open.position + size;
  // Only bytes past the present end need room: 5 bytes at position 8 of a 10-byte file end at 13
  // and grow it by 3.
  const std::size_t growth = end > content.size() ? end - content.size() : 0;
  const std::size_t from_reserve = std::min(growth, reserved_);
  if (capacity && BytesHeld() - from_reserve + growth > *capacity) {
    // As a real disk does, the part that fits is written.
    const std::size_t room = *capacity > BytesHeld() ? *capacity - BytesHeld() : 0;
    // Overwriting needs no room, so those bytes fit in any case. In the example above, with
    // capacity 11 and no other file, 2 overwritten bytes and 1 new one fit, and 3 of the 5 are
    // written.
    const std::size_t fits =
        std::min(size, content.size() - std::min(content.size(), open.position) + room);
    if (content.size() < open.position + fits) content.resize(open.position + fits);
    content.replace(open.position, fits, data, fits);
    open.position += fits;
    return error::kDiskFull;
  }
  reserved_ -= from_reserve;
  if (content.size() < end) content.resize(end);
  content.replace(open.position, size, data, size);
  // The same bytes go to the inode, where they lie beyond `synced` if the file grew, and stay at
  // risk until Sync.
  if (recording_) {
    std::string& data_on_disk = inodes_[live_entries_.at(open.path)].data;
    if (data_on_disk.size() < end) data_on_disk.resize(end);
    data_on_disk.replace(open.position, size, data, size);
  }
  open.position = end;
  return error::kSuccess;
}

// Makes the data durable but not the name; a new or moved file also needs SyncFolderOf.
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
  reserved_ = 0;  // room reserved and not written is given back
  return error::kSuccess;
}

// Only the name moves; the inode keeps its synced length, so a file moved before Sync can turn up
// cut under its new name. Handles remember the old path, so the file should be closed first.
ErrorCode FakeFileSystem::RenameOver(const Path& from_path, const Path& to_path) {
  const std::string& from = from_path.bytes();
  const std::string& to = to_path.bytes();
  if (files.count(from) == 0) return error::kFileNotFound;
  if (read_only.count(to) > 0 && files.count(to) > 0) return error::kAccessDenied;
  files[to] = std::move(files[from]);
  files.erase(from);
  if (recording_) RecordEntryChange(from, to, live_entries_.at(from));
  return error::kSuccess;
}

ErrorCode FakeFileSystem::SyncFolderOf(const Path& given) {
  const std::string& path = given.bytes();
  if (!FolderExists(path)) return error::kPathNotFound;
  // The folder's changes reach the disk, in order; those of other folders stay pending.
  const std::string folder = FolderOf(path);
  std::vector<EntryChange> others;
  for (const EntryChange& change : pending_) {
    // A move is filed under the folder of its new name; a deletion has no new name and uses the
    // old one.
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

ErrorCode FakeFileSystem::Delete(const Path& given) {
  const std::string& path = given.bytes();
  if (!FolderExists(path)) return error::kPathNotFound;
  if (files.erase(path) == 0) return error::kFileNotFound;
  if (recording_) RecordEntryChange(path, "", 0);
  return error::kSuccess;
}

ErrorCode FakeFileSystem::RemoveLeftovers(const Path& given, const ContentMark& mark) {
  const std::string& path = given.bytes();
  if (!FolderExists(path)) return error::kPathNotFound;
  const std::string folder = FolderOf(path);
  std::vector<std::string> leftovers;
  for (const auto& file : files) {
    const std::string& name = file.first;
    const std::string& content = file.second;
    // An empty file counts as a leftover, as one made but never written. The size is tested before
    // compare, which throws if the offset lies past the end.
    if (FolderOf(name) != folder || !IsReplacementName(NameOf(name), kPosixReplacementName) ||
        held_open.count(name) > 0 ||
        (!content.empty() && (content.size() < mark.offset + mark.bytes.size() ||
                              content.compare(mark.offset, mark.bytes.size(), mark.bytes) != 0))) {
      continue;
    }
    const bool open_here = std::any_of(open_.begin(), open_.end(),
                                       [&](const auto& open) { return open.second.path == name; });
    if (!open_here) leftovers.push_back(name);
  }
  // Deleting is put off until here because Delete erases from `files`, which the loop above walks
  // through.
  for (const std::string& leftover : leftovers) Delete(Path(leftover));
  return error::kSuccess;
}

}  // namespace csv2kvn
