#include "csv/line_ranges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "platform/threads.h"

namespace csv2kvn {
namespace {

TEST(LineRangesTest, ForEachLineRangeCoversEveryLineOnce) {
  for (int parts : {1, 2, 3, 8}) {
    std::vector<int> seen(101, 0);
    ForEachLineRange(1, 100, parts, [&](int, int first, int last) {
      for (int k = first; k <= last; ++k) ++seen[static_cast<std::size_t>(k)];
    });
    for (int k = 1; k <= 100; ++k) EXPECT_EQ(seen[static_cast<std::size_t>(k)], 1) << parts;
  }
}

TEST(LineRangesTest, PartsWhoseThreadCannotStartRunOnTheCallingThread) {
  for (const int allowed : {0, 1, 3}) {
    const ThreadStartFailuresForTesting failures(allowed);
    std::vector<int> seen(101, 0);
    std::vector<std::thread::id> runners(8);
    ForEachLineRange(1, 100, 8, [&](int part, int first, int last) {
      runners[static_cast<std::size_t>(part)] = std::this_thread::get_id();
      for (int k = first; k <= last; ++k) ++seen[static_cast<std::size_t>(k)];
    });
    for (int k = 1; k <= 100; ++k) EXPECT_EQ(seen[static_cast<std::size_t>(k)], 1) << allowed;
    const auto here =
        static_cast<int>(std::count(runners.begin(), runners.end(), std::this_thread::get_id()));
    EXPECT_EQ(here, 8 - allowed) << allowed;
  }
}

}  // namespace
}  // namespace csv2kvn
