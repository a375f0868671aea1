// The bodies of the heading and body records: one cell per field value, as wide as its column.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "csv/column_measure.h"

namespace csv2kvn {

/// IsNumericValue: a non-empty value of the bytes + , - . and 0 to 9 only. Judged on the bytes
/// alone: "-", "," and "1.2.3" are numeric.
bool IsNumericValue(std::string_view value);

/// PadLeft: `value` with spaces in front up to `width` bytes; unchanged when it is that long.
std::string PadLeft(std::string_view value, std::size_t width);

/// FormatCell: exactly `width` bytes; numeric values aligned right, all others left, and a value
/// longer than `width` cut to its first `width` bytes.
std::string FormatCell(std::string_view value, std::size_t width);

/// FormatCell written to `out`, which has room for `width` bytes.
void FormatCellInto(std::string_view value, std::size_t width, char* out);

/// BuildRecordBody: the cells of `line`'s field values, fitted to `record_length` bytes.
std::string BuildRecordBody(std::string_view line, const ColumnWidths& column_widths,
                            std::size_t record_length);

/// BuildRecordBody written to `out`, which has room for `record_length` bytes.
void WriteRecordBody(std::string_view line, const ColumnWidths& column_widths,
                     std::size_t record_length, char* out);

}  // namespace csv2kvn
