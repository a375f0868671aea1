// The conversion as one call, as every program runs it: load, measure, write.
#pragma once

#include <string>

#include "csv/line_table.h"
#include "platform/file_system.h"
#include "platform/path_syntax.h"

namespace csv2kvn {

/// Converts the CSV file at `source_path` into the export file at `export_path`, using `table`
/// for its lines. SourcePath is `source_path` in the file system's bytes (PathBytes: a name
/// marked as beyond them is opened as it is spelled); the title record names the file by its
/// stem, found with `syntax`. Refuses paths beyond the model before any file is touched. Throws IoFailure or
/// ModelLimitFailure; an earlier export file then stays as it was.
void ConvertCsvFile(FileSystem& file_system, const std::string& source_path,
                    const std::string& export_path, const PathSyntax& syntax, LineTable& table);

}  // namespace csv2kvn
