// LoadLines: the CSV file read into the LineTable.
#pragma once

#include <string>
#include <string_view>

#include "csv/line_table.h"
#include "platform/file_system.h"

namespace csv2kvn {

/// Reads the file at `source_path` whole and cuts it into lines: a line ends at CR LF or a
/// lone CR, and 0x1A or the end of the file ends the input. Replaces `table`'s content. Throws
/// IoFailure when a file operation fails, and ModelLimitFailure, as soon as it is known, for a
/// file of more lines than the table's limits allow or with a line longer than kMaxLineBytes.
void LoadLines(FileSystem& file_system, const Path& source_path, LineTable& table);

/// The bytes of the input at `source_path`, read by the same loop, for a conversion that changes
/// them before they are cut: up to the first 0x1A, or until they pass twice the most a table can
/// hold within `limits`. Throws IoFailure.
std::string ReadWholeInput(FileSystem& file_system, const Path& source_path,
                           const ConversionLimits& limits);

/// Cuts bytes already in memory into `table` by the same rules, with the same refusals.
void CutLines(std::string bytes, LineTable& table);

}  // namespace csv2kvn
