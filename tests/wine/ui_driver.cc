// kvn_ui_driver.exe: drives csv2kvn.exe from another process as a user would, under Wine or
// Windows. For each case it prepares a program folder, starts the program, checks its hidden
// window and its open dialog, types a path and presses Open or Cancel, reads and closes the
// failure box, and checks the exit code, the time to exit and the export file's bytes. It also
// starts the program from a folder too deep for its paths, and reads back the version
// information and manifest of every program beside PROGRAM.exe.
//
// usage: kvn_ui_driver.exe PROGRAM.exe DATA_FOLDER WORK_FOLDER [CASE...]
//   DATA_FOLDER holds fruit.csv and its export fruit.kvn; WORK_FOLDER must not exist yet.
#include <windows.h>
// After <windows.h>, which it builds on.
#include <commdlg.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Control ids of the open dialog and of a message box.
constexpr int kFilterComboId = 0x470;
constexpr int kFileNameBoxId = 0x47C;
constexpr int kReadOnlyBoxId = 0x410;
constexpr int kBoxTextId = 0xFFFF;
constexpr int kBoxIconId = 0x440;

constexpr DWORD kAppearTimeoutMs = 20000;
constexpr DWORD kExitTimeoutMs = 10000;
// The program ends about a second after its last step; this bound only catches one that hangs.
constexpr DWORD kExitBoundMs = 5000;

// Texts as the program shows them, in code page 932.
constexpr char kCsvFilter[] = "CSV\xcc\xa7\xb2\xd9(*.csv)";
constexpr char kAllFilter[] = "\x91\x53\x82\xc4\x82\xcc\xcc\xa7\xb2\xd9(*.*)";
constexpr char kFileNotFound[] =  // ファイルが見つかりません.
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82"
    "\xf1.";
constexpr char kBadFileName[] =  // 不正なファイル名です.
    "\x95\x73\x90\xb3\x82\xc8\x83\x74\x83\x40\x83\x43\x83\x8b\x96\xbc\x82\xc5\x82\xb7.";
constexpr char kInUse[] = "I/O \x83\x47\x83\x89\x81\x5b (32)";  // I/O エラー (32)
constexpr char kFolderWith5C[] = "\x95\x5c";                    // 表, trailing byte "\"
constexpr char kEarlierExport[] = "an export file of an earlier run";
// エクスポートファイルのパスの長さ %d バイトが上限の 255 バイトを超えています.
constexpr char kExportTooLongHead[] =
    "\x83\x47\x83\x4e\x83\x58\x83\x7c\x81\x5b\x83\x67\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc"
    "\x83\x70\x83\x58\x82\xcc\x92\xb7\x82\xb3 ";
constexpr char kExportTooLongTail[] =
    " \x83\x6f\x83\x43\x83\x67\x82\xaa\x8f\xe3\x8c\xc0\x82\xcc 255 "
    "\x83\x6f\x83\x43\x83\x67\x82\xf0\x92\xb4\x82\xa6\x82\xc4\x82\xa2\x82\xdc\x82\xb7.";
// 4月〜6月.csv with WAVE DASH U+301C, which code page 932 lacks (its 〜 is U+FF5E): the title
// holds "?" for it, cut to the record's 8 bytes as "[4月?6月" is.
constexpr wchar_t kWaveDashCsv[] =
    L"4\x6708\x301c"
    L"6\x6708.csv";
constexpr char kWaveDashTitle[] = "[4\x8c\x8e?6\x8c\x8e";
constexpr char kFruitTitle[] = "[fruit] ";

std::wstring Widen(UINT code_page, const std::string& text) {
  if (text.empty()) return {};
  const int length =
      MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                      length);
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length,
                      nullptr, nullptr);
  return text;
}

// The witness: a window of the driver's that the hook in the program posts Form1's showings to.
HWND g_witness = nullptr;

