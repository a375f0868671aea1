// The lines of one CSV file, held as spans into the file's bytes.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "csv/measurement.h"
#include "csv/model_limits.h"
#include "platform/file_system.h"

namespace csv2kvn {

/// Where one line lies in the table's buffer. Offsets rather than pointers, so the buffer may
/// grow while lines are cut from it.
struct LineSpan {
  std::size_t offset;
  std::size_t length;
};

/// The LineTable: the lines of the CSV file in slots 1 to LineCount, each a byte string that
/// holds neither CR nor 0x1A. All lines share one buffer, the file's bytes as read, or the
/// file itself mapped into memory.
class LineTable {
 public:
  /// An empty table that takes lines within `limits`.
  explicit LineTable(const ConversionLimits& limits = {}) : limits_(limits) {}
  LineTable(const LineTable&) = delete;
  LineTable& operator=(const LineTable&) = delete;
  LineTable(LineTable&&) = default;
  LineTable& operator=(LineTable&&) = default;

  /// The bounds every pass on this table runs within.
  const ConversionLimits& limits() const { return limits_; }

  /// LineCount: the number of lines loaded, 0 to limits().max_lines.
  int LineCount() const { return static_cast<int>(spans_.size()); }

  /// Slot `k`, 1 to LineCount.
  std::string_view Line(int k) const {
    const LineSpan& span = spans_[static_cast<std::size_t>(k - 1)];
    return {data_ + span.offset, span.length};
  }

  /// The bytes of all lines together, line ends included: the size of the work on them.
  std::size_t ByteSize() const {
    return spans_.empty() ? 0 : spans_.back().offset + spans_.back().length;
  }

  /// True when the last line was ended by a CR (with its LF, if one followed), not by 0x1A or
  /// the end of the file.
  bool LastLineEnded() const { return last_line_ended_; }

  /// What the cutting of an input whole in memory measured in the same sweep, taken once
  /// (by MeasureColumns); none for lines cut as they were read.
  std::optional<SweptMeasurement> TakeSweptMeasurement() const {
    return std::exchange(swept_, std::nullopt);
  }

 private:
  friend class LineTableBuilder;
  ConversionLimits limits_;
  const char* data_ = nullptr;  // the start of bytes_ or of mapped_
  std::unique_ptr<char[]> bytes_;
  std::unique_ptr<MappedFile> mapped_;
  std::vector<LineSpan> spans_;
  bool last_line_ended_ = false;
  mutable std::optional<SweptMeasurement> swept_;
};

}  // namespace csv2kvn
