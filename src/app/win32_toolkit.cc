#include "app/win32_toolkit.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "job/texts.h"
#include "platform/text_win32.h"
#include "platform/wide_names_win32.h"

namespace csv2kvn {
namespace {

constexpr wchar_t kApplicationClass[] = L"TApplication";
constexpr wchar_t kFormClass[] = L"TForm1";
constexpr wchar_t kTimerClass[] = L"TTimerWindow";
constexpr UINT_PTR kTimerId = 1;
constexpr DWORD kNameBufferLength = 260;

// Paths and the title are in the system's ANSI code page (AnsiToWide, Path::FromNative). The
// program's fixed texts are code page 932 and are shown through the W functions (Cp932ToWide),
// so they read right whatever the system's code page.

// A reason for stderr and the last-resort box, with the system's code of the failed call; `code`
// is taken right after that call, before anything else can change it.
std::string Refusal(std::string_view what, DWORD code) {
  return std::string(what) + " (error " + std::to_string(code) + ")";
}

bool RegisterClasses(HINSTANCE instance, HICON icon) {
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = Win32Toolkit::WindowProc;
  window_class.hInstance = instance;
  window_class.hIcon = icon;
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

// Centres the dialog on the work area of the monitor that holds the mouse, where the user is
// looking; one larger than the work area keeps its top left corner on it.
void CentreOnWorkArea(HWND dialog) {
  POINT cursor = {};
  GetCursorPos(&cursor);
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  RECT rect;
  if (!GetMonitorInfoW(MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST), &monitor) ||
      !GetWindowRect(dialog, &rect)) {
    return;
  }
  const RECT& work = monitor.rcWork;
  const int left =
      std::max(work.left, work.left + (work.right - work.left - (rect.right - rect.left)) / 2);
  const int top =
      std::max(work.top, work.top + (work.bottom - work.top - (rect.bottom - rect.top)) / 2);
  SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The dialog's hook (the flags ask for one): it places the dialog once its layout is done. An
// Explorer-style hook is a child of the dialog, so the dialog is its parent.
UINT_PTR CALLBACK DialogHook(HWND hook, UINT message, WPARAM, LPARAM lparam) {
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lparam)->code == CDN_INITDONE) {
    CentreOnWorkArea(GetParent(hook));
  }
  return 0;
}

BOOL CALLBACK CollectEnabledWindow(HWND window, LPARAM windows) {
  if (IsWindowVisible(window) && IsWindowEnabled(window)) {
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
  }
  return TRUE;
}

}  // namespace

std::optional<Win32Application> StartWin32Application(HINSTANCE instance, std::string* reason) {
  const HICON icon = LoadIconW(instance, L"MAINICON");
  if (!RegisterClasses(instance, icon)) {
    *reason = Refusal(texts::kWindowRefused, GetLastError());
    return std::nullopt;
  }
  // A zero-sized window in the middle of the screen: the failure box it owns opens there.
  const HWND window =
      CreateWindowExW(0, kApplicationClass, L"",
                      WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                      GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                      nullptr, nullptr, instance, nullptr);
  if (!window) {
    *reason = Refusal(texts::kWindowRefused, GetLastError());
    return std::nullopt;
  }
  if (icon) SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  return Win32Application{instance, icon, window};
}

void ShowLastResortReport(std::string_view program_name, std::string_view reason) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(program_name.size()), program_name.data(),
               static_cast<int>(reason.size()), reason.data());
  // A GUI program's user never sees stderr. The reasons are the programs' own ASCII texts.
  MessageBoxW(nullptr, AnsiToWide(reason).c_str(), AnsiToWide(program_name).c_str(),
              MB_OK | MB_ICONSTOP | MB_SETFOREGROUND);
}

Win32Toolkit::Win32Toolkit(const Win32Application& application)
    : instance_(application.instance), application_window_(application.window) {
  SetWindowLongPtrW(application_window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32Toolkit::~Win32Toolkit() {
  if (timer_window_) {
    KillTimer(timer_window_, kTimerId);
    DestroyWindow(timer_window_);
  }
  if (form_) DestroyWindow(form_);
  DestroyWindow(application_window_);
  if (font_) DeleteObject(font_);
}

void Win32Toolkit::SetApplicationTitle(std::string_view title) {
  SetWindowTextW(application_window_, AnsiToWide(title).c_str());
}

bool Win32Toolkit::CreateWindow(const WindowProperties& properties, std::string* reason) {
  const WindowBounds& bounds = properties.bounds;
  form_ = CreateWindowExW(0, kFormClass, Cp932ToWide(properties.caption).c_str(),
                          WS_OVERLAPPEDWINDOW, bounds.left, bounds.top, bounds.width, bounds.height,
                          application_window_, nullptr, instance_, this);
  if (!form_) {
    *reason = Refusal(texts::kWindowRefused, GetLastError());
    return false;
  }
  on_close_ = properties.on_close;
  font_ = CreateFontW(properties.font_height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                      SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH, Cp932ToWide(properties.font_name).c_str());
  if (font_) SendMessageW(form_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  return true;
}

void Win32Toolkit::SetWindowBounds(const WindowBounds& bounds) {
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

std::optional<Path> Win32Toolkit::RunOpenDialog(const OpenDialogRequest& request) {
  // Pairs of description and pattern, each ended by a NUL, the list by one more.
  std::wstring filter;
  for (const FilterEntry& entry : request.filters) {
    filter += Cp932ToWide(entry.description) + L'\0';
    filter += Cp932ToWide(entry.pattern) + L'\0';
  }
  filter += L'\0';
  const std::wstring initial_folder = AnsiToWide(request.initial_folder);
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
  // The wide name, which the file layer opens; its ANSI form is SourcePath.
  return Path::FromNative(name.data());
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
  MessageBoxW(application_window_, Cp932ToWide(text).c_str(), AnsiToWide(caption).c_str(),
              MB_OK | MB_ICONSTOP);
  for (HWND window : windows) {
    if (window != application_window_) EnableWindow(window, TRUE);
  }
  if (active) SetActiveWindow(active);
}

void Win32Toolkit::ShowWindow() {
  if (!form_) return;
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

void Win32Toolkit::ReportStartFailure(std::string_view program_name, std::string_view reason) {
  ShowLastResortReport(program_name, reason);
}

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
      // Closed from outside (the taskbar button closes the application window): the shell
      // decides, as for a tick. No window is destroyed here; the program ends through its loop.
      if (on_close_) {
        const std::function<void()> on_close = on_close_;
        on_close();
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace csv2kvn
