/*
 * Calls the functions that word the results of checking and comparing files, and looks at the text
 * they return. The inconsistencies and differences are built by hand, so no file is opened and
 * names such as "a.kvn" serve only as text to find again. Faults are walked by their enum value
 * and matched to a table of the numbers their reports must show, in English and in Japanese. Other
 * tests pin whole messages, the words that stay the same in both languages, the masking of control
 * bytes and the first words of the help texts. The tests share no changing state and can run in
 * any order.
 */
#include "kvn/kvn_report.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "kvn/kvn_texts.h"

namespace csv2kvn {
namespace {

using readback::Fault;

// Every inconsistency check can find, with the numbers its report must show of
// Inconsistency{fault, offset 1234, record 3, separator, expected 77, found 88}: the numbers
// in decimal, bytes as 0x4D and 0x58. A fault missing here fails the walk over all of them.
struct FaultWords {
  Fault fault;
  std::vector<std::string_view> shown;
};
// Rows are found by their fault, so their order is free. An entry is a piece of text to look for,
// not the whole message: a byte fault lists "0x4D" where a count fault lists "77", though both
// come from the same field.
const FaultWords kEveryFault[] = {
    {Fault::kEmptyFile, {"146"}},
    {Fault::kHeaderCut, {"1234", "77"}},
    {Fault::kHeaderByte, {"record 3", "1234", "0x4D", "0x58"}},
    {Fault::kOddRecordLength, {"record 3", "1234", "88"}},
    {Fault::kFieldCountRange, {"record 3", "1234", "77", "88"}},
    {Fault::kRecordCountRange, {"record 3", "1234", "77", "88"}},
    {Fault::kRecordCountsDiffer, {"record 3", "1234", "77", "88"}},
    {Fault::kFieldCountForLines, {"record 3", "1234", "77", "88"}},
    {Fault::kRecordLengthBySize, {"record 3", "1234", "77", "88"}},
    {Fault::kFileEndsEarly, {"1234", "77", "88"}},
    {Fault::kRecordCut, {"record 3", "1234", "77", "88"}},
    {Fault::kRecordType, {"record 3", "1234", "0x4D", "0x58"}},
    {Fault::kClosingEarly, {"record 3", "1234", "77"}},
    {Fault::kClosingMissing, {"record 3", "1234", "0x58"}},
    {Fault::kTitleBracket, {"record 3", "1234", "0x4D", "0x58"}},
    {Fault::kSeparatorFill, {"record 3", "1234", "0x4D", "0x58"}},
    {Fault::kWidthListByte, {"record 3", "1234", "0x4D", "0x58"}},
    {Fault::kWidthTooWide, {"record 3", "1234", "77", "88"}},
    {Fault::kWidthCount, {"record 3", "1234", "77", "88"}},
    {Fault::kWidthSum, {"record 3", "1234", "77", "88"}},
    {Fault::kWidthPastLength, {"record 3", "1234", "77", "88"}},
    {Fault::kPaddingByte, {"record 3", "1234", "0x58"}},
    {Fault::kFrameByte, {"record 3", "1234", "0x58"}},
    {Fault::kTrailer, {"record 3", "1234", "0x4D", "0x58"}},
    {Fault::kTailFill, {"record 3", "1234", "0x58"}},
    {Fault::kTrailingBytes, {"77"}},
};

// True when `text` holds a byte beyond ASCII: Japanese text in UTF-8 on POSIX.
bool HasJapanese(const std::string& text) {
  for (const char c : text) {
    // Where char is signed, the byte 0xE3 is -29 and would never reach 0x80, so the cast comes
    // before the comparison.
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

TEST(KvnReportTest, EveryInconsistencyIsToldInBothLanguagesWithItsNumbers) {
  // The walk includes kLastFault itself, so a fault added to the enum is covered as long as
  // kLastFault still names the highest value.
  for (int i = 0; i <= static_cast<int>(readback::kLastFault); ++i) {
    const Fault fault = static_cast<Fault>(i);
    const FaultWords* words = nullptr;
    for (const FaultWords& row : kEveryFault) {
      if (row.fault == fault) words = &row;
    }
    // This has to be an ASSERT: it leaves the test before the null pointer is used below.
    ASSERT_NE(words, nullptr) << "fault " << i << " has no row";
    const readback::Inconsistency f{fault, 1234, 3, readback::RecordRole::kSeparator, 77, 88};
    const std::string en = CheckFault("a.kvn", f, Language::kEnglish);
    const std::string ja = CheckFault("a.kvn", f, Language::kJapanese);
    SCOPED_TRACE(en);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(en.rfind("a.kvn: ", 0), 0u);
    EXPECT_EQ(ja.rfind("a.kvn: ", 0), 0u);
    EXPECT_FALSE(HasJapanese(en));
#ifndef _WIN32
    EXPECT_TRUE(HasJapanese(ja)) << ja;
#endif
    // A "%" anywhere fails, be it a placeholder left unfilled or a percent sign meant as text.
    EXPECT_EQ(en.find('%'), std::string::npos);
    EXPECT_EQ(ja.find('%'), std::string::npos);
    for (const std::string_view shown : words->shown) {
      EXPECT_NE(en.find(shown), std::string::npos) << shown;
      // The Japanese words stand around the same numbers ("record 3" is "レコード 3").
      const std::string_view number = shown.substr(shown.rfind(' ') + 1);
      // In "record 3" the last space is at index 6, so "3" is looked for. In "77" there is no
      // space: npos + 1 wraps to 0 and the whole entry is kept.
      EXPECT_NE(ja.find(number), std::string::npos) << number << " in " << ja;
    }
  }
}

TEST(KvnReportTest, WhereAndWhatAreNamed) {
  const readback::Inconsistency trailer{
      Fault::kTrailer, 263, 1, readback::RecordRole::kTitle, 0x0D, 0x41};
  // The trailer report gives 0x41 in hexadecimal only, although it is the printable "A"; the fill
  // report below shows the character as well.
  EXPECT_EQ(CheckFault("x.kvn", trailer, Language::kEnglish),
            "x.kvn: record 1 (title) at byte 263: expected the trailer byte 0x0D, found 0x41 "
            "(does the header's record length match the records?)\n");
  const readback::Inconsistency fill{
      Fault::kSeparatorFill, 400, 3, readback::RecordRole::kSeparator, '~', ' '};
  EXPECT_EQ(CheckFault("x.kvn", fill, Language::kEnglish),
            "x.kvn: record 3 (separator) at byte 400: expected '~' (0x7E), found a space (0x20)\n");
}

TEST(KvnReportTest, TheWordsScriptsReadStayInEveryLanguage) {
  EXPECT_EQ(CheckOk("x.kvn"), "x.kvn: ok\n");
  const readback::Difference none;
  // A Difference left as constructed stands for no difference at all.
  EXPECT_EQ(DiffReport("a", "b", none, Language::kEnglish), "identical\n");
  EXPECT_EQ(DiffReport("a", "b", none, Language::kJapanese), "identical\n");
}

TEST(KvnReportTest, EveryDifferenceNamesBothFilesOrTheOneThatEnds) {
  using readback::DifferenceKind;
  // Unlike the faults, these kinds are listed by hand, so a new kind is tested only once it is
  // added here.
  for (const DifferenceKind kind :
       {DifferenceKind::kTitle, DifferenceKind::kCell, DifferenceKind::kRecordType,
        DifferenceKind::kRecordBytes, DifferenceKind::kEnds, DifferenceKind::kHeaderField,
        DifferenceKind::kWidths, DifferenceKind::kHeaderByte}) {
    readback::Difference d;
    d.kind = kind;
    d.record = 6;
    d.line = 2;
    d.column = 1;
    d.column_name = "Name";
    d.a = "apple";
    // Even for kEnds, where one file stops first, the report must name the other file too.
    d.ended = 2;
    for (const Language language : {Language::kEnglish, Language::kJapanese}) {
      const std::string text = DiffReport("one.kvn", "two.kvn", d, language);
      SCOPED_TRACE(text);
      EXPECT_NE(text.find("one.kvn"), std::string::npos);
      EXPECT_NE(text.find("two.kvn"), std::string::npos);
      EXPECT_EQ(text.find('%'), std::string::npos);
      EXPECT_EQ(text.back(), '\n');
    }
  }
}

TEST(KvnReportTest, ValuesOfAFileCannotSteerTheTerminal) {
  // ESC and CR each become one dot, so the seven bytes stay seven. The "[2J" left behind is plain
  // text, as it clears a screen only after an ESC.
  EXPECT_EQ(ShownValue("a\x1b[2Jb\r"), "a.[2Jb.");
}

TEST(KvnReportTest, EveryCommandHasItsHelp) {
  for (const char* command : {"check", "show", "csv", "diff"}) {
    EXPECT_EQ(texts::KvnHelpOf(command).rfind(std::string("usage: kvn ") + command, 0), 0u);
  }
  // An empty command name gives the general help.
  EXPECT_EQ(texts::KvnHelpOf("").rfind("usage: kvn COMMAND", 0), 0u);
}

}  // namespace
}  // namespace csv2kvn
