/*
 * Tells a folder from any other export path by its attributes, compares two paths by volume and
 * file number, and writes bytes to a path that must already exist. No handle outlives the call
 * that opened it, on failure too.
 */
#include <windows.h>

#include <algorithm>

#include "platform/export_target.h"

namespace csv2kvn {
namespace {

// The volume and file number of an existing file, or false.
bool FileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION* info) {
  // Access 0 asks for metadata only, so a file others hold open can still be identified; the
  // backup flag lets folders open too.
  const HANDLE handle =
      CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool known = GetFileInformationByHandle(handle, info) != 0;
  CloseHandle(handle);
  return known;
}

}  // namespace

ErrorCode InspectExportTarget(const std::string& path, ExportTarget* target) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
  // count as a folder.
  const bool folder =
      attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  *target = {folder ? ExportTarget::Kind::kFolder : ExportTarget::Kind::kFile, path};
  return error::kSuccess;
}

bool IsSameFile(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION first, second;
  return FileIdentity(a, &first) && FileIdentity(b, &second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

ErrorCode WriteToStream(const std::string& path, std::string_view bytes) {
  const HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return GetLastError();
  while (!bytes.empty()) {
    DWORD written = 0;
    // WriteFile takes a 32-bit count, so each call gets at most 1 GiB: 2.5 GiB goes out as 1, 1
    // and 0.5 when every call writes in full.
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    if (!WriteFile(handle, bytes.data(), size, &written, nullptr)) {
      // Read before CloseHandle, which may change the last error.
      const DWORD code = GetLastError();
      CloseHandle(handle);
      return code;
    }
    bytes.remove_prefix(written);
  }
  return CloseHandle(handle) ? error::kSuccess : ErrorCode(GetLastError());
}

}  // namespace csv2kvn
