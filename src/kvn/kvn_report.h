// kvn's reports, put together from the catalogue (kvn/kvn_texts.h) in the user's language and in
// the encoding of the system's paths and messages, like every message of DescribeFailure. Paths
// come in as the user gave them and pass through ShownName; values of a file are code page 932
// and pass through ShownValue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/user_language.h"
#include "readback/csv_writer.h"
#include "readback/export_diff.h"
#include "readback/export_header.h"
#include "readback/inconsistency.h"

namespace csv2kvn {

/// Code page 932 bytes of a file, to be shown in a message: control bytes as ".", so that no
/// byte of a file steers the terminal, then in the encoding of the system's messages.
std::string ShownValue(std::string_view cp932);

/// show, csv and diff: the file ends inside the header (`record` 0) or record `record`, at byte
/// `offset`, before its first records could be read (NotAnExport) or later on (EndsInside).
std::string NotAnExport(std::string_view path, std::uint64_t record, std::uint64_t offset,
                        Language language);
std::string EndsInside(std::string_view path, std::uint64_t record, std::uint64_t offset,
                       Language language);

/// show, csv and diff: a file whose size no export of its header has, refused before its
/// records are read; show: the first inconsistency of what it showed, as check names it.
std::string SizeRefusal(std::string_view path, const readback::Inconsistency& fault,
                        Language language);
std::string Damaged(std::string_view path, const readback::Inconsistency& fault, Language language);

/// check: "PATH: ok", or "PATH: " and the first inconsistency, where it is and what was expected.
std::string CheckOk(std::string_view path);
std::string CheckFault(std::string_view path, const readback::Inconsistency& fault,
                       Language language);

/// show: the widths of the format record as the header's fields list them ("3,5,8").
std::string WidthsText(const std::vector<int>& widths);

/// show: the header's fields, one line each, and an empty line.
std::string ShowHeader(std::string_view path, const readback::HeaderFields& fields,
                       std::string_view title, std::string_view widths, std::size_t listed,
                       std::size_t columns, Language language);

/// csv: a value that cannot come back whole; what converting the CSV again would measure
/// otherwise; a format record that lists fewer widths than the file has columns.
std::string CsvWarningText(std::string_view path, const readback::CsvWarning& warning,
                           Language language);
std::string CsvDrift(std::string_view path, const readback::WidthDrift& drift, Language language);
std::string GuessedWidths(std::string_view path, std::size_t listed, std::size_t columns,
                          Language language);
/// show: the refusal of widths whose sum passes the record length.
std::string WidthsBeyondRecord(std::string_view path, std::uint64_t sum, int record_length,
                               Language language);

/// diff: "identical", or the first difference and both values, each line ended.
std::string DiffReport(std::string_view path_a, std::string_view path_b,
                       const readback::Difference& difference, Language language);

}  // namespace csv2kvn
