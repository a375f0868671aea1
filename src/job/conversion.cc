#include "job/conversion.h"

#include "csv/column_measure.h"
#include "csv/line_loader.h"
#include "csv/model_limits.h"
#include "export/export_file.h"
#include "platform/text.h"
#include "platform/wide_names.h"

namespace csv2kvn {
namespace {

// Loads the source into `table`: streamed as it is read, unless the input is to be changed
// first or was read already.
void LoadSource(FileSystem& file_system, const CsvSource& source, const ConversionOptions& options,
                LineTable& table, LineWorkers& workers) {
  if (source.bytes) {
    CutLines(options.transform.Apply(*source.bytes), table);
  } else if (options.transform.Changes()) {
    // A changed input is read whole first, then cut: the limits apply to what it becomes.
    CutLines(options.transform.Apply(ReadWholeFile(file_system, source.path)), table);
  } else {
    LoadLines(file_system, source.path, table, workers);
  }
}

std::string StemOf(const CsvSource& source, const PathSyntax& syntax,
                   const ConversionOptions& options) {
  if (options.source_stem) return *options.source_stem;
  if (source.bytes) return {};
  // SourcePath is the file system's bytes; a name marked as beyond them (wide_names.h) is
  // opened as it is spelled and titled by those bytes.
  return std::string(SourceStem(FileNameToCp932(FileNamePart(PathBytes(source.path), syntax))));
}

ConversionSummary Measure(const LineTable& table, LineWorkers& workers,
                          Measurement* measurement) {
  *measurement = MeasureColumns(table, workers);
  ConversionSummary summary;
  summary.line_count = table.LineCount();
  summary.field_count = measurement->field_count;
  summary.record_length = ComputeRecordLength(measurement->column_widths, measurement->field_count);
  summary.bytes_written = ExportFileSize(summary.line_count, summary.record_length);
  summary.warnings = InputWarnings(table);
  return summary;
}

}  // namespace

ConversionSummary ConvertCsvFile(FileSystem& file_system, const std::string& source_path,
                                 const std::string& export_path, const PathSyntax& syntax,
                                 LineTable& table, const ConversionOptions& options) {
  return ConvertCsv(file_system, {source_path, std::nullopt}, export_path, syntax, table, options);
}

ConversionSummary ConvertCsv(FileSystem& file_system, const CsvSource& source,
                             const std::string& export_path, const PathSyntax& syntax,
                             LineTable& table, const ConversionOptions& options) {
  if (!source.bytes && PathBytes(source.path).size() > kMaxPathBytes) {
    throw SourcePathTooLong(PathBytes(source.path).size());
  }
  if (export_path.size() > kMaxPathBytes) throw ExportPathTooLong(export_path.size());
  // One set of worker threads for the loading and both passes, started when first needed.
  LineWorkers workers;
  LoadSource(file_system, source, options, table, workers);
  Measurement measurement;
  const ConversionSummary summary = Measure(table, workers, &measurement);
  WriteExportFile(file_system, export_path, StemOf(source, syntax, options), table, measurement,
                  summary.record_length, workers);
  return summary;
}

ConversionSummary ConvertCsvToContent(FileSystem& file_system, const CsvSource& source,
                                      const PathSyntax& syntax, LineTable& table,
                                      const ConversionOptions& options, std::string* content) {
  if (!source.bytes && PathBytes(source.path).size() > kMaxPathBytes) {
    throw SourcePathTooLong(PathBytes(source.path).size());
  }
  LineWorkers workers;
  LoadSource(file_system, source, options, table, workers);
  Measurement measurement;
  const ConversionSummary summary = Measure(table, workers, &measurement);
  *content = BuildExportFile(StemOf(source, syntax, options), table, measurement,
                             summary.record_length, workers);
  return summary;
}

}  // namespace csv2kvn
