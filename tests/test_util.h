// Small helpers shared by the tests: readable CSV tables, and the string forms of the core's
// operations that write into a caller's buffer.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "csv/column_measure.h"
#include "csv/field_splitter.h"
#include "csv/line_loader.h"
#include "csv/line_table.h"
#include "export/cell_format.h"
#include "export/export_file.h"
#include "export/record.h"
#include "shared_workers.h"

namespace csv2kvn::testing {

/// `text` with every "Q" replaced by a double quote, so that tables of CSV lines stay readable.
inline std::string Q(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == 'Q') c = '"';
  }
  return out;
}

/// A LineTable of `lines`, each given without its line end.
inline LineTable MakeLineTable(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += line + "\r\n";
  LineTable table;
  CutLines(std::move(joined), table, testing::SharedWorkers());
  return table;
}

inline std::string FitToLength(std::string_view text, std::size_t length) {
  std::string fitted(length, '\0');
  csv2kvn::FitToLength(text, length, fitted.data());
  return fitted;
}

inline std::string FormatCell(std::string_view value, std::size_t width) {
  std::string cell(width, '\0');
  csv2kvn::FormatCell(value, width, cell.data());
  return cell;
}

inline std::string BuildRecordBody(std::string_view line, const ColumnWidths& widths,
                                   std::size_t record_length) {
  std::string body(record_length, '\0');
  csv2kvn::BuildRecordBody(line, widths, record_length, body.data());
  return body;
}

/// FrameRecord: the record of `body.size()` + 110 bytes around `body`.
inline std::string FrameRecord(kvn::RecordType type, std::string_view body) {
  std::string record(body.size() + kvn::kFrameSize, '\0');
  WriteFrame(type, body.size(), record.data());
  record.replace(kvn::kFrameHeadSize, body.size(), body);
  return record;
}

/// SplitLineForWriting, the writing pass over `line` cut as the measuring pass cuts it: the
/// (column index, field value) pairs, column indexes 1, 2, 3 and so on.
inline std::vector<std::pair<int, std::string>> SplitLine(std::string_view line) {
  std::vector<std::pair<int, std::string>> values;
  SplitCutLine(line, CutSteps(line), [&](int column, std::string_view value) {
    values.emplace_back(column, std::string(value));
  });
  return values;
}

/// FindQuotedFieldEnd at the comma of 1-based position `comma` of `line`: the position at which
/// the field ends; `comma` itself where no comma stands there or after it.
inline std::size_t FindQuotedFieldEnd(std::string_view line, std::size_t comma) {
  CommaCursor commas(line);
  std::size_t index;
  do {
    if (!commas.Next(&index)) return comma;
  } while (index + 1 < comma);
  if (index > 0 && line[index - 1] == kQuote) return index + 1;
  return QuotedFieldEnd(line, index, commas);
}

/// The indexes of the commas of `line` in order, as the cutting takes them.
inline std::vector<std::size_t> CommaIndexes(std::string_view line) {
  std::vector<std::size_t> indexes;
  CommaCursor commas(line);
  for (std::size_t index; commas.Next(&index);) indexes.push_back(index);
  return indexes;
}

/// The export of the CSV bytes `csv`, with `stem` in the title record.
inline std::string ExportOf(const std::string& csv, std::string_view stem) {
  LineTable table;
  CutLines(csv, table, testing::SharedWorkers());
  const Measurement m = MeasureColumns(table, testing::SharedWorkers());
  return BuildExportFile(stem, table, m, ComputeRecordLength(m.column_widths, m.field_count),
                         testing::SharedWorkers());
}

}  // namespace csv2kvn::testing
