/*
 * Keeps each file as one shared string in a map from path bytes to entry, and each open handle in
 * a second map that shares the same string. Since a handle holds the string and not the name, it
 * goes on working after the name is deleted, renamed or replaced. A new export grows under a
 * temporary name through CreateReplacement and Write, and takes its final name in RenameOver.
 * Syncing has nothing to flush here, so it succeeds at once.
 */
#include "memory_file_system.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace csv2kvn::web {
namespace {

// Holds a share of the string, so the mapping outlives both the handle it came from and the file's
// name.
class SharedBytes : public MappedFile {
 public:
  explicit SharedBytes(std::shared_ptr<std::string> bytes) : bytes_(std::move(bytes)) {}
  std::string_view Bytes() const override { return *bytes_; }

 private:
  std::shared_ptr<std::string> bytes_;
};

// Writing past what memory holds fails for want of memory.
ErrorCode Grow(std::string& bytes, std::size_t size) {
  // Grows only: a size below the present one changes nothing, and added bytes are zero. A size
  // beyond what a string can ever hold throws length_error, not bad_alloc, so both are caught.
  try {
    if (bytes.size() < size) bytes.resize(size);
    return error::kSuccess;
  } catch (const std::bad_alloc&) {
    return error::kNotEnoughMemory;
  } catch (const std::length_error&) {
    return error::kNotEnoughMemory;
  }
}

}  // namespace

char* MemoryFileSystem::Allot(const Path& path, std::size_t size) {
  // A fresh string, not the old one resized, so handles open on the replaced file keep its old
  // content. The returned pointer holds until the string is resized or its last owner lets go.
  auto bytes = std::make_shared<std::string>(size, '\0');
  files_[path.bytes()] = Entry{bytes, next_number_++};
  return bytes->data();
}

const std::string* MemoryFileSystem::Content(const Path& path) const {
  const auto found = files_.find(path.bytes());
  return found == files_.end() ? nullptr : found->second.bytes.get();
}

void MemoryFileSystem::Forget(const Path& path) { files_.erase(path.bytes()); }

MemoryFileSystem::OpenFile* MemoryFileSystem::Find(FileHandle file) {
  // The pointer stays good while other files are opened or closed, as a map doesn't move its
  // nodes; closing this handle ends it.
  const auto found = open_.find(file);
  return found == open_.end() ? nullptr : &found->second;
}

FileHandle MemoryFileSystem::Open(std::shared_ptr<std::string> bytes, bool writing) {
  const FileHandle handle = next_handle_++;
  open_[handle] = OpenFile{std::move(bytes), 0, writing};
  return handle;
}

ErrorCode MemoryFileSystem::OpenForReading(const Path& path, FileHandle* file) {
  const auto found = files_.find(path.bytes());
  if (found == files_.end()) return error::kFileNotFound;
  *file = Open(found->second.bytes, false);
  return error::kSuccess;
}

std::uint64_t MemoryFileSystem::SizeHint(FileHandle file) {
  const OpenFile* open = Find(file);
  return open ? open->bytes->size() : 0;
}

ErrorCode MemoryFileSystem::Read(FileHandle file, char* buffer, std::size_t size,
                                 std::size_t* count) {
  // The inner min keeps the subtraction from wrapping when SetLength has cut the file below the
  // position: position 8 in 5 bytes gives 5 - 5 = 0. Position 3 with 10 bytes asked gives 2. A
  // count of 0 with success means the end.
  OpenFile* open = Find(file);
  if (!open) return error::kInvalidParameter;
  *count = std::min(size, open->bytes->size() - std::min(open->position, open->bytes->size()));
  if (*count > 0) std::memcpy(buffer, open->bytes->data() + open->position, *count);
  open->position += *count;
  return error::kSuccess;
}

std::unique_ptr<MappedFile> MemoryFileSystem::MapForReading(FileHandle file) {
  const OpenFile* open = Find(file);
  // A writing handle gets no mapping, because growing its string may move the bytes under a view.
  if (!open || open->writing || open->bytes->empty()) return nullptr;
  return std::make_unique<SharedBytes>(open->bytes);
}

