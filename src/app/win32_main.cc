// csv2kvn.exe: the Windows program.
#include "app/application.h"
#include "app/win32_toolkit.h"
#include "platform/file_system.h"
#include "platform/path_syntax.h"
#include "platform/program_file.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  csv2kvn::Win32Toolkit toolkit(instance);
  return csv2kvn::RunApplication(toolkit, csv2kvn::RealFileSystem(), csv2kvn::NativePathSyntax(),
                                 csv2kvn::ProgramFilePath());
}
