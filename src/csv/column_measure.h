// The measuring pass: the widest value of every column, and the record length they make.
#pragma once

#include <array>
#include <cstdint>

#include "csv/field_cuts.h"
#include "csv/line_ranges.h"
#include "csv/line_table.h"
#include "csv/model_limits.h"

namespace csv2kvn {

/// ColumnWidths: the width of columns 1 to kMaxColumns, 0 where none was measured.
class ColumnWidths {
 public:
  /// The width of column `n`; 0 for a column index beyond kMaxColumns.
  int operator[](int n) const {
    return n >= 1 && n <= kMaxColumns ? entries_[static_cast<std::size_t>(n - 1)] : 0;
  }
  void Set(int n, int width) {
    entries_[static_cast<std::size_t>(n - 1)] = static_cast<std::int8_t>(width);
  }

 private:
  std::array<std::int8_t, kMaxColumns> entries_{};
};

/// What the measuring pass saw of the bytes beyond ASCII (0x80 and up), for the warning that a
/// file looks like UTF-8 rather than code page 932: made in the same pass as the widths, so that
/// no other pass reads the whole input.
struct TextLook {
  /// Some line holds a byte beyond ASCII.
  bool beyond_ascii = false;
  /// Every such line measured is valid UTF-8; once one is not, no other line is looked at.
  bool utf8 = true;
  /// Valid UTF-8 beyond ASCII, which code page 932 text hardly ever is.
  bool LooksLikeUtf8() const { return beyond_ascii && utf8; }
};

/// What the measuring pass finds.
struct Measurement {
  ColumnWidths column_widths;
  /// FieldCount: the largest column count of any line; 0 when there are no lines.
  int field_count = 0;
  /// Where MeasureColumns cut each line, for the writing pass; none after MeasureLine alone.
  FieldCuts cuts;
  /// The look of the lines measured by MeasureColumns.
  TextLook look;
};

/// MeasureColumns: measures lines 1 to LineCount, large tables in parts on `workers`, and keeps
/// where it cut them. Throws
/// ModelLimitFailure for a line that reaches a column beyond kMaxColumns or a value wider than
/// kMaxWidth.
Measurement MeasureColumns(const LineTable& table, LineWorkers& workers);

/// The measuring pass over one line, `line_number` for the refusals: updates `measurement`.
void MeasureLine(std::string_view line, int line_number, Measurement& measurement);

/// ComputeRecordLength: the sum of the widths of columns 1 to `field_count`, made even.
int ComputeRecordLength(const ColumnWidths& column_widths, int field_count);

}  // namespace csv2kvn
