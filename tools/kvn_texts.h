// Every text the kvn program shows: help, reports and messages, in English, UTF-8. File names
// come in as the user gave them and are passed through DisplayPath; values of a file are code
// page 932 and pass through DisplayText.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/error_codes.h"
#include "readback/csv_writer.h"
#include "readback/export_diff.h"
#include "readback/export_header.h"
#include "readback/inconsistency.h"

namespace csv2kvn::kvn_texts {

// Help, for `kvn --help` and `kvn COMMAND --help`.
extern const char kProgramHelp[];
extern const char kOutOfMemory[];
extern const char kCheckHelp[];
extern const char kShowHelp[];
extern const char kCsvHelp[];
extern const char kDiffHelp[];

/// The help of `command` ("" for the program).
const char* HelpOf(std::string_view command);

// Wrong usage: one line, then where to find the help.
std::string UnknownOption(std::string_view command, std::string_view option);
std::string UnknownCommand(std::string_view name);
std::string MissingCommand();
std::string WrongOperands(std::string_view command, std::string_view wanted);
std::string BadRange(std::string_view text);
std::string BadEncoding(std::string_view text);
std::string Version(std::string_view version);

// Files.
std::string CannotOpen(std::string_view path, ErrorCode code);
std::string CannotRead(std::string_view path, ErrorCode code);
std::string CannotWrite(ErrorCode code);
/// The file ends inside the header (`record` 0) or record `record`, at byte `offset`.
std::string NotAnExport(std::string_view path, std::uint64_t record, std::uint64_t offset);
std::string EndsInside(std::string_view path, std::uint64_t record, std::uint64_t offset);

// check.
std::string CheckOk(std::string_view path);
std::string CheckFault(std::string_view path, const readback::Inconsistency& fault);

// show.
std::string ShowHeader(std::string_view path, const readback::HeaderFields& fields,
                       std::string_view title, std::string_view widths, std::size_t listed,
                       std::size_t columns);
extern const char kRecordNumberLabel[];

// csv.
std::string CsvWarningText(std::string_view path, const readback::CsvWarning& warning);
std::string CsvDrift(std::string_view path, const readback::WidthDrift& drift);
std::string GuessedWidths(std::string_view path, std::size_t listed, std::size_t columns);

// diff.
extern const char kIdentical[];
std::string DiffReport(std::string_view path_a, std::string_view path_b,
                       const readback::Difference& difference);

}  // namespace csv2kvn::kvn_texts
