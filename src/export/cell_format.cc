#include "export/cell_format.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "csv/field_splitter.h"
#include "export/kvn_format.h"
#include "export/record.h"

namespace csv2kvn {

namespace {

// The twelve numeric bytes + , - . and 0 to 9, by unsigned byte value.
constexpr std::array<bool, 256> kNumericBytes = [] {
  std::array<bool, 256> table{};
  for (const unsigned char byte : std::string_view("+,-.0123456789")) table[byte] = true;
  return table;
}();

}  // namespace

bool IsNumericValue(std::string_view value) {
  if (value.empty()) return false;
  for (const char c : value) {
    if (!kNumericBytes[static_cast<unsigned char>(c)]) return false;
  }
  return true;
}

std::string PadLeft(std::string_view value, std::size_t width) {
  if (value.size() >= width) return std::string(value);
  return std::string(width - value.size(), kvn::kPad) + std::string(value);
}

void FormatCellInto(std::string_view value, std::size_t width, char* out) {
  // A cut keeps the beginning of the value, numbers included.
  if (value.size() < width && IsNumericValue(value)) {
    const std::size_t pad = width - value.size();
    std::memset(out, kvn::kPad, pad);
    std::memcpy(out + pad, value.data(), value.size());
  } else {
    FitInto(value, width, out);
  }
}

std::string FormatCell(std::string_view value, std::size_t width) {
  std::string cell(width, '\0');
  FormatCellInto(value, width, cell.data());
  return cell;
}

void WriteRecordBody(std::string_view line, const ColumnWidths& column_widths,
                     std::size_t record_length, char* out) {
  std::size_t used = 0;
  ForEachFieldForWriting(line, [&](int column, std::string_view value) {
    const std::size_t width = static_cast<std::size_t>(column_widths[column]);
    if (width <= record_length - used) {
      FormatCellInto(value, width, out + used);
      used += width;
    } else {
      // Within the model the cells never pass record_length; beyond it the body is cut.
      char cell[kMaxWidth];
      FormatCellInto(value, width, cell);
      std::memcpy(out + used, cell, record_length - used);
      used = record_length;
    }
  });
  std::memset(out + used, kvn::kPad, record_length - used);
}

std::string BuildRecordBody(std::string_view line, const ColumnWidths& column_widths,
                            std::size_t record_length) {
  std::string body(record_length, '\0');
  WriteRecordBody(line, column_widths, record_length, body.data());
  return body;
}

}  // namespace csv2kvn