ErrorCode MemoryFileSystem::CreateReplacement(const Path& path, Path* temp_path, FileHandle* file) {
  *temp_path = Path(path.bytes() + ".~new");
  // For "a.kvn" the new file is "a.kvn.~new"; whatever stands at "a.kvn" is untouched until
  // RenameOver.
  auto bytes = std::make_shared<std::string>();
  files_[temp_path->bytes()] = Entry{bytes, next_number_++};
  *file = Open(bytes, true);
  return error::kSuccess;
}

ErrorCode MemoryFileSystem::Reserve(FileHandle file, std::uint64_t size) {
  OpenFile* open = Find(file);
  if (!open) return error::kInvalidParameter;
  try {
    // Sets capacity only: the file's length, and so what Read and SizeHint see, stays as it was.
    open->bytes->reserve(size);
  } catch (const std::exception&) {
    return error::kNotEnoughMemory;
  }
  return error::kSuccess;
}

ErrorCode MemoryFileSystem::Write(FileHandle file, const char* data, std::size_t size) {
  OpenFile* open = Find(file);
  if (!open || !open->writing) return error::kInvalidParameter;
  // Growing comes before the copy because it may move the bytes. On failure the content and
  // position are unchanged. Writing 3 bytes at position 4 of a 5-byte file makes it 7 long.
  if (const ErrorCode grown = Grow(*open->bytes, open->position + size)) return grown;
  std::memcpy(open->bytes->data() + open->position, data, size);
  open->position += size;
  return error::kSuccess;
}

ErrorCode MemoryFileSystem::SetLength(FileHandle file, std::uint64_t size) {
  OpenFile* open = Find(file);
  if (!open || !open->writing) return error::kInvalidParameter;
  // The position stays where it was even when the file gets shorter; a later Write there fills the
  // gap with zeros.
  if (size < open->bytes->size()) {
    open->bytes->resize(size);
    return error::kSuccess;
  }
  return Grow(*open->bytes, size);
}

ErrorCode MemoryFileSystem::Sync(FileHandle file) {
  return Find(file) ? error::kSuccess : error::kInvalidParameter;
}

ErrorCode MemoryFileSystem::Close(FileHandle file) {
  return open_.erase(file) ? error::kSuccess : error::kInvalidParameter;
}

ErrorCode MemoryFileSystem::RenameOver(const Path& from, const Path& to) {
  const auto found = files_.find(from.bytes());
  if (found == files_.end()) return error::kFileNotFound;
  // Taken out before the erase destroys the entry, which also lets a rename onto the same name
  // keep the file. The number travels along, so the file's identity survives the rename.
  Entry moved = found->second;
  files_.erase(found);
  files_[to.bytes()] = std::move(moved);
  return error::kSuccess;
}

ErrorCode MemoryFileSystem::SyncFolderOf(const Path&) { return error::kSuccess; }

ErrorCode MemoryFileSystem::Delete(const Path& path) {
  return files_.erase(path.bytes()) ? error::kSuccess : error::kFileNotFound;
}

ErrorCode MemoryFileSystem::RemoveLeftovers(const Path&, const ContentMark&) {
  return error::kSuccess;  // every run of the page starts with files of its own
}

ErrorCode MemoryFileSystem::Identify(const Path& path, FileIdentity* identity) {
  const auto found = files_.find(path.bytes());
  if (found == files_.end()) return error::kFileNotFound;
  *identity = FileIdentity{.device = 1, .file = found->second.number, .regular = true};
  return error::kSuccess;
}

ErrorCode MemoryFileSystem::InspectExportTarget(const Path& path, ExportTarget* target) {
  *target = ExportTarget{.kind = ExportTarget::Kind::kFile, .path = path, .owner = {}};
  return error::kSuccess;
}

ErrorCode MemoryFileSystem::OpenStream(const Path&, FileHandle*) { return error::kAccessDenied; }

}  // namespace csv2kvn::web
