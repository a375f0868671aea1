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
/// column's width (column from 1), the field count (column 0), or, where the widths are
/// guessed, the record length that they add up to.
struct WidthDrift {
  int column = 0;
  bool record_length = false;
  int expected = 0;
  int found = 0;
};

/// One line per record: the cells' values (CellValue) joined by commas, empty values at the end
/// left out, CR LF after each line. A line ends in commas where the layout shows that the
/// measuring counted a final comma that the lines without them do not give: a width one more
/// than the line's last value, a width of 1 past it, or a field count that no line reaches.
/// So every line is measured (Measure) before the first is written (Write), in two passes.
class CsvWriter {
 public:
  CsvWriter(const ColumnLayout& layout, ByteSink& out) : layout_(layout), out_(out) {}

  /// First pass: what the converter measures of the line of `body`.
  void Measure(std::string_view body);

  /// Second pass, after every line was measured: writes the line of record `record`, CSV line
  /// `line`, whose body is `body`, with the final commas it needs; `warn` hears of each value
  /// that cannot come back whole, which is written all the same.
  void Write(std::uint64_t record, std::uint64_t line, std::string_view body,
             const std::function<void(const CsvWarning&)>& warn);

  /// Writes what Write keeps back (lines go out in chunks).
  void Finish();

  /// After the last Write: the first column whose width the converter would measure otherwise
  /// from the lines written, or a field count or record length of its own (the header's
  /// `field_count` and `record_length`); none when all agree.
  std::optional<WidthDrift> Drift(int field_count, int record_length) const;

 private:
  struct Line {
    std::string text;           // the values, without final commas and line end
    std::size_t count = 0;      // how many values
    std::size_t last_size = 0;  // the last value's length
    bool plain_last = true;     // the last value is written without quotes
  };

  // The line of `body`, measured; `warn` (if any) hears of values that cannot come back.
  Line Cut(std::uint64_t record, std::uint64_t line, std::string_view body,
           const std::function<void(const CsvWarning&)>* warn);
  void MeasureCell(std::size_t column, std::size_t width);
  // How many commas end `line`.
  std::size_t TrailingCommas(const Line& line) const;

  const ColumnLayout& layout_;
  ByteSink& out_;
  std::string chunk_;
  std::vector<int> measured_;
  int measured_field_count_ = 0;
};

struct CsvOutcome {
  ReadStatus status = ReadStatus::kEnd;  // kEnd when the file was read to its closing record
  /// A further pass found the file other than the first did: it changed while it was read.
  bool changed = false;
  std::uint64_t lines = 0;
  /// Widths the format record does not list were guessed: the cells did not decide them.
  bool guessed = false;
  /// Widths the format record does not list were inferred from the cells' alignment, which
  /// cannot see a value's lost spaces or the source's enclosing quotes.
  bool inferred = false;
  std::optional<WidthDrift> drift;
};

/// The same file opened again from its start for a further pass, or null where it cannot be
/// read again (standard input) or its open failed (which the function has told).
using ReopenExport = std::function<ExportRecords*()>;

/// Writes the line records of `records` (opened) as CSV to `out`, up to the closing record.
/// With `reopen`, the file is read once to infer the widths its format record does not list
/// (where it lists too few), once to measure the lines and once to write them, one record in
/// memory at a time; without, the line records are held in memory and read once.
CsvOutcome WriteCsv(ExportRecords& records, ByteSink& out,
                    const std::function<void(const CsvWarning&)>& warn,
                    const ReopenExport& reopen = {});

}  // namespace csv2kvn::readback
