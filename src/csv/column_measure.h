// The measuring pass: the widest value of every column, and the record length they make.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "csv/line_ranges.h"
#include "csv/line_table.h"
#include "csv/measurement.h"
#include "csv/model_limits.h"

namespace csv2kvn {

/// MeasureColumns: the widest value of every column of lines 1 to LineCount, and where each
/// line was cut. Where the lines were cut from an input whole in memory, that cutting measured
/// them in the same sweep, and this takes what it found (once: a second call measures again);
/// else MeasureLines. Throws ModelLimitFailure for the first line that reaches a column beyond
/// kMaxColumns or holds a value wider than kMaxWidth.
Measurement MeasureColumns(const LineTable& table, LineWorkers& workers);

/// The measuring pass over lines 1 to LineCount as they stand, large tables in parts on
/// `workers`; it keeps where it cut them. Throws as MeasureColumns.
Measurement MeasureLines(const LineTable& table, LineWorkers& workers);

/// The measuring of one line, `line_number` for the refusals: updates `measurement`.
void MeasureLine(std::string_view line, int line_number, Measurement& measurement);

/// MeasureLine that also writes the cuts (FieldCut) of the line's comma-ended fields to `cuts`,
/// which has room for kMaxColumns, and returns how many.
std::size_t MeasureLine(std::string_view line, int line_number, Measurement& measurement,
                        std::uint8_t* cuts);

/// Adds `line` to `look`: a line beyond ASCII is decoded while every such line so far was UTF-8.
void LookAt(std::string_view line, TextLook& look);

/// ComputeRecordLength: the sum of the widths of columns 1 to `field_count`, made even.
int ComputeRecordLength(const ColumnWidths& column_widths, int field_count);

}  // namespace csv2kvn
