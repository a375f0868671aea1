// csv2kvn-batch: the desktop program's conversion without its dialog, for scripts and tests.
#include <memory>
#include <string>

#include "batch_options.h"
#include "batch_run.h"
#include "job/texts.h"
#include "platform/arguments.h"
#include "platform/file_system.h"
#include "platform/interrupts.h"
#include "platform/library_search.h"
#include "platform/user_language.h"
#include "standard_output.h"

int main(int argc, char** argv) {
  csv2kvn::RestrictLibrarySearch();
  // An interrupted run removes its temporary file before it ends.
  csv2kvn::InstallInterruptCleanup(
      "csv2kvn-batch: " + Say(csv2kvn::texts::kSourceChanged, csv2kvn::UserLanguage()) + "\n");
  const std::unique_ptr<csv2kvn::FileSystem> file_system = csv2kvn::MakeRealFileSystem();
  // On Windows from the wide command line: a file named beyond code page 932 still opens.
  const int status = csv2kvn::RunBatch(csv2kvn::ProgramArguments(argc, argv), *file_system);
  // A failed export to standard output has told its failure already.
  const std::string lost = csv2kvn::CloseStandardOutput(csv2kvn::UserLanguage());
  if (status != 0 || lost.empty()) return status;
  csv2kvn::Tell(lost);
  return 1;
}
