// kvn diff [--all] A B: "identical", or the differences between two export files.
#include <cstdint>
#include <string>

#include "kvn/kvn_report.h"
#include "kvn/kvn_texts.h"
#include "kvn/opened_export.h"
#include "kvn_commands.h"
#include "readback/export_diff.h"

namespace csv2kvn {

int RunDiff(const Arguments& args) {
  const std::string& path_a = args.operands[0].bytes();
  const std::string& path_b = args.operands[1].bytes();
  OpenedExport a(*args.files, args.operands[0], args.language);
  if (!a.ok()) {
    Tell(a.message());
    return kExitUsage;
  }
  OpenedExport b(*args.files, args.operands[1], args.language);
  if (!b.ok()) {
    Tell(b.message());
    return kExitUsage;
  }
  // The differences as they are found, the first kShown of them unless --all asks for all.
  constexpr std::uint64_t kShown = 10;
  const bool all = args.Option("--all").has_value();
  std::uint64_t told = 0;
  const readback::DiffOutcome outcome =
      readback::DiffExports(a.records(), b.records(), [&](const readback::Difference& d) {
        if (all || told < kShown) {
          Print(stdout, DiffReport(path_a, path_b, d, args.language));
          ++told;
        }
      });
  if (outcome.error) {
    TellFailure(IoFailure(outcome.error, FileOperation::kRead,
                          args.operands[outcome.failed_side == 1 ? 0 : 1]),
                args.language);
    return kExitUsage;
  }
  if (outcome.count == 0) {
    Print(stdout, DiffReport(path_a, path_b, outcome.difference, args.language));
    return kExitOk;
  }
  if (outcome.count > told) {
    Print(stdout,
          Say(texts::kKvnDiffMore, args.language, {std::to_string(outcome.count - told)}) + "\n");
  }
  return kExitFailure;
}

}  // namespace csv2kvn
