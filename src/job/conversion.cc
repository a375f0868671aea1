#include "job/conversion.h"

#include "csv/column_measure.h"
#include "csv/line_loader.h"
#include "csv/model_limits.h"
#include "export/export_file.h"
#include "platform/text.h"

namespace csv2kvn {
namespace {

// Measures and writes the loaded `table`.
ConversionSummary WriteConversion(FileSystem& file_system, const std::string& export_path,
                                  std::string_view source_stem, const LineTable& table) {
  const Measurement measurement = MeasureColumns(table);
  ConversionSummary summary;
  summary.line_count = table.LineCount();
  summary.field_count = measurement.field_count;
  summary.record_length = ComputeRecordLength(measurement.column_widths, measurement.field_count);
  summary.warnings = InputWarnings(table);
  WriteExportFile(file_system, export_path, source_stem, table, measurement, summary.record_length);
  summary.bytes_written = ExportFileSize(summary.line_count, summary.record_length);
  return summary;
}

}  // namespace

ConversionSummary ConvertCsvFile(FileSystem& file_system, const std::string& source_path,
                                 const std::string& export_path, const PathSyntax& syntax,
                                 LineTable& table, const ConversionOptions& options) {
  if (source_path.size() > kMaxPathBytes) throw SourcePathTooLong(source_path.size());
  if (export_path.size() > kMaxPathBytes) throw ExportPathTooLong(export_path.size());
  if (options.transform.Changes()) {
    // A transformed input is read whole first, then cut; the limits apply to what it becomes.
    std::string bytes = ReadWholeFile(file_system, source_path);
    CutLines(options.transform.Apply(std::move(bytes)), table);
  } else {
    LoadLines(file_system, source_path, table);
  }
  const std::string stem = options.source_stem.value_or(
      std::string(SourceStem(FileNameToCp932(FileNamePart(source_path, syntax)))));
  return WriteConversion(file_system, export_path, stem, table);
}

ConversionSummary ConvertCsvBytes(FileSystem& file_system, std::string bytes,
                                  const std::string& export_path, LineTable& table,
                                  const ConversionOptions& options) {
  if (export_path.size() > kMaxPathBytes) throw ExportPathTooLong(export_path.size());
  CutLines(options.transform.Apply(std::move(bytes)), table);
  return WriteConversion(file_system, export_path, options.source_stem.value_or(""), table);
}

}  // namespace csv2kvn
