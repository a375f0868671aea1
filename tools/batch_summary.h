// --summary=json: one line of JSON for each export written, for scripts.
#pragma once

#include <string>
#include <string_view>

#include "job/conversion.h"

namespace csv2kvn {

/// `bytes` as a JSON string of ASCII alone, quotes included, so that it reads the same in any
/// encoding of the messages: the quote and the backslash escaped, every other character
/// beyond printable ASCII as \uXXXX (a surrogate pair beyond the first plane), and each byte
/// that is no part of valid UTF-8 as \udcXX, XX its value (the lone surrogate that Python's
/// "surrogateescape" gives back as the byte).
std::string JsonString(std::string_view bytes);

/// The summary of one export as one JSON object on one line, newline included: source and
/// export (paths' bytes), lines, columns, record_length, bytes, warnings (their names:
/// "lf-only", "byte-order-mark", "looks-like-utf-8").
std::string JsonSummary(std::string_view source, std::string_view export_path,
                        const ConversionSummary& summary);

}  // namespace csv2kvn
