// Interrupts of a command-line run (Ctrl+C, a closed terminal, a kill that can be caught): the
// program still ends as the interrupt says, but first removes the temporary file it is writing.
#pragma once

#include <string>

#include "platform/file_system.h"
#include "platform/path.h"

namespace csv2kvn {

/// Installs the handlers: SIGINT, SIGTERM, SIGHUP and SIGQUIT on POSIX, which then end the
/// program with that signal's own status; the console's Ctrl+C, Ctrl+Break and close on
/// Windows. Called once, at the start of a program. On POSIX SIGBUS too, which a mapped CSV
/// file raises when another program cuts it while it is read: the temporary file goes as well,
/// and `bus_error_message` (a whole line, written as it is) goes to stderr before the program
/// ends with that signal.
void InstallInterruptCleanup(std::string bus_error_message = {});

/// No folder: a name removed on an interrupt is a path of its own.
inline constexpr FileHandle kNoFolder = -1;

/// While it lives, an interrupt deletes the temporary file named `name` (open as `file` of the
/// real file system until MarkClosed) before the program ends; `name` is relative to `folder`,
/// a folder the real file system holds open (POSIX), unless that is kNoFolder. Only the real
/// file layers make these, for the files they create. Holds a copy of the name made in advance,
/// since the handler may not allocate; a name that does not fit is not registered.
class RemovedOnInterrupt {
 public:
  RemovedOnInterrupt(const NativeName& name, FileHandle file,
                     FileHandle folder = kNoFolder) noexcept;
  ~RemovedOnInterrupt();

  RemovedOnInterrupt(const RemovedOnInterrupt&) = delete;
  RemovedOnInterrupt& operator=(const RemovedOnInterrupt&) = delete;

  /// Call before the file is closed: from then on the handler deletes it by its path.
  void MarkClosed() noexcept;

 private:
  int slot_;
};

/// While it lives, interrupts of this thread wait, so that a temporary file is created and
/// registered in one step (POSIX; on Windows the console handler runs on a thread of its own
/// and leftovers of that moment go to the next run's sweep). A thread started meanwhile keeps
/// them blocked for good, as every thread from TryStartThread does (threads.h). They nest: the
/// outermost one lets the interrupts through when it goes.
class InterruptsDeferred {
 public:
  InterruptsDeferred();
  ~InterruptsDeferred();

  InterruptsDeferred(const InterruptsDeferred&) = delete;
  InterruptsDeferred& operator=(const InterruptsDeferred&) = delete;
};

/// For the backends' handlers: calls `remove` for every registered file. Async-signal-safe.
void ForEachFileRemovedOnInterrupt(void (*remove)(const NativeChar* name, FileHandle folder,
                                                  FileHandle file, bool open));

}  // namespace csv2kvn
