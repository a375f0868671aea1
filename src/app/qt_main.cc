// csv2kvn, the desktop program on Linux: asks for a CSV file, converts it into kelvane/temp.kvn
// beside the program and ends by itself.
#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>

#include "app/application.h"
#include "app/qt_icon.h"
#include "app/qt_toolkit.h"
#include "platform/file_system.h"
#include "platform/library_search.h"
#include "platform/path_syntax.h"
#include "platform/program_file.h"

int main(int argc, char** argv) {
  csv2kvn::RestrictLibrarySearch();
  const csv2kvn::PathSyntax& syntax = csv2kvn::NativePathSyntax();
  const std::string program_file = csv2kvn::ProgramFilePath();
  const std::string name(csv2kvn::FileNamePart(program_file, syntax));
  std::string reason;
  const std::unique_ptr<QApplication> application = csv2kvn::StartQtApplication(
      argc > 0 ? argv[0] : nullptr, name, &reason, csv2kvn::HiddenPlatform::kRefused);
  if (!application) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), reason.c_str());
    return 1;  // as when the window cannot be created
  }
  csv2kvn::SetProgramIcon();
  csv2kvn::QtToolkit toolkit;
  // Read, not mapped: another program that cuts a mapped CSV file during the conversion would
  // end this one with a signal, before any message box; a read file is the program's own copy.
  const std::unique_ptr<csv2kvn::FileSystem> file_system =
      csv2kvn::MakeRealFileSystem(/*maps_files=*/false);
  return csv2kvn::RunApplication(toolkit, *file_system, syntax, program_file);
}
