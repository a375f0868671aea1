#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace csv2kvn {
namespace {

TEST(TextTest, CharactersAreWalkedFromTheStart) {
  struct Case {
    std::string text;
    std::vector<std::size_t> starts;
  };
  const Case cases[] = {
      {"ab", {0, 1}},
      {"\x95\x5c\\", {0, 2}},     // 表 then "\": its trailing byte 0x5C is no character
      {"\xb1\x95", {0, 1}},       // half-width katakana, then a lead byte at the end
      {"\x81\x7c|x", {0, 2, 3}},  // － ends in "|"
  };
  for (const Case& test : cases) {
    std::vector<std::size_t> starts;
    ForEachCharacter(test.text, IsCp932LeadByte,
                     [&](std::size_t i, std::size_t) { starts.push_back(i); });
    EXPECT_EQ(starts, test.starts) << test.text;
  }
  EXPECT_EQ(FindLastDelimiter("a\\\x95\x5c", "\\:", IsCp932LeadByte), 1u);
  EXPECT_EQ(FindLastDelimiter("\x95\x5c", "\\", IsCp932LeadByte), std::string_view::npos);
  EXPECT_EQ(LastCharacterStart("a\x82\xa0", IsCp932LeadByte), 1u);
  EXPECT_TRUE(IsTrailingByte("a\x95\x5c", 2, IsCp932LeadByte));
  EXPECT_FALSE(IsTrailingByte("a\\", 1, IsCp932LeadByte));
  EXPECT_EQ(SplitAtDelimiter("a\x81\x7c|b|", '|', IsCp932LeadByte),
            (std::vector<std::string_view>{"a\x81\x7c", "b", ""}));
}

TEST(TextTest, Cp932ForDisplayWithOneReplacementPerBadByte) {
  EXPECT_EQ(Cp932ToUtf8("\x83\x74\x83\x40\x83\x43\x83\x8b"), "ファイル");
  EXPECT_EQ(Cp932ToUtf8("CSV\xcc\xa7\xb2\xd9"), "CSVﾌｧｲﾙ");
  EXPECT_EQ(Cp932ToUtf8("\x95\x5c"), "表");
  EXPECT_EQ(Cp932ToUtf8(""), "");
  // A lead byte at the end, and a lead byte whose pair has no character: the lead byte becomes
  // U+FFFD and the next byte is read afresh.
  EXPECT_EQ(Cp932ToUtf8("a\x82"), "a\xef\xbf\xbd");
  EXPECT_EQ(Cp932ToUtf8("\x85\x40z"), "\xef\xbf\xbd@z");
}

}  // namespace
}  // namespace csv2kvn
