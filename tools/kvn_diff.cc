// kvn diff A B: "identical", or the first difference between two export files.
#include "kvn/kvn_report.h"
#include "kvn/kvn_texts.h"
#include "kvn_commands.h"
#include "kvn_opened_export.h"
#include "readback/export_diff.h"

namespace csv2kvn {

// Gives 0 for identical files, 1 for a difference and 2 when either file cannot be opened or read,
// so that a caller can tell a difference from a failure.
int RunDiff(const Arguments& args) {
  const std::string& path_a = args.operands[0].bytes();
  const std::string& path_b = args.operands[1].bytes();
  OpenedExport a(*args.files, args.operands[0], args.language);
  // records() may be used only after ok(), so each file is checked first; when both are bad, only
  // A is reported.
  if (!a.ok()) {
    Tell(a.message());
    return kExitUsage;
  }
  OpenedExport b(*args.files, args.operands[1], args.language);
  if (!b.ok()) {
    Tell(b.message());
    return kExitUsage;
  }
  const readback::DiffOutcome outcome = readback::DiffExports(a.records(), b.records());
  // A read error replaces the report; a failed_side other than 1 means B.
  if (outcome.error) {
    TellFailure(
        IoFailure(outcome.error, FileOperation::kRead, outcome.failed_side == 1 ? path_a : path_b),
        args.language);
    return kExitUsage;
  }
  Print(stdout, DiffReport(path_a, path_b, outcome.difference, args.language));
  return outcome.difference.kind == readback::DifferenceKind::kNone ? kExitOk : kExitFailure;
}

}  // namespace csv2kvn
