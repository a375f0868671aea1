// Export files of the page's memory read as kvn reads them: checked, shown as a table, compared.
// Each answer is JSON for the page, its texts kvn's own in the user's language.
#pragma once

#include <cstdint>
#include <string>

#include "memory_file_system.h"
#include "platform/user_language.h"

namespace csv2kvn::web {

/// kvn check: {"ok", "text": kvn check's line, and for a fault "offset" and "record"}.
std::string CheckInPage(MemoryFileSystem& files, const Path& path, Language language);

/// kvn show as a table: {"ok", "header": the fields as kvn show gives them, "widths": [...],
/// "heading": [cells] or null, "rows": [{"number", "cells"}] (at most `max_rows`), "row_count":
/// every line record, "problem": how the reading ended badly or the first inconsistency of a
/// damaged file, as kvn show tells them, or ""}; {"ok":false, "message"}
/// when the file cannot be read as an export. Cells are UTF-8 with their padding, exactly as
/// wide as their column, control bytes as ".".
std::string ShowInPage(MemoryFileSystem& files, const Path& path, std::uint64_t max_rows,
                       Language language);

/// kvn diff: {"identical", "text": kvn diff's report, its first differences and how many more
/// there are} or {"error": true, "text": why not}.
std::string DiffInPage(MemoryFileSystem& files, const Path& a, const Path& b, Language language);

}  // namespace csv2kvn::web
