// The Win32 file layer: the W functions over each path's wide name (path.h), and GetLastError as
// the code of every failure, so the codes are Windows' own.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/file_system.h"
#include "platform/interrupts.h"
#include "platform/replacement_name.h"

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

// Whether the existing file `path` is held by another program that lets it be written but not
// replaced (a viewer that shares read and write access and not deletion): a move over it would
// be refused, so it can only be written in place.
bool HeldAgainstReplacement(const std::wstring& path) {
  const HANDLE handle =
      CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    CloseHandle(handle);
    return false;
  }
  const DWORD code = GetLastError();
  return code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED;
}

// Whether the file open as `handle` may be a leftover of ours: one link (a hard link to another
// file is never taken), empty or beginning with `mark`.
bool LooksLikeOurLeftover(HANDLE handle, const ContentMark& mark) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info) || info.nNumberOfLinks != 1) return false;
  if (info.nFileSizeHigh == 0 && info.nFileSizeLow == 0) return true;
  LARGE_INTEGER offset;
  offset.QuadPart = static_cast<LONGLONG>(mark.offset);
  if (!SetFilePointerEx(handle, offset, nullptr, FILE_BEGIN)) return false;
  std::string head(mark.bytes.size(), '\0');
  DWORD got = 0;
  return ReadFile(handle, head.data(), static_cast<DWORD>(head.size()), &got, nullptr) &&
         got == head.size() && head == mark.bytes;
}

// Takes the room for a file of `size` bytes by writing zero bytes past its end, keeping every
// byte it holds, where the system cannot reserve room otherwise (Wine has no allocation
// information). On failure the file is cut back to its length before.
DWORD ReserveByWriting(HANDLE file, std::uint64_t size) {
  LARGE_INTEGER length;
  if (!GetFileSizeEx(file, &length)) return GetLastError();
  const auto old_size = static_cast<std::uint64_t>(length.QuadPart);
  if (size <= old_size) return 0;
  LARGE_INTEGER position;
  position.QuadPart = length.QuadPart;
  if (!SetFilePointerEx(file, position, nullptr, FILE_BEGIN)) return GetLastError();
  const std::string zeros(std::size_t{1} << 20, '\0');
  DWORD code = 0;
  for (std::uint64_t left = size - old_size; left > 0 && code == 0;) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::uint64_t>(left, zeros.size()));
    DWORD written = 0;
    if (!WriteFile(file, zeros.data(), chunk, &written, nullptr)) {
      code = GetLastError();
    } else if (written == 0) {
      code = ERROR_WRITE_FAULT;
    }
    left -= written;
  }
  if (code != 0) {
    FILE_END_OF_FILE_INFO end = {};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(old_size);
    SetFileInformationByHandle(file, FileEndOfFileInfo, &end, sizeof end);
  }
  position.QuadPart = 0;
  SetFilePointerEx(file, position, nullptr, FILE_BEGIN);
  return code;
}

