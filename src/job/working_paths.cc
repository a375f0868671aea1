#include "job/working_paths.h"

namespace csv2kvn {

WorkingPaths MakeWorkingPaths(std::string_view program_file, const PathSyntax& syntax) {
  const std::string program_folder(FolderPart(program_file, syntax));
  const std::string export_folder =
      program_folder + std::string(kExportFolderName) + syntax.separator;
  const std::string export_path = export_folder + std::string(kExportFileName);
  return {Path(program_folder), Path(export_folder), Path(export_path)};
}

std::string InitialFolder(std::string_view folder, const PathSyntax& syntax) {
  const std::size_t n = folder.size();
  const bool drops = n > 1 && folder[n - 1] == syntax.separator &&
                     !IsTrailingByte(folder, n - 1, syntax.is_lead_byte) &&
                     (syntax.drive_mark == 0 || folder[n - 2] != syntax.drive_mark);
  return std::string(drops ? folder.substr(0, n - 1) : folder);
}

std::string ApplicationTitle(std::string_view program_file, const PathSyntax& syntax) {
  // The name after the last separator alone: unlike the folder rule, a drive's ":" does not
  // end it, as the platform builds the title.
  const std::size_t separator =
      FindLastDelimiter(program_file, std::string_view(&syntax.separator, 1), syntax.is_lead_byte);
  std::string title(program_file.substr(separator == std::string_view::npos ? 0 : separator + 1));
  title = title.substr(0, title.find('.'));
  // Lower case from the second byte on, for single-byte letters only: a trailing byte that
  // looks like a capital letter (ア is 0x83 0x41) stays as it is.
  ForEachCharacter(title, syntax.is_lead_byte, [&](std::size_t i, std::size_t length) {
    if (length == 1 && i > 0 && title[i] >= 'A' && title[i] <= 'Z') {
      title[i] = static_cast<char>(title[i] - 'A' + 'a');
    }
  });
  return title;
}

}  // namespace csv2kvn
