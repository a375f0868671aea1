/*
 * Checks the texts that tell a user what the readback code found: inconsistencies, differences, a
 * file that is fine, and the help of the commands. The findings are built by hand and passed
 * straight to the report functions, so no file is read and each text depends only on the struct
 * and the language. Texts whose exact wording matters are compared whole. The loops over every
 * fault and every kind look only for the file names, the language and leftover placeholders.
 */
#include "kvn/kvn_report.h"

#include <gtest/gtest.h>

#include <string>

#include "kvn/kvn_texts.h"

namespace csv2kvn {
namespace {

using readback::Fault;

// Every inconsistency check can find, each with the words it needs.
constexpr Fault kEveryFault[] = {
    Fault::kEmptyFile,          Fault::kHeaderCut,       Fault::kHeaderByte,
    Fault::kOddRecordLength,    Fault::kFieldCountRange, Fault::kRecordCountRange,
    Fault::kRecordCountsDiffer, Fault::kFileEndsEarly,   Fault::kRecordCut,
    Fault::kRecordType,         Fault::kClosingEarly,    Fault::kClosingMissing,
    Fault::kTitleBracket,       Fault::kSeparatorFill,   Fault::kWidthListByte,
    Fault::kWidthTooWide,       Fault::kWidthCount,      Fault::kWidthSum,
    Fault::kFrameByte,          Fault::kTrailer,         Fault::kTailFill,
    Fault::kTrailingBytes};

// True when `text` holds a byte beyond ASCII: Japanese text in UTF-8 on POSIX.
bool HasJapanese(const std::string& text) {
  for (const char c : text) {
    // Where char is signed, a byte such as 0xE6 reads as -26 and would never reach 0x80 without
    // the cast.
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

TEST(KvnReportTest, EveryInconsistencyIsToldInBothLanguagesWithItsNumbers) {
  for (const Fault fault : kEveryFault) {
    // One set of values serves every fault: byte 1234, record 3, expected 77, found 88. A message
    // uses those it needs.
    const readback::Inconsistency f{fault, 1234, 3, readback::RecordRole::kSeparator, 77, 88};
    const std::string en = CheckFault("a.kvn", f, Language::kEnglish);
    const std::string ja = CheckFault("a.kvn", f, Language::kJapanese);
    SCOPED_TRACE(en);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(en.rfind("a.kvn: ", 0), 0u);
    EXPECT_EQ(ja.rfind("a.kvn: ", 0), 0u);
    EXPECT_FALSE(HasJapanese(en));
#ifndef _WIN32
    EXPECT_TRUE(HasJapanese(ja)) << ja;
#endif
    // A '%' left in the text would be a placeholder that no value replaced.
    EXPECT_EQ(en.find('%'), std::string::npos);
    EXPECT_EQ(ja.find('%'), std::string::npos);
  }
}

TEST(KvnReportTest, WhereAndWhatAreNamed) {
  const readback::Inconsistency trailer{
      Fault::kTrailer, 263, 1, readback::RecordRole::kTitle, 0x0D, 0x41};
  EXPECT_EQ(CheckFault("x.kvn", trailer, Language::kEnglish),
            "x.kvn: record 1 (title) at byte 263: expected the trailer byte 0x0D, found 0x41 "
            "(does the header's record length match the records?)\n");
  // The trailer message above gives 0x41 as a number only, though it is a printable 'A'. The fill
  // message shows the character with its code and spells out a space, which would be invisible
  // between quotes.
  const readback::Inconsistency fill{
      Fault::kSeparatorFill, 400, 3, readback::RecordRole::kSeparator, '~', ' '};
  EXPECT_EQ(CheckFault("x.kvn", fill, Language::kEnglish),
            "x.kvn: record 3 (separator) at byte 400: expected '~' (0x7E), found a space (0x20)\n");
}

TEST(KvnReportTest, TheWordsScriptsReadStayInEveryLanguage) {
  EXPECT_EQ(CheckOk("x.kvn"), "x.kvn: ok\n");
  // A default Difference stands for two equal files.
  const readback::Difference none;
  EXPECT_EQ(DiffReport("a", "b", none, Language::kEnglish), "identical\n");
  EXPECT_EQ(DiffReport("a", "b", none, Language::kJapanese), "identical\n");
}

TEST(KvnReportTest, EveryDifferenceNamesBothFilesOrTheOneThatEnds) {
  using readback::DifferenceKind;
  for (const DifferenceKind kind :
       {DifferenceKind::kTitle, DifferenceKind::kCell, DifferenceKind::kRecordType,
        DifferenceKind::kRecordBytes, DifferenceKind::kEnds, DifferenceKind::kHeaderField,
        DifferenceKind::kWidths, DifferenceKind::kHeaderByte}) {
    // The fields are filled in alike for every kind, so the loop need not know which of them a
    // kind's sentence draws on.
    readback::Difference d;
    d.kind = kind;
    d.record = 6;
    d.line = 2;
    d.column = 1;
    d.column_name = "Name";
    d.a = "apple";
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
  // ESC and CR each become one '.', while the printable "[2J" stays. Without its ESC it is plain
  // text to a terminal and clears nothing.
  EXPECT_EQ(ShownValue("a\x1b[2Jb\r"), "a.[2Jb.");
}

TEST(KvnReportTest, EveryCommandHasItsHelp) {
  for (const char* command : {"check", "show", "csv", "diff"}) {
    EXPECT_EQ(texts::KvnHelpOf(command).rfind(std::string("usage: kvn ") + command, 0), 0u);
  }
  // An empty command name asks for the general help.
  EXPECT_EQ(texts::KvnHelpOf("").rfind("usage: kvn COMMAND", 0), 0u);
}

}  // namespace
}  // namespace csv2kvn
