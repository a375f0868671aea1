// The one sweep over an input whole in memory: its lines cut and measured together, from masks
// of the commas and the line ends found a block of 64 bytes at a time, each block read once.
#pragma once

#include <cstddef>
#include <vector>

#include "csv/field_cuts.h"
#include "csv/line_table.h"
#include "csv/measurement.h"

namespace csv2kvn {

/// The lines that begin in one part of an input, cut and measured by one thread.
struct SweptLines {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  std::vector<LineSpan> spans;
  /// Where the first 0x1A the part met lies, which ends the input; kNone where it met none.
  std::size_t mark = kNone;
  /// The widths, field count and look of the lines measured, and where they were cut.
  Measurement measurement;
  FieldCuts::Part cuts;
  /// The index in `spans` of the first line the measuring refuses, which ends the measuring:
  /// kNone where it refuses none.
  std::size_t refused = kNone;
};

/// Cuts the lines of bytes[0, size) that begin from `first`, a line's start, and before `to`,
/// as the loading cuts them: a line ends at CR LF, a lone CR, a 0x1A or the end of the input,
/// and the last one runs on past `to` to its end. Each line is measured as the measuring pass
/// (MeasureLine) measures it, until the first one it refuses. Stops at a 0x1A, after
/// `max_lines` + 1 lines, and after a line longer than kMaxLineBytes (whose length is then
/// counted no further than a block past that): the most that the joining of the parts needs
/// to refuse them in order.
void SweepLines(const char* bytes, std::size_t size, std::size_t first, std::size_t to,
                std::size_t max_lines, SweptLines& out);

}  // namespace csv2kvn
