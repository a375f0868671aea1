// The Win32 file layer: the W functions over each path's wide name (an ANSI path widened as the
// A functions would widen it, a marked one from its UTF-8: wide_names.h), and GetLastError as
// the code of every failure, so the codes are Windows' own.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/file_system.h"
#include "platform/wide_names_win32.h"

namespace csv2kvn {
namespace {

HANDLE ToHandle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }
FileHandle FromHandle(HANDLE handle) { return reinterpret_cast<FileHandle>(handle); }

// ReadFile and WriteFile take a DWORD count.
constexpr std::size_t kMaxTransfer = std::size_t{1} << 30;

// A short name, so the temporary file's path stays within MAX_PATH wherever the export path does.
std::wstring TemporaryName(unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  const unsigned seed = GetCurrentProcessId() * 2654435761u ^ GetTickCount() ^
                        (counter.fetch_add(1) << 20) ^ attempt * 40503u;
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::wstring name = L"~";
  unsigned value = seed;
  for (int i = 0; i < 6; ++i) {
    name += kLetters[value % (sizeof(kLetters) - 1)];
    value = value / (sizeof(kLetters) - 1) + (value << 27);
  }
  return name + L".tmp";
}

class Win32FileSystem : public FileSystem {
 public:
  ErrorCode OpenForReading(const std::string& path, FileHandle* file) override {
    const HANDLE handle = CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return GetLastError();
    *file = FromHandle(handle);
    return error::kSuccess;
  }

  std::uint64_t SizeHint(FileHandle file) override {
    LARGE_INTEGER size;
    if (GetFileType(ToHandle(file)) != FILE_TYPE_DISK || !GetFileSizeEx(ToHandle(file), &size)) {
      return 0;
    }
    return static_cast<std::uint64_t>(size.QuadPart);
  }

  ErrorCode Read(FileHandle file, char* buffer, std::size_t size, std::size_t* count) override {
    DWORD got = 0;
    if (!ReadFile(ToHandle(file), buffer, static_cast<DWORD>(std::min(size, kMaxTransfer)), &got,
                  nullptr)) {
      return GetLastError();
    }
    *count = got;
    return error::kSuccess;
  }

  ErrorCode CreateReplacement(const std::string& path, std::string* temp_path,
                              FileHandle* file) override {
    // Probe the target as creating it for writing would open it, without touching its content:
    // a missing folder gives 3, a read-only file 5, a file another process holds 32.
    const std::wstring wide_path = WidePath(path);
    const HANDLE probe = CreateFileW(wide_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
      CloseHandle(probe);
    } else if (const DWORD code = GetLastError(); code != ERROR_FILE_NOT_FOUND) {
      return code;
    }

    // The folder part of the wide name: there a "\\" is always a delimiter.
    const std::wstring folder = wide_path.substr(0, wide_path.find_last_of(L"\\/:") + 1);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
      const std::wstring candidate = folder + TemporaryName(attempt);
      const HANDLE handle = CreateFileW(candidate.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle != INVALID_HANDLE_VALUE) {
        *temp_path = PathFromWide(candidate);
        *file = FromHandle(handle);
        return error::kSuccess;
      }
      const DWORD code = GetLastError();
      if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) return code;
    }
    return error::kFileExists;
  }

  ErrorCode Write(FileHandle file, const char* data, std::size_t size) override {
    while (size > 0) {
      DWORD written = 0;
      if (!WriteFile(ToHandle(file), data, static_cast<DWORD>(std::min(size, kMaxTransfer)),
                     &written, nullptr)) {
        return GetLastError();
      }
      if (written == 0) return error::kWriteFault;
      data += written;
      size -= written;
    }
    return error::kSuccess;
  }

  ErrorCode Close(FileHandle file) override {
    if (!CloseHandle(ToHandle(file))) return GetLastError();
    return error::kSuccess;
  }

  ErrorCode RenameOver(const std::string& from, const std::string& to) override {
    // Write-through: the call returns once the move has reached the disk.
    if (!MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return GetLastError();
    }
    return error::kSuccess;
  }

  ErrorCode Delete(const std::string& path) override {
    if (!DeleteFileW(WidePath(path).c_str())) return GetLastError();
    return error::kSuccess;
  }
};

}  // namespace

FileSystem& RealFileSystem() {
  static Win32FileSystem file_system;
  return file_system;
}

}  // namespace csv2kvn
