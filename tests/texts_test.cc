#include "job/texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "csv/model_limits.h"
#include "kvn/kvn_texts.h"

#ifndef _WIN32
#include <iconv.h>
#endif

namespace csv2kvn {
namespace {

// Every message of both catalogues.
std::vector<const ToolText*> AllMessages() {
  std::vector<const ToolText*> all(std::begin(texts::kMessages), std::end(texts::kMessages));
  all.insert(all.end(), std::begin(texts::kKvnMessages), std::end(texts::kKvnMessages));
  return all;
}

// The placeholders of `pattern`, %1 to %9, as the digits in the order they stand.
std::string Placeholders(std::string_view pattern) {
  std::string digits;
  for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
    if (pattern[i] == '%' && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      digits += pattern[++i];
    }
  }
  return digits;
}

#ifndef _WIN32
// Every Japanese text of both catalogues, the desktop program's own among them.
std::vector<Cp932Text> AllCp932Texts() {
  std::vector<Cp932Text> all;
  for (const ToolText* text : AllMessages()) all.push_back(text->ja);
  for (const Cp932Text* text : texts::kMessagesCp932) all.push_back(*text);
  return all;
}

// UTF-8 to code page 932 by the system's converter, which the catalogue's bytes must match.
std::string EncodeCp932(std::string_view utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  std::string out(utf8.size() * 2 + 1, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  char* o = out.data();
  std::size_t out_left = out.size();
  const std::size_t result = iconv(cd, &in, &in_left, &o, &out_left);
  iconv_close(cd);
  EXPECT_NE(result, static_cast<std::size_t>(-1)) << utf8 << ": no code page 932 form";
  out.resize(out.size() - out_left);
  return out;
}

TEST(TextsTest, EveryTextsBytesAreItsReadableFormInCodePage932) {
  for (const Cp932Text& text : AllCp932Texts()) {
    EXPECT_EQ(EncodeCp932(text.readable), text.cp932) << text.readable;
  }
}
#endif

// Each language has every placeholder %1 to %N once, in the order its words need; filled, no
// placeholder is left and every value stands once.
TEST(TextsTest, EveryMessageFillsEachPlaceholderOnceInEveryLanguage) {
  const std::vector<std::string> values = {"<one>", "<two>",   "<three>", "<four>", "<five>",
                                           "<six>", "<seven>", "<eight>", "<nine>"};
  for (const ToolText* text : AllMessages()) {
    std::string en = Placeholders(text->en);
    std::string ja = Placeholders(text->ja.readable);
    const std::size_t count = en.size();
    std::sort(en.begin(), en.end());
    std::sort(ja.begin(), ja.end());
    EXPECT_EQ(en, std::string("123456789").substr(0, count)) << text->en;
    EXPECT_EQ(ja, en) << text->ja.readable;
    for (const Language language : {Language::kEnglish, Language::kJapanese}) {
      const std::string said = Substitute(Pattern(*text, language), std::span(values).first(count));
      EXPECT_EQ(Placeholders(said), "") << said;
      for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = said.find(values[i]);
        EXPECT_NE(at, std::string::npos) << said;
        EXPECT_EQ(said.find(values[i], at + 1), std::string::npos) << said;
      }
    }
  }
}

TEST(TextsTest, AChoiceFollowsWhetherItsValueIsOne) {
  const std::vector<std::string> one = {"a.csv", "1", "1", "28", "1", "a.kvn"};
  const std::vector<std::string> many = {"a.csv", "2", "11", "28", "0", "a.kvn"};
  EXPECT_EQ(Substitute(texts::kSummary.en, one),
            "a.csv: 1 line, 1 column, record length 28, 1 byte written to a.kvn");
  EXPECT_EQ(Substitute(texts::kSummary.en, many),
            "a.csv: 2 lines, 11 columns, record length 28, 0 bytes written to a.kvn");
  // Without its value, or unclosed, a choice stays as it is.
  EXPECT_EQ(Substitute("{2:one|other}", one), "one");
  EXPECT_EQ(Substitute("{7:one|other}", one), "{7:one|other}");
  EXPECT_EQ(Substitute("{2:one|other", one), "{2:one|other");
  // Every choice in the catalogue counts one of its message's values.
  for (const ToolText* text : AllMessages()) {
    for (std::size_t at = text->en.find("{"); at != std::string_view::npos;
         at = text->en.find("{", at + 1)) {
      ASSERT_LT(at + 2, text->en.size()) << text->en;
      EXPECT_NE(Placeholders(text->en).find(text->en[at + 1]), std::string::npos) << text->en;
      EXPECT_EQ(text->en[at + 2], ':') << text->en;
    }
  }
}

// The Japanese texts as a reader meets them: an operand not given, an ambiguous option with its
// candidates, a Japanese word filled in without spaces around it.
TEST(TextsTest, JapaneseTextsReadAsANativeSpeakerWritesThem) {
  const std::string header(texts::kKvnTheHeader.ja.readable);
  const struct {
    const ToolText& text;
    std::vector<std::string> values;
    std::string_view said;
  } cases[] = {
      {texts::kMissingOperand, {"SOURCE.csv"}, "SOURCE.csv が指定されていません"},
      {texts::kKvnMissingCommand, {}, "コマンドが指定されていません"},
      {texts::kAmbiguousOption,
       {"--ver", "--verbose, --version"},
       "オプション '--ver' はあいまいです (候補: --verbose, --version)"},
      {texts::kKvnNotAnExport,
       {"a.kvn", "20", header},
       "'a.kvn' はエクスポートファイルではありません: バイト位置 20 "
       "でヘッダーの途中で終わっています "
       "(詳しくは 'kvn check' で調べられます)"},
      {texts::kKvnTailFill,
       {"レコード 7 (終端、バイト位置 900)", "0x41"},
       "レコード 7 (終端、バイト位置 900): トレーラーの後のパディングは 0x00 のはずが 0x41 です"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Substitute(c.text.ja.readable, c.values), c.said);
  }
}

// Whether the byte at `at` belongs to a UTF-8 character outside ASCII.
bool WideAt(std::string_view text, std::size_t at) {
  return at < text.size() && static_cast<unsigned char>(text[at]) >= 0x80;
}

// One name for the export in every Japanese text, and no space between two Japanese words.
TEST(TextsTest, JapaneseTextsNameTheExportOneWayAndSpaceOnlyBesideLatinAndNumbers) {
  std::vector<std::string_view> all;
  for (const ToolText* text : AllMessages()) all.push_back(text->ja.readable);
  for (const Cp932Text* text : texts::kMessagesCp932) {
    if (text != &texts::kFormFontName) all.push_back(text->readable);  // a name, not words
  }
  for (std::string_view text : all) {
    EXPECT_EQ(text.find("出力ファイル"), std::string_view::npos) << text;
    EXPECT_EQ(text.find("埋め草"), std::string_view::npos) << text;
    for (std::size_t at = text.find("エクスポート"); at != std::string_view::npos;
         at = text.find("エクスポート", at + 1)) {
      EXPECT_EQ(text.substr(at, std::string_view("エクスポートファイル").size()),
                "エクスポートファイル")
          << text;
    }
    for (std::size_t at = text.find(' '); at != std::string_view::npos;
         at = text.find(' ', at + 1)) {
      EXPECT_FALSE(at > 0 && WideAt(text, at - 1) && WideAt(text, at + 1)) << text;
    }
  }
}

// The help states the model's limits as the model has them.
TEST(TextsTest, TheBatchHelpStatesTheLimits) {
  const std::string limits = std::to_string(kMaxLines) + " lines, " + std::to_string(kMaxColumns) +
                             " columns, " + std::to_string(kMaxWidth) +
                             " bytes a value, paths of " + std::to_string(kMaxPathBytes) + " bytes";
  EXPECT_NE(texts::kBatchUsageEnd.find(limits), std::string_view::npos) << limits;
}

TEST(TextsTest, FillAndSayPutEachValueWhereItsNumberStands) {
  const Cp932Text text{"%2 列目 %1 行目", "%2 \x97\xf1\x96\xda %1 \x8d\x73\x96\xda"};
  EXPECT_EQ(Fill(text, {3, 12}), "12 \x97\xf1\x96\xda 3 \x8d\x73\x96\xda");
  EXPECT_EQ(Fill(text, {3}), "%2 \x97\xf1\x96\xda 3 \x8d\x73\x96\xda");
  EXPECT_EQ(Fill(texts::kIoError, {112}), "I/O \x83\x47\x83\x89\x81\x5b (112)");
  EXPECT_EQ(texts::kDialogFilter.cp932.size(), 40u);
  // The summary puts the file before the byte count in Japanese.
  EXPECT_EQ(Say(texts::kSummary, Language::kEnglish, {"a.csv", "5", "4", "28", "1526", "a.kvn"}),
            "a.csv: 5 lines, 4 columns, record length 28, 1526 bytes written to a.kvn");
  const std::string ja =
      Say(texts::kSummary, Language::kJapanese, {"a.csv", "5", "4", "28", "1526", "a.kvn"});
  EXPECT_LT(ja.find("a.kvn"), ja.find("1526")) << ja;
}

}  // namespace
}  // namespace csv2kvn
