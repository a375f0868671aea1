#include "export/cell_format.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "csv/field_splitter.h"
#include "csv/vector_unit.h"
#include "export/vector_cell.h"
#include "format/kvn_format.h"

namespace csv2kvn {

namespace {

// The twelve numeric bytes + , - . and 0 to 9, by unsigned byte value.
constexpr std::array<bool, 256> kNumericBytes = [] {
  std::array<bool, 256> table{};
  for (const unsigned char byte : std::string_view("+,-.0123456789")) table[byte] = true;
  return table;
}();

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
  if (value.empty()) return false;
  for (const char byte : value) {
    if (!kNumericBytes[static_cast<unsigned char>(byte)]) return false;
  }
  return true;
}

void FormatCell(std::string_view value, std::size_t width, char* out) {
  std::memset(out, kvn::kPad, width);
  PlaceInCell(value, width, out);
}

namespace {

// The cells of `line`'s fields cut at `steps` into out[0, record_length); `spill` bytes after
// them may be overwritten, and the bytes up to `readable_end` read, for the vector cells.
template <typename Steps>
void PlaceCells(std::string_view line, const Steps& steps, const ColumnWidths& column_widths,
                std::size_t record_length, const char* readable_end, std::size_t spill, char* out) {
  // The body starts as spaces, so each value only needs copying into its cell.
  std::memset(out, kvn::kPad, record_length);
  std::size_t used = 0;
  SplitCutLine(line, steps, [&](int column, std::string_view value) CSV2KVN_ALWAYS_INLINE {
    const std::size_t width = static_cast<std::size_t>(column_widths[column]);
    const std::size_t room = record_length - used;
    if (width <= room && width + kVectorCellOverrun <= room + spill &&
        PlaceVectorCell(value, readable_end, width, out + used)) {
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

// PlaceCells where every cell has its room, kBodySpill bytes after the body included, and so
// each one goes straight to the vector cell.
template <typename Steps>
void PlaceRoomyCells(std::string_view line, const Steps& steps, const ColumnWidths& column_widths,
                     std::size_t record_length, const char* readable_end, char* out) {
  static_assert(kVectorCellOverrun <= kBodySpill);
  std::memset(out, kvn::kPad, record_length);
  char* cell = out;
  SplitCutLine(line, steps, [&](int column, std::string_view value) CSV2KVN_ALWAYS_INLINE {
    const std::size_t width = static_cast<std::size_t>(column_widths[column]);
    if (!PlaceVectorCell(value, readable_end, width, cell)) PlaceInCell(value, width, cell);
    cell += width;
  });
}

}  // namespace

BodyLayout::BodyLayout(const LineTable& table, const Measurement& measurement,
                       std::size_t record_length)
    : measurement(measurement),
      record_length(record_length),
      readable_end(table.LineCount() == 0 ? nullptr
                                          : table.Line(table.LineCount()).data() +
                                                table.Line(table.LineCount()).size()),
      cut(measurement.cuts.Holds(table.LineCount())),
      holds_every_cell(static_cast<std::size_t>(ComputeRecordLength(
                           measurement.column_widths, kMaxColumns)) <= record_length) {}

void BuildRecordBody(const LineTable& table, int k, const BodyLayout& layout, char* out) {
  const std::string_view line = table.Line(k);
  const ColumnWidths& widths = layout.measurement.column_widths;
  if (layout.cut && layout.holds_every_cell) {
    PlaceRoomyCells(line, layout.measurement.cuts.OfLine(k), widths, layout.record_length,
                    layout.readable_end, out);
  } else if (layout.cut) {
    PlaceCells(line, layout.measurement.cuts.OfLine(k), widths, layout.record_length,
               layout.readable_end, kBodySpill, out);
  } else {
    PlaceCells(line, CutSteps(line), widths, layout.record_length, layout.readable_end, kBodySpill,
               out);
  }
}

void BuildRecordBody(std::string_view line, const ColumnWidths& column_widths,
                     std::size_t record_length, char* out) {
  PlaceCells(line, CutSteps(line), column_widths, record_length, line.data() + line.size(), 0, out);
}

}  // namespace csv2kvn
