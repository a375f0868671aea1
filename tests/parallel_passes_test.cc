// Large files are measured and formatted in parts on several cores; the result must be the one
// a single pass over the lines gives.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "csv/column_measure.h"
#include "csv/line_loader.h"
#include "csv/line_ranges.h"
#include "csv/model_limits.h"
#include "export/cell_format.h"
#include "export/export_file.h"
#include "export/record.h"

namespace csv2kvn {
namespace {

// About 12 MiB of lines of varied shape: numbers, words, quoted fields with commas, short lines.
std::vector<std::string> ManyLines() {
  // The fixed seed repeats the same lines on every run. Another compiler may give other words,
  // since the two random() calls in one constructor call below have no set order.
  std::mt19937 random(7);
  std::vector<std::string> lines;
  for (int k = 0; k < 30000; ++k) {
    std::string line;
    const int fields = 1 + static_cast<int>(random() % 40);
    for (int f = 0; f < fields; ++f) {
      if (f > 0) line += ',';
      switch (random() % 4) {
        case 0:
          line += std::to_string(random() % 100000);
          break;
        case 1:
          line += std::string(random() % 20, static_cast<char>('a' + random() % 26));
          break;
        case 2:
          // The comma inside the quotes belongs to the field and must not split it.
          line += "\"x," + std::to_string(random() % 99) + "\"";
          break;
        default:
          // Adds nothing, so about one field in four is empty.
          break;
      }
    }
    lines.push_back(line);
  }
  return lines;
}

TEST(ParallelPassesTest, ForEachLineRangeCoversEveryLineOnce) {
  for (int parts : {1, 2, 3, 8}) {
    std::vector<int> seen(101, 0);
    ForEachLineRange(1, 100, parts, [&](int, int first, int last) {
      // No lock is needed: the ranges do not overlap, so each counter belongs to one part. An
      // overlap or a gap would show as a count other than 1.
      for (int k = first; k <= last; ++k) ++seen[static_cast<std::size_t>(k)];
    });
    for (int k = 1; k <= 100; ++k) EXPECT_EQ(seen[static_cast<std::size_t>(k)], 1) << parts;
  }
}

TEST(ParallelPassesTest, MeasuringInPartsEqualsOnePass) {
  const std::vector<std::string> lines = ManyLines();
  const LineTable table = MakeLineTable(lines);
  Measurement one_pass;
  // The reference: every line in order, gathered into one Measurement.
  for (int k = 1; k <= table.LineCount(); ++k) MeasureLine(table.Line(k), k, one_pass);
  const Measurement parts = MeasureColumns(table);
  EXPECT_EQ(parts.field_count, one_pass.field_count);
  // Runs to kMaxColumns and not to field_count, so columns that no line uses must agree too.
  for (int n = 1; n <= kMaxColumns; ++n) {
    EXPECT_EQ(parts.column_widths[n], one_pass.column_widths[n]) << n;
  }
}

TEST(ParallelPassesTest, TheFirstRefusedLineOfTheFileIsReported) {
  std::vector<std::string> lines = ManyLines();
  // 101 commas make 102 fields, which breaks another limit than the wide field below, so the limit
  // reported tells which line won.
  lines[20000] = std::string(101, ',');                  // in a late part
  lines[9000] = "a," + std::string(kMaxWidth + 1, 'w');  // earlier, in another part
  try {
    MeasureColumns(MakeLineTable(lines));
    FAIL();
  } catch (const ModelLimitFailure& failure) {
    EXPECT_EQ(failure.limit(), ModelLimitFailure::Limit::kWidth);
    EXPECT_EQ(failure.message().substr(0, 5), "9001 ");
  }
}

TEST(ParallelPassesTest, RecordsMadeInBatchesEqualThoseMadeOneByOne) {
  const LineTable table = MakeLineTable(ManyLines());
  const Measurement m = MeasureColumns(table);
  const int length = ComputeRecordLength(m.column_widths, m.field_count);
  const std::string file = BuildExportFile("many.csv", kPosixSyntax, table, m, length);
  // Checked before the loop, as compare throws when its start lies past the end of the string.
  ASSERT_EQ(file.size(), ExportFileSize(table.LineCount(), length));
  const std::size_t record = static_cast<std::size_t>(length) + kvn::kFrameSize;
  for (int k = 2; k <= table.LineCount(); ++k) {
    const std::string expected =
        FrameRecord(kvn::kBodyRecord, BuildRecordBody(table.Line(k), m.column_widths, length));
    const std::size_t at = kvn::kHeaderSize + static_cast<std::size_t>(k + 3) * record;
    ASSERT_EQ(file.compare(at, record, expected), 0) << "line " << k;
  }
}

}  // namespace
}  // namespace csv2kvn
