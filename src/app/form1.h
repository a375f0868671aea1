// The main window Form1: the stored form's properties, its timer and open dialog, and the two
// handlers that do the program's whole job. Toolkit-neutral: every visible effect goes through
// the Toolkit.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/toolkit.h"
#include "platform/file_system.h"
#include "platform/path_syntax.h"

namespace csv2kvn {

/// The window's font as stored.
struct StoredFont {
  int charset;             // 128, SHIFTJIS_CHARSET
  std::string_view color;  // a system colour name
  int height;              // negative: character height in pixels
  std::string_view name;   // code page 932
  bool styled;             // bold, italic, underline or strike-out: none
};

/// Form1's properties as stored. Everything else keeps the toolkit's default: the window is not
/// visible, stays where it is put and is in its normal state.
struct StoredForm {
  WindowBounds bounds;
  std::string_view caption;
  std::string_view color;
  StoredFont font;
  bool old_create_order;
  int pixels_per_inch;
  int text_height;
};

inline constexpr StoredForm kStoredForm1 = {
    .bounds = {.left = 191, .top = 107, .width = 125, .height = 82},
    .caption = "Form1",
    .color = "clBtnFace",
    .font = {.charset = 128,
             .color = "clWindowText",
             .height = -12,
             // ＭＳ Ｐゴシック
             .name = "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e",
             .styled = false},
    .old_create_order = false,
    .pixels_per_inch = 96,
    .text_height = 12,
};

/// The open dialog's filter as stored: CSVﾌｧｲﾙ(*.csv)|*.csv|全てのﾌｧｲﾙ(*.*)|*.* (40 bytes).
inline constexpr std::string_view kStoredFilter =
    "CSV\xcc\xa7\xb2\xd9(*.csv)|*.csv|"
    "\x91\x53\x82\xc4\x82\xcc\xcc\xa7\xb2\xd9(*.*)|*.*";

/// Open dialog options (a set of flags).
inline constexpr unsigned kOfHideReadOnly = 1u << 0;
inline constexpr unsigned kOfEnableSizing = 1u << 1;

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

/// OpenDialog1.
struct TOpenDialog {
  std::string Filter = std::string(kStoredFilter);
  int FilterIndex = 1;
  unsigned Options = kOfHideReadOnly | kOfEnableSizing;
  std::string InitialDir;  // already cut by the initial-folder rule
  std::string FileName;    // the chosen full path after Execute returned true

  /// Runs the modal dialog. True with FileName set when a file was chosen; false when the user
  /// cancelled or the dialog failed.
  bool Execute(Toolkit& toolkit);
};

/// The one window. It is created hidden, does its work in FormCreate before it becomes the
/// main window, and ends the program at the first tick after that.
class TForm1 {
 public:
  TForm1(Toolkit& toolkit, FileSystem& file_system, const PathSyntax& syntax);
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

  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  void SetLeft(int left);
  void SetTop(int top);

  TTimer Timer1;
  TOpenDialog OpenDialog1;

 private:
  Toolkit& toolkit_;
  FileSystem& file_system_;
  const PathSyntax& syntax_;
  WindowBounds bounds_ = kStoredForm1.bounds;
  bool is_main_window_ = false;
  // Shared with the timer's callback, which may outlive the window inside the toolkit.
  std::shared_ptr<TForm1*> self_;
};

}  // namespace csv2kvn
