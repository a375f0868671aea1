#include "app/application.h"

#include <cstdio>
#include <new>
#include <string>

#include "app/failure_text.h"
#include "app/form1.h"
#include "app/working_paths.h"
#include "platform/failure.h"

namespace csv2kvn {
namespace {

constexpr int kExitNoWindow = 1;

// メモリが不足しています: the report when a file is too large to be held in memory.
constexpr std::string_view kOutOfMemoryMessage =
    "\x83\x81\x83\x82\x83\x8a\x82\xaa\x95\x73\x91\xab\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7";

}  // namespace

int RunApplication(Toolkit& toolkit, FileSystem& file_system, const PathSyntax& syntax) {
  const std::string program_file = toolkit.ProgramFilePath();
  const std::string title = ApplicationTitle(program_file, syntax);
  toolkit.SetApplicationTitle(title);

  TForm1 form(toolkit, file_system, syntax);
  std::string reason;
  if (!form.Load(&reason)) {
    const std::string name(FileNamePart(program_file, syntax));
    std::fprintf(stderr, "%s: %s\n", name.c_str(), reason.c_str());
    return kExitNoWindow;
  }

  // A failure is reported once, then the start-up carries on as after a normal return.
  try {
    form.FormCreate();
  } catch (const Failure& failure) {
    toolkit.ShowFailureBox(title, ReportText(failure.message()));
  } catch (const std::bad_alloc&) {
    toolkit.ShowFailureBox(title, ReportText(kOutOfMemoryMessage));
  }

  form.BecomeMainWindow();
  toolkit.ShowWindow();
  return toolkit.RunLoop();
}

}  // namespace csv2kvn
