#include "app/working_paths.h"

namespace csv2kvn {

WorkingPaths MakeWorkingPaths(std::string_view program_file, const PathSyntax& syntax) {
  WorkingPaths paths;
  paths.program_folder = std::string(FolderPart(program_file, syntax));
  paths.export_folder = paths.program_folder + std::string(kExportFolderName) + syntax.separator;
  paths.export_path = paths.export_folder + std::string(kExportFileName);
  return paths;
}

std::string InitialFolder(std::string_view folder, const PathSyntax& syntax) {
  const std::size_t n = folder.size();
  const bool drops = n > 1 && folder[n - 1] == syntax.separator &&
                     !IsTrailingByte(folder, n - 1, syntax) &&
                     (syntax.drive_mark == 0 || folder[n - 2] != syntax.drive_mark);
  return std::string(drops ? folder.substr(0, n - 1) : folder);
}

std::string ApplicationTitle(std::string_view program_file, const PathSyntax& syntax) {
  // The name after the last separator, found character by character.
  std::size_t start = 0;
  for (std::size_t i = 0; i < program_file.size(); ++i) {
    if (syntax.is_lead_byte(static_cast<unsigned char>(program_file[i])) &&
        i + 1 < program_file.size()) {
      ++i;
    } else if (program_file[i] == syntax.separator) {
      start = i + 1;
    }
  }
  std::string title(program_file.substr(start));
  title = title.substr(0, title.find('.'));
  // Lower case from the second byte on, for single-byte letters only: a trailing byte that
  // looks like a capital letter (ア is 0x83 0x41) stays as it is.
  for (std::size_t i = 0; i < title.size(); ++i) {
    if (syntax.is_lead_byte(static_cast<unsigned char>(title[i]))) {
      ++i;
    } else if (i > 0 && title[i] >= 'A' && title[i] <= 'Z') {
      title[i] = static_cast<char>(title[i] - 'A' + 'a');
    }
  }
  return title;
}

}  // namespace csv2kvn
