// `kvn csv`: the heading and body records as CSV lines again, in the converter's field rules.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "readback/byte_sink.h"
#include "readback/export_records.h"
#include "readback/width_list.h"

namespace csv2kvn::readback {

/// Why a value cannot be written so that the converter cuts it back whole.
enum class Unwritable {
  kCarriageReturn,  // a CR ends a line
  kEndOfInputMark,  // 0x1A ends the input
  kQuoting,         // a comma first, or a double quote followed by a comma, in a value with a comma
};

struct CsvWarning {
  std::uint64_t record = 0;
  std::uint64_t line = 0;  // the CSV line, from 1
  int column = 0;          // from 1
  Unwritable reason = Unwritable::kQuoting;
};

/// Where converting the written CSV again would measure otherwise than the export says: a
/// column's width (column from 1), or the field count (column 0).
struct WidthDrift {
  int column = 0;
  int expected = 0;
  int found = 0;
};

/// One line per record: the cells' values (CellValue) joined by commas, empty values at the end
/// left out, CR LF after each line. A line ends in commas where the layout shows that the
/// measuring counted a final comma that no line written so far gives: a width one more than
/// the line's last value, or a field count that no line reaches. A value is quoted where it holds a comma or a double quote;
/// nothing inside it is doubled, as the converter undoubles nothing.
class CsvWriter {
 public:
  CsvWriter(const ColumnLayout& layout, ByteSink& out) : layout_(layout), out_(out) {}

  /// Writes the line of record `record`, CSV line `line`, whose body is `body`; `warn` hears of
  /// each value that cannot come back whole, which is written all the same.
  void WriteLine(std::uint64_t record, std::uint64_t line, std::string_view body,
                 const std::function<void(const CsvWarning&)>& warn);

  /// After the last line: the first column whose width the converter would measure otherwise
  /// from the lines written, or a field count of its own; none when both agree.
  std::optional<WidthDrift> Drift(int field_count) const;

 private:
  void Measure(std::size_t column, std::size_t width);
  // How many commas end a line of `count` values whose last is `last`.
  std::size_t TrailingCommas(std::size_t count, std::string_view last) const;

  const ColumnLayout& layout_;
  ByteSink& out_;
  std::string line_;
  std::vector<int> measured_;
  int measured_field_count_ = 0;
};

struct CsvOutcome {
  ReadStatus status = ReadStatus::kEnd;  // kEnd when the file was read to its closing record
  std::uint64_t lines = 0;
  std::optional<WidthDrift> drift;
};

/// Writes the line records of `records` (opened) as CSV to `out`, up to the closing record.
CsvOutcome WriteCsv(ExportRecords& records, ByteSink& out,
                    const std::function<void(const CsvWarning&)>& warn);

}  // namespace csv2kvn::readback
