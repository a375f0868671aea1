// The working paths of a run and the names derived from the program file's path.
#pragma once

#include <string>
#include <string_view>

#include "platform/path.h"
#include "platform/path_syntax.h"

namespace csv2kvn {

inline constexpr std::string_view kExportFolderName = "kelvane";
inline constexpr std::string_view kExportFileName = "temp.kvn";

/// ProgramFolder, ExportFolder and ExportPath, each a path whose bytes are the file system's.
struct WorkingPaths {
  Path program_folder;  // the folder part of the program file's path, with its delimiter
  Path export_folder;   // program_folder + "kelvane" + separator
  Path export_path;     // program_folder + "kelvane" + separator + "temp.kvn"
};

/// The working paths beside the program file at `program_file`.
WorkingPaths MakeWorkingPaths(std::string_view program_file, const PathSyntax& syntax);

/// The folder the open dialog starts in: `folder` without its final separator, unless that
/// would leave a drive root ("C:\") or nothing.
std::string InitialFolder(std::string_view folder, const PathSyntax& syntax);

/// The application title: the program file's name cut before its first ".", with everything
/// from its second byte on in lower case ("ABC.EXE" gives "Abc").
std::string ApplicationTitle(std::string_view program_file, const PathSyntax& syntax);

}  // namespace csv2kvn
