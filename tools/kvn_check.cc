// kvn check FILE...: the structure of each file, "ok" or its first inconsistency.
#include "kvn_commands.h"
#include "kvn_input.h"
#include "kvn_texts.h"
#include "readback/chunk_reader.h"
#include "readback/structure_check.h"

namespace csv2kvn {

int RunCheck(const Arguments& args) {
  if (args.operands.empty()) {
    Say(stderr, kvn_texts::WrongOperands("check", "FILE..."));
    return kExitUsage;
  }
  int status = kExitOk;
  for (const std::string& path : args.operands) {
    InputFile file(path);
    if (file.open_code()) {
      Say(stderr, kvn_texts::CannotOpen(path, file.open_code()));
      status = kExitFailure;
      continue;
    }
    readback::ChunkReader reader(InputFileSystem(), file.handle());
    const readback::CheckOutcome outcome = readback::CheckExport(reader);
    if (outcome.read_error) {
      Say(stderr, kvn_texts::CannotRead(path, outcome.read_error));
      status = kExitFailure;
    } else if (outcome.inconsistency) {
      Say(stdout, kvn_texts::CheckFault(path, *outcome.inconsistency));
      status = kExitFailure;
    } else {
      Say(stdout, kvn_texts::CheckOk(path));
    }
  }
  return status;
}

}  // namespace csv2kvn
