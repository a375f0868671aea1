// kvn diff: the first difference between two exports, as a reader names it.
#include "readback/export_diff.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "readback_test_util.h"

namespace csv2kvn::readback {
namespace {

// The checks on the readers are EXPECT rather than ASSERT because a fatal assertion needs a
// function returning void. A file that does not open therefore fails the test, but the comparison
// still runs.
Difference Diff(const std::string& a, const std::string& b) {
  OpenExport fa(a), fb(b);
  EXPECT_EQ(fa.status(), ReadStatus::kRecord);
  EXPECT_EQ(fb.status(), ReadStatus::kRecord);
  const DiffOutcome outcome = DiffExports(fa.records(), fb.records());
  EXPECT_EQ(outcome.error, error::kSuccess);
  return outcome.difference;
}

const std::string kFruit = "Name,Qty\r\napple,12\r\npear,7\r\n";

TEST(ExportDiffTest, IdenticalFiles) {
  EXPECT_EQ(Diff(TestData("fruit.kvn"), TestData("fruit.kvn")).kind, DifferenceKind::kNone);
  EXPECT_EQ(Diff(ExportOf(""), ExportOf("")).kind, DifferenceKind::kNone);
}

TEST(ExportDiffTest, NamesTheCellByItsHeading) {
  const Difference d = Diff(ExportOf(kFruit), ExportOf("Name,Qty\r\napple,12\r\npear,8\r\n"));
  EXPECT_EQ(d.kind, DifferenceKind::kCell);
  EXPECT_EQ(d.record, 7u);
  EXPECT_EQ(d.line, 3u);
  EXPECT_EQ(d.column, 2);
  EXPECT_EQ(d.column_name, "Qty");
  // The value comes without its padding: the cell itself is three bytes wide, as "Qty" is.
  EXPECT_EQ(d.a, "7");
  EXPECT_EQ(d.b, "8");
  EXPECT_FALSE(d.padding);
}

TEST(ExportDiffTest, CellsOfOtherWidthsAreComparedByValue) {
  // A longer value widens its column: the first differing cell is still the one named.
  const Difference d = Diff(ExportOf(kFruit), ExportOf("Name,Qty\r\napple,12\r\npear,1000\r\n"));
  // The wider column also changes the record length in the header, yet the cell is what gets
  // reported.
  EXPECT_EQ(d.kind, DifferenceKind::kCell);
  EXPECT_EQ(d.record, 7u);
  EXPECT_EQ(d.column_name, "Qty");
  EXPECT_EQ(d.b, "1000");
}

TEST(ExportDiffTest, AHeadingThatDiffers) {
  const Difference d = Diff(ExportOf(kFruit), ExportOf("Name,Qtx\r\napple,12\r\npear,7\r\n"));
  EXPECT_EQ(d.kind, DifferenceKind::kCell);
  EXPECT_EQ(d.record, 4u);
  EXPECT_EQ(d.line, 1u);
  EXPECT_EQ(d.a, "Qty");
  EXPECT_EQ(d.b, "Qtx");
}

TEST(ExportDiffTest, PaddingOnly) {
  // Record 7 starts at 146 + 6 * 118 = 854. Two bytes precede its cells and "apple" makes column 1
  // five wide, so the Qty cell starts at 861.
  std::string b = ExportOf(kFruit);
  // pear's 7, right-aligned in its cell of 3, moved to the left: the same value, other padding.
  const std::size_t cell = 146 + 6 * 118 + 2 + 5;
  ASSERT_EQ(b.substr(cell, 3), "  7");
  b.replace(cell, 3, "7  ");
  const Difference d = Diff(ExportOf(kFruit), b);
  EXPECT_EQ(d.kind, DifferenceKind::kCell);
  EXPECT_TRUE(d.padding);
  // For a padding difference the whole cells are given, since the stripped values would both read
  // "7".
  EXPECT_EQ(d.a, "  7");
  EXPECT_EQ(d.b, "7  ");
}

TEST(ExportDiffTest, OneMoreLine) {
  const Difference d = Diff(ExportOf(kFruit), ExportOf(kFruit + "fig,1\r\n"));
  // The extra line also raises the record count in the header, but the first record whose type
  // differs is named instead: record 8 closes one export and holds "fig" in the other.
  EXPECT_EQ(d.kind, DifferenceKind::kRecordType);
  EXPECT_EQ(d.record, 8u);
  EXPECT_EQ(d.role_a, RecordRole::kClosing);
  EXPECT_EQ(d.role_b, RecordRole::kBody);
}

TEST(ExportDiffTest, AFileThatEndsFirst) {
  std::string cut = TestData("fruit.kvn");
  // Six whole records end at 854, so 900 leaves 46 of the 118 bytes of record 7. The file ends
  // inside a record, which sets `cut`.
  cut.resize(900);
  Difference d = Diff(TestData("fruit.kvn"), cut);
  EXPECT_EQ(d.kind, DifferenceKind::kEnds);
  // `ended` gives the position of the shorter file among the arguments: 2 here, 1 below where the
  // order is swapped.
  EXPECT_EQ(d.ended, 2);
  EXPECT_TRUE(d.cut);
  EXPECT_EQ(d.record, 7u);
  // Now the file ends exactly between records 6 and 7, so nothing is cut, and record 7 of the
  // other file is its closing one.
  cut.resize(854);
  d = Diff(cut, TestData("fruit.kvn"));
  EXPECT_EQ(d.kind, DifferenceKind::kEnds);
  EXPECT_EQ(d.ended, 1);
  EXPECT_FALSE(d.cut);
  EXPECT_EQ(d.role_b, RecordRole::kClosing);
}

TEST(ExportDiffTest, TitleFrameAndHeader) {
  Difference d = Diff(ExportOf(kFruit), ExportOf(kFruit, "C:\\work\\fruta.csv"));
  EXPECT_EQ(d.kind, DifferenceKind::kTitle);
  EXPECT_EQ(d.a, "[fruit]");
  EXPECT_EQ(d.b, "[fruta]");

  std::string b = TestData("fruit.kvn");
  b[146 + 3 * 118 + 40] = 1;  // the heading record's fill
  d = Diff(TestData("fruit.kvn"), b);
  EXPECT_EQ(d.kind, DifferenceKind::kRecordBytes);
  EXPECT_EQ(d.record, 4u);
  // The offset counts from the start of the file, not of the record: 540 here.
  EXPECT_EQ(d.offset, 146u + 3 * 118 + 40);

  b = TestData("fruit.kvn");
  b[20] = 0;
  d = Diff(TestData("fruit.kvn"), b);
  EXPECT_EQ(d.kind, DifferenceKind::kHeaderByte);
  EXPECT_EQ(d.offset, 20u);
  EXPECT_EQ(d.value_a, 0x20u);

  b = TestData("fruit.kvn");
  // The records still agree, so the changed count in the header is itself the difference told.
  b[6] = 9;
  d = Diff(TestData("fruit.kvn"), b);
  EXPECT_EQ(d.kind, DifferenceKind::kHeaderField);
  EXPECT_EQ(d.field, HeaderField::kRecordCount);
  EXPECT_EQ(d.value_b, 9u);
}

TEST(ExportDiffTest, EveryDifferenceIsToldInTheOrderOfTheFile) {
  // Both exports have column widths 5, 3 and 5, "green" being the longest note in each, so only
  // cells differ.
  OpenExport fa(ExportOf("Name,Qty,Note\r\napple,12,red\r\npear,7,green\r\nfig,1,x\r\n"));
  OpenExport fb(ExportOf("Name,Qty,Note\r\napple,13,blue\r\npear,7,green\r\nfig,2,x\r\n"));
  std::vector<std::pair<std::uint64_t, int>> told;  // record, column
  const DiffOutcome outcome = DiffExports(fa.records(), fb.records(), [&](const Difference& d) {
    EXPECT_EQ(d.kind, DifferenceKind::kCell);
    told.emplace_back(d.record, d.column);
  });
  // Apple differs in Qty and Note, pear in nothing, fig in Qty. Two differing cells of one record
  // are told separately, left to right.
  const std::vector<std::pair<std::uint64_t, int>> expected = {{6, 2}, {6, 3}, {8, 2}};
  EXPECT_EQ(told, expected);
  EXPECT_EQ(outcome.count, 3u);
  // With a callback the outcome still keeps the first difference, not the last one told.
  EXPECT_EQ(outcome.difference.record, 6u);
  EXPECT_EQ(outcome.difference.column, 2);
}

TEST(ExportDiffTest, WidthsThatDifferWithEqualValues) {
  // A quoted last field is measured with its quotes: the same values in a wider column.
  const Difference d = Diff(ExportOf("a,b\r\n"), ExportOf("a,\"b\"\r\n"));
  EXPECT_EQ(d.kind, DifferenceKind::kHeaderField);
  EXPECT_EQ(d.field, HeaderField::kRecordLength);
}

}  // namespace
}  // namespace csv2kvn::readback
