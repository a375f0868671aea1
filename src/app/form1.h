// The main window Form1: the stored form's properties, its timer and open dialog, and the two
// handlers that do the program's whole job. Toolkit-neutral: every visible effect goes through
// the Toolkit.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/toolkit.h"
#include "job/texts.h"
#include "platform/file_system.h"
#include "platform/path_syntax.h"

namespace csv2kvn {

/// Form1's properties as stored that the window is created with. The stored colours
/// (clBtnFace, clWindowText), the font's Shift JIS charset, its lack of style and the 96 pixels
/// per inch are the backends' fixed choices. Everything else keeps the toolkit's default: the
/// window is not visible, stays where it is put and is in its normal state.
struct StoredForm {
  WindowBounds bounds;
  std::string_view caption;
  std::string_view font_name;  // code page 932
  int font_height;             // negative: character height in pixels
};

inline constexpr StoredForm kStoredForm1 = {
    .bounds = {.left = 191, .top = 107, .width = 125, .height = 82},
    .caption = "Form1",
    .font_name = texts::kFormFontName.cp932,
    .font_height = -12,
};

/// The open dialog's filter as stored (40 bytes).
inline constexpr std::string_view kStoredFilter = texts::kDialogFilter.cp932;

/// Splits a dialog filter ("description|pattern|description|pattern") into its entries. A "|"
/// that is the trailing byte of a code page 932 character does not split. A description
/// without a pattern gets an empty one.
std::vector<FilterEntry> SplitFilter(std::string_view filter);

/// Timer1: ticks every `Interval` ms from the moment the window is loaded. `Enabled` gates the
/// handler; setting it to true while it is true changes nothing.
struct TTimer {
  bool Enabled = true;
  int Interval = 1000;
};

/// OpenDialog1. Its options (the read-only box hidden, resizable) are the toolkit request's
/// fixed form.
struct TOpenDialog {
  std::string Filter = std::string(kStoredFilter);
  int FilterIndex = 1;
  std::string InitialDir;  // already cut by the initial-folder rule
  Path FileName;           // the chosen full path after Execute returned true

  /// Runs the modal dialog. True with FileName set when a file was chosen; false when the user
  /// cancelled or the dialog failed.
  bool Execute(Toolkit& toolkit);
};

/// The one window. It is created hidden, does its work in FormCreate before it becomes the
/// main window, and ends the program at the first tick after that.
class TForm1 {
 public:
  /// `program_file` is the program file's full path, which the working paths come from.
  TForm1(Toolkit& toolkit, FileSystem& file_system, const PathSyntax& syntax,
         std::string program_file);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  /// Creates the window from the stored form and arms Timer1. False when the window or the
  /// timer cannot be created; `reason` then says why.
  bool Load(std::string* reason);

  /// The creation handler: works out the paths, moves the window off the screen, runs the open
  /// dialog, then converts the chosen file or deletes the export file. Throws Failure.
  void FormCreate();

  /// The tick handler of Timer1: closes the window.
  void Timer1Timer();

  /// Closes the window: ends the program once it is the main window, else does nothing (it is
  /// hidden already).
  void Close();

  /// Makes the window the application's main window; from here on Close ends the program.
  void BecomeMainWindow() { is_main_window_ = true; }

  void SetLeft(int left);
  void SetTop(int top);

  TTimer Timer1;
  TOpenDialog OpenDialog1;

 private:
  Toolkit& toolkit_;
  FileSystem& file_system_;
  const PathSyntax& syntax_;
  std::string program_file_;
  WindowBounds bounds_ = kStoredForm1.bounds;
  bool is_main_window_ = false;
  // Shared with the timer's callback, which may outlive the window inside the toolkit.
  std::shared_ptr<TForm1*> self_;
};

}  // namespace csv2kvn
