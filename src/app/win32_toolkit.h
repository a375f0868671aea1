// The Win32 backend of the shell: plain USER32 and COMDLG32 calls for each Toolkit operation.
#pragma once

#include <windows.h>
// <windows.h> names CreateWindow as a macro; Toolkit has an operation of that name.
#undef CreateWindow

#include <functional>
#include <string>

#include "app/toolkit.h"

namespace csv2kvn {

/// The toolkit of the Windows program. A hidden application window carries the title and the
/// icon and owns the open dialog and the failure box; Form1 is a window owned by it; Timer1 ticks
/// on a message-only window of its own.
class Win32Toolkit : public Toolkit {
 public:
  explicit Win32Toolkit(HINSTANCE instance);
  ~Win32Toolkit() override;
  Win32Toolkit(const Win32Toolkit&) = delete;
  Win32Toolkit& operator=(const Win32Toolkit&) = delete;

  void SetApplicationTitle(std::string_view title) override;
  bool CreateWindow(const WindowProperties& properties, std::string* reason) override;
  void SetWindowBounds(const WindowBounds& bounds) override;
  bool StartTimer(int interval_ms, std::function<void()> on_tick) override;
  std::optional<std::string> RunOpenDialog(const OpenDialogRequest& request) override;
  void ShowFailureBox(std::string_view caption, std::string_view text) override;
  void ShowWindow() override;
  int RunLoop() override;
  void Quit(int code) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  bool RegisterClasses();

  HINSTANCE instance_;
  HICON icon_ = nullptr;
  HWND application_window_ = nullptr;
  HWND form_ = nullptr;
  HWND timer_window_ = nullptr;
  HFONT font_ = nullptr;
  WindowBounds bounds_{};
  bool form_shown_ = false;
  std::function<void()> on_tick_;
};

}  // namespace csv2kvn
