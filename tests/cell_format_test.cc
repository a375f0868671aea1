/*
 * Checks how a field's value becomes a fixed-width cell and how cells line up in a record body. A
 * table of literal results pins FormatCell, which then serves as the reference for
 * PlaceVectorCell: that function writes the same cell into a given buffer, or declines and leaves
 * the buffer as it was. The body tests run the chain from lines to a LineTable, through
 * MeasureColumns and ComputeRecordLength, to BuildRecordBody for each line.
 */
#include "export/cell_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csv/column_measure.h"
#include "export/vector_cell.h"
#include "shared_workers.h"
#include "test_util.h"

namespace csv2kvn {
namespace {

using testing::BuildRecordBody;
using testing::FormatCell;
using testing::MakeLineTable;
using testing::Q;

// One byte outside digits, signs, commas and periods makes the whole value text: " 12" in width 4
// becomes " 12 ", padded on the right. NUL and line feed are content like other bytes, so the last
// case gains just one space.
TEST(FormatCellTest, NumbersRightOthersLeftLongValuesCut) {
  struct Case {
    std::string value;
    std::size_t width;
    std::string cell;
  };
  const Case cases[] = {
      {"12", 3, " 12"},
      {"-5.5", 6, "  -5.5"},
      {"1,234", 7, "  1,234"},
      {"+", 3, "  +"},
      {".", 2, " ."},
      {"1/2", 5, "1/2  "},
      {" 12", 4, " 12 "},
      {"12 ", 4, "12  "},
      {"1e5", 4, "1e5 "},
      {"\x82\x50\x82\x51", 5, "\x82\x50\x82\x51 "},  // full-width digits are not numeric
      {"", 4, "    "},
      {"abc", 0, ""},
      {"12", 0, ""},
      {"abcdef", 3, "abc"},
      {"987", 2, "98"},  // a cut keeps the beginning, for numbers too
      {"12", 2, "12"},
      {"12", 4, "  12"},
      {std::string("a\0\n", 3), 4, std::string("a\0\n ", 4)},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(FormatCell(test.value, test.width), test.cell)
        << ::testing::PrintToString(test.value) << " in " << test.width;
  }
}

TEST(IsNumericValueTest, JudgedOnTheBytesAlone) {
  for (const char* value : {"0", "-", ",", "1.2.3", "+-", "+1,234.50"}) {
    EXPECT_TRUE(IsNumericValue(value)) << value;
  }
  // The empty value has no byte to object to, yet it must not pass as a number.
  for (const char* value : {"", "1/2", " 1", "1 ", "1e5", "\xb1", "12a", "*"}) {
    EXPECT_FALSE(IsNumericValue(value)) << value;
  }
}

TEST(PlaceVectorCellTest, MakesTheCellFormatCellMakesOrDeclines) {
  const std::string values[] = {"",
                                "7",
                                "-5.5",
                                "1,234",
                                "12a",
                                "1/2",
                                "abcdef",
                                "0123456789.",
                                "\x82\x50\x82\x51",
                                "+",
                                "\xb1\xb2",
                                "123456789012345",
                                "1234567890123456",
                                "12345678901234567",
                                "1234567890123456x",
                                std::string(31, '9') + "a",
                                std::string(40, '1'),
                                std::string(127, '5'),
                                std::string(126, 'z')};
  std::vector<std::size_t> widths;
  // Widths on both sides of 16 and 32 are tried without a gap. Of the wider ones below, 127 holds
  // the 127-digit value exactly and 126 cuts its last digit.
  for (std::size_t width = 0; width <= 34; ++width) widths.push_back(width);
  for (const std::size_t width : {47u, 48u, 49u, 126u, 127u}) widths.push_back(width);
  for (const std::string& value : values) {
    for (const std::size_t width : widths) {
      // The value at the line's start, after other bytes, and near its end.
      for (const std::size_t before : {std::size_t{0}, std::size_t{20}}) {
        for (const std::size_t after : {std::size_t{0}, std::size_t{20}}) {
          // A buffer of the line's exact size, so that ASan sees any read past it.
          const std::string text = std::string(before, 'x') + value + std::string(after, 'y');
          // A std::string keeps a terminating NUL behind its content, where a read one byte too
          // far would go unnoticed; the vector has nothing there.
          const std::vector<char> bytes(text.begin(), text.end());
          const std::string_view line(bytes.data(), bytes.size());
          const std::string_view view = line.substr(before, value.size());
          // The cell holds spaces; the bytes after it belong to later cells.
          const std::string untouched =
              std::string(width, ' ') + std::string(kVectorCellOverrun, '#');
          std::string cell = untouched;
          const bool placed = PlaceVectorCell(view, line.data() + line.size(), width, cell.data());
          const std::string label = ::testing::PrintToString(value) + " in " +
                                    std::to_string(width) + ", " + std::to_string(before) +
                                    " bytes before, " + std::to_string(after) + " after";
          if (placed) {
            EXPECT_EQ(cell.substr(0, width), FormatCell(value, width)) << label;
            // After the cell only spaces, up to its overrun.
            for (std::size_t i = width; i < cell.size(); ++i) {
              // Spaces may spill past the width, but no byte of the value may. A cell already
              // filled to the right would be blanked, so cells have to be written from left to
              // right.
              EXPECT_TRUE(cell[i] == ' ' || cell[i] == '#') << label << " at " << i;
            }
          } else {
            EXPECT_EQ(cell, untouched) << label;
          }
#ifdef CSV2KVN_SSE2
          // With 16 readable bytes behind a value shorter than 16, declining is not allowed. A
          // function that always declined would pass the other checks.
          if (after >= 16 && value.size() < 16) {
            EXPECT_TRUE(placed) << label;
          }
#endif
        }
      }
    }
  }
}

TEST(PlaceVectorCellTest, AnEmptyValueThatPointsNowhereIsSpaces) {
  // The writing pass hands the empty last field after a final comma as a view of nothing.
  std::string cell = "   " + std::string(kVectorCellOverrun, '#');
  const std::string before = cell;
  constexpr std::string_view kLine = "a,b,";
  // The default view's data pointer is null and has no relation to the line's end. The result is
  // ignored because writing three spaces and declining leave the same cell.
  PlaceVectorCell(std::string_view(), kLine.data() + kLine.size(), 3, cell.data());
  EXPECT_EQ(cell, before);
}

std::vector<std::string> Bodies(const std::vector<std::string>& lines) {
  const LineTable table = MakeLineTable(lines);
  const Measurement m = MeasureColumns(table, testing::SharedWorkers());
  const int length = ComputeRecordLength(m.column_widths, m.field_count);
  std::vector<std::string> bodies;
  for (int k = 1; k <= table.LineCount(); ++k) {
    bodies.push_back(BuildRecordBody(table.Line(k), m.column_widths, length));
  }
  return bodies;
}

TEST(BuildRecordBodyTest, CellsAtTheirColumnsOffsets) {
  EXPECT_EQ(Bodies({"Name,Qty", "apple,12", "x"}),
            (std::vector<std::string>{"Name Qty", "apple 12", "x       "}));
  EXPECT_EQ(Bodies({"a,b,"}), (std::vector<std::string>{"ab  "}));
  // The c stands at offset 3, not 2, since column 2 is 2 wide: as the last field of "x,y," it is
  // measured with the final comma.
  EXPECT_EQ(Bodies({"a,b,c", "x,y,"}), (std::vector<std::string>{"ab c", "xy  "}));
  // The heading line aligns numbers like any other; quoted numbers lose their quotes.
  EXPECT_EQ(Bodies({"2023,x", Q("Q1,234Q,yyyy"), "abcdef,z"}),
            (std::vector<std::string>{"  2023x   ", " 1,234yyyy", "abcdefz   "}));
  EXPECT_EQ(Bodies({"", ""}), (std::vector<std::string>{"", ""}));
}

TEST(BuildRecordBodyTest, CutsCellsThatPassTheRecordLength) {
  // Beyond the model the widths could add up to more than the record length: the body is cut.
  ColumnWidths widths;
  widths.Set(1, 3);
  widths.Set(2, 5);
  // The cells are "ab " and "   12". Of their 8 bytes the first 6 remain, so the cut takes the
  // digits and leaves their padding.
  EXPECT_EQ(BuildRecordBody("ab,12", widths, 6), "ab    ");
  EXPECT_EQ(BuildRecordBody("ab,12", widths, 8), "ab    12");
}

}  // namespace
}  // namespace csv2kvn
