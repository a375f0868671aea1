// The bodies of the heading and body records: one cell per field value, as wide as its column.
// What runs: BuildRecordBody for a table's line, which reads each value from the cut the
// measuring kept and places it with PlaceReadableCell (export/vector_cell.h), with no test, where
// 16 bytes past the line are readable, and with PlaceVectorCell, or where that declines (a value
// at the input's end, a cell past the record length, no vector unit) by the byte-wise rule that
// FormatCell states. FormatCell and
// BuildRecordBody over a line alone are that rule in its plain form, the tests' reference.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "csv/column_measure.h"
#include "csv/line_table.h"

namespace csv2kvn {

/// IsNumericValue: a non-empty value of the bytes + , - . and 0 to 9 only. Judged on the bytes
/// alone: "-", "," and "1.2.3" are numeric.
bool IsNumericValue(std::string_view value);

/// FormatCell, the reference of every cell: the cell of `value`, exactly `width` bytes written
/// to `out`: numeric values aligned right (spaces put in front), all others left, and a longer
/// value cut to its first `width` bytes.
void FormatCell(std::string_view value, std::size_t width, char* out);

/// BuildRecordBody, the reference of a body: the cells of `line`'s field values, the line cut
/// again, fitted to `record_length` bytes and written to `out`.
void BuildRecordBody(std::string_view line, const ColumnWidths& column_widths,
                     std::size_t record_length, char* out);

/// The bytes after a body that the BuildRecordBody of a table's line may overwrite: cells are
/// written 16 bytes at a time. The frame's tail is written after it.
inline constexpr std::size_t kBodySpill = 16;

/// What the bodies of a table's lines share, found once for all of them.
struct BodyLayout {
  BodyLayout(const LineTable& table, const Measurement& measurement, std::size_t record_length);
  const Measurement& measurement;
  std::size_t record_length;
  /// The end of the table's last line: the vector cells read no byte from there on.
  const char* readable_end;
  /// The measuring's cuts are held for every line.
  bool cut;
  /// The record holds the cells of every column measured, as a record of the measured length
  /// does: no cell needs its room checked.
  bool holds_every_cell;
  /// The width of each column, from column 1 at index 0.
  std::array<std::uint8_t, kMaxColumns> widths;
};

/// BuildRecordBody for line `k` of `table` laid out by `layout`, from the cuts of the
/// measuring pass where it holds them, into `out`, which has kBodySpill bytes more.
void BuildRecordBody(const LineTable& table, int k, const BodyLayout& layout, char* out);

}  // namespace csv2kvn
