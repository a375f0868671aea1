// A hint for buffers of many megabytes that are filled once, front to back.
#pragma once

#include <cstddef>

namespace csv2kvn {

/// Asks the system to back the untouched buffer at `data`, of `size` bytes, with large pages
/// where it offers them, so that filling it costs one page fault per large page rather than one
/// every 4 KiB. Only a hint: it never fails and changes no content.
void AdviseLargeBuffer(void* data, std::size_t size);

}  // namespace csv2kvn
