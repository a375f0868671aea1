// WriteExportFile: the export file written whole, replacing an earlier one only once complete.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "csv/column_measure.h"
#include "csv/line_table.h"
#include "platform/file_system.h"

namespace csv2kvn {

/// BuildWidthList: "F=" and, for columns 1 to `field_count`, the width in decimal and ",".
std::string BuildWidthList(const ColumnWidths& column_widths, int field_count);

/// SourceStem: the file name part `name` of SourcePath without its last four bytes; empty for a
/// name of four bytes or fewer.
std::string_view SourceStem(std::string_view name);

/// The size in bytes of the export file for `line_count` lines of bodies of `record_length`.
std::uint64_t ExportFileSize(int line_count, int record_length);

/// How every export begins, where the sweep of leftovers and the check of a file to replace
/// look: the header mark and the zero byte after it.
ContentMark ExportMark();

/// WriteExportFile: creates the export file at `export_path` for the measured `table`, with
/// `source_stem` in its title record, the body records of a large table made on `workers`.
/// The new content goes to a temporary file beside it that replaces the earlier export file
/// only when it is complete and closed. Throws IoFailure.
void WriteExportFile(FileSystem& file_system, const Path& export_path, std::string_view source_stem,
                     const LineTable& table, const Measurement& measurement, int record_length,
                     LineWorkers& workers);

/// The export file's content in memory, as WriteExportFile writes it.
std::string BuildExportFile(std::string_view source_stem, const LineTable& table,
                            const Measurement& measurement, int record_length,
                            LineWorkers& workers);

}  // namespace csv2kvn
