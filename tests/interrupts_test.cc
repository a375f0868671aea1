// An interrupt while the export is being written: the program ends with the interrupt's own
// status, and its temporary file goes with it. Each case runs in a child process of its own.
#include "platform/interrupts.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "platform/file_system.h"
#include "platform/replacement_file.h"
#include "platform/threads.h"
#include "real_file_system.h"
#include "scratch_folder.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#endif

namespace csv2kvn {
namespace {

#ifndef _WIN32
void InterruptWhileWriting(const std::string& path, int signal_number, bool installed) {
  const rlimit no_core = {0, 0};
  setrlimit(RLIMIT_CORE, &no_core);  // SIGQUIT's default action dumps a core
  if (installed) InstallInterruptCleanup();
  ReplacementFile file(RealFileSystem(), Path(path), 0, {});
  file.Append("the new export, half written");
  raise(signal_number);
}

TEST(InterruptsDeathTest, AnInterruptRemovesTheTemporaryFileAndEndsWithItsSignal) {
  struct Case {
    int signal_number;
    bool installed;
    std::size_t entries;  // in the folder afterwards
  };
  for (const Case& test : {Case{SIGINT, true, 1}, Case{SIGTERM, true, 1}, Case{SIGHUP, true, 1},
                           Case{SIGQUIT, true, 1}, Case{SIGTERM, false, 2}}) {
    const testing::ScratchFolder scratch;
    scratch.Write("temp.kvn", "earlier");
    EXPECT_EXIT(InterruptWhileWriting(scratch.Path("temp.kvn"), test.signal_number, test.installed),
                ::testing::KilledBySignal(test.signal_number), "")
        << test.signal_number;
    EXPECT_EQ(scratch.Entries().size(), test.entries) << test.signal_number;
    EXPECT_EQ(scratch.Read("temp.kvn"), "earlier") << test.signal_number;
  }
}

TEST(InterruptsDeathTest, AnInterruptAfterTheCommitRemovesNothing) {
  const testing::ScratchFolder scratch;
  EXPECT_EXIT(
      {
        InstallInterruptCleanup();
        ReplacementFile file(RealFileSystem(), Path(scratch.Path("temp.kvn")), 0, {});
        file.Append("new");
        file.Commit();
        raise(SIGINT);
      },
      ::testing::KilledBySignal(SIGINT), "");
  EXPECT_EQ(scratch.Entries(), std::set<std::string>{"temp.kvn"});
  EXPECT_EQ(scratch.Read("temp.kvn"), "new");
}

// An interrupt for the process while a temporary file is created and registered, with worker
// threads running: the workers do not take it, so it waits for the main thread, which then
// knows the file and removes it.
TEST(InterruptsDeathTest, AnInterruptWaitsForTheRegistrationWhileWorkersRun) {
  const testing::ScratchFolder scratch;
  scratch.Write("temp.kvn", "earlier");
  EXPECT_EXIT(
      {
        InstallInterruptCleanup();
        WorkerPool workers(2);
        workers.Run(3, [](int) {});  // two workers started, waiting for the next round
        Path temp_path;
        FileHandle file;
        {
          // The file layer registers the file it creates before the interrupt gets through.
          const InterruptsDeferred deferred;
          RealFileSystem().CreateReplacement(Path(scratch.Path("temp.kvn")), &temp_path, &file);
          kill(getpid(), SIGHUP);  // for the process: any thread that takes it may run the handler
          // Every thread defers it, so it stays pending for the process until the region ends.
          sigset_t pending;
          do {
            sigpending(&pending);
          } while (!sigismember(&pending, SIGHUP));
        }
        std::this_thread::sleep_for(std::chrono::seconds(5));  // not reached
      },
      ::testing::KilledBySignal(SIGHUP), "");
  EXPECT_EQ(scratch.Entries(), std::set<std::string>{"temp.kvn"});
  EXPECT_EQ(scratch.Read("temp.kvn"), "earlier");
}
#endif

}  // namespace
}  // namespace csv2kvn
