// LoadLines: the CSV file read into the LineTable.
#pragma once

#include <string>
#include <string_view>

#include "csv/line_ranges.h"
#include "csv/line_table.h"
#include "platform/file_system.h"

namespace csv2kvn {

/// Reads the file at `source_path` whole and cuts it into lines: a line ends at CR LF or a
/// lone CR, and 0x1A or the end of the file ends the input. Replaces `table`'s content. Throws
/// IoFailure when a file operation fails, and ModelLimitFailure for a file of more lines than
/// the table's limits allow or with a line longer than kMaxLineBytes: as soon as it is known
/// where the file is read, after the cut where it is mapped, which cuts a large file in parts
/// on `workers`.
void LoadLines(FileSystem& file_system, const Path& source_path, LineTable& table,
               LineWorkers& workers);

/// A change of the input's bytes made while it is read, before its lines are cut.
class InputFilter {
 public:
  virtual ~InputFilter() = default;
  /// Appends to *out what `bytes`, the next bytes read, become; `at_end`: none follow. May hold
  /// bytes back until the next call, and throw to refuse the input.
  virtual void Change(std::string_view bytes, bool at_end, std::string* out) = 0;
};

/// LoadLines with every read changed by `filter` before it is cut: the refusals are the same,
/// of the changed bytes, as soon as they are known, so a file beyond the model is refused
/// without being read whole.
void LoadLines(FileSystem& file_system, const Path& source_path, LineTable& table,
               InputFilter& filter);

/// Cuts bytes already in memory into `table` by the same rules, with the same refusals, large
/// inputs in parts on `workers`.
void CutLines(std::string bytes, LineTable& table, LineWorkers& workers);

}  // namespace csv2kvn