bool StartWitness(const std::string& driver) {
  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.lpszClassName = L"KvnUiDriverWitness";
  RegisterClassW(&window_class);
  g_witness = CreateWindowW(L"KvnUiDriverWitness", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            nullptr, nullptr);
  const std::string folder = driver.substr(0, driver.find_last_of('\\') + 1);
  const HMODULE hook = LoadLibraryA((folder + "kvn_show_hook.dll").c_str());
  const auto proc =
      hook ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(hook, "ShowHook")))
           : nullptr;
  return g_witness && proc && SetWindowsHookExW(WH_CALLWNDPROC, proc, hook, 0);
}

// The last place Form1 was shown at since the last call, if it was shown.
std::optional<RECT> TakeWitness() {
  std::optional<RECT> shown;
  MSG message;
  while (PeekMessageW(&message, g_witness, WM_APP, WM_APP, PM_REMOVE)) {
    shown = RECT{
        static_cast<short>(LOWORD(message.wParam)), static_cast<short>(HIWORD(message.wParam)),
        static_cast<short>(LOWORD(message.lParam)), static_cast<short>(HIWORD(message.lParam))};
  }
  return shown;
}

// `expected` with the title record's text `title` in place of fruit's.
std::string WithTitle(std::string expected, const std::string& title) {
  const std::size_t at = expected.find(kFruitTitle);
  if (at != std::string::npos) expected.replace(at, title.size(), title);
  return expected;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

std::wstring ClassName(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// The text of another process's window, asked of the window itself.
std::wstring WindowText(HWND window) {
  wchar_t text[512] = {};
  DWORD_PTR result;
  SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                      5000, &result);
  return text;
}

// The top-level windows of process `pid`.
std::vector<HWND> WindowsOf(DWORD pid) {
  struct Search {
    DWORD pid;
    std::vector<HWND> windows;
  } search{pid, {}};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == s->pid) s->windows.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.windows;
}

HWND WaitForWindow(DWORD pid, const std::function<bool(HWND)>& matches, HANDLE process) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < kAppearTimeoutMs) {
    for (HWND window : WindowsOf(pid)) {
      if (matches(window)) return window;
    }
    if (WaitForSingleObject(process, 50) == WAIT_OBJECT_0) return nullptr;
  }
  return nullptr;
}

bool IsFileDialog(HWND window) {
  return IsWindowVisible(window) && ClassName(window) == L"#32770" &&
         GetDlgItem(window, kFileNameBoxId) != nullptr;
}

bool IsMessageBox(HWND window) {
  return IsWindowVisible(window) && ClassName(window) == L"#32770" &&
         GetDlgItem(window, kBoxTextId) != nullptr;
}

// CDM_GETFOLDERPATH writes into a buffer that must lie in the dialog's own process.
std::wstring DialogFolder(HANDLE process, HWND dialog) {
  constexpr SIZE_T kChars = MAX_PATH * 2;
  void* remote = VirtualAllocEx(process, nullptr, kChars * sizeof(wchar_t),
                                MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (!remote) return L"(VirtualAllocEx failed)";
  DWORD_PTR result = 0;
  std::wstring folder(kChars, L'\0');
  if (SendMessageTimeoutW(dialog, CDM_GETFOLDERPATH, kChars, reinterpret_cast<LPARAM>(remote),
                          SMTO_ABORTIFHUNG, 5000, &result) &&
      static_cast<LONG_PTR>(result) > 0) {
    ReadProcessMemory(process, remote, folder.data(), kChars * sizeof(wchar_t), nullptr);
  }
  VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  folder.resize(wcsnlen(folder.c_str(), kChars));
  return folder;
}

struct FilterList {
  std::vector<std::wstring> entries;
  LRESULT selected = -1;
};

FilterList DialogFilters(HWND dialog) {
  FilterList list;
  const HWND combo = GetDlgItem(dialog, kFilterComboId);
  const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, i, 0);
    std::wstring entry(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry.data()));
    entry.resize(static_cast<std::size_t>(length));
    list.entries.push_back(entry);
  }
  list.selected = SendMessageW(combo, CB_GETCURSEL, 0, 0);
  return list;
}

