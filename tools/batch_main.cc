// csv2kvn-batch: the desktop program's conversion without its dialog, for scripts and tests.
#include <memory>
#include <string>
#include <vector>

#include "batch_options.h"
#include "batch_run.h"
#include "platform/arguments.h"
#include "platform/file_system.h"
#include "platform/interrupts.h"
#include "platform/library_search.h"
#include "platform/path.h"
#include "platform/user_language.h"
#include "standard_output.h"

int main(int argc, char** argv) {
  csv2kvn::RestrictLibrarySearch();
  // On Windows from the wide command line: a file named beyond code page 932 still opens.
  const std::vector<csv2kvn::Path> args = csv2kvn::ProgramArguments(argc, argv);
  // An interrupted run removes its temporary files before it ends; a cut source says which.
  csv2kvn::InstallInterruptCleanup(csv2kvn::SourceChangedLine(args, csv2kvn::UserLanguage()));
  const std::unique_ptr<csv2kvn::FileSystem> file_system = csv2kvn::MakeRealFileSystem();
  const int status = csv2kvn::RunBatch(args, *file_system);
  // A failed export to standard output has told its failure already.
  const std::string lost = csv2kvn::CloseStandardOutput(csv2kvn::UserLanguage());
  if (status != 0 || lost.empty()) return status;
  csv2kvn::Tell(lost);
  return 1;
}
