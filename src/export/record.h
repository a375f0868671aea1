// The header and the record frame of the export file.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "format/kvn_format.h"

namespace csv2kvn {

/// BuildHeader: the 146 header bytes.
std::array<char, kvn::kHeaderSize> BuildHeader(int record_length, int field_count,
                                               int record_count);

/// FitToLength: `text` followed by spaces and cut to exactly `length` bytes, written to `out`.
void FitToLength(std::string_view text, std::size_t length, char* out);

/// FrameRecord, in place: writes the frame of a record of `record_length` body bytes to `out`,
/// leaving the body at out + kFrameHeadSize for the caller.
void WriteFrame(kvn::RecordType type, std::size_t record_length, char* out);

}  // namespace csv2kvn