class Win32FileSystem : public FileSystem {
 public:
  ErrorCode OpenForReading(const Path& path, FileHandle* file) override {
    const HANDLE handle = CreateFileW(path.native().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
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

  // Files are read on Windows, never mapped.
  std::unique_ptr<MappedFile> MapForReading(FileHandle) override { return nullptr; }

  ErrorCode CreateReplacement(const Path& target, Path* temp_path, FileHandle* file) override {
    // Probe the target as creating it for writing would open it, without touching its content:
    // a missing folder gives 3, a read-only file 5, a file another process holds 32.
    const std::wstring& wide_path = target.native();
    const HANDLE probe = CreateFileW(wide_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool exists = probe != INVALID_HANDLE_VALUE;
    if (exists) {
      CloseHandle(probe);
    } else if (const DWORD code = GetLastError(); code != ERROR_FILE_NOT_FOUND) {
      return code;
    }
    if (exists && HeldAgainstReplacement(wide_path)) return OpenInPlace(target, temp_path, file);

    const std::wstring folder = WideFolderOf(wide_path);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
      const std::wstring candidate = folder + TemporaryName(attempt);
      // DELETE access lets an interrupt mark the open file for deletion (interrupts_win32.cc).
      const HANDLE handle = CreateFileW(candidate.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle != INVALID_HANDLE_VALUE) {
        Register(candidate, handle);
        *temp_path = Path::FromNative(candidate);
        *file = FromHandle(handle);
        return error::kSuccess;
      }
      const DWORD code = GetLastError();
      if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) continue;
      // A folder that lets its files be written but no file be made there.
      if (code == ERROR_ACCESS_DENIED && exists) return OpenInPlace(target, temp_path, file);
      return code;
    }
    return error::kFileExists;
  }

  ErrorCode Reserve(FileHandle file, std::uint64_t size) override {
    FILE_ALLOCATION_INFO allocation = {};
    allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(size);
    if (SetFileInformationByHandle(ToHandle(file), FileAllocationInfo, &allocation,
                                   sizeof allocation)) {
      return error::kSuccess;
    }
    const DWORD code = GetLastError();
    if (code != ERROR_CALL_NOT_IMPLEMENTED && code != ERROR_INVALID_PARAMETER &&
        code != ERROR_NOT_SUPPORTED) {
      return code;
    }
    return ReserveByWriting(ToHandle(file), size);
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

  ErrorCode SetLength(FileHandle file, std::uint64_t size) override {
    FILE_END_OF_FILE_INFO end = {};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    if (!SetFileInformationByHandle(ToHandle(file), FileEndOfFileInfo, &end, sizeof end)) {
      return GetLastError();
    }
    return error::kSuccess;
  }

  ErrorCode Sync(FileHandle file) override {
    if (!FlushFileBuffers(ToHandle(file))) return GetLastError();
    return error::kSuccess;
  }

  ErrorCode Close(FileHandle file) override {
    MarkClosed(file);
    if (!CloseHandle(ToHandle(file))) return GetLastError();
    return error::kSuccess;
  }

  ErrorCode RenameOver(const Path& from, const Path& to) override {
    // Write-through: the call returns once the move has reached the disk.
    const BOOL moved = MoveFileExW(from.native().c_str(), to.native().c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    const DWORD code = moved ? 0 : GetLastError();
    Unregister(from.native());
    // A write-through move that fails once made (its flush to the disk) leaves the new file in
    // place: not a failed move, but one that may not survive a power cut. SyncFolderOf, which
    // comes after the move, reports it.
    if (code != 0 && GetFileAttributesW(from.native().c_str()) == INVALID_FILE_ATTRIBUTES &&
        GetLastError() == ERROR_FILE_NOT_FOUND &&
        GetFileAttributesW(to.native().c_str()) != INVALID_FILE_ATTRIBUTES) {
      const std::lock_guard<std::mutex> guard(temporaries_mutex_);
      unflushed_moves_[to.native()] = code;
      return error::kSuccess;
    }
    return code;
  }

  // The write-through move reaches the disk with its folder entry; what is left to tell is a
  // move whose flush failed (RenameOver).
  ErrorCode SyncFolderOf(const Path& path) override {
    const std::lock_guard<std::mutex> guard(temporaries_mutex_);
    const auto it = unflushed_moves_.find(path.native());
    if (it == unflushed_moves_.end()) return error::kSuccess;
    const ErrorCode code = it->second;
    unflushed_moves_.erase(it);
    return code;
  }

  ErrorCode Delete(const Path& path) override {
    const BOOL deleted = DeleteFileW(path.native().c_str());
    const DWORD code = deleted ? 0 : GetLastError();
    Unregister(path.native());
    return code;
  }

  ErrorCode RemoveLeftovers(const Path& path, const ContentMark& mark) override {
    // A file that another process has open cannot be opened without sharing (32): live runs
    // keep theirs.
    const std::wstring folder = WideFolderOf(path.native());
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
          (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) !=
              0 ||
          Ticks(now) < Ticks(found.ftLastWriteTime) + kLeftoverAge) {
        continue;
      }
      const std::wstring candidate = folder + found.cFileName;
      // Opened for deletion with no sharing: nobody else holds it, and it goes when closed.
      const HANDLE handle = CreateFileW(candidate.c_str(), GENERIC_READ | DELETE, 0, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
      if (handle == INVALID_HANDLE_VALUE) continue;
      if (LooksLikeOurLeftover(handle, mark)) {
        FILE_DISPOSITION_INFO disposition = {};
        disposition.DeleteFile = TRUE;
        SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
      }
      CloseHandle(handle);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return error::kSuccess;
  }

  ErrorCode Identify(const Path& path, FileIdentity* identity) override {
    const HANDLE handle = CreateFileW(path.native().c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return GetLastError();
    BY_HANDLE_FILE_INFORMATION info;
    const BOOL known = GetFileInformationByHandle(handle, &info);
    const DWORD code = known ? 0 : GetLastError();
    CloseHandle(handle);
    if (!known) return code;
    *identity = {info.dwVolumeSerialNumber,
                 (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
                 (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0};
    return error::kSuccess;
  }

  ErrorCode InspectExportTarget(const Path& path, ExportTarget* target) override {
    const DWORD attributes = GetFileAttributesW(path.native().c_str());
    const bool folder =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    *target = {folder ? ExportTarget::Kind::kFolder : ExportTarget::Kind::kFile, path, {}};
    return error::kSuccess;
  }

  ErrorCode OpenStream(const Path& path, FileHandle* file) override {
    const HANDLE handle = CreateFileW(path.native().c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return GetLastError();
    *file = FromHandle(handle);
    return error::kSuccess;
  }

 private:
  // The export itself opened for writing at its start, as the plain creation opens it (others
  // may read it meanwhile), its content kept until it is overwritten. Only a plain file of one
  // name is written so: a reparse point (a symbolic link, a junction) is opened as itself and
  // refused, so that the write never goes through it to a file elsewhere, and so is a file with
  // a second name (a hard link), whose other name would see the write; both access denied.
  static ErrorCode OpenInPlace(const Path& target, Path* temp_path, FileHandle* file) {
    const HANDLE handle =
        CreateFileW(target.native().c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return GetLastError();
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info)) {
      const DWORD code = GetLastError();
      CloseHandle(handle);
      return code;
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || info.nNumberOfLinks != 1) {
      CloseHandle(handle);
      return error::kAccessDenied;
    }
    *temp_path = target;
    *file = FromHandle(handle);
    return error::kSuccess;
  }

  void Register(const std::wstring& name, HANDLE handle) {
    const std::lock_guard<std::mutex> guard(temporaries_mutex_);
    temporaries_[name] = {FromHandle(handle),
                          std::make_unique<RemovedOnInterrupt>(name, FromHandle(handle))};
  }

  void MarkClosed(FileHandle file) {
    const std::lock_guard<std::mutex> guard(temporaries_mutex_);
    for (auto& [name, temporary] : temporaries_) {
      if (temporary.file == file) {
        temporary.removed_on_interrupt->MarkClosed();
        temporary.file = 0;
      }
    }
  }

  void Unregister(const std::wstring& name) {
    const std::lock_guard<std::mutex> guard(temporaries_mutex_);
    temporaries_.erase(name);
  }

  // The temporary files this process is writing, by name, with their entries for the interrupt
  // handler.
  struct Temporary {
    FileHandle file;
    std::unique_ptr<RemovedOnInterrupt> removed_on_interrupt;
  };
  std::mutex temporaries_mutex_;
  std::map<std::wstring, Temporary> temporaries_;
  // The moves made whose flush failed, by the name moved to, until SyncFolderOf tells them.
  std::map<std::wstring, ErrorCode> unflushed_moves_;
};

}  // namespace

std::unique_ptr<FileSystem> MakeRealFileSystem(bool) { return std::make_unique<Win32FileSystem>(); }

}  // namespace csv2kvn
