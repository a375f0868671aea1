#include "app/application.h"

#include <cstdio>
#include <string>

#include "app/form1.h"
#include "job/report.h"
#include "job/working_paths.h"
#include "platform/failure.h"

namespace csv2kvn {
namespace {

constexpr int kExitNoWindow = 1;

}  // namespace

int RunApplication(Toolkit& toolkit, FileSystem& file_system, const PathSyntax& syntax,
                   const std::string& program_file) {
  const std::string title = ApplicationTitle(program_file, syntax);
  toolkit.SetApplicationTitle(title);

  TForm1 form(toolkit, file_system, syntax, program_file);
  std::string reason;
  if (!form.Load(&reason)) {
    const std::string name(FileNamePart(program_file, syntax));
    std::fprintf(stderr, "%s: %s\n", name.c_str(), reason.c_str());
    return kExitNoWindow;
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
