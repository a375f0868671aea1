// kvn diff A B: "identical", or the first difference between two export files.
#include "kvn_commands.h"
#include "kvn_opened_export.h"
#include "kvn_texts.h"
#include "readback/export_diff.h"

namespace csv2kvn {

int RunDiff(const Arguments& args) {
  if (args.operands.size() != 2) {
    Say(stderr, kvn_texts::WrongOperands("diff", "A B"));
    return kExitUsage;
  }
  const std::string& path_a = args.operands[0];
  const std::string& path_b = args.operands[1];
  OpenedExport a(path_a);
  if (!a.ok()) {
    Say(stderr, a.message());
    return kExitUsage;
  }
  OpenedExport b(path_b);
  if (!b.ok()) {
    Say(stderr, b.message());
    return kExitUsage;
  }
  const readback::DiffOutcome outcome = readback::DiffExports(a.records(), b.records());
  if (outcome.error) {
    Say(stderr, kvn_texts::CannotRead(outcome.failed_side == 1 ? path_a : path_b, outcome.error));
    return kExitUsage;
  }
  if (outcome.difference.kind == readback::DifferenceKind::kNone) {
    Say(stdout, kvn_texts::kIdentical);
    return kExitOk;
  }
  Say(stdout, kvn_texts::DiffReport(path_a, path_b, outcome.difference));
  return kExitFailure;
}

}  // namespace csv2kvn
