#include "app/win32_toolkit.h"

#include <commdlg.h>

#include <vector>

#include "platform/text_win32.h"

namespace csv2kvn {
namespace {

constexpr wchar_t kApplicationClass[] = L"TApplication";
constexpr wchar_t kFormClass[] = L"TForm1";
constexpr wchar_t kTimerClass[] = L"TTimerWindow";
constexpr UINT_PTR kTimerId = 1;
constexpr DWORD kNameBufferLength = 260;

// Paths and the title are in the system's ANSI code page. The program's fixed texts are code
// page 932 and are shown through the W functions (Cp932ToWide), so they read right whatever the
// system's code page.
std::wstring Widen(UINT code_page, std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(code_page, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(code_page, 0, text.data(), size, wide.data(), length);
  return wide;
}

// A character the ANSI code page lacks becomes "?", as the A functions give it; no best-fit
// mapping, which could name another file.
std::string ToAnsi(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr,
                                         0, nullptr, nullptr);
  std::string ansi(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, ansi.data(), length, nullptr,
                      nullptr);
  return ansi;
}

// The dialog's hook: it only has to be there (Explorer style with a hook), it changes nothing.
UINT_PTR CALLBACK DialogHook(HWND, UINT, WPARAM, LPARAM) { return 0; }

BOOL CALLBACK CollectEnabledWindow(HWND window, LPARAM windows) {
  if (IsWindowVisible(window) && IsWindowEnabled(window)) {
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
  }
  return TRUE;
}

}  // namespace

Win32Toolkit::Win32Toolkit(HINSTANCE instance) : instance_(instance) {
  icon_ = LoadIconW(instance_, L"MAINICON");
  if (!RegisterClasses()) return;
  // A zero-sized window in the middle of the screen, so that the dialog and the box it owns
  // open there.
  application_window_ =
      CreateWindowExW(0, kApplicationClass, L"",
                      WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                      GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                      nullptr, nullptr, instance_, this);
  if (application_window_ && icon_) {
    SendMessageW(application_window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  }
}

Win32Toolkit::~Win32Toolkit() {
  if (timer_window_) {
    KillTimer(timer_window_, kTimerId);
    DestroyWindow(timer_window_);
  }
  if (form_) DestroyWindow(form_);
  if (application_window_) DestroyWindow(application_window_);
  if (font_) DeleteObject(font_);
}

bool Win32Toolkit::RegisterClasses() {
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = instance_;
  window_class.hIcon = icon_;
  window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  window_class.lpszClassName = kApplicationClass;
  if (!RegisterClassExW(&window_class)) return false;
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);  // clBtnFace
  window_class.lpszClassName = kFormClass;
  if (!RegisterClassExW(&window_class)) return false;
  window_class.hIcon = nullptr;
  window_class.hbrBackground = nullptr;
  window_class.lpszClassName = kTimerClass;
  return RegisterClassExW(&window_class) != 0;
}

void Win32Toolkit::SetApplicationTitle(std::string_view title) {
  if (application_window_) SetWindowTextW(application_window_, Widen(CP_ACP, title).c_str());
}

bool Win32Toolkit::CreateWindow(const WindowProperties& properties, std::string* reason) {
  if (!application_window_) {
    *reason = "cannot create the application window (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  bounds_ = properties.bounds;
  form_ = CreateWindowExW(0, kFormClass, Cp932ToWide(properties.caption).c_str(),
                          WS_OVERLAPPEDWINDOW, bounds_.left, bounds_.top, bounds_.width,
                          bounds_.height, application_window_, nullptr, instance_, this);
  if (!form_) {
    *reason = "cannot create the window (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  font_ = CreateFontW(properties.font_height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                      SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH, Cp932ToWide(properties.font_name).c_str());
  if (font_) SendMessageW(form_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  return true;
}

void Win32Toolkit::SetWindowBounds(const WindowBounds& bounds) {
  bounds_ = bounds;
  if (form_) {
    SetWindowPos(form_, nullptr, bounds.left, bounds.top, bounds.width, bounds.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

bool Win32Toolkit::StartTimer(int interval_ms, std::function<void()> on_tick) {
  if (!timer_window_) {
    timer_window_ =
        CreateWindowExW(0, kTimerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance_, this);
    if (!timer_window_) return false;
  }
  on_tick_ = std::move(on_tick);
  return SetTimer(timer_window_, kTimerId, static_cast<UINT>(interval_ms), nullptr) != 0;
}

std::optional<std::string> Win32Toolkit::RunOpenDialog(const OpenDialogRequest& request) {
  // Pairs of description and pattern, each ended by a NUL, the list by one more.
  std::wstring filter;
  for (const FilterEntry& entry : request.filters) {
    filter += Cp932ToWide(entry.description) + L'\0';
    filter += Cp932ToWide(entry.pattern) + L'\0';
  }
  filter += L'\0';
  const std::wstring initial_folder = Widen(CP_ACP, request.initial_folder);
  std::vector<wchar_t> name(kNameBufferLength, L'\0');

  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = application_window_;
  dialog.hInstance = instance_;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = static_cast<DWORD>(request.filter_index);
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = kNameBufferLength;
  dialog.lpstrInitialDir = initial_folder.empty() ? nullptr : initial_folder.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_ENABLEHOOK;
  dialog.lpfnHook = DialogHook;
  if (!GetOpenFileNameW(&dialog)) return std::nullopt;
  return ToAnsi(name.data());
}

void Win32Toolkit::ShowFailureBox(std::string_view caption, std::string_view text) {
  // The box is modal to every window of the program, not only to its owner; afterwards the
  // window that was active is active again.
  std::vector<HWND> windows;
  EnumThreadWindows(GetCurrentThreadId(), CollectEnabledWindow, reinterpret_cast<LPARAM>(&windows));
  const HWND active = GetActiveWindow();
  for (HWND window : windows) {
    if (window != application_window_) EnableWindow(window, FALSE);
  }
  MessageBoxW(application_window_, Cp932ToWide(text).c_str(), Widen(CP_ACP, caption).c_str(),
              MB_OK | MB_ICONSTOP);
  for (HWND window : windows) {
    if (window != application_window_) EnableWindow(window, TRUE);
  }
  if (active) SetActiveWindow(active);
}

void Win32Toolkit::ShowWindow() {
  if (!form_) return;
  form_shown_ = true;
  // The zero-sized application window gives the taskbar button with the title.
  ::ShowWindow(application_window_, SW_SHOWNOACTIVATE);
  ::ShowWindow(form_, SW_SHOW);
}

int Win32Toolkit::RunLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return message.message == WM_QUIT ? static_cast<int>(message.wParam) : 0;
}

void Win32Toolkit::Quit(int code) { PostQuitMessage(code); }

LRESULT CALLBACK Win32Toolkit::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* toolkit = reinterpret_cast<Win32Toolkit*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!toolkit) return DefWindowProcW(window, message, wparam, lparam);
  return toolkit->HandleMessage(window, message, wparam, lparam);
}

LRESULT Win32Toolkit::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_TIMER:
      if (window == timer_window_ && wparam == kTimerId && on_tick_) {
        const std::function<void()> on_tick = on_tick_;  // the tick may replace the callback
        on_tick();
      }
      return 0;
    case WM_GETMINMAXINFO:
      // The stored size is smaller than the system's smallest tracking size; keep it exact.
      reinterpret_cast<MINMAXINFO*>(lparam)->ptMinTrackSize = {1, 1};
      return 0;
    case WM_CLOSE:
      // Closed from outside (its taskbar button): the main window ends the program, a window
      // that is not yet the main window stays.
      if (form_shown_) PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace csv2kvn
