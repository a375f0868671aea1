#include "export/cell_format.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "csv/field_splitter.h"
#include "export/kvn_format.h"
#include "export/short_cell.h"

// The cell of each field is made inside the loop over the line's fields: a call per field costs
// about a tenth of the writing pass, and the compilers do not inline it by themselves.
#if defined(__GNUC__)
#define CSV2KVN_INLINE __attribute__((always_inline))
#else
#define CSV2KVN_INLINE
#endif

namespace csv2kvn {

namespace {

// The twelve numeric bytes + , - . and 0 to 9, by unsigned byte value.
constexpr std::array<bool, 256> kNumericBytes = [] {
  std::array<bool, 256> table{};
  for (const unsigned char byte : std::string_view("+,-.0123456789")) table[byte] = true;
  return table;
}();

// Whether all eight bytes of `word` are numeric, the table's rule for eight bytes at once:
// numbers are the long values that must be read to their end. The numeric bytes are 0x2B to 0x39
// but not 0x2F. Once no byte has its top bit set, adding a constant to every byte cannot carry
// into the next byte, and the top bit of each byte tells the comparison.
constexpr bool AllNumeric(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kTopBits = 0x80 * kOnes;
  if (word & kTopBits) return false;                                        // a byte from 0x80 up
  const std::uint64_t from_2b = (word + (0x80 - 0x2B) * kOnes) & kTopBits;  // byte >= 0x2B
  const std::uint64_t from_3a = (word + (0x80 - 0x3A) * kOnes) & kTopBits;  // byte >= 0x3A
  const std::uint64_t not_slash = ((word ^ (0x2F * kOnes)) + 0x7F * kOnes) & kTopBits;
  return (from_2b & ~from_3a & not_slash) == kTopBits;
}

// The word rule agrees with the table for every byte at every place of a word of digits.
constexpr bool WordRuleMatchesTable() {
  for (int byte = 0; byte < 256; ++byte) {
    for (int place = 0; place < 8; ++place) {
      std::uint64_t word = 0x3030303030303030;  // "00000000"
      word &= ~(std::uint64_t{0xFF} << (8 * place));
      word |= std::uint64_t(byte) << (8 * place);
      if (AllNumeric(word) != kNumericBytes[static_cast<std::size_t>(byte)]) return false;
    }
  }
  return true;
}
static_assert(WordRuleMatchesTable());

// Copies `value` into a cell of `width` bytes that already holds spaces.
void PlaceInCell(std::string_view value, std::size_t width, char* cell) {
  // A cut keeps the beginning of the value, numbers included.
  if (value.size() < width && IsNumericValue(value)) {
    std::memcpy(cell + (width - value.size()), value.data(), value.size());
  } else if (!value.empty()) {
    std::memcpy(cell, value.data(), std::min(value.size(), width));
  }
}

// The first `room` bytes of the cell, where the cells pass the record length: within the model
// they never do; beyond it the body is cut. Kept out of line, off the path of every other cell.
[[gnu::noinline]] void PlaceCutCell(std::string_view value, std::size_t width, std::size_t room,
                                    char* out) {
  char cell[kMaxWidth];
  std::memset(cell, kvn::kPad, width);
  PlaceInCell(value, width, cell);
  std::memcpy(out, cell, room);
}

}  // namespace

bool IsNumericValue(std::string_view value) {
  // Most values that are not numbers show it in their first byte.
  if (value.empty() || !kNumericBytes[static_cast<unsigned char>(value[0])]) return false;
  std::size_t i = 0;
  for (; i + 8 <= value.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, value.data() + i, sizeof word);
    if (!AllNumeric(word)) return false;
  }
  for (; i < value.size(); ++i) {
    if (!kNumericBytes[static_cast<unsigned char>(value[i])]) return false;
  }
  return true;
}

void FormatCell(std::string_view value, std::size_t width, char* out) {
  std::memset(out, kvn::kPad, width);
  PlaceInCell(value, width, out);
}

namespace {

// The cells of `line`'s fields cut at `steps` into out[0, record_length); `spill` bytes after
// them may be overwritten, and the bytes up to `readable_end` read, for the short cells.
template <typename Steps>
void PlaceCells(std::string_view line, const Steps& steps, const ColumnWidths& column_widths,
                std::size_t record_length, const char* readable_end, std::size_t spill,
                char* out) {
  // The body starts as spaces, so each value only needs copying into its cell.
  std::memset(out, kvn::kPad, record_length);
  std::size_t used = 0;
  SplitCutLine(line, steps, [&](int column, std::string_view value) CSV2KVN_INLINE {
    const std::size_t width = static_cast<std::size_t>(column_widths[column]);
    const std::size_t room = record_length - used;
    if (room + spill >= kShortCellReach && width <= room &&
        PlaceShortCell(value, readable_end, width, out + used)) {
      used += width;
    } else if (width <= room) {
      PlaceInCell(value, width, out + used);
      used += width;
    } else {
      PlaceCutCell(value, width, room, out + used);
      used = record_length;
    }
  });
}

}  // namespace

void BuildRecordBody(const LineTable& table, int k, const Measurement& measurement,
                     std::size_t record_length, char* out) {
  const std::string_view last = table.Line(table.LineCount());
  const char* readable_end = last.data() + last.size();
  const std::string_view line = table.Line(k);
  if (measurement.cuts.Holds(table.LineCount())) {
    PlaceCells(line, measurement.cuts.OfLine(k), measurement.column_widths, record_length,
               readable_end, kBodySpill, out);
  } else {
    PlaceCells(line, CutSteps(line), measurement.column_widths, record_length, readable_end,
               kBodySpill, out);
  }
}

void BuildRecordBody(std::string_view line, const ColumnWidths& column_widths,
                     std::size_t record_length, char* out) {
  PlaceCells(line, CutSteps(line), column_widths, record_length, line.data() + line.size(), 0,
             out);
}

}  // namespace csv2kvn
