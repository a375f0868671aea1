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

// The same vectors run on Linux (iconv) and under Wine (WideCharToMultiByte): the same bytes.
TEST(TextTest, Utf8ToCp932MapsEveryVariantToItsOneForm) {
  struct Case {
    std::string utf8;
    std::string cp932;
  };
  const Case cases[] = {
      {"abc,12\r\n", "abc,12\r\n"},
      {"\xef\xbb\xbf"
       "a",
       "a"},                         // the byte order mark goes
      {"\xe5\x93\x81", "\x95\x69"},  // 品
      {"\xe8\xa1\xa8", "\x95\x5c"},  // 表
      {"\xef\xbd\xb1", "\xb1"},      // half-width ｱ
      {"\xe3\x80\x9c", "\x81\x60"},
      {"\xef\xbd\x9e", "\x81\x60"},  // 〜 and ～
      {"\xe2\x88\x92", "\x81\x7c"},
      {"\xef\xbc\x8d", "\x81\x7c"},  // − and －
      {"\xe2\x80\x96", "\x81\x61"},
      {"\xe2\x88\xa5", "\x81\x61"},  // ‖ and ∥
      {"\xc2\xa2", "\x81\x91"},
      {"\xef\xbf\xa0", "\x81\x91"},  // ¢ and ￠
      {"\xc2\xa3", "\x81\x92"},
      {"\xef\xbf\xa1", "\x81\x92"},  // £ and ￡
      {"\xc2\xac", "\x81\xca"},
      {"\xef\xbf\xa2", "\x81\xca"},  // ¬ and ￢
      {"\xe2\x80\x94", "\x81\x5c"},
      {"\xe2\x80\x95", "\x81\x5c"},  // — and ―
  };
  for (const Case& test : cases) {
    std::string cp932;
    EncodingError error;
    EXPECT_TRUE(Utf8ToCp932(test.utf8, &cp932, &error)) << test.utf8;
    EXPECT_EQ(cp932, test.cp932) << test.utf8;
  }
}

TEST(TextTest, Utf8ToCp932StopsAtWhatItCannotEncode) {
  struct Case {
    std::string utf8;
    std::size_t offset;
    std::size_t length;
    char32_t character;
  };
  const Case cases[] = {
      {"ab\xea\xb0\x80", 2, 3, 0xAC00},     // 가, no code page 932 form
      {"\xf0\x9f\x98\x80", 0, 4, 0x1F600},  // an emoji
      {"\xef\xbb\xbf"
       "a\xff",
       4, 1, 0},               // no UTF-8; offsets count the mark
      {"a\xe3\x81", 1, 1, 0},  // cut short
      {"\xc0\xaf", 0, 1, 0},   // overlong
  };
  for (const Case& test : cases) {
    std::string cp932;
    EncodingError error;
    EXPECT_FALSE(Utf8ToCp932(test.utf8, &cp932, &error)) << test.utf8;
    EXPECT_EQ(error.offset, test.offset) << test.utf8;
    EXPECT_EQ(error.length, test.length) << test.utf8;
    EXPECT_EQ(error.character, test.character) << test.utf8;
  }
}

TEST(TextTest, FileNamesInTheTitle) {
#ifdef _WIN32
  EXPECT_EQ(FileNameToCp932("\x94\x84\x8f\xe3.csv"), "\x94\x84\x8f\xe3.csv");  // ANSI already
#else
  EXPECT_EQ(FileNameToCp932("\xe5\xa3\xb2\xe4\xb8\x8a.csv"), "\x94\x84\x8f\xe3.csv");  // 売上
  EXPECT_EQ(FileNameToCp932("a\xea\xb0\x80"
                            "b.csv"),
            "a?b.csv");                                        // no code page 932 form: "?"
  EXPECT_EQ(FileNameToCp932("\x94\x84.csv"), "\x94\x84.csv");  // not UTF-8: kept
#endif
  EXPECT_TRUE(LooksLikeUtf8("\xe5\x93\x81"));
  EXPECT_FALSE(LooksLikeUtf8("abc"));
  EXPECT_FALSE(LooksLikeUtf8("\x95\x69"));
}

TEST(TextTest, NamesAreShownWithoutTerminalControls) {
  using enum MessageEncoding;
  struct Case {
    std::string name;
    MessageEncoding encoding;
    std::string shown;
  };
  const Case cases[] = {
      // Plain names, Windows paths and Japanese ones read as they are.
      {"fruit.csv", kUtf8, "fruit.csv"},
      {"my data/it's.kvn", kUtf8, "my data/it's.kvn"},
      {"C:\\data\\fruit.csv", kCp932, "C:\\data\\fruit.csv"},
      {"\xe6\x9e\x9c\xe7\x89\xa9.csv", kUtf8, "\xe6\x9e\x9c\xe7\x89\xa9.csv"},
      {"\x89\xca\x95\xa8\xb1.csv", kCp932, "\x89\xca\x95\xa8\xb1.csv"},
      {"\x95\x5c.csv", kCp932, "\x95\x5c.csv"},  // 表: its trailing byte is no backslash
      // Control characters, C1, bidi controls and bytes that are no text: escaped.
      {"report.kvn: ok\x1b[?7l\x1b[999C", kUtf8, "report.kvn: ok\\x1B[?7l\\x1B[999C"},
      {"a\tb\nc\rd\x07\x08\x7f", kUtf8, "a\\tb\\nc\\rd\\x07\\x08\\x7F"},
      {"\x1b]8;;http://x\x1b\\", kUtf8, "\\x1B]8;;http://x\\x1B\\\\"},
      {"gpj.\xe2\x80\xaetxt", kUtf8, "gpj.\\u202Etxt"},
      {"a\xe2\x81\xa6-\xe2\x80\xa8", kUtf8, "a\\u2066-\\u2028"},
      {"c1\xc2\x9b[31m", kUtf8, "c1\\u009B[31m"},
      {"bad\xff\xfe.csv", kUtf8, "bad\\xFF\\xFE.csv"},
      {"\xe3\x81", kUtf8, "\\xE3\\x81"},
      {"\x89\xca.csv", kUtf8, "\\x89\\xCA.csv"},  // code page 932 bytes in a UTF-8 message
      {"C:\\a\x1b", kCp932, "C:\\\\a\\x1B"},      // with an escape, a backslash doubled
      {"\x80\xa0\xfd\x81", kCp932, "\\x80\\xA0\\xFD\\x81"},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(EscapeName(test.name, test.encoding), test.shown) << test.shown;
  }
}

}  // namespace
}  // namespace csv2kvn