void Press(HWND dialog, int id) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

int ButtonCount(HWND box) {
  int count = 0;
  EnumChildWindows(
      box,
      [](HWND child, LPARAM param) -> BOOL {
        if (ClassName(child) == L"Button" && IsWindowVisible(child))
          ++*reinterpret_cast<int*>(param);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count;
}

// A file opened as another program would hold it, until the object goes.
class Holder {
 public:
  Holder(const std::string& path, DWORD share)
      : handle_(CreateFileA(path.c_str(), GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~Holder() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

enum class Action { kOpen, kCancel };
enum class Hold { kNothing, kCsvForWriting, kExportForWriting };

struct Case {
  const char* name;
  std::string folder_name;  // the program folder, in code page 932
  bool kelvane;             // the folder kelvane exists beside the program
  bool earlier_export;      // kelvane\temp.kvn exists before the run
  Hold hold;
  Action action;
  std::string typed;     // the file name typed, in the program folder
  std::string box_text;  // the failure box's text, in code page 932; empty: no box
  enum { kConverted, kUnchanged, kAbsent } export_after;
  DWORD linger_ms = 0;  // how long the dialog, and the box, stay open before the user acts
  const wchar_t* wide_csv = nullptr;  // fruit.csv copied to this name and typed in its place
  const char* title = kFruitTitle;    // the export's title record, cut to the record's length
};

struct Context {
  std::string program;
  std::string data;
  std::string work;
  std::string expected_export;
};

class CaseRun {
 public:
  CaseRun(const Context& context, const Case& c) : context_(context), case_(c) {}

  bool Run() {
    Prepare();
    if (failures_.empty()) Drive();
    CheckFiles();
    if (failures_.empty()) {
      std::printf("ok    %s (exit after %lu ms)\n", case_.name, exit_ms_);
      return true;
    }
    std::printf("FAIL  %s\n", case_.name);
    for (const std::string& failure : failures_) std::printf("        %s\n", failure.c_str());
    return false;
  }

 private:
  void Expect(bool condition, const std::string& failure) {
    if (!condition) failures_.push_back(failure);
  }

  void Prepare() {
    folder_ = context_.work + "\\" + case_.folder_name;
    export_folder_ = folder_ + "\\kelvane";
    export_path_ = export_folder_ + "\\temp.kvn";
    Expect(CreateDirectoryA(folder_.c_str(), nullptr), "cannot create " + folder_);
    Expect(CopyFileA(context_.program.c_str(), (folder_ + "\\csv2kvn.exe").c_str(), TRUE),
           "cannot copy the program");
    Expect(
        CopyFileA((context_.data + "\\fruit.csv").c_str(), (folder_ + "\\fruit.csv").c_str(), TRUE),
        "cannot copy fruit.csv");
    if (case_.wide_csv) {
      const std::wstring wide_csv = Widen(CP_ACP, folder_) + L"\\" + case_.wide_csv;
      Expect(
          CopyFileW(Widen(CP_ACP, context_.data + "\\fruit.csv").c_str(), wide_csv.c_str(), TRUE),
          "cannot copy fruit.csv to a name beyond code page 932");
    }
    if (case_.kelvane) Expect(CreateDirectoryA(export_folder_.c_str(), nullptr), "no kelvane");
    if (case_.earlier_export) std::ofstream(export_path_, std::ios::binary) << kEarlierExport;
  }

  void Drive() {
    std::string command = "\"" + folder_ + "\\csv2kvn.exe\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        context_.work.c_str(), &startup, &process)) {
      Expect(false, "cannot start the program: error " + std::to_string(GetLastError()));
      return;
    }
    CloseHandle(process.hThread);
    DriveProcess(process.hProcess, process.dwProcessId);
    if (WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0) {
      TerminateProcess(process.hProcess, 99);
      WaitForSingleObject(process.hProcess, kExitTimeoutMs);
    }
    CloseHandle(process.hProcess);
  }

  void DriveProcess(HANDLE process, DWORD pid) {
    TakeWitness();  // nothing left from an earlier case
    std::optional<Holder> holder;
    if (case_.hold == Hold::kCsvForWriting) {
      holder.emplace(folder_ + "\\fruit.csv", FILE_SHARE_READ | FILE_SHARE_WRITE);
    } else if (case_.hold == Hold::kExportForWriting) {
      holder.emplace(export_path_, FILE_SHARE_READ);
    }
    if (holder) Expect(holder->held(), "cannot hold the file open");

    const HWND dialog = WaitForWindow(pid, IsFileDialog, process);
    if (!dialog) return Expect(false, "no open dialog appeared");
    CheckForm(pid);
    CheckDialog(process, dialog);
    Linger(process, "the dialog");

    if (case_.action == Action::kCancel) {
      Press(dialog, IDCANCEL);
    } else {
      const std::wstring typed = case_.wide_csv ? Widen(CP_ACP, folder_) + L"\\" + case_.wide_csv
                                                : Widen(CP_ACP, folder_ + "\\" + case_.typed);
      DWORD_PTR result;
      SendMessageTimeoutW(GetDlgItem(dialog, kFileNameBoxId), WM_SETTEXT, 0,
                          reinterpret_cast<LPARAM>(typed.c_str()), SMTO_ABORTIFHUNG, 5000, &result);
      Press(dialog, IDOK);
    }
    DWORD last_step = GetTickCount();

    if (!case_.box_text.empty()) {
      const HWND box = WaitForWindow(pid, IsMessageBox, process);
      if (!box) return Expect(false, "no failure box appeared");
      const std::wstring caption = WindowText(box);
      const std::wstring text = WindowText(GetDlgItem(box, kBoxTextId));
      Expect(caption == L"csv2kvn", "box caption: " + Utf8(caption));
      Expect(text == Widen(932, case_.box_text), "box text: " + Utf8(text));
      Expect(ButtonCount(box) == 1, "box buttons: " + std::to_string(ButtonCount(box)));
      // The icon's handle is the program's own, so only its presence can be seen from here.
      Expect(SendMessageW(GetDlgItem(box, kBoxIconId), STM_GETICON, 0, 0) != 0, "no icon");
      Linger(process, "the failure box");
      Press(box, IDOK);
      last_step = GetTickCount();
    }

    // Form1 shows, off the screen, once it is the main window, until the program ends. When the
    // timer's period has run out meanwhile that is a moment only, too short for any sampling:
    // the witness inside the program reports it (show_hook.cc).
    if (WaitForSingleObject(process, kExitTimeoutMs) != WAIT_OBJECT_0) {
      return Expect(false, "the program did not end by itself");
    }
    std::optional<RECT> shown_at = TakeWitness();
    exit_ms_ = GetTickCount() - last_step;
    Expect(shown_at.has_value(), "Form1 was never shown");
    if (shown_at) Expect(IsOffScreen(*shown_at), "Form1 shown at " + Describe(*shown_at));
    DWORD code = 99;
    GetExitCodeProcess(process, &code);
    Expect(code == 0, "exit code " + std::to_string(code));
    Expect(exit_ms_ <= kExitBoundMs, "ended only after " + std::to_string(exit_ms_) + " ms");
  }

  // The program waits while the user does; the timer's ticks meanwhile change nothing.
  void Linger(HANDLE process, const char* what) {
    if (case_.linger_ms == 0) return;
    Expect(WaitForSingleObject(process, case_.linger_ms) == WAIT_TIMEOUT,
           std::string("the program ended while ") + what + " was open");
  }

  static bool IsOffScreen(const RECT& rect) {
    return rect.left == -250 && rect.top == -200 && rect.right == -125 && rect.bottom == -118;
  }
  static std::string Describe(const RECT& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " to " +
           std::to_string(rect.right) + "," + std::to_string(rect.bottom);
  }

  // Form1 exists, hidden, wholly above and left of the screen while the dialog is open.
  void CheckForm(DWORD pid) {
    for (HWND window : WindowsOf(pid)) {
      if (ClassName(window) == L"TForm1") form_ = window;
    }
    if (!form_) return Expect(false, "no window TForm1");
    RECT rect;
    GetWindowRect(form_, &rect);
    Expect(IsOffScreen(rect), "Form1 at " + Describe(rect));
    Expect(!IsWindowVisible(form_), "Form1 is visible while the dialog is open");
    Expect(WindowText(form_) == L"Form1", "Form1's caption: " + Utf8(WindowText(form_)));
  }

  void CheckDialog(HANDLE process, HWND dialog) {
    if (case_.kelvane) {
      const std::wstring folder = DialogFolder(process, dialog);
      Expect(folder == Widen(CP_ACP, export_folder_), "dialog folder: " + Utf8(folder));
    }
    const FilterList filters = DialogFilters(dialog);
    const std::vector<std::wstring> expected = {Widen(932, kCsvFilter), Widen(932, kAllFilter)};
    std::string got;
    for (const std::wstring& entry : filters.entries) got += " [" + Utf8(entry) + "]";
    Expect(filters.entries == expected, "filter entries:" + got);
    Expect(filters.selected == 0, "selected filter " + std::to_string(filters.selected));
    Expect(WindowText(dialog).find(L"csv2kvn") == std::wstring::npos,
           "the dialog has a title of ours");
    Expect((GetWindowLongW(dialog, GWL_STYLE) & WS_THICKFRAME) != 0,
           "the dialog cannot be resized");
    const HWND read_only_box = GetDlgItem(dialog, kReadOnlyBoxId);
    Expect(!read_only_box || !IsWindowVisible(read_only_box), "the read-only box shows");
    // Wholly on the work area of its monitor (where the mouse is), not under the task bar.
    RECT rect;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetWindowRect(dialog, &rect);
    GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    Expect(rect.left >= work.left && rect.top >= work.top && rect.right <= work.right &&
               rect.bottom <= work.bottom,
           "the dialog at " + Describe(rect) + " leaves the work area " + Describe(work));
  }

  void CheckFiles() {
    std::vector<std::string> entries = FolderEntries(export_folder_);
    switch (case_.export_after) {
      case Case::kConverted:
        Expect(ReadFileBytes(export_path_) == WithTitle(context_.expected_export, case_.title),
               std::string("the export file differs from fruit.kvn with the title ") + case_.title);
        Expect(entries.size() == 1, "kelvane holds " + std::to_string(entries.size()) + " entries");
        break;
      case Case::kUnchanged:
        Expect(ReadFileBytes(export_path_) == kEarlierExport, "the earlier export file changed");
        Expect(entries.size() == 1, "kelvane holds " + std::to_string(entries.size()) + " entries");
        break;
      case Case::kAbsent:
        Expect(!Exists(export_path_), "an export file is there");
        Expect(entries.empty(), "kelvane holds " + std::to_string(entries.size()) + " entries");
        break;
    }
    if (!case_.kelvane) Expect(!Exists(export_folder_), "kelvane was created");
  }

  const Context& context_;
  const Case& case_;
  std::string folder_;
  std::string export_folder_;
  std::string export_path_;
  HWND form_ = nullptr;
  DWORD exit_ms_ = 0;
  std::vector<std::string> failures_;
};

std::size_t AnsiBytes(const std::wstring& wide) {
  return static_cast<std::size_t>(WideCharToMultiByte(
      CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr));
}

// Writes `text` to the wide name `path`, creating the file.
bool WriteWide(const std::wstring& path, const std::string& text) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == text.size();
}

std::string ReadWide(const std::wstring& path) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "(missing)";
  std::string text(4096, '\0');
  DWORD got = 0;
  ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &got, nullptr);
  CloseHandle(file);
  text.resize(got);
  return text;
}

// The program started from a folder whose path is longer than 260 bytes: it refuses in one box
// before its dialog, ends with code 1, and deletes nothing, neither its own kelvane\temp.kvn nor
// the one in the current folder (which a program without its own folder would take for its).
bool RunDeepFolderCase(const Context& context) {
  std::vector<std::string> failures;
  auto expect = [&](bool condition, const std::string& failure) {
    if (!condition) failures.push_back(failure);
  };
  // Folders named in double-byte characters (あ), as a Japanese user names them: the path is
  // short in characters, so Windows starts it, and long in the ANSI bytes the program works in.
  std::wstring folder = Widen(CP_ACP, context.work) + L"\\deep";
  expect(CreateDirectoryW(folder.c_str(), nullptr), "cannot create the deep folder");
  while (AnsiBytes(folder) < 262) {
    folder += L"\\" + std::wstring(30, L'\x3042');
    expect(CreateDirectoryW(folder.c_str(), nullptr), "cannot create a deep folder");
  }
  const std::wstring program = folder + L"\\csv2kvn.exe";
  const std::wstring current = Widen(CP_ACP, context.work) + L"\\current";
  for (const std::wstring& base : {folder, current}) {
    if (base == current) expect(CreateDirectoryW(base.c_str(), nullptr), "no current folder");
    expect(CreateDirectoryW((base + L"\\kelvane").c_str(), nullptr), "no kelvane");
    expect(WriteWide(base + L"\\kelvane\\temp.kvn", kEarlierExport), "no earlier export");
  }
  expect(CopyFileW(Widen(CP_ACP, context.program).c_str(), program.c_str(), TRUE),
         "cannot copy the program");
  const std::size_t export_bytes = AnsiBytes(folder + L"\\kelvane\\temp.kvn");

  std::wstring command = L"\"" + program + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (failures.empty() && CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE,
                                         0, nullptr, current.c_str(), &startup, &process)) {
    CloseHandle(process.hThread);
    const HWND box = WaitForWindow(process.dwProcessId, IsMessageBox, process.hProcess);
    expect(box != nullptr, "no box appeared");
    for (HWND window : WindowsOf(process.dwProcessId)) {
      expect(!IsFileDialog(window), "the open dialog appeared");
    }
    if (box) {
      const std::wstring text = WindowText(GetDlgItem(box, kBoxTextId));
      const std::string expected =
          kExportTooLongHead + std::to_string(export_bytes) + kExportTooLongTail;
      expect(WindowText(box) == L"csv2kvn", "box caption: " + Utf8(WindowText(box)));
      expect(text == Widen(932, expected), "box text: " + Utf8(text));
      Press(box, IDOK);
    }
    if (WaitForSingleObject(process.hProcess, kExitTimeoutMs) != WAIT_OBJECT_0) {
      expect(false, "the program did not end");
      TerminateProcess(process.hProcess, 99);
    }
    DWORD code = 99;
    GetExitCodeProcess(process.hProcess, &code);
    expect(code == 1, "exit code " + std::to_string(code));
    CloseHandle(process.hProcess);
  } else {
    expect(false, "cannot start the program: error " + std::to_string(GetLastError()));
  }
  for (const std::wstring& base : {folder, current}) {
    expect(ReadWide(base + L"\\kelvane\\temp.kvn") == kEarlierExport,
           "a kelvane\\temp.kvn was deleted or changed");
  }
  const char* name = "deep-program-folder";
  if (failures.empty()) {
    std::printf("ok    %s (%zu-byte program path refused)\n", name, AnsiBytes(program));
    return true;
  }
  std::printf("FAIL  %s\n", name);
  for (const std::string& failure : failures) std::printf("        %s\n", failure.c_str());
  return false;
}

