// The cells of a heading or body record, and the values they hold once the padding is off.
#pragma once

#include <string_view>

#include "readback/width_list.h"

namespace csv2kvn::readback {

/// The cell of column `index` (from 0) of `body`: its bytes, as far as the body holds them.
std::string_view CellOf(std::string_view body, const ColumnLayout& layout, std::size_t index);

/// The value a cell holds: the spaces after it gone, and the spaces in front of it as well when
/// what is left is a number, which the writer aligns to the right.
std::string_view CellValue(std::string_view cell);

}  // namespace csv2kvn::readback
