// The Win32 file layer: the W functions over each path's wide name (an ANSI path widened as the
// A functions would widen it, a marked one from its UTF-8: wide_names.h), and GetLastError as
// the code of every failure, so the codes are Windows' own.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "platform/file_system.h"
#include "platform/replacement_name.h"
#include "platform/wide_names_win32.h"

namespace csv2kvn {
namespace {

HANDLE ToHandle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }
FileHandle FromHandle(HANDLE handle) { return reinterpret_cast<FileHandle>(handle); }

// ReadFile and WriteFile take a DWORD count.
constexpr std::size_t kMaxTransfer = std::size_t{1} << 30;

std::wstring TemporaryName(unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  const unsigned seed = GetCurrentProcessId() * 2654435761u ^ GetTickCount() ^
                        (counter.fetch_add(1) << 20) ^ attempt * 40503u;
  const std::string name = MakeReplacementName(kWindowsReplacementName, seed);
  return std::wstring(name.begin(), name.end());  // ASCII
}

// Whether a found file's wide name is of our pattern.
bool IsOurLeftoverName(const wchar_t* name) {
  std::string narrow;
  for (; *name; ++name) {
    if (*name > 0x7F) return false;
    narrow += static_cast<char>(*name);
  }
  return IsReplacementName(narrow, kWindowsReplacementName);
}

// A leftover must be this old: a live run's file is unheld for a moment between its close and
// its move, and no sweep may take it then.
constexpr ULONGLONG kLeftoverAge = 60ull * 10'000'000;  // 60 s in FILETIME's 100 ns

ULONGLONG Ticks(const FILETIME& time) {
  return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The folder part of a wide name: there a "\" is always a delimiter.
std::wstring WideFolderOf(const std::wstring& wide_path) {
  return wide_path.substr(0, wide_path.find_last_of(L"\\/:") + 1);
}

// Copies the file `from` into the existing file `to`, cut to zero length first and opened as
// the plain creation opens it (others may read it meanwhile), then deletes `from`. False, with
// `to` untouched, when `to` cannot be opened so.
bool WriteInPlace(const std::wstring& from, const std::wstring& to) {
  const HANDLE target = CreateFileW(to.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (target == INVALID_HANDLE_VALUE) return false;
  const HANDLE source = CreateFileW(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  bool copied = source != INVALID_HANDLE_VALUE;
  std::string buffer(std::size_t{1} << 20, '\0');
  DWORD got = 0;
  while (copied &&
         ReadFile(source, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) &&
         got > 0) {
    DWORD written = 0;
    copied = WriteFile(target, buffer.data(), got, &written, nullptr) && written == got;
  }
  copied = copied && FlushFileBuffers(target);
  if (source != INVALID_HANDLE_VALUE) CloseHandle(source);
  copied = CloseHandle(target) && copied;
  if (copied) DeleteFileW(from.c_str());
  return copied;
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

    const std::wstring folder = WideFolderOf(wide_path);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
      const std::wstring candidate = folder + TemporaryName(attempt);
      // DELETE access lets an interrupt mark the open file for deletion (interrupts_win32.cc).
      const HANDLE handle = CreateFileW(candidate.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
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

  ErrorCode Sync(FileHandle file) override {
    if (!FlushFileBuffers(ToHandle(file))) return GetLastError();
    return error::kSuccess;
  }

  ErrorCode Close(FileHandle file) override {
    if (!CloseHandle(ToHandle(file))) return GetLastError();
    return error::kSuccess;
  }

  ErrorCode RenameOver(const std::string& from, const std::string& to) override {
    // Write-through: the call returns once the move has reached the disk.
    const std::wstring wide_from = WidePath(from);
    const std::wstring wide_to = WidePath(to);
    if (MoveFileExW(wide_from.c_str(), wide_to.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return error::kSuccess;
    }
    const DWORD code = GetLastError();
    // A write-through move that fails once made (its flush to the disk) leaves the new file in
    // place: not a failed move, but one that may not survive a power cut. SyncFolderOf, which
    // comes after the move, reports it.
    if (GetFileAttributesW(wide_from.c_str()) == INVALID_FILE_ATTRIBUTES &&
        GetLastError() == ERROR_FILE_NOT_FOUND &&
        GetFileAttributesW(wide_to.c_str()) != INVALID_FILE_ATTRIBUTES) {
      const std::lock_guard<std::mutex> guard(unflushed_mutex_);
      unflushed_moves_[to] = code;
      return error::kSuccess;
    }
    // A viewer that holds the export open, letting others read and write it but not replace it,
    // refuses the move: the export is then written in place, as the plain creation would.
    if (code != ERROR_ACCESS_DENIED && code != ERROR_SHARING_VIOLATION) return code;
    return WriteInPlace(wide_from, wide_to) ? ErrorCode(error::kSuccess) : ErrorCode(code);
  }

  // The write-through move reaches the disk with its folder entry; what is left to tell is a
  // move whose flush failed (RenameOver).
  ErrorCode SyncFolderOf(const std::string& path) override {
    const std::lock_guard<std::mutex> guard(unflushed_mutex_);
    const auto it = unflushed_moves_.find(path);
    if (it == unflushed_moves_.end()) return error::kSuccess;
    const ErrorCode code = it->second;
    unflushed_moves_.erase(it);
    return code;
  }

  ErrorCode Delete(const std::string& path) override {
    if (!DeleteFileW(WidePath(path).c_str())) return GetLastError();
    return error::kSuccess;
  }

  ErrorCode RemoveLeftovers(const std::string& path) override {
    // A file that another process has open cannot be deleted (32): live runs keep theirs.
    const std::wstring folder = WideFolderOf(WidePath(path));
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"~kvn*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
      const DWORD code = GetLastError();
      return code == ERROR_FILE_NOT_FOUND ? error::kSuccess : ErrorCode(code);
    }
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    do {
      if (!IsOurLeftoverName(found.cFileName) ||
          (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
          Ticks(now) < Ticks(found.ftLastWriteTime) + kLeftoverAge) {
        continue;
      }
      DeleteFileW((folder + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return error::kSuccess;
  }

 private:
  // The moves made whose flush failed, by the path moved to, until SyncFolderOf tells them.
  std::mutex unflushed_mutex_;
  std::map<std::string, ErrorCode> unflushed_moves_;
};

}  // namespace

FileSystem& RealFileSystem() {
  static Win32FileSystem file_system;
  return file_system;
}

// Files are read on Windows, never mapped.
FileSystem& RealFileSystemWithoutMapping() { return RealFileSystem(); }

}  // namespace csv2kvn