std::wstring VersionString(const std::vector<char>& info, const wchar_t* block,
                           const wchar_t* key) {
  void* value = nullptr;
  UINT length = 0;
  const std::wstring query = std::wstring(L"\\StringFileInfo\\") + block + L"\\" + key;
  if (!VerQueryValueW(info.data(), query.c_str(), &value, &length) || length == 0) return {};
  return std::wstring(static_cast<const wchar_t*>(value));
}

bool HasNonAscii(const std::wstring& text) {
  for (wchar_t c : text) {
    if (c > 0x7F) return true;
  }
  return false;
}

// The version information of `program`, read back as Explorer reads it: Japanese first, then
// English, with the build's version in the fixed part and in the texts; and its manifest.
bool CheckResources(const std::string& program) {
  std::vector<std::string> failures;
  auto expect = [&](bool condition, const std::string& failure) {
    if (!condition) failures.push_back(failure);
  };
  const std::wstring path = Widen(CP_ACP, program);
  DWORD ignored = 0;
  std::vector<char> info(GetFileVersionInfoSizeW(path.c_str(), &ignored));
  if (info.empty() ||
      !GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(info.size()), info.data())) {
    expect(false, "no version information");
  } else {
    struct Translation {
      WORD language;
      WORD code_page;
    }* translations = nullptr;
    UINT length = 0;
    VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation",
                   reinterpret_cast<void**>(&translations), &length);
    expect(length == 2 * sizeof(Translation) && translations[0].language == 0x0411 &&
               translations[0].code_page == 1200 && translations[1].language == 0x0409 &&
               translations[1].code_page == 1200,
           "translations are not 0411 and 0409 in Unicode");
    VS_FIXEDFILEINFO* fixed = nullptr;
    VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length);
    const std::wstring fixed_version =
        fixed ? std::to_wstring(HIWORD(fixed->dwProductVersionMS)) + L"." +
                    std::to_wstring(LOWORD(fixed->dwProductVersionMS)) + L"." +
                    std::to_wstring(HIWORD(fixed->dwProductVersionLS))
              : L"(none)";
    for (const wchar_t* block : {L"041104B0", L"040904B0"}) {
      const std::string where = " in " + Utf8(block);
      const bool japanese = block[3] == L'1';
      const std::wstring description = VersionString(info, block, L"FileDescription");
      expect(!description.empty() && HasNonAscii(description) == japanese,
             "file description" + where + ": " + Utf8(description));
      expect(VersionString(info, block, L"LegalCopyright").find(L"Copyright") == 0,
             "no copyright" + where);
      expect(VersionString(info, block, L"ProductVersion") == fixed_version &&
                 VersionString(info, block, L"FileVersion") == fixed_version,
             "versions" + where + " differ from " + Utf8(fixed_version));
    }
  }
  // The manifest: per-monitor DPI awareness, and the system's code page kept.
  const HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  const HRSRC manifest = module ? FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))
                                : nullptr;  // RT_MANIFEST
  if (!manifest) {
    expect(false, "no manifest");
  } else {
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, manifest)));
    const std::string text(bytes, SizeofResource(module, manifest));
    expect(text.find("PerMonitorV2") != std::string::npos, "the manifest lacks PerMonitorV2");
    expect(text.find("supportedOS") != std::string::npos, "the manifest names no Windows version");
    expect(text.find("activeCodePage") == std::string::npos, "the manifest sets a code page");
  }
  expect(module && FindResourceW(module, L"MAINICON", MAKEINTRESOURCEW(14)),
         "no icon MAINICON");  // RT_GROUP_ICON
  if (module) FreeLibrary(module);

  const std::string name = "resources of " + program.substr(program.find_last_of('\\') + 1);
  if (failures.empty()) {
    std::printf("ok    %s\n", name.c_str());
    return true;
  }
  std::printf("FAIL  %s\n", name.c_str());
  for (const std::string& failure : failures) std::printf("        %s\n", failure.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: kvn_ui_driver.exe PROGRAM.exe DATA_FOLDER WORK_FOLDER [CASE...]\n", stderr);
    return 2;
  }
  SetProcessDPIAware();  // window places in the screen's own pixels, as the program sees them
  char driver[MAX_PATH];
  GetModuleFileNameA(nullptr, driver, MAX_PATH);
  if (!StartWitness(driver)) {
    std::printf("FAIL  cannot set the hook that sees Form1 shown\n");
    return 1;
  }
  if (GetACP() != 932) {
    std::printf("FAIL  the system code page is %u, not 932\n", GetACP());
    return 1;
  }
  Context context{argv[1], argv[2], argv[3], ReadFileBytes(std::string(argv[2]) + "\\fruit.kvn")};
  if (!CreateDirectoryA(context.work.c_str(), nullptr)) {
    std::printf("FAIL  cannot create %s\n", context.work.c_str());
    return 1;
  }

  using enum Action;
  const Case cases[] = {
      {"convert", "convert", true, true, Hold::kNothing, kOpen, "fruit.csv", "", Case::kConverted,
       2500},
      {"cancel-without-export", "cancel1", true, false, Hold::kNothing, kCancel, "", "",
       Case::kAbsent},
      {"cancel-with-export", "cancel2", true, true, Hold::kNothing, kCancel, "", "", Case::kAbsent},
      {"missing-file", "missing", true, true, Hold::kNothing, kOpen, "nothere.csv", kFileNotFound,
       Case::kUnchanged, 2500},
      {"no-kelvane", "nokelvane", false, false, Hold::kNothing, kOpen, "fruit.csv", kBadFileName,
       Case::kAbsent},
      {"csv-held-for-writing", "csvheld", true, true, Hold::kCsvForWriting, kOpen, "fruit.csv",
       kInUse, Case::kUnchanged},
      {"export-held-open", "exportheld", true, true, Hold::kExportForWriting, kOpen, "fruit.csv",
       kInUse, Case::kUnchanged},
      {"folder-name-ending-in-5c", kFolderWith5C, true, false, Hold::kNothing, kOpen, "fruit.csv",
       "", Case::kConverted},
      {"name-beyond-code-page-932", "wavedash", true, true, Hold::kNothing, kOpen, "", "",
       Case::kConverted, 0, kWaveDashCsv, kWaveDashTitle},
  };

  int failed = 0;
  int run = 0;
  for (const Case& c : cases) {
    bool wanted = argc == 4;
    for (int i = 4; i < argc; ++i) wanted = wanted || std::string(argv[i]) == c.name;
    if (!wanted) continue;
    ++run;
    if (!CaseRun(context, c).Run()) ++failed;
  }
  const std::string build = context.program.substr(0, context.program.find_last_of('\\') + 1);
  const std::vector<std::pair<std::string, std::function<bool()>>> checks = {
      {"deep-program-folder", [&] { return RunDeepFolderCase(context); }},
      {"resources",
       [&] {
         bool ok = true;
         for (const char* name : {"csv2kvn.exe", "csv2kvn-batch.exe", "kvn.exe"}) {
           if (name == std::string("kvn.exe") && !Exists(build + name)) continue;
           ok = CheckResources(build + name) && ok;
         }
         return ok;
       }},
  };
  for (const auto& [name, check] : checks) {
    bool wanted = argc == 4;
    for (int i = 4; i < argc; ++i) wanted = wanted || std::string(argv[i]) == name;
    if (!wanted) continue;
    ++run;
    if (!check()) ++failed;
  }
  std::printf("%d of %d cases passed\n", run - failed, run);
  return failed == 0 && run > 0 ? 0 : 1;
}
