// kvn csv: CSV back from an export, which the converter turns into the same export again.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "readback/csv_writer.h"
#include "readback_test_util.h"

namespace csv2kvn::readback {
namespace {

struct CsvBack {
  std::string csv;
  std::vector<CsvWarning> warnings;
  CsvOutcome outcome;
};

// The CSV of `export_bytes`, the file read again for each pass where `passes`, else read once.
CsvBack CsvOnce(const std::string& export_bytes, bool passes) {
  OpenExport file(export_bytes);
  EXPECT_EQ(file.status(), ReadStatus::kRecord);
  std::unique_ptr<OpenExport> again;
  const ReopenExport reopen = [&] {
    again = std::make_unique<OpenExport>(export_bytes);
    return &again->records();
  };
  StringSink out;
  CsvBack back;
  back.outcome = WriteCsv(
      file.records(), out, [&](const CsvWarning& w) { back.warnings.push_back(w); },
      passes ? reopen : ReopenExport());
  back.csv = out.text;
  return back;
}

// The CSV of `export_bytes`, which is the same whether the file is read once, its records
// held, or read again for each pass.
CsvBack Csv(const std::string& export_bytes) {
  const CsvBack held = CsvOnce(export_bytes, false);
  const CsvBack passes = CsvOnce(export_bytes, true);
  EXPECT_EQ(passes.csv, held.csv);
  EXPECT_EQ(passes.warnings.size(), held.warnings.size());
  EXPECT_EQ(passes.outcome.status, held.outcome.status);
  EXPECT_EQ(passes.outcome.lines, held.outcome.lines);
  EXPECT_EQ(passes.outcome.guessed, held.outcome.guessed);
  EXPECT_EQ(passes.outcome.drift.has_value(), held.outcome.drift.has_value());
  EXPECT_FALSE(passes.outcome.changed);
  return held;
}

TEST(CsvRoundTripTest, AFileThatChangesBetweenPassesIsTold) {
  const std::string first = ExportOf("a,b\r\n1,2\r\n");
  const struct {
    std::string later;
    bool changed;
  } kCases[] = {
      {ExportOf("a,b\r\n1,2\r\n3,4\r\n"), true},        // one line more: another header
      {ExportOf("a,b\r\n1,22\r\n"), true},              // another width list
      {ExportOf("a,b\r\n1,2\r\n", "C:\\x.csv"), true},  // another title
      {"", true},                                       // gone
      {ExportOf("a,b\r\n1,3\r\n"), false},  // a value alone: the CSV is whichever was read
  };
  for (const auto& c : kCases) {
    OpenExport file(first);
    std::unique_ptr<OpenExport> again;
    StringSink out;
    const CsvOutcome outcome = WriteCsv(
        file.records(), out, [](const CsvWarning&) {},
        [&]() -> ExportRecords* {
          again = std::make_unique<OpenExport>(c.later);
          return again->status() == ReadStatus::kRecord ? &again->records() : nullptr;
        });
    EXPECT_EQ(outcome.changed, c.changed) << c.later.size();
  }
}

TEST(CsvRoundTripTest, WorkedExample) {
  const CsvBack back = Csv(TestData("fruit.kvn"));
  EXPECT_EQ(back.csv, TestData("fruit.csv"));
  EXPECT_TRUE(back.warnings.empty());
  EXPECT_EQ(back.outcome.status, ReadStatus::kEnd);
  EXPECT_EQ(back.outcome.lines, 2u);
  EXPECT_FALSE(back.outcome.drift);
}

TEST(CsvRoundTripTest, CellsLoseTheirPaddingAndFieldsGetQuotes) {
  const struct {
    const char* csv;
    const char* back;
  } kCases[] = {
      {"name,price,note\r\napple,120,red\r\n", "name,price,note\r\napple,120,red\r\n"},
      {"a,b\r\n-5.5,x y\r\n", "a,b\r\n-5.5,x y\r\n"},
      {"a,\"1,234\",c\r\n", "a,\"1,234\",c\r\n"},                    // a comma: quoted again
      {"a,b,c\r\nx\r\n\r\ny,,z\r\n", "a,b,c\r\nx\r\n\r\ny,,z\r\n"},  // short and empty lines
      {"h\r\n1/2\r\n+\r\n", "h\r\n1/2\r\n+\r\n"},
      {"\"x\"\"y\",z\r\n", "\"x\"\"y\",z\r\n"},  // doubled quotes stay two
      {"a b ,1\r\n", "a b,1\r\n"},               // a space that ended a value
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Csv(ExportOf(c.csv)).csv, c.back) << c.csv;
  }
}

TEST(CsvRoundTripTest, QuotedCommaInTheLastValueKeepsItsColumnCount) {
  // The converter counts one column more for a quoted field with a comma that ends the line:
  // widths 2, 3 and 0, whose list "F=2,3,0," the record length 6 cuts to "F=2,3,".
  const std::string first = ExportOf("xy,\"a,b\"\r\n");
  const CsvBack back = Csv(first);
  EXPECT_EQ(back.csv, "xy,\"a,b\"\r\n");
  EXPECT_EQ(ExportOf(back.csv), first);
  EXPECT_FALSE(back.outcome.drift);
}

// A value of the round trip's kind: no spaces at its ends, no double quotes, no comma first.
std::string RandomValue(std::mt19937& random) {
  static const std::vector<std::string> kPieces = {
      "a", "Z",  "7",        "0",        "-",    "+",        ".",        ",",       " ",
      "/", "x1", "\x82\xa0", "\x88\x9f", "\xb1", "\x81\x5c", "\x83\x5c", "\x95\x5c"};
  std::string value;
  const int pieces = std::uniform_int_distribution<int>(0, 6)(random);
  for (int i = 0; i < pieces; ++i) value += kPieces[random() % kPieces.size()];
  while (!value.empty() && value.back() == ' ') value.pop_back();
  while (!value.empty() && (value.front() == ' ' || value.front() == ',')) value.erase(0, 1);
  return value;
}

// `final_commas`: a line may end in commas, whose empty values the measuring counts.
std::string RandomCsv(std::mt19937& random, bool final_commas = false) {
  const int columns = std::uniform_int_distribution<int>(1, 12)(random);
  const int lines = std::uniform_int_distribution<int>(0, 40)(random);
  std::string csv;
  for (int k = 0; k < lines; ++k) {
    // Some lines are short, a few empty; the last field of a line is never empty.
    const int fields =
        random() % 8 == 0 ? 0 : std::uniform_int_distribution<int>(1, columns)(random);
    for (int f = 0; f < fields; ++f) {
      std::string value = RandomValue(random);
      if (f + 1 == fields && value.empty()) value.push_back('v');
      if (f > 0) csv += ',';
      const bool quote = value.find(',') != std::string::npos;
      if (quote) csv += '"';
      csv += value;
      if (quote) csv += '"';
    }
    if (final_commas && random() % 3 == 0) csv.append(1 + random() % 3, ',');
    csv += "\r\n";
  }
  return csv;
}

TEST(CsvRoundTripTest, GeneratedFilesComeBackByteForByte) {
  std::mt19937 random(20261218);
  for (int round = 0; round < 500; ++round) {
    const std::string csv = RandomCsv(random);
    const std::string first = ExportOf(csv);
    const CsvBack back = Csv(first);
    ASSERT_EQ(ExportOf(back.csv), first) << "round " << round << "\n" << csv << "--\n" << back.csv;
    EXPECT_TRUE(back.warnings.empty()) << csv;
    EXPECT_FALSE(back.outcome.drift) << csv;
  }
}

TEST(CsvRoundTripTest, LinesEndingInCommasComeBackWhereTheMeasuringCountedThem) {
  const struct {
    const char* csv;
    const char* back;
  } kCases[] = {
      {"1.7,200000000,\r\n", "1.7,200000000,\r\n"},  // width 10: the value and the comma
      {"abc,de,,\r\n", "abc,de,,\r\n"},       // three columns, the third width 1 (and unlisted)
      {"name,x\r\n,\r\n", "name,x\r\n\r\n"},  // "," measures 1 in column 1: not needed
      // The field count from line 3: the first line that can show it ends in the commas.
      {"abc,de\r\n,\r\n,,,\r\n", "abc,de,,\r\n\r\n\r\n"},
      {"aa,bb,\r\ncc,dd\r\n", "aa,bb,\r\ncc,dd\r\n"},
      {"a,bb\r\nc,d,\r\n", "a,bb\r\nc,d\r\n"},  // the width came from line 1: not needed
  };
  for (const auto& c : kCases) {
    const std::string first = ExportOf(c.csv);
    const CsvBack back = Csv(first);
    EXPECT_EQ(back.csv, c.back) << c.csv;
    EXPECT_EQ(ExportOf(back.csv), first) << c.csv;
    EXPECT_FALSE(back.outcome.drift) << c.csv;
  }
}

TEST(CsvRoundTripTest, GeneratedFilesWithFinalCommasComeBackByteForByte) {
  std::mt19937 random(20261219);
  for (int round = 0; round < 2000; ++round) {
    const std::string csv = RandomCsv(random, true);
    const std::string first = ExportOf(csv);
    const CsvBack back = Csv(first);
    // Widths that a cut width list leaves and the cells do not decide are guessed, and a guess
    // may be wrong; inferred ones are right.
    if (back.outcome.guessed) continue;
    ASSERT_EQ(ExportOf(back.csv), first) << "round " << round << "\n" << csv << "--\n" << back.csv;
    EXPECT_FALSE(back.outcome.drift) << csv;
  }
}

TEST(CsvRoundTripTest, NarrowColumnsWhoseWidthListIsCut) {
  for (const char* csv : {"a\r\nb\r\n", "a,b,c,d\r\n1,2,3,4\r\n", "a,b,c,d,e,f,g\r\n"}) {
    const std::string first = ExportOf(csv);
    OpenExport file(first);
    EXPECT_TRUE(file.records().layout().guessed()) << csv;
    EXPECT_EQ(ExportOf(Csv(first).csv), first) << csv;
  }
}

TEST(CsvRoundTripTest, WidthsACutListLeavesAreInferredWhereTheAlignmentDecidesThem) {
  const struct {
    const char* csv;
    bool guessed;
  } kCases[] = {
      // Widths 1, 2 and 1, listed as "F=1,": only 2 and 1 put "b" at the left of its cell, "3"
      // at the right of its own, and "d" before the byte that makes the length even.
      {"a,b,d\r\n2,3,\r\n,2,4\r\n", false},
      {"a,b,c,d\r\n1,2,3,4\r\n", true},  // "bc" and "23" fit one cell as well as two
      {"v,,,\r\n", true},  // an empty second column: width 0 or 1, the cells cannot tell
  };
  for (const auto& c : kCases) {
    const std::string first = ExportOf(c.csv);
    OpenExport file(first);
    ASSERT_TRUE(file.records().layout().guessed()) << c.csv;
    const CsvBack back = Csv(first);
    EXPECT_EQ(back.outcome.guessed, c.guessed) << c.csv;
    if (!c.guessed) {
      EXPECT_EQ(back.csv, c.csv);
      EXPECT_FALSE(back.outcome.drift) << c.csv;
    }
    EXPECT_EQ(ExportOf(back.csv), first) << c.csv;  // the guess, too, is right here
  }
}

// An export whose body record holds `value` in its second cell (width 6).
std::string ExportHolding(const std::string& value) {
  std::string bytes = ExportOf("k,vvvvvv\r\n1,2\r\n3,4\r\n");
  const std::size_t record_size = 8 + 110;
  bytes.replace(146 + 5 * record_size + 2 + 1, 6, value + std::string(6 - value.size(), ' '));
  return bytes;
}

TEST(CsvRoundTripTest, ValuesThatCannotComeBackWholeAreReported) {
  const struct {
    std::string value;
    Unwritable reason;
    const char* line;
  } kCases[] = {
      {"a\rb", Unwritable::kCarriageReturn, "1,a\rb\r\n"},
      {"a\x1a", Unwritable::kEndOfInputMark, "1,a\x1a\r\n"},
      {",ab", Unwritable::kQuoting, "1,\",ab\"\r\n"},
      {"a\",b", Unwritable::kQuoting, "1,\"a\",b\"\r\n"},
  };
  for (const auto& c : kCases) {
    const CsvBack back = Csv(ExportHolding(c.value));
    ASSERT_EQ(back.warnings.size(), 1u) << c.line;
    EXPECT_EQ(back.warnings[0].record, 6u);
    EXPECT_EQ(back.warnings[0].line, 2u);
    EXPECT_EQ(back.warnings[0].column, 2);
    EXPECT_EQ(back.warnings[0].reason, c.reason);
    // Written as it is, and the rest still follows.
    EXPECT_EQ(back.csv, std::string("k,vvvvvv\r\n") + c.line + "3,4\r\n") << c.line;
  }
}

// What the converter measures of `csv`: the field count and every width up to it.
std::vector<int> MeasureOf(const std::string& csv) {
  LineTable table;
  CutLines(csv, table, testing::SharedWorkers());
  const Measurement m = MeasureColumns(table, testing::SharedWorkers());
  std::vector<int> measured = {m.field_count};
  for (int c = 1; c <= m.field_count; ++c) measured.push_back(m.column_widths[c]);
  return measured;
}

// A CSV of any kind the converter takes: values with spaces at their ends, double quotes,
// commas, LF; lines of one-byte columns (whose width lists are cut), final commas, empty lines.
std::string WildCsv(std::mt19937& random) {
  static const std::vector<std::string> kPieces = {"a",  "7",  " ",        ",", "\"",
                                                   "\n", "-1", "\x82\xa0", ""};
  const int columns = std::uniform_int_distribution<int>(1, 12)(random);
  const int lines = std::uniform_int_distribution<int>(0, 6)(random);
  std::string csv;
  for (int k = 0; k < lines; ++k) {
    const int fields = std::uniform_int_distribution<int>(0, columns)(random);
    for (int f = 0; f < fields; ++f) {
      if (f > 0) csv += ',';
      const int pieces = std::uniform_int_distribution<int>(0, 3)(random);
      for (int i = 0; i < pieces; ++i) csv += kPieces[random() % kPieces.size()];
    }
    csv += random() % 5 == 0 ? "\n" : "\r\n";
  }
  return csv;
}

// kvn csv tells every CSV that the converter would measure otherwise than the export (a width,
// the field count or the record length), and only such a CSV: each CSV given back, of the
// cases above and of many others, converted again and compared.
TEST(CsvRoundTripTest, EveryCsvThatMeasuresOtherwiseIsTold) {
  std::vector<std::string> cases = {"a,b,c,d,e,f\n,,,,,\n",
                                    "ab ,x\r\n",
                                    "\"a\",b\r\n",
                                    "x,\"a,b\"\r\n",
                                    "a\r\nb\r\n",
                                    "1.7,200000000,\r\n",
                                    "abc,de\r\n,\r\n,,,\r\n",
                                    "a,b,c,d,e,f\r\n1,2,3,4,5,6",
                                    "",
                                    TestData("fruit.csv")};
  std::mt19937 random(20270104);
  for (int round = 0; round < 3000; ++round) cases.push_back(WildCsv(random));
  for (int round = 0; round < 300; ++round) cases.push_back(RandomCsv(random, true));
  for (const std::string& csv : cases) {
    const CsvBack back = Csv(ExportOf(csv));
    const std::vector<int> original = MeasureOf(csv), again = MeasureOf(back.csv);
    const bool otherwise = again != original;
    // Where a cut list leaves widths, they are guessed (and said so) or inferred from the
    // cells, which cannot see what does not come back: a wrong guess or inference that adds
    // up to the record length is not seen. Every width the list gives is held to.
    const bool told = back.outcome.drift.has_value();
    EXPECT_TRUE(otherwise ? told || back.outcome.guessed || back.outcome.inferred : !told)
        << (told ? "told " : "untold ") << ::testing::PrintToString(csv) << " gives back "
        << ::testing::PrintToString(back.csv) << ", measured " << ::testing::PrintToString(original)
        << " then " << ::testing::PrintToString(again)
        << (back.outcome.guessed ? " (guessed)" : "");
  }
}

TEST(CsvRoundTripTest, ADriftInTheWidthsIsTold) {
  // "ab " measured 3 bytes; its space does not come back, so column 1 would measure 2.
  const CsvBack back = Csv(ExportOf("ab ,x\r\n"));
  ASSERT_TRUE(back.outcome.drift);
  EXPECT_EQ(back.outcome.drift->column, 1);
  EXPECT_EQ(back.outcome.drift->expected, 3);
  EXPECT_EQ(back.outcome.drift->found, 2);
  // One line of eleven fields, "f LF" and "LF" among them: the list gives 3 of the 11 widths,
  // the guess of the others makes a CSV whose widths add up to 10, not 8.
  const CsvBack lf = Csv(ExportOf("a,b,c,d,e,f\n,,,,,\n"));
  EXPECT_TRUE(lf.outcome.guessed);
  ASSERT_TRUE(lf.outcome.drift);
  EXPECT_TRUE(lf.outcome.drift->record_length);
  EXPECT_EQ(lf.outcome.drift->expected, 8);
  EXPECT_EQ(lf.outcome.drift->found, 10);
}

}  // namespace
}  // namespace csv2kvn::readback
