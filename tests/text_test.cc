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

std::string Utf8Of(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// Every scalar value through Utf8ToCp932, the same on every platform, against the runs of the
// one table kept with the program (made from Windows' converter): the same bytes, or
// the same refusal.
TEST(TextTest, EveryScalarValueEncodesAsTheTableSays) {
  int mapped = 0;
  int differences = 0;
  for (char32_t c = 1; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string expected;
    const bool in_table = EncodeCp932FromTable(c, &expected);
    mapped += in_table;
    std::string cp932;
    EncodingError error;
    // After "a", so that U+FEFF is a character and not a byte order mark.
    const bool encoded = Utf8ToCp932(std::string("a").append(Utf8Of(c)), &cp932, &error);
    if (encoded != in_table || (encoded && cp932.substr(1) != expected) ||
        (!encoded && error.character != c)) {
      if (++differences <= 20) {
        ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(c) << ": table "
                      << (in_table ? expected.size() : 0) << " bytes, platform "
                      << (encoded ? cp932.size() - 1 : 0) << " bytes";
      }
    }
  }
  EXPECT_EQ(differences, 0);
  EXPECT_EQ(mapped, 9408);  // Windows' 9401 and the seven variants
  // What glibc's table has otherwise: refused here, as Windows refuses them.
  std::string cp932;
  EncodingError error;
  for (const char32_t refused : {U'\u00A5', U'\u203E'}) {
    EXPECT_FALSE(Utf8ToCp932(Utf8Of(refused), &cp932, &error));
    EXPECT_EQ(error.character, refused);
  }
  struct Case {
    char32_t character;
    std::string cp932;
  };
  const Case cases[] = {
      {0x0080, "\x80"},     {0xF8F0, "\xa0"},
      {0xF8F3, "\xff"},     {0x2252, "\x81\xe0"},  // ≒: row 2, not row 13's 0x8790
      {0x2160, "\x87\x54"},                        // Ⅰ: row 13, not the IBM extension's 0xFA4A
      {0x2170, "\xfa\x40"},  // ⅰ: the IBM extension, not the NEC-selected 0xEEEF
      {0x7E8A, "\xfa\x5c"},  // 纊: the IBM extension, not the NEC-selected 0xED40
      {0xE000, "\xf0\x40"}, {0xE757, "\xf9\xfc"},  // the user-defined area
  };
  for (const Case& test : cases) {
    EXPECT_TRUE(Utf8ToCp932(Utf8Of(test.character), &cp932, &error));
    EXPECT_EQ(cp932, test.cp932) << std::hex << static_cast<unsigned>(test.character);
  }
}

// One table both ways, on every platform: each character the table encodes decodes back, a
// variant as the form it is encoded as; the codes only read decode as Windows reads them; and
// a pair that is no character is one U+FFFD and its second byte read afresh.
TEST(TextTest, EveryEncodedCharacterDecodesBack) {
  int differences = 0;
  for (char32_t c = 1; c <= 0x10FFFF; ++c) {
    std::string cp932;
    if (!EncodeCp932FromTable(c, &cp932)) continue;
    std::string expected;
    EncodingError error;
    // The form it is encoded as: a variant's bytes are another character's.
    std::string back = Cp932ToUtf8(cp932);
    if (!Utf8ToCp932(back, &expected, &error) || expected != cp932 ||
        (c != 0x00A2 && c != 0x00A3 && c != 0x00AC && c != 0x2014 && c != 0x2016 && c != 0x2212 &&
         c != 0x301C && back != Utf8Of(c))) {
      if (++differences <= 20) ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(c);
    }
  }
  EXPECT_EQ(differences, 0);
  const struct {
    std::string cp932;
    std::string utf8;
  } kCases[] = {
      {"\x80", "\u0080"},
      {"\xa0", "\uf8f0"},
      {"\xfd\xfe\xff", "\uf8f1\uf8f2\uf8f3"},
      {"\x81\x60", "\uff5e"},  // the wave dash as Windows reads it
      {"\x87\x90", "\u2252"},  // row 13's ≒, only read
      {"\xed\x40", "\u7e8a"},  // the NEC-selected 纊, only read
      {"\xfa\x4a", "\u2160"},  // the IBM extension's Ⅰ, only read
      {std::string("\0", 1), std::string("\0", 1)},
  };
  for (const auto& c : kCases) EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
  // The nine lead bytes whose pair with 0x80 is no character.
  for (const char lead : {'\x82', '\x85', '\x86', '\x88', '\x98', '\xeb', '\xec', '\xef', '\xfc'}) {
    EXPECT_EQ(Cp932ToUtf8(std::string{lead, '\x80'}), "\ufffd\u0080") << int(lead);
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
