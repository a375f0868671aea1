// csv2kvn, the desktop program on Linux: asks for a CSV file, converts it into kelvane/temp.kvn
// beside the program and ends by itself.
#include "app/application.h"
#include "app/qt_icon.h"
#include "app/qt_toolkit.h"
#include "platform/file_system.h"
#include "platform/path_syntax.h"

int main(int argc, char** argv) {
  csv2kvn::SetProgramIcon();
  csv2kvn::QtToolkit toolkit(argc, argv);
  return csv2kvn::RunApplication(toolkit, csv2kvn::RealFileSystem(), csv2kvn::NativePathSyntax());
}
