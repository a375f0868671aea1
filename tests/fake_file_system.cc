#include "fake_file_system.h"

#include <algorithm>
#include <cstring>

namespace csv2kvn {

bool FakeFileSystem::FolderExists(const std::string& path) const {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos || folders.count(path.substr(0, slash)) > 0;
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
  *temp_path = path + ".tmp" + std::to_string(++temp_count_);
  files[*temp_path] = "";
  *file = next_handle_++;
  open_[*file] = {*temp_path, 0};
  return error::kSuccess;
}

ErrorCode FakeFileSystem::Write(FileHandle file, const char* data, std::size_t size) {
  files[open_.at(file).path].append(data, size);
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
  return error::kSuccess;
}

ErrorCode FakeFileSystem::Delete(const std::string& path) {
  if (!FolderExists(path)) return error::kPathNotFound;
  if (files.erase(path) == 0) return error::kFileNotFound;
  return error::kSuccess;
}

}  // namespace csv2kvn
