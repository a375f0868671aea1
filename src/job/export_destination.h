// Where a command-line conversion's export goes, and the rule that keeps it off its source.
#pragma once

#include <optional>
#include <string>

#include "platform/failure.h"
#include "platform/file_system.h"
#include "platform/path.h"

namespace csv2kvn {

/// A named export path that leads through a symbolic link of another user, which is never
/// followed: in a folder others may write, it could send the export into any file the user
/// may write.
class ForeignLinkFailure : public Failure {
 public:
  ForeignLinkFailure(Path link, std::string owner)
      : Failure("symbolic link '" + link.bytes() + "' of " + owner),
        link_(std::move(link)),
        owner_(std::move(owner)) {}
  const Path& link() const { return link_; }
  const std::string& owner() const { return owner_; }

 private:
  Path link_;
  std::string owner_;
};

/// An existing file named as the export that is none: neither empty nor beginning as an export
/// begins. Replacing it could lose a file the user meant to keep (a second CSV file of a glob).
class NotAnExportFailure : public Failure {
 public:
  explicit NotAnExportFailure(Path path)
      : Failure("'" + path.bytes() + "' is no export"), path_(std::move(path)) {}
  const Path& path() const { return path_; }

 private:
  Path path_;
};

/// The export's destination: a file replaced whole, a stream written straight through, or
/// standard output ("-").
struct Destination {
  enum class Kind { kReplace, kStream, kStandardOutput } kind = Kind::kReplace;
  Path path;
  /// The program's own kelvane/temp.kvn, chosen because the user named no export.
  bool program_default = false;
};

/// The destination of a conversion whose user named `named`, or none: then the program's own
/// `default_path` (kelvane/temp.kvn), which replaces whatever is there, a link included, as the
/// desktop program does. A path the user names is followed to what it stands for. Throws
/// IoFailure when its links cannot be followed, ForeignLinkFailure for another user's link.
Destination ChooseDestination(FileSystem& file_system, const std::optional<Path>& named,
                              const Path& default_path);

/// True when writing `destination` would overwrite the source at `source`: the same name, or
/// the same file under any other name, through a link, or as the file standard input ("-")
/// reads where the file system names it.
bool IsTheSource(FileSystem& file_system, const Path& source, const Destination& destination);

/// Refuses to replace a file that is no export: a named file to replace that exists must be
/// empty or begin as an export begins (the mark the sweep of leftovers looks for). A stream,
/// standard output, the program's own default and a file not there yet pass; so does a folder,
/// which the replacement refuses as a folder. Call it before any file is made, unless the user
/// asked to replace any file (--force). Throws NotAnExportFailure, or IoFailure when an existing
/// file cannot be read to tell.
void RefuseUnlessExport(FileSystem& file_system, const Destination& destination);

}  // namespace csv2kvn
