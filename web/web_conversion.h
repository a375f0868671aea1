// A conversion in the page as csv2kvn-batch makes and reports it: the export of one CSV file of
// the page's memory, its summary, and every refusal and warning in the catalogue's words.
#pragma once

#include <string>

#include "job/conversion.h"
#include "memory_file_system.h"
#include "platform/user_language.h"

namespace csv2kvn::web {

struct PageConversion {
  const Path& source;       // the CSV file, by the name the user's file has
  const Path& export_path;  // where the export goes in memory: the download's name
  InputTransform transform;
  Language language = Language::kEnglish;
};

/// Converts and reports as JSON: {"ok":true, "lines", "columns", "record_length", "bytes",
/// "warnings":[...]} with the export at export_path, or {"ok":false, "message"} with no export
/// there.
std::string ConvertInPage(MemoryFileSystem& files, const PageConversion& conversion);

}  // namespace csv2kvn::web
