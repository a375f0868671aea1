// The benchmark's converter without syncs: the real file system with Sync and SyncFolderOf made
// no-ops, to time what the syncs cost. Linked only into the benchmark's own builds of
// csv2kvn-batch (bench/CMakeLists.txt), with the linker's --wrap, which sends every call of
// RealFileSystem() from the other objects here; the shipped programs always sync.
#include "platform/file_system.h"

using csv2kvn::ErrorCode;
using csv2kvn::FileHandle;

extern "C" csv2kvn::FileSystem& __real__ZN7csv2kvn14RealFileSystemEv();

namespace {

class UnsyncedFileSystem : public csv2kvn::FileSystem {
 public:
  explicit UnsyncedFileSystem(csv2kvn::FileSystem& real) : real_(real) {}

  ErrorCode OpenForReading(const std::string& path, FileHandle* file) override {
    return real_.OpenForReading(path, file);
  }
  std::uint64_t SizeHint(FileHandle file) override { return real_.SizeHint(file); }
  ErrorCode Read(FileHandle file, char* buffer, std::size_t size, std::size_t* count) override {
    return real_.Read(file, buffer, size, count);
  }
  std::unique_ptr<csv2kvn::MappedFile> MapForReading(FileHandle file) override {
    return real_.MapForReading(file);
  }
  ErrorCode CreateReplacement(const std::string& path, std::string* temp_path,
                              FileHandle* file) override {
    return real_.CreateReplacement(path, temp_path, file);
  }
  ErrorCode Write(FileHandle file, const char* data, std::size_t size) override {
    return real_.Write(file, data, size);
  }
  ErrorCode Sync(FileHandle) override { return csv2kvn::error::kSuccess; }
  ErrorCode Close(FileHandle file) override { return real_.Close(file); }
  ErrorCode RenameOver(const std::string& from, const std::string& to) override {
    return real_.RenameOver(from, to);
  }
  ErrorCode SyncFolderOf(const std::string&) override { return csv2kvn::error::kSuccess; }
  ErrorCode Delete(const std::string& path) override { return real_.Delete(path); }
  ErrorCode RemoveLeftovers(const std::string& path) override {
    return real_.RemoveLeftovers(path);
  }

 private:
  csv2kvn::FileSystem& real_;
};

}  // namespace

// csv2kvn::RealFileSystem(), as the wrapped objects call it.
extern "C" csv2kvn::FileSystem& __wrap__ZN7csv2kvn14RealFileSystemEv() {
  static UnsyncedFileSystem file_system(__real__ZN7csv2kvn14RealFileSystemEv());
  return file_system;
}
