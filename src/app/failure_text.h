// The text of a failure report.
#pragma once

#include <string>
#include <string_view>

namespace csv2kvn {

/// The report text of a failure `message` (code page 932): the message followed by "." when it
/// is not empty and its last character, taken whole, compares byte by byte as greater than ".".
std::string ReportText(std::string_view message);

}  // namespace csv2kvn
