// kvn_ui_driver.exe: drives csv2kvn.exe from another process as a user would, under Wine or
// Windows. For each case it prepares a program folder, starts the program, checks its hidden
// window and its open dialog, types a path and presses Open or Cancel, reads and closes the
// failure box, and checks the exit code, the time to exit and the export file's bytes.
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
      const std::wstring typed = Widen(CP_ACP, folder_ + "\\" + case_.typed);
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

    // Form1 shows, off the screen, once it is the main window, until the program ends.
    bool shown = false;
    RECT shown_at = {};
    while (WaitForSingleObject(process, 10) == WAIT_TIMEOUT) {
      if (GetTickCount() - last_step > kExitTimeoutMs) {
        return Expect(false, "the program did not end by itself");
      }
      if (!shown && IsWindowVisible(form_)) {
        shown = true;
        GetWindowRect(form_, &shown_at);
      }
    }
    exit_ms_ = GetTickCount() - last_step;
    Expect(shown, "Form1 was never shown");
    if (shown) Expect(IsOffScreen(shown_at), "Form1 shown at " + Describe(shown_at));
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
  }

  void CheckFiles() {
    std::vector<std::string> entries = FolderEntries(export_folder_);
    switch (case_.export_after) {
      case Case::kConverted:
        Expect(ReadFileBytes(export_path_) == context_.expected_export,
               "the export file differs from fruit.kvn");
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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: kvn_ui_driver.exe PROGRAM.exe DATA_FOLDER WORK_FOLDER [CASE...]\n", stderr);
    return 2;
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
  std::printf("%d of %d cases passed\n", run - failed, run);
  return failed == 0 && run > 0 ? 0 : 1;
}
