/*
 * Defines one 64 KiB constant; `extern` gives the const external linkage.
 */
#include <cstddef>

#include "csv/line_ranges.h"

namespace csv2kvn {

extern const std::size_t kLinePartUnit = std::size_t{64} << 10;

}  // namespace csv2kvn
