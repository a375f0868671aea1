// `kvn csv`: the heading and body records as CSV lines again, in the converter's field rules.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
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
/// measuring counted a final comma that the lines without them do not give: a width one more
/// than the line's last value, a width of 1 past it, or a field count that no line reaches.
/// So the lines are held until the last, and written by Finish.
class CsvWriter {
 public:
  CsvWriter(const ColumnLayout& layout, ByteSink& out) : layout_(layout), out_(out) {}

  /// Takes the line of record `record`, CSV line `line`, whose body is `body`; `warn` hears of
  /// each value that cannot come back whole, which is written all the same.
  void WriteLine(std::uint64_t record, std::uint64_t line, std::string_view body,
                 const std::function<void(const CsvWarning&)>& warn);

  /// Writes the lines taken, each with the final commas it needs.
  void Finish();

  /// After Finish: the first column whose width the converter would measure otherwise from the
  /// lines written, or a field count of its own; none when both agree.
  std::optional<WidthDrift> Drift(int field_count) const;

 private:
  struct PendingLine {
    std::string text;           // the values, without final commas and line end
    std::size_t count = 0;      // how many values
    std::size_t last_size = 0;  // the last value's length
    bool plain_last = true;     // the last value is written without quotes
  };

  void Measure(std::size_t column, std::size_t width);
  // How many commas end `line`.
  std::size_t TrailingCommas(const PendingLine& line) const;

  const ColumnLayout& layout_;
  ByteSink& out_;
  std::vector<PendingLine> pending_;
  std::vector<int> measured_;
  int measured_field_count_ = 0;
};

struct CsvOutcome {
  ReadStatus status = ReadStatus::kEnd;  // kEnd when the file was read to its closing record
  std::uint64_t lines = 0;
  /// Widths the format record does not list were guessed: the cells did not decide them.
  bool guessed = false;
  std::optional<WidthDrift> drift;
};

/// Writes the line records of `records` (opened) as CSV to `out`, up to the closing record.
CsvOutcome WriteCsv(ExportRecords& records, ByteSink& out,
                    const std::function<void(const CsvWarning&)>& warn);

}  // namespace csv2kvn::readback
