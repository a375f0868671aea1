// csv2kvn.exe: the Windows program. WinMain sets up the application window before the shell
// runs over it.
#include <optional>
#include <string>

#include "app/application.h"
#include "app/win32_toolkit.h"
#include "job/texts.h"
#include "platform/file_system.h"
#include "platform/library_search.h"
#include "platform/path_syntax.h"
#include "platform/program_file.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  csv2kvn::RestrictLibrarySearch();
  const csv2kvn::PathSyntax& syntax = csv2kvn::NativePathSyntax();
  const std::string program_file = csv2kvn::ProgramFilePath();
  std::string reason;
  const std::optional<csv2kvn::Win32Application> application =
      csv2kvn::StartWin32Application(instance, &reason);
  if (!application) {
    const std::string name(csv2kvn::FileNamePart(program_file, syntax));
    csv2kvn::ShowLastResortReport(name.empty() ? csv2kvn::texts::kFallbackTitle : name, reason);
    return 1;  // as when the window cannot be created
  }
  csv2kvn::Win32Toolkit toolkit(*application);
  const std::unique_ptr<csv2kvn::FileSystem> file_system = csv2kvn::MakeRealFileSystem();
  return csv2kvn::RunApplication(toolkit, *file_system, syntax, program_file);
}
