// kvn_show_hook.dll: the UI driver's witness of Form1 being shown. The driver sets ShowHook as a
// global hook, so the system runs it inside the program on each message sent to a window; when
// Form1 is told it is being shown, the hook posts its place to the driver's window. A posted
// message waits in the driver's queue, so a showing of a moment is never missed.
#include <windows.h>

extern "C" __declspec(dllexport) LRESULT CALLBACK ShowHook(int code, WPARAM wparam, LPARAM lparam) {
  const auto* call = reinterpret_cast<const CWPSTRUCT*>(lparam);
  wchar_t name[16] = {};
  if (code == HC_ACTION && call->message == WM_SHOWWINDOW && call->wParam &&
      GetClassNameW(call->hwnd, name, 16) && lstrcmpW(name, L"TForm1") == 0) {
    RECT rect;
    GetWindowRect(call->hwnd, &rect);
    if (const HWND driver = FindWindowExW(HWND_MESSAGE, nullptr, L"KvnUiDriverWitness", nullptr)) {
      PostMessageW(driver, WM_APP, MAKEWPARAM(rect.left, rect.top),
                   MAKELPARAM(rect.right, rect.bottom));
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}
