/*
 * Checks the exported file byte for byte and by size, from short CSV texts with known results up
 * to a table long enough to be made in several batches. The expected bytes of the small cases are
 * put together by hand: a 146-byte header, then records that each add 110 bytes to their body. The
 * batch tests instead run the exporter's steps in order (line table, measurement, record length,
 * build or write) and compare the ways of producing the same file with one another, also when a
 * write fails.
 */
#include "export/export_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "csv/column_measure.h"
#include "fake_file_system.h"
#include "fault_injecting_file_system.h"
#include "many_lines.h"
#include "platform/failure.h"
#include "platform/path_syntax.h"
#include "shared_workers.h"
#include "test_util.h"

namespace csv2kvn {
namespace {

// Takes ints because a value above 0x7F in a braced list of char would be a narrowing error where
// char is signed.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out += static_cast<char>(b);
  return out;
}

// Two bytes stand before the body and 2 + 106 after it, so an 8-byte body makes a record of 118
// bytes. The body must come already padded to the record length; nothing is padded or cut here.
std::string Record(int kind, int flag, const std::string& body, int trailer) {
  return Bytes({kind, flag}) + body + Bytes({0, trailer}) + std::string(106, '\0');
}

using testing::BuildRecordBody;
using testing::FrameRecord;
using testing::MakeLineTable;
using testing::ManyLines;

// The export of `csv` read from the Windows path `source_path`.
std::string Export(const std::string& csv, std::string_view source_path) {
  return testing::ExportOf(csv, SourceStem(FileNamePart(source_path, kCp932WindowsSyntax)));
}

// The pieces add up to 146 bytes: 8 + 6 + 16 + 1 + 35 + 4 + 40 + 20 + 16. Numbers go low byte
// first, so a record length of 300 becomes 0x2C, 0x01. The field count gets a single byte here,
// which limits this helper to 255 fields.
std::string Header(int record_length, int field_count, int record_count) {
  return Bytes({record_length & 0xFF, record_length >> 8, 4, 0, field_count, 0, record_count & 0xFF,
                record_count >> 8}) +
         std::string(6, '\0') + std::string(16, ' ') + Bytes({1}) + std::string(35, '\0') +
         Bytes({1, 0, record_count & 0xFF, record_count >> 8}) + std::string(40, '\0') +
         std::string(20, ' ') + std::string(16, '\0');
}

TEST(ExportFileTest, WorkedExampleByteForByte) {
  // Two lines give seven records: title, width list, a "~" row, the first line, another "~" row,
  // the second line and a closing "~" row. The widths come from the longest fields, "apple" (5)
  // and "Qty" (3), and their sum is the record length 8.
  const std::string expected =
      Header(8, 2, 7) + Record(0x01, 0x00, "[fruit] ", 0x07) +
      Record(0x02, 0x00, "F=5,3,  ", 0x03) + Record(0x03, 0x80, "~~~~~~~~", 0x07) +
      Record(0x03, 0x00, "Name Qty", 0x07) + Record(0x03, 0x80, "~~~~~~~~", 0x07) +
      Record(0x04, 0x00, "apple 12", 0x07) + Record(0x00, 0x80, "~~~~~~~~", 0x07);
  // 146 + 7 * 118 = 972. Asserting this first shows a slip in the helpers before the exporter's
  // bytes are compared with them.
  ASSERT_EQ(expected.size(), 972u);
  EXPECT_EQ(Export("Name,Qty\r\napple,12\r\n", "C:\\work\\fruit.csv"), expected);
  EXPECT_EQ(ExportFileSize(2, 8), 972u);
}

TEST(ExportFileTest, EmptyCsvFile) {
  // The header's count is the number of lines plus 5, so it is 5 here, while four records follow:
  // 146 + 4 * 110 = 586.
  const std::string expected = Header(0, 0, 5) + Record(0x01, 0x00, "", 0x07) +
                               Record(0x02, 0x00, "", 0x03) + Record(0x03, 0x80, "", 0x07) +
                               Record(0x00, 0x80, "", 0x07);
  ASSERT_EQ(expected.size(), 586u);
  EXPECT_EQ(Export("", "C:\\empty.csv"), expected);
  EXPECT_EQ(ExportFileSize(0, 0), 586u);
}

TEST(ExportFileTest, RecordOrderAndSizeForOneAndManyLines) {
  const std::string one = Export("ab\r\n", "one.csv");
  EXPECT_EQ(one.size(), ExportFileSize(1, 2));
  // One line needs six records, each of 110 + 2 bytes: the five that do not depend on the line
  // count and the line itself.
  EXPECT_EQ(one.size(), 146u + 6 * 112);

  // The last line has no line ending and still counts, which makes four lines and nine records.
  // The fields are one byte wide, yet the record length is 2.
  const std::string many = Export("h\r\n1\r\n2\r\n3", "many.csv");
  ASSERT_EQ(many.size(), ExportFileSize(4, 2));
  const std::string kinds_and_flags[] = {Bytes({1, 0}), Bytes({2, 0}),    Bytes({3, 0x80}),
                                         Bytes({3, 0}), Bytes({3, 0x80}), Bytes({4, 0}),
                                         Bytes({4, 0}), Bytes({4, 0}),    Bytes({0, 0x80})};
  for (std::size_t r = 0; r < std::size(kinds_and_flags); ++r) {
    // The substring starts at a record's first byte, so it holds the kind and the flag.
    EXPECT_EQ(many.substr(146 + r * 112, 2), kinds_and_flags[r]) << "record " << r + 1;
  }
  EXPECT_EQ(many.substr(146 + 6 * 112 + 2, 2), "2 ");

  // Empty lines only: RecordLength 0, every record 110 bytes.
  EXPECT_EQ(Export("\r\n\r\n", "e.csv").size(), 146u + 7 * 110);
}

TEST(ExportFileTest, TitleAndWidthListAreCutToTheBody) {
  // Two columns of width 2 leave a body of 4 bytes, so only the start of "[sales]" fits.
  EXPECT_EQ(Export("ab,cd\r\n", "sales.csv").substr(146 + 2, 4), "[sal");
  // The added 112 steps over the whole title record (110 + 2), which leads to the width list in
  // the second record.
  EXPECT_EQ(Export("a\r\n", "x.csv").substr(146 + 112 + 2, 2), "F=");
}

TEST(BuildWidthListTest, DecimalWidthsEachWithAComma) {
  ColumnWidths widths;
  widths.Set(1, 5);
  widths.Set(2, 3);
  widths.Set(3, 12);
  EXPECT_EQ(BuildWidthList(widths, 3), "F=5,3,12,");
  // Column 4 was never set and is listed with width 0 rather than left out.
  EXPECT_EQ(BuildWidthList(widths, 4), "F=5,3,12,0,");
  EXPECT_EQ(BuildWidthList(widths, 0), "F=");
}

TEST(SourceStemTest, FileNameLessItsLastFourBytes) {
  struct Case {
    std::string_view path;
    // A reference, so the table refers to the syntax objects without copying them; they must
    // outlive it.
    const PathSyntax& syntax;
    std::string_view stem;
  };
  // The split literal below keeps "a" out of the escape before it, since a hex escape takes every
  // hex digit that follows. With "report", the cut leaves "re": the last four bytes go whether or
  // not they are an extension.
  const Case cases[] = {
      {"C:\\work\\fruit.csv", kCp932WindowsSyntax, "fruit"},
      {"C:fruit.csv", kCp932WindowsSyntax, "fruit"},
      {"fruit.csv", kCp932WindowsSyntax, "fruit"},
      {"C:\\work\\report", kCp932WindowsSyntax, "re"},
      {"C:\\work\\abcd", kCp932WindowsSyntax, ""},
      {"C:\\work\\a.c", kCp932WindowsSyntax, ""},  // fewer than four bytes: empty
      {"C:\\work\\x", kCp932WindowsSyntax, ""},
      // 表 ends in 0x5C, the byte of "\": the name still starts after the real delimiter.
      {"C:\\\x95\x5c\\\x95\x5c\x8e\xa6.csv", kCp932WindowsSyntax, "\x95\x5c\x8e\xa6"},
      // Four bytes go even when that splits a double-byte character.
      {"C:\\\x95\x5c\x95\x5c"
       "a",
       kCp932WindowsSyntax, "\x95"},
      {"/home/u/fruit.csv", kPosixSyntax, "fruit"},
      {"/home/u/a\\b.csv", kPosixSyntax, "a\\b"},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(SourceStem(FileNamePart(test.path, test.syntax)), test.stem) << test.path;
  }
}

// Body records are made in batches, each on several cores at once, from the measuring pass's
// cuts.
TEST(ExportFileTest, RecordsMadeInBatchesEqualThoseMadeOneByOne) {
  const LineTable table = MakeLineTable(ManyLines());
  const Measurement m = MeasureColumns(table, testing::SharedWorkers());
  const int length = ComputeRecordLength(m.column_widths, m.field_count);
  const std::string file = BuildExportFile("many", table, m, length, testing::SharedWorkers());
  ASSERT_EQ(file.size(), ExportFileSize(table.LineCount(), length));
  const std::size_t record = static_cast<std::size_t>(length) + kvn::kFrameSize;
  for (int k = 2; k <= table.LineCount(); ++k) {
    const std::string expected =
        FrameRecord(kvn::kBodyRecord, BuildRecordBody(table.Line(k), m.column_widths, length));
    const std::size_t at = kvn::kHeaderSize + static_cast<std::size_t>(k + 3) * record;
    ASSERT_EQ(file.compare(at, record, expected), 0) << "line " << k;
  }
  // The writing pass cuts the lines again where the measurement holds no cuts.
  Measurement uncut;
  uncut.column_widths = m.column_widths;
  uncut.field_count = m.field_count;
  EXPECT_EQ(BuildExportFile("many", table, uncut, length, testing::SharedWorkers()), file);
}

// Through the file layer the body is written in batches, each while the workers make the next:
// the same bytes as made in memory. A failed write of any batch fails the export and keeps the
// earlier file, with no temporary file left.
TEST(ExportFileTest, BatchesWrittenWhileTheNextIsMadeGiveTheSameFile) {
  std::string csv;
  for (const std::string& line : ManyLines()) csv += line + "\r\n";
  LineTable table({.part_unit = 256});  // batches of 4 KiB
  CutLines(csv.substr(0, 200000), table, testing::SharedWorkers());
  const Measurement m = MeasureColumns(table, testing::SharedWorkers());
  const int length = ComputeRecordLength(m.column_widths, m.field_count);
  const std::string expected = BuildExportFile("many", table, m, length, testing::SharedWorkers());

  FakeFileSystem files;
  files.files["out.kvn"] = "earlier";
  FaultInjectingFileSystem logged(files);
  WriteExportFile(logged, Path("out.kvn"), "many", table, m, length, testing::SharedWorkers());
  EXPECT_EQ(files.files["out.kvn"], expected);
  const auto writes =
      static_cast<int>(std::count(logged.log().begin(), logged.log().end(), FsOp::kWrite));
  // Makes sure that the export really went out in many pieces; with only a few writes the loop
  // below would prove little about batches.
  EXPECT_GT(writes, 10);

  // Occurrences count from 1, so this fails each write of the successful run once. Each round
  // needs its own file systems, because call counts and files would carry over.
  for (int n = 1; n <= writes; ++n) {
    FakeFileSystem earlier;
    earlier.files["out.kvn"] = "earlier";
    FaultInjectingFileSystem fs(earlier);
    fs.FailOn(FsOp::kWrite, n, error::kDiskFull);
    try {
      WriteExportFile(fs, Path("out.kvn"), "many", table, m, length, testing::SharedWorkers());
      // Reached only if no exception came; without it a swallowed write error would pass
      // unnoticed.
      ADD_FAILURE() << "write " << n << " did not fail";
    } catch (const IoFailure& failure) {
      EXPECT_EQ(failure.code(), error::kDiskFull) << "write " << n;
    }
    EXPECT_EQ(earlier.files["out.kvn"], "earlier") << "write " << n;
    EXPECT_EQ(earlier.files.size(), 1u) << "write " << n;
    EXPECT_EQ(earlier.open_files(), 0) << "write " << n;
  }
}

}  // namespace
}  // namespace csv2kvn
