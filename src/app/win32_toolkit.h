// The Win32 backend of the shell: plain USER32 and COMDLG32 calls for each Toolkit operation.
#pragma once

#include <windows.h>
// <windows.h> names CreateWindow as a macro; Toolkit has an operation of that name.
#undef CreateWindow

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/toolkit.h"

namespace csv2kvn {

/// What WinMain sets up before the shell runs: the window classes and the hidden application
/// window, which carries the title and the icon and owns the open dialog and the failure boxes.
struct Win32Application {
  HINSTANCE instance;
  HICON icon;
  HWND window;
};

/// Registers the program's window classes and creates the application window. Nothing when the
/// system refuses; `reason` then says why.
std::optional<Win32Application> StartWin32Application(HINSTANCE instance, std::string* reason);

/// The last-resort report: `reason` on stderr after `program_name`, and in a box of its own with
/// no owner, since no window of the program may exist.
void ShowLastResortReport(std::string_view program_name, std::string_view reason);

/// The toolkit of the Windows program, over the application window that StartWin32Application
/// made (it takes that window over). Form1 is a window owned by it; Timer1 ticks on a
/// message-only window of its own.
class Win32Toolkit : public Toolkit {
 public:
  explicit Win32Toolkit(const Win32Application& application);
  ~Win32Toolkit() override;
  Win32Toolkit(const Win32Toolkit&) = delete;
  Win32Toolkit& operator=(const Win32Toolkit&) = delete;

  void SetApplicationTitle(std::string_view title) override;
  bool CreateWindow(const WindowProperties& properties, std::string* reason) override;
  void SetWindowBounds(const WindowBounds& bounds) override;
  bool StartTimer(int interval_ms, std::function<void()> on_tick) override;
  std::optional<Path> RunOpenDialog(const OpenDialogRequest& request) override;
  void ShowFailureBox(std::string_view caption, std::string_view text) override;
  void ShowWindow() override;
  int RunLoop() override;
  void Quit(int code) override;
  void ReportStartFailure(std::string_view program_name, std::string_view reason) override;

  /// The window procedure of every window class of the program.
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

 private:
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  HINSTANCE instance_;
  HWND application_window_;
  HWND form_ = nullptr;
  HWND timer_window_ = nullptr;
  HFONT font_ = nullptr;
  std::function<void()> on_tick_;
  std::function<void()> on_close_;
};

}  // namespace csv2kvn
