#include "job/conversion.h"

#include "csv/column_measure.h"
#include "csv/line_loader.h"
#include "csv/model_limits.h"
#include "export/export_file.h"
#include "platform/wide_names.h"

namespace csv2kvn {

void ConvertCsvFile(FileSystem& file_system, const std::string& source_path,
                    const std::string& export_path, const PathSyntax& syntax, LineTable& table) {
  // SourcePath is the file system's bytes; a name beyond them is opened by its own spelling.
  const std::string source_bytes = PathBytes(source_path);
  if (source_bytes.size() > kMaxPathBytes) throw SourcePathTooLong(source_bytes.size());
  if (export_path.size() > kMaxPathBytes) throw ExportPathTooLong(export_path.size());
  LoadLines(file_system, source_path, table);
  const Measurement measurement = MeasureColumns(table);
  const int record_length = ComputeRecordLength(measurement.column_widths, measurement.field_count);
  const std::string_view stem = SourceStem(FileNamePart(source_bytes, syntax));
  WriteExportFile(file_system, export_path, stem, table, measurement, record_length);
}

}  // namespace csv2kvn
