/*
 * Cuts a cell out of a record body by the layout's offsets and widths, then strips the padding to
 * get at its value.
 */
#include "readback/cells.h"

#include <algorithm>

#include "export/cell_format.h"
#include "format/kvn_format.h"

namespace csv2kvn::readback {

std::string_view CellOf(std::string_view body, const ColumnLayout& layout, std::size_t index) {
  // A body shorter than the layout gives an empty cell here, where substr would throw past the
  // end.
  const std::size_t offset = std::min(layout.offsets[index], body.size());
  return body.substr(offset, static_cast<std::size_t>(layout.widths[index]));
}

std::string_view CellValue(std::string_view cell) {
  const std::size_t last = cell.find_last_not_of(kvn::kPad);
  if (last == std::string_view::npos) return {};
  const std::string_view text = cell.substr(0, last + 1);
  const std::string_view number = text.substr(text.find_first_not_of(kvn::kPad));
  return csv2kvn::IsNumericValue(number) ? number : text;
}

}  // namespace csv2kvn::readback
