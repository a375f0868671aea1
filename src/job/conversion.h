// The conversion as one call, as every program runs it: load, measure, write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "csv/line_table.h"
#include "job/input_checks.h"
#include "platform/file_system.h"
#include "platform/path_syntax.h"

namespace csv2kvn {

/// What the command-line tool may ask beyond the specified conversion. The defaults give the
/// specified conversion, byte for byte.
struct ConversionOptions {
  InputTransform transform;
  /// The title record's stem in code page 932; by default the source file's name less its last
  /// four bytes.
  std::optional<std::string> source_stem;
};

/// What a conversion found and wrote.
struct ConversionSummary {
  int line_count = 0;
  int field_count = 0;
  int record_length = 0;
  std::uint64_t bytes_written = 0;
  std::vector<InputWarning> warnings;
};

/// Converts the CSV file at `source_path` (SourcePath; "-" is standard input where the file
/// system opens it so) into the export file at `export_path`, using `table` for its lines; the
/// title record names the file by its stem, found with `syntax` and in code page 932
/// (FileNameToCp932), or by none for standard input. Refuses paths beyond the model before any
/// file is touched. Throws IoFailure, ModelLimitFailure or InputEncodingFailure; an earlier
/// export file then stays as it was.
ConversionSummary ConvertCsvFile(FileSystem& file_system, const Path& source_path,
                                 const Path& export_path, const PathSyntax& syntax,
                                 LineTable& table, const ConversionOptions& options = {});

/// The conversion with the export made in memory, into *content, for a destination that is no
/// file to replace (standard output, a stream).
ConversionSummary ConvertCsvToContent(FileSystem& file_system, const Path& source_path,
                                      const PathSyntax& syntax, LineTable& table,
                                      const ConversionOptions& options, std::string* content);

}  // namespace csv2kvn
