// kvn check FILE...: the structure of each file, "ok" or its first inconsistency.
#include "job/texts.h"
#include "kvn/input_file.h"
#include "kvn/kvn_report.h"
#include "kvn/kvn_texts.h"
#include "kvn_commands.h"
#include "readback/chunk_reader.h"
#include "readback/structure_check.h"

namespace csv2kvn {

// Checks the operands in order and goes on after a failure, so every file gets its own line. The
// status never returns to kExitOk: one bad file among many fails the run.
int RunCheck(const Arguments& args) {
  int status = kExitOk;
  for (const Path& given : args.operands) {
    InputFile file(*args.files, given);
    const std::string& path = given.bytes();
    if (file.open_code()) {
      TellFailure(IoFailure(file.open_code(), FileOperation::kOpen, given), args.language);
      status = kExitFailure;
      continue;
    }
    readback::ChunkReader reader(file.files(), file.handle());
    const readback::CheckOutcome outcome = readback::CheckExport(reader);
    // Tested before the inconsistency, so that a failed read is told as such and not as a verdict
    // on the file's structure.
    if (outcome.read_error) {
      TellFailure(IoFailure(outcome.read_error, FileOperation::kRead, given), args.language);
      status = kExitFailure;
    } else if (outcome.inconsistency) {
      // A fault is a result of the check, so it goes to standard output like "ok".
      Print(stdout, CheckFault(path, *outcome.inconsistency, args.language));
      status = kExitFailure;
    } else {
      Print(stdout, CheckOk(path));
    }
  }
  return status;
}

}  // namespace csv2kvn
