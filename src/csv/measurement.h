// What the measuring finds: the widest value of every column, the field count, where each line
// was cut, and the look of the bytes beyond ASCII.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "csv/field_cuts.h"
#include "csv/model_limits.h"

namespace csv2kvn {

/// ColumnWidths: the width of columns 1 to kMaxColumns, 0 where none was measured.
class ColumnWidths {
 public:
  /// The width of column `n`; 0 for a column index beyond kMaxColumns.
  int operator[](int n) const {
    return n >= 1 && n <= kMaxColumns ? entries_[static_cast<std::size_t>(n - 1)] : 0;
  }
  void Set(int n, int width) {
    entries_[static_cast<std::size_t>(n - 1)] = static_cast<std::int8_t>(width);
  }
  /// Each column as wide as the wider of this and `other`.
  void Widen(const ColumnWidths& other) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      entries_[i] = std::max(entries_[i], other.entries_[i]);
    }
  }

 private:
  std::array<std::int8_t, kMaxColumns> entries_{};
};

/// What the measuring saw of the bytes beyond ASCII (0x80 and up), for the warning that a file
/// looks like UTF-8 rather than code page 932: made in the same pass as the widths, so that no
/// other pass reads the whole input.
struct TextLook {
  /// Some line holds a byte beyond ASCII.
  bool beyond_ascii = false;
  /// Every such line measured is valid UTF-8; once one is not, no other line is looked at.
  bool utf8 = true;
  /// Valid UTF-8 beyond ASCII, which code page 932 text hardly ever is.
  bool LooksLikeUtf8() const { return beyond_ascii && utf8; }
  /// The look of these lines and `other`'s together.
  void Join(const TextLook& other) {
    beyond_ascii |= other.beyond_ascii;
    utf8 &= other.utf8;
  }
};

/// What the measuring finds.
struct Measurement {
  ColumnWidths column_widths;
  /// FieldCount: the largest column count of any line; 0 when there are no lines.
  int field_count = 0;
  /// Where each line was cut, for the writing pass; none after MeasureLine alone.
  FieldCuts cuts;
  /// The look of the lines measured.
  TextLook look;

  /// The widths, field count and look of these lines and `other`'s together.
  void Join(const Measurement& other) {
    column_widths.Widen(other.column_widths);
    field_count = std::max(field_count, other.field_count);
    look.Join(other.look);
  }
};

/// The measurement made in the same sweep as the cutting of the lines, where the input was
/// whole in memory. `refused_line` is the first line the measuring refuses (0: none): it is
/// told when the measurement is taken, after every refusal of the loading, as a measuring pass
/// after the loading would tell it.
struct SweptMeasurement {
  Measurement measurement;
  int refused_line = 0;
};

}  // namespace csv2kvn
