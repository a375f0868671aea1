#include "app/form1.h"

#include <optional>

#include "csv/line_table.h"
#include "job/conversion.h"
#include "job/working_paths.h"
#include "platform/text.h"

namespace csv2kvn {

std::vector<FilterEntry> SplitFilter(std::string_view filter) {
  // The filter is the program's own code page 932 text on every platform, so the double-byte
  // rule is code page 932's, whatever the file system's syntax.
  const std::vector<std::string_view> parts = SplitAtDelimiter(filter, '|', IsCp932LeadByte);
  std::vector<FilterEntry> entries;
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    entries.push_back(
        {std::string(parts[i]), i + 1 < parts.size() ? std::string(parts[i + 1]) : std::string()});
  }
  return entries;
}

bool TOpenDialog::Execute(Toolkit& toolkit) {
  OpenDialogRequest request;
  request.filters = SplitFilter(Filter);
  request.filter_index = FilterIndex;
  request.initial_folder = InitialDir;
  std::optional<Path> chosen = toolkit.RunOpenDialog(request);
  if (!chosen) return false;
  FileName = std::move(*chosen);
  return true;
}

TForm1::TForm1(Toolkit& toolkit, FileSystem& file_system, const PathSyntax& syntax,
               std::string program_file)
    : toolkit_(toolkit),
      file_system_(file_system),
      syntax_(syntax),
      program_file_(std::move(program_file)),
      self_(std::make_shared<TForm1*>(this)) {}

TForm1::~TForm1() = default;

bool TForm1::Load(std::string* reason) {
  const WindowProperties properties = {
      .bounds = bounds_,
      .caption = std::string(kStoredForm1.caption),
      .font_name = std::string(kStoredForm1.font_name),
      .font_height = kStoredForm1.font_height,
      .on_close =
          [form = std::weak_ptr<TForm1*>(self_)] {
            if (const auto self = form.lock()) (*self)->Close();
          },
  };
  if (!toolkit_.CreateWindow(properties, reason)) return false;
  // The timer counts from here, while the window is still loading: its first period may run
  // out during FormCreate.
  if (Timer1.Enabled && Timer1.Interval > 0) {
    std::weak_ptr<TForm1*> form = self_;
    const bool armed = toolkit_.StartTimer(Timer1.Interval, [form] {
      if (const auto self = form.lock(); self && (*self)->Timer1.Enabled) (*self)->Timer1Timer();
    });
    if (!armed) {
      *reason = std::string(texts::kTimerRefused);
      return false;
    }
  }
  return true;
}

void TForm1::FormCreate() {
  // The table and the working strings live in this scope and go on every way out; a failure
  // closes no file.
  LineTable table;
  const WorkingPaths paths = MakeWorkingPaths(program_file_, syntax_);
  OpenDialog1.InitialDir = InitialFolder(paths.export_folder.bytes(), syntax_);
  SetTop(-200);
  SetLeft(-250);
  if (!OpenDialog1.Execute(toolkit_)) {
    // Cancel: the export file of an earlier run goes; whether there was one does not matter.
    file_system_.Delete(paths.export_path);
    Timer1.Enabled = true;
    return;
  }
  const Path source_path = OpenDialog1.FileName;
  ConvertCsvFile(file_system_, source_path, paths.export_path, syntax_, table);
}

void TForm1::Timer1Timer() { Close(); }

void TForm1::Close() {
  // Before the window is the main window, closing only hides it, and it is hidden already.
  if (is_main_window_) toolkit_.Quit(0);
}

void TForm1::SetLeft(int left) {
  bounds_.left = left;
  toolkit_.SetWindowBounds(bounds_);
}

void TForm1::SetTop(int top) {
  bounds_.top = top;
  toolkit_.SetWindowBounds(bounds_);
}

}  // namespace csv2kvn
