#include "csv/line_ranges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/threads.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#endif

namespace csv2kvn {
namespace {

TEST(LineRangesTest, ForEachLineRangeCoversEveryLineOnce) {
  for (int parts : {1, 2, 3, 8}) {
    std::vector<int> seen(101, 0);
    LineWorkers workers;
    ForEachLineRange(workers, 1, 100, parts, [&](int, int first, int last) {
      for (int k = first; k <= last; ++k) ++seen[static_cast<std::size_t>(k)];
    });
    for (int k = 1; k <= 100; ++k) EXPECT_EQ(seen[static_cast<std::size_t>(k)], 1) << parts;
  }
}

// Work beside a round runs on the calling thread, once, whether or not workers start; what it
// throws passes on only after every part that began has ended.
TEST(LineRangesTest, WorkBesideARoundRunsOnTheCallingThread) {
  for (const int allowed : {-1, 0, 2}) {
    std::optional<ThreadStartFailuresForTesting> failures;
    if (allowed >= 0) failures.emplace(allowed);
    for (const bool throws : {false, true}) {
      LineWorkers workers;
      std::vector<int> seen(101, 0);
      std::thread::id beside_thread;
      int beside_runs = 0;
      const auto run = [&] {
        ForEachLineRange(
            workers, 1, 100, 8,
            [&](int, int first, int last) {
              for (int k = first; k <= last; ++k) ++seen[static_cast<std::size_t>(k)];
            },
            [&] {
              beside_thread = std::this_thread::get_id();
              ++beside_runs;
              if (throws) throw std::runtime_error("beside");
            });
      };
      if (throws) {
        EXPECT_THROW(run(), std::runtime_error) << allowed;
        // Parts not begun when it threw are given up; those that began have ended.
        for (int k = 1; k <= 100; ++k) EXPECT_LE(seen[static_cast<std::size_t>(k)], 1);
      } else {
        run();
        for (int k = 1; k <= 100; ++k) EXPECT_EQ(seen[static_cast<std::size_t>(k)], 1) << allowed;
      }
      EXPECT_EQ(beside_runs, 1);
      EXPECT_EQ(beside_thread, std::this_thread::get_id());
    }
  }
}

TEST(LineRangesTest, PartsWhoseThreadCannotStartRunOnTheCallingThread) {
  for (const int allowed : {0, 1, 3}) {
    const ThreadStartFailuresForTesting failures(allowed);
    std::vector<int> seen(101, 0);
    std::vector<std::thread::id> runners(8);
    LineWorkers workers;
    ForEachLineRange(workers, 1, 100, 8, [&](int part, int first, int last) {
      runners[static_cast<std::size_t>(part)] = std::this_thread::get_id();
      for (int k = first; k <= last; ++k) ++seen[static_cast<std::size_t>(k)];
    });
    for (int k = 1; k <= 100; ++k) EXPECT_EQ(seen[static_cast<std::size_t>(k)], 1) << allowed;
    // The parts are shared out as threads come free, so which thread runs how many depends on
    // timing; but with no thread started the calling thread runs them all, and no more threads
    // than started (and the caller) ran any.
    const auto here =
        static_cast<int>(std::count(runners.begin(), runners.end(), std::this_thread::get_id()));
    if (allowed == 0) {
      EXPECT_EQ(here, 8);
    }
    std::sort(runners.begin(), runners.end());
    const auto distinct = std::unique(runners.begin(), runners.end()) - runners.begin();
    EXPECT_LE(distinct, allowed + 1) << allowed;
  }
}

TEST(LineRangesTest, OnePoolStartsItsThreadsOnceForEveryRound) {
  // Many rounds, as the batches of a large export: the threads that start serve all of them.
  for (const int allowed : {0, 2, 7}) {
    const ThreadStartFailuresForTesting failures(allowed);
    LineWorkers workers;
    std::vector<int> seen(1001, 0);
    for (int round = 0; round < 100; ++round) {
      ForEachLineRange(workers, round * 10 + 1, round * 10 + 10, 8, [&](int, int first, int last) {
        for (int k = first; k <= last; ++k) ++seen[static_cast<std::size_t>(k)];
      });
    }
    for (int k = 1; k <= 1000; ++k) ASSERT_EQ(seen[static_cast<std::size_t>(k)], 1) << allowed;
    EXPECT_EQ(failures.started(), allowed);
  }
}

TEST(LineRangesTest, APartThatThrowsOnTheCallingThreadWaitsForTheOthers) {
  // What the calling thread throws passes on only once no worker runs a part of the round.
  LineWorkers workers;
  std::vector<int> done(8, 0);
  EXPECT_THROW(workers.Run(8,
                           [&](int part) {
                             if (part == 0) throw std::runtime_error("part 0");
                             std::this_thread::sleep_for(std::chrono::milliseconds(5));
                             done[static_cast<std::size_t>(part)] = 1;
                           }),
               std::runtime_error);
  // Every part begun has ended: the pool runs the next round at once and correctly.
  std::vector<int> seen(8, 0);
  workers.Run(8, [&](int part) { ++seen[static_cast<std::size_t>(part)]; });
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 8);
}

#ifndef _WIN32
// The address space the process holds now, in bytes.
std::size_t AddressSpaceInUse() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  unsigned long pages = 0;
  if (statm) {
    if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

TEST(LineRangesTest, WorkersStartOnlyWhereTheAddressSpaceLimitLeavesTheReserve) {
  // In a child process, whose limit (ulimit -v) leaves less than the reserve and then more.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int failed = 0;
    rlimit limit;
    getrlimit(RLIMIT_AS, &limit);
    for (const bool roomy : {false, true}) {
      const std::size_t room =
          roomy ? kThreadStartReserve + (std::size_t{64} << 20) : kThreadStartReserve / 2;
      limit.rlim_cur = AddressSpaceInUse() + room;
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(10);
      const ThreadStartFailuresForTesting counted(1000);
      LineWorkers workers;
      std::vector<int> seen(8, 0);
      workers.Run(8, [&](int part) { ++seen[static_cast<std::size_t>(part)]; });
      if (std::count(seen.begin(), seen.end(), 1) != 8) failed |= 1;
      if ((counted.started() > 0) != roomy) failed |= roomy ? 2 : 4;
    }
    _exit(failed);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a part not run once, 2: no worker with room, "
                                       "4: a worker without room";
}
#endif

}  // namespace
}  // namespace csv2kvn
