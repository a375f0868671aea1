#include "app/form1.h"

#include <gtest/gtest.h>

#include <vector>

namespace csv2kvn {
namespace {

TEST(SplitFilterTest, SplitsOnlyAtSingleByteBars) {
  // − is 0x81 0x7C: its trailing byte is "|" and does not split.
  const std::vector<FilterEntry> entries = SplitFilter("a\x81\x7c|*.a|b|*.b;*.c|c");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].description, "a\x81\x7c");
  EXPECT_EQ(entries[0].pattern, "*.a");
  EXPECT_EQ(entries[1].description, "b");
  EXPECT_EQ(entries[1].pattern, "*.b;*.c");
  EXPECT_EQ(entries[2].description, "c");
  EXPECT_EQ(entries[2].pattern, "");
  EXPECT_EQ(kStoredFilter.size(), 40u);
}

}  // namespace
}  // namespace csv2kvn
