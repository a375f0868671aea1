#include "job/conversion.h"

#include "csv/column_measure.h"
#include "csv/line_loader.h"
#include "csv/model_limits.h"
#include "export/export_file.h"
#include "platform/standard_input.h"
#include "platform/text.h"

namespace csv2kvn {
namespace {

// Loads the source into `table`: streamed as it is read, unless the input is to be changed
// first.
void LoadSource(FileSystem& file_system, const Path& source, const ConversionOptions& options,
                LineTable& table, LineWorkers& workers) {
  if (options.transform.Changes()) {
    // A changed input is changed as it is read: the limits apply to what it becomes.
    InputChange change(options.transform);
    LoadLines(file_system, source, table, change);
  } else {
    LoadLines(file_system, source, table, workers);
  }
}

// The title names the file by its bytes (on Windows "?" for each character beyond the code
// page), and standard input by nothing.
std::string StemOf(const Path& source, const PathSyntax& syntax, const ConversionOptions& options) {
  if (options.source_stem) return *options.source_stem;
  if (source.is_standard_stream()) return {};
  return std::string(SourceStem(FileNameToCp932(FileNamePart(source.bytes(), syntax))));
}

void CheckSourcePath(const Path& source) {
  if (source.bytes().size() > kMaxPathBytes) throw SourcePathTooLong(source.bytes().size());
}

ConversionSummary Measure(const LineTable& table, LineWorkers& workers, Measurement* measurement) {
  *measurement = MeasureColumns(table, workers);
  ConversionSummary summary;
  summary.line_count = table.LineCount();
  summary.field_count = measurement->field_count;
  summary.record_length = ComputeRecordLength(measurement->column_widths, measurement->field_count);
  summary.bytes_written = ExportFileSize(summary.line_count, summary.record_length);
  summary.warnings = InputWarnings(table, *measurement);
  return summary;
}

}  // namespace

ConversionSummary ConvertCsvFile(FileSystem& file_system, const Path& source_path,
                                 const Path& export_path, const PathSyntax& syntax,
                                 LineTable& table, const ConversionOptions& options) {
  CheckSourcePath(source_path);
  if (export_path.bytes().size() > kMaxPathBytes) {
    throw ExportPathTooLong(export_path.bytes().size());
  }
  // One set of worker threads for both passes, started when first needed.
  LineWorkers workers;
  LoadSource(file_system, source_path, options, table, workers);
  Measurement measurement;
  const ConversionSummary summary = Measure(table, workers, &measurement);
  WriteExportFile(file_system, export_path, StemOf(source_path, syntax, options), table,
                  measurement, summary.record_length, workers);
  return summary;
}

ConversionSummary ConvertCsvToContent(FileSystem& file_system, const Path& source_path,
                                      const PathSyntax& syntax, LineTable& table,
                                      const ConversionOptions& options, std::string* content) {
  CheckSourcePath(source_path);
  LineWorkers workers;
  LoadSource(file_system, source_path, options, table, workers);
  Measurement measurement;
  const ConversionSummary summary = Measure(table, workers, &measurement);
  *content = BuildExportFile(StemOf(source_path, syntax, options), table, measurement,
                             summary.record_length, workers);
  return summary;
}

}  // namespace csv2kvn
