#include "app/application.h"

#include <cstdio>
#include <new>
#include <optional>
#include <string>

#include "app/form1.h"
#include "csv/model_limits.h"
#include "job/report.h"
#include "job/texts.h"
#include "job/working_paths.h"
#include "platform/failure.h"

namespace csv2kvn {
namespace {

constexpr int kExitStartFailure = 1;

// Why the working paths cannot be used, if they cannot. Without the program's own folder they
// would be relative to the current folder, whose kelvane\temp.kvn a cancel would delete.
std::optional<std::string> PathRefusal(const std::string& program_file, const PathSyntax& syntax) {
  const WorkingPaths paths = MakeWorkingPaths(program_file, syntax);
  if (paths.program_folder.bytes().empty()) return std::string(texts::kProgramPathUnreadable.cp932);
  // ExportPath is the longest working path.
  if (paths.export_path.bytes().size() > kMaxPathBytes) {
    return FailureMessage(ExportPathTooLong(paths.export_path.bytes().size()));
  }
  return std::nullopt;
}

}  // namespace

int RunApplication(Toolkit& toolkit, FileSystem& file_system, const PathSyntax& syntax,
                   const std::string& program_file) {
  std::string title = ApplicationTitle(program_file, syntax);
  if (title.empty()) title = texts::kFallbackTitle;
  toolkit.SetApplicationTitle(title);
  if (const std::optional<std::string> refusal = PathRefusal(program_file, syntax)) {
    toolkit.ShowFailureBox(title, ReportText(*refusal));
    return kExitStartFailure;
  }

  TForm1 form(toolkit, file_system, syntax, program_file);
  std::string reason;
  if (!form.Load(&reason)) {
    const std::string name(FileNamePart(program_file, syntax));
    toolkit.ReportStartFailure(name.empty() ? title : name, reason);
    return kExitStartFailure;
  }

  // A failure of any kind is reported once, then the start-up carries on as after a normal
  // return.
  try {
    form.FormCreate();
  } catch (...) {
    toolkit.ShowFailureBox(title, ReportText(CurrentFailureMessage()));
  }

  form.BecomeMainWindow();
  toolkit.ShowWindow();
  return toolkit.RunLoop();
}

}  // namespace csv2kvn
