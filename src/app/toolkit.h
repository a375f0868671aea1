// The seam between the shell and a desktop toolkit (Qt on Linux, Win32 on Windows). The shell's
// logic (form1.cc, application.cc) runs over this interface and is tested once, against a
// scripted fake; a backend is a thin translation of each operation into its toolkit's calls.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/path.h"

namespace csv2kvn {

/// One entry of the open dialog's filter list.
struct FilterEntry {
  std::string description;  // code page 932, e.g. "CSVﾌｧｲﾙ(*.csv)"
  std::string pattern;      // e.g. "*.csv"
};

/// How the open dialog is run.
struct OpenDialogRequest {
  std::vector<FilterEntry> filters;
  int filter_index = 1;        // 1-based: the entry selected when the dialog opens
  std::string initial_folder;  // file system bytes, as InitialFolder gives it
  // The dialog has no title and no default extension of its own, hides the read-only box, can be
  // resized and accepts a typed name of a file that does not exist.
};

/// The window's place and size on the screen, in pixels.
struct WindowBounds {
  int left;
  int top;
  int width;
  int height;
};

/// The stored form's properties that a backend needs to create the window.
struct WindowProperties {
  WindowBounds bounds;
  std::string caption;    // "Form1"
  std::string font_name;  // code page 932: "ＭＳ Ｐゴシック"
  int font_height;        // -12: 12 pixels, character height
  // Called when the user closes the window from outside (its taskbar button); the shell's rule
  // decides what that does.
  std::function<void()> on_close;
};

/// The operations of a desktop toolkit that the shell uses. All run on the UI thread.
class Toolkit {
 public:
  virtual ~Toolkit() = default;

  /// Sets the application's title (taskbar button), in the file system's bytes.
  virtual void SetApplicationTitle(std::string_view title) = 0;

  /// Creates the main window, hidden, at `properties.bounds`. Returns false when no window can be
  /// created (no display, the system refusing); `reason` then says why, for stderr.
  virtual bool CreateWindow(const WindowProperties& properties, std::string* reason) = 0;

  /// Moves and sizes the window without showing it.
  virtual void SetWindowBounds(const WindowBounds& bounds) = 0;

  /// Arms a periodic timer that calls `on_tick` on the UI thread every `interval_ms`, also while
  /// a modal dialog or box is open. Returns false when the system refuses the timer.
  virtual bool StartTimer(int interval_ms, std::function<void()> on_tick) = 0;

  /// Runs the modal open dialog. Returns the chosen full path as the system names it, or
  /// nothing when the user cancels or closes it or the dialog fails.
  virtual std::optional<Path> RunOpenDialog(const OpenDialogRequest& request) = 0;

  /// Shows a modal failure box with the stop icon and one OK button, owned by the application,
  /// and returns when the user has closed it. `caption` is in the file system's bytes (it is the
  /// application title), `text` in code page 932.
  virtual void ShowFailureBox(std::string_view caption, std::string_view text) = 0;

  /// Shows the main window at its current place (off the screen).
  virtual void ShowWindow() = 0;

  /// Processes events until Quit is called; returns the code given to Quit.
  virtual int RunLoop() = 0;

  /// Asks the event loop to end with `code` once the current event is handled.
  virtual void Quit(int code) = 0;

  /// The last-resort report of a start-up that cannot go on (no window, no timer): `reason` on
  /// stderr after `program_name`, and where the platform can show it, in a box of its own.
  virtual void ReportStartFailure(std::string_view program_name, std::string_view reason) = 0;
};

}  // namespace csv2kvn
