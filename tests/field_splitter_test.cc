#include "csv/field_splitter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "csv/column_measure.h"
#include "csv/model_limits.h"
#include "test_util.h"

namespace csv2kvn {
namespace {

using testing::Q;

struct SplitCase {
  const char* line;                 // Q stands for a double quote
  std::map<int, int> widths;        // the measuring pass: column -> width
  int columns;                      // the measuring pass: the line's column count
  std::vector<const char*> values;  // the writing pass, columns 1, 2, 3, ...
};

// Both passes over the same lines: they agree on comma-ended fields and differ at a line's end.
const SplitCase kCases[] = {
    {"", {}, 1, {}},
    {",", {{1, 1}}, 1, {"", ""}},
    {",,,", {{1, 0}, {2, 0}, {3, 1}}, 3, {"", "", "", ""}},
    {"a,,b", {{1, 1}, {2, 0}, {3, 1}}, 3, {"a", "", "b"}},
    {"a,b,", {{1, 1}, {2, 2}}, 2, {"a", "b", ""}},
    {"a,QbcQ", {{1, 1}, {2, 4}}, 2, {"a", "bc"}},
    {"a,Qb,cQ", {{1, 1}, {2, 3}}, 3, {"a", "b,c"}},
    {"Qa,bQ,c", {{1, 3}, {2, 1}}, 2, {"a,b", "c"}},
    {"Qa,bQ,", {{1, 3}}, 2, {"a,b", ""}},
    {"QaQ,", {{1, 4}}, 1, {"a", ""}},
    {"QQ,x", {{1, 2}, {2, 1}}, 2, {"QQ", "x"}},
    {"x,QQ", {{1, 1}, {2, 2}}, 2, {"x", ""}},
    {"x,Q", {{1, 1}, {2, 1}}, 2, {"x", ""}},
    {"Q", {{1, 1}}, 1, {""}},
    {"QQ", {{1, 2}}, 1, {""}},
    {"QxQ", {{1, 3}}, 1, {"x"}},
    {"QQQQ,x", {{1, 2}, {2, 1}}, 2, {"QQ", "x"}},
    {"QaQQbQ,x", {{1, 4}, {2, 1}}, 2, {"aQQb", "x"}},
    {"QxQQ,yQ,z", {{1, 2}, {2, 2}, {3, 1}}, 3, {"xQ", "yQ", "z"}},
    {"Q,abcQ,x", {{1, 1}, {2, 4}, {3, 1}}, 3, {"Q", "abcQ", "x"}},
    {"Qabc,def,x", {{1, 4}, {2, 3}, {3, 1}}, 3, {"Qabc", "def", "x"}},
    {"QabQc,d", {{1, 5}, {2, 1}}, 2, {"QabQc", "d"}},
    {"abcQ,d", {{1, 4}, {2, 1}}, 2, {"abcQ", "d"}},
    // Double-byte text passes through whole: "表,ｶﾅ" in code page 932.
    {"\x95\x5c,\xb6\xc5", {{1, 2}, {2, 2}}, 2, {"\x95\x5c", "\xb6\xc5"}},
};

TEST(MeasureLineTest, WidthsAndColumnCountOfEachLine) {
  for (const SplitCase& test : kCases) {
    Measurement measurement;
    MeasureLine(Q(test.line), 1, measurement);
    std::map<int, int> widths;
    for (int n = 1; n <= kMaxColumns; ++n) {
      if (measurement.column_widths[n] != 0 || test.widths.count(n)) {
        widths[n] = measurement.column_widths[n];
      }
    }
    EXPECT_EQ(widths, test.widths) << test.line;
    EXPECT_EQ(measurement.field_count, test.columns) << test.line;
  }
}

TEST(SplitLineForWritingTest, ValuesOfEachLine) {
  for (const SplitCase& test : kCases) {
    const std::string line = Q(test.line);
    std::vector<std::pair<int, std::string_view>> expected;
    std::vector<std::string> values;
    for (const char* value : test.values) values.push_back(Q(value));
    for (std::size_t i = 0; i < values.size(); ++i) {
      expected.emplace_back(static_cast<int>(i + 1), values[i]);
    }
    EXPECT_EQ(SplitLineForWriting(line), expected) << test.line;
  }
}

TEST(FindQuotedFieldEndTest, SearchFromTheCommaThatStartedIt) {
  // Positions are 1-based; the comma that starts each search is at position 3 or 2.
  EXPECT_EQ(FindQuotedFieldEnd(Q("Qa,bQ,c"), 3), 6u);   // a comma after a double quote
  EXPECT_EQ(FindQuotedFieldEnd(Q("Qb,cQ"), 3), 6u);     // the last byte closes the field: L + 1
  EXPECT_EQ(FindQuotedFieldEnd(Q("Qabc,d"), 5), 5u);    // never closed: the comma itself
  EXPECT_EQ(FindQuotedFieldEnd(Q("Q,abcQ,x"), 2), 2u);  // the opening quote before the comma
}

TEST(QuotedFieldEndSearchTest, RepeatedSearchesAgreeWithSingleOnes) {
  const std::string line = Q("Qa,Qb,c,Qd,eQ,Qf,g");
  QuotedFieldEndSearch search(line);
  for (std::size_t i = 2; i <= line.size(); ++i) {
    if (line[i - 1] != ',') continue;
    EXPECT_EQ(search.Find(i), FindQuotedFieldEnd(line, i)) << i;
  }
}

TEST(MeasureColumnsTest, WidestValueOverAllLinesAndRecordLength) {
  const Measurement m = MeasureColumns(MakeLineTable({"ab", "abcd,x"}));
  EXPECT_EQ(m.column_widths[1], 4);
  EXPECT_EQ(m.column_widths[2], 1);
  EXPECT_EQ(m.field_count, 2);
  EXPECT_EQ(ComputeRecordLength(m.column_widths, m.field_count), 6);

  const Measurement quoted = MeasureColumns(MakeLineTable({Q("a,Qb,cQ")}));
  EXPECT_EQ(quoted.field_count, 3);
  EXPECT_EQ(ComputeRecordLength(quoted.column_widths, quoted.field_count), 4);  // 1 + 3 + 0

  const Measurement odd = MeasureColumns(MakeLineTable({"a,bb"}));
  EXPECT_EQ(ComputeRecordLength(odd.column_widths, odd.field_count), 4);  // 3, made even

  const Measurement none = MeasureColumns(MakeLineTable({}));
  EXPECT_EQ(none.field_count, 0);
  EXPECT_EQ(ComputeRecordLength(none.column_widths, none.field_count), 0);
}

ModelLimitFailure::Limit RefusalOf(const std::vector<std::string>& lines, std::string* message) {
  try {
    MeasureColumns(MakeLineTable(lines));
  } catch (const ModelLimitFailure& failure) {
    *message = failure.message();
    return failure.limit();
  }
  ADD_FAILURE() << "measured";
  return {};
}

TEST(MeasureColumnsTest, RefusesColumnsAndWidthsBeyondTheModel) {
  std::string columns_100(99, ',');  // 100 columns
  const Measurement full = MeasureColumns(MakeLineTable({columns_100 + "x", columns_100 + ","}));
  EXPECT_EQ(full.field_count, 100);
  // The trailing comma's empty value gets column 101 in the writing pass, of width 0.
  EXPECT_EQ(SplitLineForWriting(columns_100 + ",").back().first, 101);
  EXPECT_EQ(full.column_widths[101], 0);

  std::string message;
  EXPECT_EQ(RefusalOf({"a", columns_100 + ",x"}, &message), ModelLimitFailure::Limit::kColumns);
  EXPECT_EQ(message.substr(0, 2), "2 ");  // names the line
  // A quoted field closed by the last byte counts one column more than the line has fields.
  EXPECT_EQ(MeasureColumns(MakeLineTable({std::string(98, ',') + Q("Qx,yQ")})).field_count, 100);
  EXPECT_EQ(RefusalOf({std::string(99, ',') + Q("Qx,yQ")}, &message),
            ModelLimitFailure::Limit::kColumns);

  const std::string widest(kMaxWidth, 'x');
  EXPECT_EQ(
      MeasureColumns(MakeLineTable({"a," + widest, Q("Q" + widest + "Q,x")})).column_widths[1],
      kMaxWidth);
  EXPECT_EQ(RefusalOf({"a,b", "a," + widest + "x"}, &message), ModelLimitFailure::Limit::kWidth);
  EXPECT_EQ(message.substr(0, 4), "2 \x8d\x73");  // "2 行..."
  // A last field is measured raw: its enclosing quotes count.
  EXPECT_EQ(RefusalOf({Q("Q" + widest + "Q")}, &message), ModelLimitFailure::Limit::kWidth);
}

}  // namespace
}  // namespace csv2kvn
