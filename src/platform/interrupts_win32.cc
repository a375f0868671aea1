// Windows interrupts: the console control handler runs on a thread of its own while the program
// goes on writing, so an open temporary file is only marked for deletion through its handle
// (opened with DELETE access) and goes when the process ends and closes it; a closed one is
// deleted by its path. Then the default handler ends the process.
#include <windows.h>

#include <string>

#include "platform/interrupts.h"

namespace csv2kvn {
namespace {

void RemoveFile(const wchar_t* name, FileHandle, FileHandle file, bool open) {
  if (open) {
    FILE_DISPOSITION_INFO disposition = {};
    disposition.DeleteFile = TRUE;
    SetFileInformationByHandle(reinterpret_cast<HANDLE>(file), FileDispositionInfo, &disposition,
                               sizeof(disposition));
  } else {
    DeleteFileW(name);
  }
}

BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
    ForEachFileRemovedOnInterrupt(RemoveFile);
  }
  return FALSE;  // the default handler ends the process
}

}  // namespace

void InstallInterruptCleanup(std::string) { SetConsoleCtrlHandler(OnConsoleControl, TRUE); }

InterruptsDeferred::InterruptsDeferred() = default;
InterruptsDeferred::~InterruptsDeferred() = default;

}  // namespace csv2kvn
