// POSIX interrupts: the handler unlinks the registered files (unlink is async-signal-safe), then
// gives the signal back to its default action, so the program ends with the signal's status.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "platform/interrupts.h"

namespace csv2kvn {
namespace {

constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The mask before the outermost InterruptsDeferred of this thread, and how deep they nest.
thread_local sigset_t saved_mask;
thread_local int deferred_depth = 0;

// The line that SIGBUS writes; made before any handler can run, never changed after.
std::string* bus_error_message = nullptr;

void RemoveFile(const char* name, FileHandle folder, FileHandle, bool) {
  if (folder == kNoFolder) {
    unlink(name);
  } else {
    unlinkat(static_cast<int>(folder), name, 0);
  }
}

void OnInterrupt(int signal_number) {
  ForEachFileRemovedOnInterrupt(RemoveFile);
  // Blocked while this handler runs; delivered with its default action once it returns.
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

// Whether a thread has taken SIGBUS: each thread that touches the cut mapping takes its own.
std::atomic<bool> bus_error_taken{false};

void OnBusError(int signal_number) {
  // Only the first thread removes the files and says why; the others wait for it to end the
  // process, so that the line comes once.
  if (bus_error_taken.exchange(true)) {
    while (true) pause();
  }
  ForEachFileRemovedOnInterrupt(RemoveFile);
  if (bus_error_message && !bus_error_message->empty()) {
    [[maybe_unused]] const ssize_t written =
        write(STDERR_FILENO, bus_error_message->data(), bus_error_message->size());
  }
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

}  // namespace

void InstallInterruptCleanup(std::string message_on_bus_error) {
  bus_error_message = new std::string(std::move(message_on_bus_error));  // lives to the end
  struct sigaction bus = {};
  bus.sa_handler = OnBusError;
  sigemptyset(&bus.sa_mask);
  sigaction(SIGBUS, &bus, nullptr);
  // A write past the file-size limit (ulimit -f) then fails with EFBIG and is reported like any
  // failed write, instead of ending the process and leaving its temporary file.
  signal(SIGXFSZ, SIG_IGN);
  struct sigaction action = {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  for (const int signal_number : kInterrupts) sigaddset(&action.sa_mask, signal_number);
  for (const int signal_number : kInterrupts) {
    // An interrupt ignored by the parent (nohup, a background job's SIGINT) stays ignored.
    struct sigaction old;
    if (sigaction(signal_number, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(signal_number, &action, nullptr);
  }
}

InterruptsDeferred::InterruptsDeferred() {
  if (deferred_depth++ > 0) return;
  sigset_t interrupts;
  sigemptyset(&interrupts);
  for (const int signal_number : kInterrupts) sigaddset(&interrupts, signal_number);
  pthread_sigmask(SIG_BLOCK, &interrupts, &saved_mask);
}

InterruptsDeferred::~InterruptsDeferred() {
  if (--deferred_depth > 0) return;
  pthread_sigmask(SIG_SETMASK, &saved_mask, nullptr);
}

}  // namespace csv2kvn
