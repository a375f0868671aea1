/*
 * Picks the place an export goes to, from the user's path or the default, and tells whether that
 * place is the conversion's own source.
 */
#include "job/export_destination.h"

#include "platform/failure.h"
#include "platform/standard_input.h"

namespace csv2kvn {

Destination ChooseDestination(FileSystem& file_system, const std::optional<Path>& named,
                              const Path& default_path) {
  if (!named) return {Destination::Kind::kReplace, default_path};
  if (IsStandardStream(*named)) return {Destination::Kind::kStandardOutput, *named};
  ExportTarget target;
  CheckIo(file_system.InspectExportTarget(*named, &target), FileOperation::kCreate, *named);
  if (target.kind == ExportTarget::Kind::kForeignLink) {
    throw ForeignLinkFailure(target.path, target.owner);
  }
  // Carries target.path, not the name given, since following links may have led elsewhere.
  if (target.kind == ExportTarget::Kind::kStream) return {Destination::Kind::kStream, target.path};
  return {Destination::Kind::kReplace, target.path};
}

bool IsTheSource(FileSystem& file_system, const Path& source, const Destination& destination) {
  // Equal paths settle it without asking the file system.
  return destination.kind != Destination::Kind::kStandardOutput &&
         (source == destination.path || IsSameFile(file_system, source, destination.path));
}

}  // namespace csv2kvn
