#include "job/export_destination.h"

#include <string>

#include "export/export_file.h"
#include "platform/failure.h"
#include "platform/standard_input.h"

namespace csv2kvn {
namespace {

// The first `size` bytes of the open `file`, fewer where it is shorter.
std::string ReadHead(FileSystem& file_system, FileHandle file, const Path& path, std::size_t size) {
  std::string head(size, '\0');
  std::size_t used = 0;
  while (used < size) {
    std::size_t got = 0;
    CheckIo(file_system.Read(file, head.data() + used, size - used, &got), FileOperation::kRead,
            path);
    if (got == 0) break;
    used += got;
  }
  head.resize(used);
  return head;
}

// Empty, or the export's mark where every export has it.
bool BeginsAsAnExport(std::string_view head, const ContentMark& mark) {
  return head.empty() || (head.size() >= mark.offset + mark.bytes.size() &&
                          head.substr(mark.offset, mark.bytes.size()) == mark.bytes);
}

}  // namespace

Destination ChooseDestination(FileSystem& file_system, const std::optional<Path>& named,
                              const Path& default_path) {
  if (!named) return {Destination::Kind::kReplace, default_path, true};
  if (named->is_standard_stream()) return {Destination::Kind::kStandardOutput, *named};
  ExportTarget target;
  CheckIo(file_system.InspectExportTarget(*named, &target), FileOperation::kCreate, *named);
  if (target.kind == ExportTarget::Kind::kForeignLink) {
    throw ForeignLinkFailure(target.path, target.owner);
  }
  if (target.kind == ExportTarget::Kind::kStream) return {Destination::Kind::kStream, target.path};
  return {Destination::Kind::kReplace, target.path};
}

bool IsTheSource(FileSystem& file_system, const Path& source, const Destination& destination) {
  // Equal paths settle it without asking the file system.
  return destination.kind != Destination::Kind::kStandardOutput &&
         (source == destination.path || IsSameFile(file_system, source, destination.path));
}

void RefuseUnlessExport(FileSystem& file_system, const Destination& destination) {
  if (destination.kind != Destination::Kind::kReplace || destination.program_default) return;
  const Path& path = destination.path;
  FileHandle file;
  const ErrorCode opened = file_system.OpenForReading(path, &file);
  if (opened == error::kFileNotFound || opened == error::kPathNotFound) return;
  if (opened != error::kSuccess) {
    // A file that cannot be read cannot be told to be an export; anything else (a folder, a
    // socket) is no file to replace, and its replacement says so.
    FileIdentity identity;
    if (file_system.Identify(path, &identity) == error::kSuccess && identity.regular) {
      throw IoFailure(opened, FileOperation::kOpen, path);
    }
    return;
  }
  const ContentMark mark = ExportMark();
  std::string head;
  try {
    head = ReadHead(file_system, file, path, mark.offset + mark.bytes.size());
  } catch (...) {
    file_system.Close(file);
    throw;
  }
  CheckIo(file_system.Close(file), FileOperation::kClose, path);
  if (!BeginsAsAnExport(head, mark)) throw NotAnExportFailure(path);
}

}  // namespace csv2kvn
