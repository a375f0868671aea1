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

// The cells of the values that split(visit) gives into out[0, record_length); `spill` bytes
// after them may be overwritten, and the bytes up to `readable_end` read, for the vector cells.
template <typename Split>
void PlaceCells(const Split& split, const ColumnWidths& column_widths, std::size_t record_length,
                const char* readable_end, std::size_t spill, char* out) {
  // The body starts as spaces, so each value only needs copying into its cell.
  std::memset(out, kvn::kPad, record_length);
  std::size_t used = 0;
  split([&](int column, std::string_view value) CSV2KVN_ALWAYS_INLINE {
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

// PlaceCells for the cuts the measuring kept, where every cell has its room, kBodySpill bytes
// after the body included, and so each one goes straight to the vector cell.
void PlaceRoomyCells(std::string_view line, FieldCuts::Cuts cuts, const ColumnWidths& column_widths,
                     std::size_t record_length, const char* readable_end, char* out) {
  static_assert(kVectorCellOverrun <= kBodySpill);
  std::memset(out, kvn::kPad, record_length);
  char* cell = out;
  SplitKeptCuts(line, cuts, [&](int column, std::string_view value) CSV2KVN_ALWAYS_INLINE {
    const std::size_t width = static_cast<std::size_t>(column_widths[column]);
    if (!PlaceVectorCell(value, readable_end, width, cell)) PlaceInCell(value, width, cell);
    cell += width;
  });
}

#ifdef CSV2KVN_SSE2
// PlaceRoomyCells where 16 bytes past the line's end are readable, as they are of every line
// but the last few: no value's room or reach is tested. `widths` from column 1 at index 0.
void PlaceReadableCells(std::string_view line, FieldCuts::Cuts cuts, const std::uint8_t* widths,
                        std::size_t record_length, char* out) {
  std::memset(out, kvn::kPad, record_length);
  if (line.empty()) return;
  const char* bytes = line.data();
  std::size_t cut = 0;
  char* cell = out;
  const std::size_t count = cuts.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t field = cuts[i];
    PlaceReadableCell(bytes + cut + FieldCut::Quoted(field), FieldCut::Width(field), widths[i],
                      cell);
    cut += FieldCut::Step(field);
    cell += widths[i];
  }
  // The last field's column, count + 1, lies within the model; an empty field after it holds
  // only spaces.
  SplitLastFields(line, cut, static_cast<int>(count) + 1, [&](int, std::string_view value) {
    if (!value.empty()) PlaceReadableCell(value.data(), value.size(), widths[count], cell);
  });
}
#endif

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
                           measurement.column_widths, kMaxColumns)) <= record_length) {
  for (int n = 1; n <= kMaxColumns; ++n) {
    widths[static_cast<std::size_t>(n - 1)] =
        static_cast<std::uint8_t>(measurement.column_widths[n]);
  }
}

void BuildRecordBody(const LineTable& table, int k, const BodyLayout& layout, char* out) {
  const std::string_view line = table.Line(k);
  const ColumnWidths& widths = layout.measurement.column_widths;
  if (layout.cut && layout.holds_every_cell) {
    const FieldCuts::Cuts cuts = layout.measurement.cuts.OfLine(k);
#ifdef CSV2KVN_SSE2
    if (layout.readable_end - (line.data() + line.size()) >= 16) {
      PlaceReadableCells(line, cuts, layout.widths.data(), layout.record_length, out);
      return;
    }
#endif
    PlaceRoomyCells(line, cuts, widths, layout.record_length, layout.readable_end, out);
  } else if (layout.cut) {
    const FieldCuts::Cuts cuts = layout.measurement.cuts.OfLine(k);
    PlaceCells([&](auto&& visit) { SplitKeptCuts(line, cuts, visit); }, widths,
               layout.record_length, layout.readable_end, kBodySpill, out);
  } else {
    const std::vector<std::size_t> steps = CutSteps(line);
    PlaceCells([&](auto&& visit) { SplitCutLine(line, steps, visit); }, widths,
               layout.record_length, layout.readable_end, kBodySpill, out);
  }
}

void BuildRecordBody(std::string_view line, const ColumnWidths& column_widths,
                     std::size_t record_length, char* out) {
  const std::vector<std::size_t> steps = CutSteps(line);
  PlaceCells([&](auto&& visit) { SplitCutLine(line, steps, visit); }, column_widths, record_length,
             line.data() + line.size(), 0, out);
}

}  // namespace csv2kvn
