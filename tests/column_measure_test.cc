/*
 * Checks the pass that finds each column's widest value and the number of columns, from which the
 * record length is computed. MeasureLine folds one line into a Measurement; MeasureColumns does
 * the same for a whole table with the shared workers, and throws a ModelLimitFailure naming the
 * line when there are too many columns or a value is too wide. The tests go from single lines and
 * small tables to the limits, and end with large tables, where the split into parts must not show
 * in the result.
 */
#include "csv/column_measure.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "csv/model_limits.h"
#include "many_lines.h"
#include "shared_workers.h"
#include "split_cases.h"
#include "test_util.h"

namespace csv2kvn {
namespace {

using testing::kSplitCases;
using testing::MakeLineTable;
using testing::ManyLines;
using testing::Q;
using testing::SplitCase;
using testing::SplitLine;

TEST(MeasureLineTest, WidthsAndColumnCountOfEachLine) {
  for (const SplitCase& test : kSplitCases) {
    // Each case needs a new Measurement: MeasureLine adds to what is already there, as the
    // one-pass loop further down relies on, so a shared one would carry widths over.
    Measurement measurement;
    MeasureLine(Q(test.line), 1, measurement);
    std::map<int, int> widths;
    for (int n = 1; n <= kMaxColumns; ++n) {
      // Columns the case names are kept even at width 0, so an expected zero is compared too. A
      // width in a column the case does not name becomes an extra entry and fails the comparison.
      if (measurement.column_widths[n] != 0 || test.widths.count(n)) {
        widths[n] = measurement.column_widths[n];
      }
    }
    EXPECT_EQ(widths, test.widths) << test.line;
    EXPECT_EQ(measurement.field_count, test.columns) << test.line;
  }
}

TEST(MeasureColumnsTest, WidestValueOverAllLinesAndRecordLength) {
  const Measurement m = MeasureColumns(MakeLineTable({"ab", "abcd,x"}), testing::SharedWorkers());
  EXPECT_EQ(m.column_widths[1], 4);
  EXPECT_EQ(m.column_widths[2], 1);
  EXPECT_EQ(m.field_count, 2);
  EXPECT_EQ(ComputeRecordLength(m.column_widths, m.field_count), 6);

  const Measurement quoted =
      MeasureColumns(MakeLineTable({Q("a,Qb,cQ")}), testing::SharedWorkers());
  EXPECT_EQ(quoted.field_count, 3);
  EXPECT_EQ(ComputeRecordLength(quoted.column_widths, quoted.field_count), 4);  // 1 + 3 + 0

  const Measurement odd = MeasureColumns(MakeLineTable({"a,bb"}), testing::SharedWorkers());
  EXPECT_EQ(ComputeRecordLength(odd.column_widths, odd.field_count), 4);  // 3, made even

  const Measurement none = MeasureColumns(MakeLineTable({}), testing::SharedWorkers());
  EXPECT_EQ(none.field_count, 0);
  EXPECT_EQ(ComputeRecordLength(none.column_widths, none.field_count), 0);
}

ModelLimitFailure::Limit RefusalOf(const std::vector<std::string>& lines, std::string* message) {
  try {
    MeasureColumns(MakeLineTable(lines), testing::SharedWorkers());
  } catch (const ModelLimitFailure& failure) {
    *message = std::to_string(failure.line());
    return failure.limit();
  }
  // FAIL cannot be used in a function that returns a value. The {} returned below may equal a real
  // limit, so it is this recorded failure that makes the test fail.
  ADD_FAILURE() << "measured";
  return {};
}

TEST(MeasureColumnsTest, RefusesColumnsAndWidthsBeyondTheModel) {
  std::string columns_100(99, ',');  // 100 columns
  const Measurement full = MeasureColumns(MakeLineTable({columns_100 + "x", columns_100 + ","}),
                                          testing::SharedWorkers());
  EXPECT_EQ(full.field_count, 100);
  // The trailing comma's empty value gets column 101 in the writing pass, of width 0.
  EXPECT_EQ(SplitLine(columns_100 + ",").back().first, 101);
  // ColumnWidths therefore has to be readable one index beyond the 100 columns a line may have.
  EXPECT_EQ(full.column_widths[101], 0);

  std::string message;
  EXPECT_EQ(RefusalOf({"a", columns_100 + ",x"}, &message), ModelLimitFailure::Limit::kColumns);
  EXPECT_EQ(message, "2");  // names the line
  // A quoted field closed by the last byte counts one column more than the line has fields.
  EXPECT_EQ(
      MeasureColumns(MakeLineTable({std::string(98, ',') + Q("Qx,yQ")}), testing::SharedWorkers())
          .field_count,
      100);
  // With 99 commas before it the line has 100 fields but counts 101, one too many.
  EXPECT_EQ(RefusalOf({std::string(99, ',') + Q("Qx,yQ")}, &message),
            ModelLimitFailure::Limit::kColumns);

  const std::string widest(kMaxWidth, 'x');
  // Followed by another field, the quoted value is measured without its quotes and just fits.
  EXPECT_EQ(MeasureColumns(MakeLineTable({"a," + widest, Q("Q" + widest + "Q,x")}),
                           testing::SharedWorkers())
                .column_widths[1],
            kMaxWidth);
  EXPECT_EQ(RefusalOf({"a,b", "a," + widest + "x"}, &message), ModelLimitFailure::Limit::kWidth);
  EXPECT_EQ(message, "2");
  // A last field is measured raw: its enclosing quotes count.
  EXPECT_EQ(RefusalOf({Q("Q" + widest + "Q")}, &message), ModelLimitFailure::Limit::kWidth);
}

// Large files are measured in parts on several cores; the result must be the one a single pass
// over the lines gives.
TEST(MeasureColumnsTest, MeasuringInPartsEqualsOnePass) {
  const std::vector<std::string> lines = ManyLines();
  const LineTable table = MakeLineTable(lines);
  Measurement one_pass;
  for (int k = 1; k <= table.LineCount(); ++k) MeasureLine(table.Line(k), k, one_pass);
  const Measurement parts = MeasureColumns(table, testing::SharedWorkers());
  EXPECT_EQ(parts.field_count, one_pass.field_count);
  for (int n = 1; n <= kMaxColumns; ++n) {
    EXPECT_EQ(parts.column_widths[n], one_pass.column_widths[n]) << n;
  }
}

TEST(MeasureColumnsTest, TheFirstRefusedLineOfTheFileIsReported) {
  std::vector<std::string> lines = ManyLines();
  lines[20000] = std::string(101, ',');                  // in a late part
  lines[9000] = "a," + std::string(kMaxWidth + 1, 'w');  // earlier, in another part
  try {
    MeasureColumns(MakeLineTable(lines), testing::SharedWorkers());
    FAIL();
  } catch (const ModelLimitFailure& failure) {
    EXPECT_EQ(failure.limit(), ModelLimitFailure::Limit::kWidth);
    EXPECT_EQ(failure.line(), 9001);
  }
}

}  // namespace
}  // namespace csv2kvn
