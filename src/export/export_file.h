// WriteExportFile: the export file written whole, replacing an earlier one only once complete.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "csv/column_measure.h"
#include "csv/line_table.h"
#include "platform/file_system.h"
#include "platform/path_syntax.h"

namespace csv2kvn {

/// BuildWidthList: "F=" and, for columns 1 to `field_count`, the width in decimal and ",".
std::string BuildWidthList(const ColumnWidths& column_widths, int field_count);

/// SourceStem: the file name part of `source_path` without its last four bytes; empty for a
/// name of four bytes or fewer.
std::string_view SourceStem(std::string_view source_path, const PathSyntax& syntax);

/// The size in bytes of the export file for `line_count` lines of bodies of `record_length`.
std::uint64_t ExportFileSize(int line_count, int record_length);

/// WriteExportFile: creates the export file at `export_path` for the measured `table` read from
/// `source_path`. The new content goes to a temporary file beside it that replaces the earlier
/// export file only when it is complete and closed. Throws IoFailure.
void WriteExportFile(FileSystem& file_system, const std::string& export_path,
                     std::string_view source_path, const PathSyntax& syntax, const LineTable& table,
                     const Measurement& measurement, int record_length);

/// The export file's content in memory, as WriteExportFile writes it.
std::string BuildExportFile(std::string_view source_path, const PathSyntax& syntax,
                            const LineTable& table, const Measurement& measurement,
                            int record_length);

}  // namespace csv2kvn
