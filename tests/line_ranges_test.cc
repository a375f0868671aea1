#include "csv/line_ranges.h"

#include <gtest/gtest.h>

#include <vector>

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

}  // namespace
}  // namespace csv2kvn
