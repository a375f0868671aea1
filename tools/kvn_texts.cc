/*
 * Composes kvn's English texts: help, usage errors, file errors, check's verdicts, show's header,
 * and the notes and reports of csv and diff. The functions only build strings; printing them and
 * choosing the exit status is left to the caller. Cell values and titles pass through DisplayText,
 * which replaces control bytes and converts to UTF-8, while single bytes are written as numbers,
 * with the character where it prints. The small helpers at the top keep the wording of places,
 * bytes and record kinds the same in check and diff. Messages carry their own line end.
 */
#include "kvn_texts.h"

#include <cstdio>

#include "export/kvn_format.h"
#include "kvn_console.h"
#include "kvn_display.h"

namespace csv2kvn::kvn_texts {
namespace {

using readback::Fault;
using readback::RecordRole;

std::string Quoted(std::string_view path) {
  std::string quoted(1, '\'');
  quoted += DisplayPath(path);
  quoted += '\'';
  return quoted;
}

// Shows the low byte only, always with two digits: 10 gives "0x0A". The text takes four characters
// and the terminating null, which fit the buffer.
std::string Hex(std::uint64_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(byte & 0xFF));
  return text;
}

// A byte as a reader recognises it: "'~' (0x7E)", or only its number where it does not print.
std::string ByteText(std::uint64_t byte) {
  if (byte >= 0x21 && byte <= 0x7E)
    return "'" + std::string(1, static_cast<char>(byte)) + "' (" + Hex(byte) + ")";
  // Named in words, because a space between quotes is easily overlooked.
  if (byte == 0x20) return "a space (0x20)";
  return Hex(byte);
}

// Takes unsigned numbers: a negative argument would be converted and print as a huge one, so
// signed values must be zero or more.
std::string N(std::uint64_t number) { return std::to_string(number); }

// The switch has no default, so a compiler that warns of unhandled enumerators points here when a
// role is added. A value outside the enumeration also ends as "unknown".
const char* RoleName(RecordRole role) {
  switch (role) {
    case RecordRole::kTitle:
      return "title";
    case RecordRole::kFormat:
      return "format";
    case RecordRole::kSeparator:
      return "separator";
    case RecordRole::kHeading:
      return "heading";
    case RecordRole::kBody:
      return "body";
    case RecordRole::kClosing:
      return "closing";
    case RecordRole::kUnknown:
      break;
  }
  return "unknown";
}

// Two bytes travel in one number, the kind in the upper and the flag in the lower: 0x0102 gives
// "kind 0x01, flag 0x02".
std::string KindAndFlagText(std::uint64_t both) {
  return "kind " + Hex(both >> 8) + ", flag " + Hex(both & 0xFF);
}

// Unpacks the pair as KindAndFlagText does and adds the record's name when the two bytes together
// make a known role; otherwise the numbers stand alone.
std::string FoundType(std::uint64_t both) {
  const RecordRole role = readback::RoleOf(static_cast<std::uint8_t>(both >> 8),
                                           static_cast<std::uint8_t>(both & 0xFF));
  std::string text = KindAndFlagText(both);
  if (role != RecordRole::kUnknown) text += std::string(" (a ") + RoleName(role) + " record)";
  return text;
}

// Record 0 stands for the header, since the records themselves count from 1. The offset is printed
// as it comes; it counts from the start of the file, at 0.
std::string Where(const readback::Inconsistency& f) {
  if (f.record == 0) return "header byte " + N(f.offset);
  return "record " + N(f.record) + " (" + RoleName(f.role) + ") at byte " + N(f.offset);
}

// Codes without a wording of their own share the general one, so WithCode adds the number that
// still tells them apart.
std::string Reason(ErrorCode code) {
  switch (code) {
    case error::kFileNotFound:
      return "no such file";
    case error::kPathNotFound:
      return "no such folder";
    case error::kAccessDenied:
      return "access denied";
    case error::kSharingViolation:
      return "the file is in use by another process";
    case error::kTooManyOpenFiles:
      return "too many open files";
    case error::kNotEnoughMemory:
      return "not enough memory";
    case error::kFilenameTooLong:
      return "the name is too long";
    case error::kReadFault:
      return "read error";
    case error::kWriteFault:
      return "write error";
    case error::kDiskFull:
      return "the disk is full";
    default:
      return "input/output error";
  }
}

std::string WithCode(ErrorCode code) { return Reason(code) + " (code " + N(code) + ")"; }

// An empty value is named, as a blank after the colon would look like a lost message. A value of
// spaces is not empty and is shown as it is.
std::string Value(std::string_view cp932) { return cp932.empty() ? "(empty)" : DisplayText(cp932); }

// The first record's frame out of place points at the header's record length.
std::string RecordLengthHint(const readback::Inconsistency& f) {
  // With a wrong record length the reader looks for the frame at the wrong place from record 1 on;
  // a fault in a later record means that record 1 had passed, so the hint is left out.
  return f.record == 1 ? " (does the header's record length match the records?)" : "";
}

// An empty command stands for the program itself, here and in Prefix.
std::string HelpHint(std::string_view command) {
  return command.empty() ? "Try 'kvn --help'.\n"
                         : "Try 'kvn " + std::string(command) + " --help'.\n";
}

std::string Prefix(std::string_view command) {
  return command.empty() ? "kvn: " : "kvn " + std::string(command) + ": ";
}

}  // namespace

// The command list is written by hand: a command added to HelpOf needs its line here as well.
const char kProgramHelp[] =
    "usage: kvn COMMAND [OPTION]... FILE...\n"
    "\n"
    "Reads export files (.kvn, as csv2kvn writes them) back.\n"
    "\n"
    "commands:\n"
    "  check FILE...  check the structure of each FILE: 'ok', or its first inconsistency\n"
    "  show FILE      the header's fields, then the records as a table\n"
    "  csv FILE       the heading and body records as CSV again\n"
    "  diff A B       'identical', or the first difference between A and B\n"
    "\n"
    "'-' as FILE reads standard input. 'kvn COMMAND --help' tells more of each command.\n"
    "\n"
    "options:\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

// A complete literal, prefix and line end included, so that having the message takes no allocation
// when memory has run out.
const char kOutOfMemory[] = "kvn: out of memory\n";

// The header size is spelled out here, while CheckFault takes it from kvn::kHeaderSize; a change
// of that constant has to be repeated in this text.
const char kCheckHelp[] =
    "usage: kvn check FILE...\n"
    "\n"
    "Checks the structure of each export file: the 146-byte header and its fields, the record\n"
    "length, field count and record count against the file, the kind, flag, trailer and fill\n"
    "bytes of every record, the separator records, the format record's widths against the\n"
    "record length, and the closing record. Prints 'FILE: ok' for a sound file, else its first\n"
    "inconsistency with its byte offset (from 0), its record (the title record is record 1)\n"
    "and what was expected there. Files made by any writer of the format are read alike.\n"
    "\n"
    "exit status: 0 every file is sound, 1 otherwise, 2 wrong usage\n";

// The range forms named here are those ParseRange accepts and BadRange repeats, so the three
// change together. Records are numbered by their place in the file, not by CSV line, which is why
// the first body record is 6.
const char kShowHelp[] =
    "usage: kvn show [--records A-B] FILE\n"
    "\n"
    "Shows the header's fields, then the heading and body records as a table: the heading\n"
    "record as the table's header, one column per column of the format record, each record's\n"
    "number first. Text is shown in UTF-8 (code page 932 converted); control bytes are shown\n"
    "as '.'. On a terminal the table goes through $PAGER (less when PAGER is not set).\n"
    "\n"
    "options:\n"
    "  --records A-B  only records A to B, by their numbers in the file (the title record is\n"
    "                 1, the heading record 4, the first body record 6); also A-, -B or A\n"
    "  --help         show this help and exit\n"
    "\n"
    "exit status: 0 shown, 1 the file cannot be read as an export file, 2 wrong usage\n";

// The values said to be reported on stderr match the reasons in CsvWarningText, and the closing
// remark about columns matches CsvDrift; a new reason there belongs here too.
const char kCsvHelp[] =
    "usage: kvn csv [--output-encoding=ENCODING] FILE\n"
    "\n"
    "Writes the heading and body records as CSV to standard output: each cell trimmed of its\n"
    "padding (the spaces in front of a number, the spaces after text), empty cells at the end\n"
    "of a line left out, a field quoted where it holds a comma or a double quote (nothing in it\n"
    "doubled, as the converter undoubles nothing), every line ended with CR LF.\n"
    "\n"
    "What does not come back: spaces that ended a value (or began a number), the enclosing\n"
    "double quotes of the source, and values that the converter cut to their column's width.\n"
    "For exports whose values have no spaces at their ends and no double quotes, converting\n"
    "the CSV again gives the same export byte for byte, when the CSV file has the name of the\n"
    "original (the title comes from it). A value that cannot be written so that the converter\n"
    "cuts it back whole (one holding CR or 0x1A, or a comma with a comma first or a double\n"
    "quote before a comma) is reported on stderr with its record and column, and written as it\n"
    "is; so is a CSV whose columns the converter would measure otherwise.\n"
    "\n"
    "options:\n"
    "  --output-encoding=ENCODING  cp932 (the default: the bytes as they are) or utf-8\n"
    "  --help                      show this help and exit\n"
    "\n"
    "exit status: 0 written, 1 the file cannot be read as an export file, 2 wrong usage\n";

// Status 1 is kept for files that differ, so an unreadable file shares 2 with wrong usage, unlike
// in the other commands.
const char kDiffHelp[] =
    "usage: kvn diff A B\n"
    "\n"
    "Compares two export files record by record. Prints 'identical', or their first\n"
    "difference: a cell by its record, its CSV line and its column's name in the heading, with\n"
    "both values; a record of another kind; a file that ends first; and where every record\n"
    "agrees, a field or byte of the header or the format record.\n"
    "\n"
    "exit status: 0 identical, 1 they differ, 2 wrong usage or a file that cannot be read\n";

const char kRecordNumberLabel[] = "#";
const char kIdentical[] = "identical\n";

// Never gives null: a name that matches no command, the empty one included, gets the program's own
// help.
const char* HelpOf(std::string_view command) {
  if (command == "check") return kCheckHelp;
  if (command == "show") return kShowHelp;
  if (command == "csv") return kCsvHelp;
  if (command == "diff") return kDiffHelp;
  return kProgramHelp;
}

// With an empty command and the option "-x" this gives "kvn: unknown option '-x'" and, on the next
// line, "Try 'kvn --help'."; with the command "csv" both lines name "kvn csv" instead.
std::string UnknownOption(std::string_view command, std::string_view option) {
  return Prefix(command) + "unknown option '" + DisplayPath(option) + "'\n" + HelpHint(command);
}

// The hint leads to the program's help, because an unknown command has none of its own.
std::string UnknownCommand(std::string_view name) {
  return "kvn: unknown command '" + DisplayPath(name) + "'\n" + HelpHint("");
}

std::string MissingCommand() { return "kvn: missing command\n" + HelpHint(""); }

// `wanted` is put into the sentence as it stands, so it has to read well after "expected".
std::string WrongOperands(std::string_view command, std::string_view wanted) {
  return Prefix(command) + "expected " + std::string(wanted) + "\n" + HelpHint(command);
}

// The command is fixed in the text, as show alone takes a range.
std::string BadRange(std::string_view text) {
  return "kvn show: invalid record range '" + DisplayPath(text) +
         "' (expected A-B, A-, -B or A, counting from 1)\n" + HelpHint("show");
}

std::string BadEncoding(std::string_view text) {
  return "kvn csv: unknown output encoding '" + DisplayPath(text) +
         "' (expected cp932 or utf-8)\n" + HelpHint("csv");
}

std::string Version(std::string_view version) { return "kvn " + std::string(version) + "\n"; }

std::string CannotOpen(std::string_view path, ErrorCode code) {
  return "kvn: cannot open " + Quoted(path) + ": " + WithCode(code) + "\n";
}

std::string CannotRead(std::string_view path, ErrorCode code) {
  return "kvn: cannot read " + Quoted(path) + ": " + WithCode(code) + "\n";
}

// Names no path, since standard output has none that kvn knows.
std::string CannotWrite(ErrorCode code) {
  return "kvn: cannot write standard output: " + WithCode(code) + "\n";
}

// Record 0 means that the file ended inside the header: record 0 and offset 20 give "it ends at
// byte 20, inside the header", while record 2 gives "inside record 2".
std::string NotAnExport(std::string_view path, std::uint64_t record, std::uint64_t offset) {
  const std::string where = record == 0 ? "the header" : "record " + N(record);
  return "kvn: " + Quoted(path) + " is not an export file: it ends at byte " + N(offset) +
         ", inside " + where + " ('kvn check' tells more)\n";
}

// For a file whose beginning was read well. It has no wording for the header, so `record` must be
// 1 or more.
std::string EndsInside(std::string_view path, std::uint64_t record, std::uint64_t offset) {
  return "kvn: " + Quoted(path) + " ends at byte " + N(offset) + ", inside record " + N(record) +
         " ('kvn check' tells more)\n";
}

std::string CheckOk(std::string_view path) { return DisplayPath(path) + ": ok\n"; }

// What `expected` and `found` hold depends on the fault: a byte, a packed kind and flag, a count,
// a width or a limit. Each case must therefore format them as the checker filled them in. A fault
// without a case would print the path with nothing after it.
std::string CheckFault(std::string_view path, const readback::Inconsistency& f) {
  std::string text;
  switch (f.fault) {
    case Fault::kEmptyFile:
      text = "the file is empty; an export file begins with a header of " + N(kvn::kHeaderSize) +
             " bytes";
      break;
    case Fault::kHeaderCut:
      text = "the file ends at byte " + N(f.offset) + ", inside the header of " + N(f.expected) +
             " bytes";
      break;
    case Fault::kHeaderByte:
      text = Where(f) + ": expected " + Hex(f.expected) + ", found " + Hex(f.found);
      break;
    case Fault::kOddRecordLength:
      text = Where(f) + ": the record length " + N(f.found) + " is odd; record lengths are even";
      break;
    // `expected` is the highest count allowed here, but the lowest one allowed in the record count
    // case below.
    case Fault::kFieldCountRange:
      text = Where(f) + ": the field count " + N(f.found) + " is above " + N(f.expected);
      break;
    case Fault::kRecordCountRange:
      text = Where(f) + ": the record count " + N(f.found) + " is below " + N(f.expected);
      break;
    case Fault::kRecordCountsDiffer:
      text = Where(f) + ": the second record count, " + N(f.found) + ", differs from the first, " +
             N(f.expected);
      break;
    // `found` is the number of the last whole record: 7 found and 9 expected reads "after record
    // 7; the header's record count calls for 9 records". The file ends between two records here,
    // and inside one in kRecordCut.
    case Fault::kFileEndsEarly:
      text = "the file ends at byte " + N(f.offset) + " after record " + N(f.found) +
             "; the header's record count calls for " + N(f.expected) + " records";
      break;
    case Fault::kRecordCut:
      text = "the file ends at byte " + N(f.offset) + ", inside record " + N(f.record) + " (" +
             RoleName(f.role) + "): " + N(f.found) + " of its " + N(f.expected) + " bytes";
      break;
    // Both numbers are packed pairs of kind and flag, so they must not go through Hex directly,
    // which would drop the kind.
    case Fault::kRecordType:
      text =
          Where(f) + ": expected " + KindAndFlagText(f.expected) + ", found " + FoundType(f.found);
      break;
    // The closing record came before the header's count was reached; kClosingMissing is the
    // opposite, another record standing where the count puts the closing one.
    case Fault::kClosingEarly:
      text = "record " + N(f.record) + " at byte " + N(f.offset) +
             " is the closing record, but the header's record count calls for " + N(f.expected) +
             " records";
      break;
    case Fault::kClosingMissing:
      text =
          Where(f) +
          ": expected the closing record, where the header's record count ends the file; found " +
          FoundType(f.found) + ": the file holds more records than the header says";
      break;
    case Fault::kTitleBracket:
    case Fault::kSeparatorFill:
    case Fault::kWidthListByte:
      // In the width list an expected '0' stands for any digit, so it is worded that way. Other
      // bytes are shown exactly: a comma expected and an x found give "expected ',' (0x2C), found
      // 'x' (0x78)".
      text = Where(f) + ": expected " +
             (f.fault == Fault::kWidthListByte && f.expected == '0' ? std::string("a digit")
                                                                    : ByteText(f.expected)) +
             ", found " + ByteText(f.found);
      break;
    case Fault::kWidthTooWide:
      text = Where(f) + ": a width of " + N(f.found) + " is above " + N(f.expected);
      break;
    case Fault::kWidthCount:
      text = Where(f) + ": the width list has " + N(f.found) +
             " widths; the header's field count is " + N(f.expected);
      break;
    // `found` is the record length worked out from the widths, not their plain sum, so it can be
    // compared directly with the header's field.
    case Fault::kWidthSum:
      text = Where(f) + ": the listed widths make a record length of " + N(f.found) +
             "; the header's record length is " + N(f.expected);
      break;
    case Fault::kFrameByte:
      text =
          Where(f) + ": expected 0x00 after the body, found " + Hex(f.found) + RecordLengthHint(f);
      break;
    case Fault::kTrailer:
      text = Where(f) + ": expected the trailer byte " + Hex(f.expected) + ", found " +
             Hex(f.found) + RecordLengthHint(f);
      break;
    case Fault::kTailFill:
      text = Where(f) + ": expected 0x00 in the fill after the trailer, found " + Hex(f.found);
      break;
    // Gives the byte where the file should have ended, which is also where the surplus begins.
    case Fault::kTrailingBytes:
      text = "bytes after the closing record: the file should end at byte " + N(f.expected);
      break;
  }
  return DisplayPath(path) + ": " + text + "\n";
}

// Every label is padded to 15 characters so that the values line up; a new or longer label has to
// keep to that width. `listed` and `columns` tell how many widths come from the format record and
// how many there are in all.
std::string ShowHeader(std::string_view path, const readback::HeaderFields& fields,
                       std::string_view title, std::string_view widths, std::size_t listed,
                       std::size_t columns) {
  std::string text;
  text += "file           " + DisplayPath(path) + "\n";
  text += "record length  " + N(fields.record_length) + " (records of " +
          N(readback::RecordSize(fields.record_length)) + " bytes)\n";
  text += "field count    " + N(fields.field_count) + "\n";
  // The stored count and the number of records that follow the header are different figures, so
  // both are shown.
  text += "record count   " + N(fields.record_count) + " (" +
          N(readback::RecordsInFile(fields.record_count)) + " records after the header)\n";
  // Drops the padding after the title: "ABC" with two spaces has its last other character at 2, so
  // 3 characters are kept. A title of spaces alone gives npos and is shown empty.
  const std::size_t end = title.find_last_not_of(' ');
  text += "title          " +
          DisplayText(title.substr(0, end == std::string_view::npos ? 0 : end + 1)) + "\n";
  text += "column widths  " + std::string(widths);
  if (listed < columns) {
    text += " (the format record lists " + N(listed) + " of " + N(columns) +
            "; the others are guessed)";
  }
  // Ends the widths line and leaves an empty one before the table.
  text += "\n\n";
  return text;
}

// Gives the place twice, as the record's number in the export and as the line of the CSV, since a
// reader may have either file at hand. The value is still written, so this is a warning and not a
// failure.
std::string CsvWarningText(std::string_view path, const readback::CsvWarning& w) {
  std::string why;
  switch (w.reason) {
    case readback::Unwritable::kCarriageReturn:
      why = "the value holds a CR, which ends a CSV line";
      break;
    case readback::Unwritable::kEndOfInputMark:
      why = "the value holds the byte 0x1A, which ends a CSV file";
      break;
    case readback::Unwritable::kQuoting:
      why =
          "the value holds a comma and begins with one or holds a double quote before one, so "
          "no quoting makes the converter cut it whole";
      break;
  }
  return "kvn: " + Quoted(path) + ": record " + N(w.record) + " (line " + N(w.line) + "), column " +
         N(static_cast<std::uint64_t>(w.column)) + ": " + why + "; written as it is\n";
}

// Column 0 means that the number of fields would change. Otherwise one column's width would:
// column 3 with 12 expected and 10 found gives "column 3 a width of 10, not 12".
std::string CsvDrift(std::string_view path, const readback::WidthDrift& d) {
  const std::string what = d.column == 0
                               ? "a field count of " + N(static_cast<std::uint64_t>(d.found)) +
                                     ", not " + N(static_cast<std::uint64_t>(d.expected))
                               : "column " + N(static_cast<std::uint64_t>(d.column)) +
                                     " a width of " + N(static_cast<std::uint64_t>(d.found)) +
                                     ", not " + N(static_cast<std::uint64_t>(d.expected));
  return "kvn: " + Quoted(path) + ": note: converting this CSV again gives " + what +
         " (spaces that ended a value, the source's quotes and cut values do not come back)\n";
}

// With 5 widths listed for 8 columns this says "lists 5 of 8 widths"; meant for the case where
// `listed` is the smaller number.
std::string GuessedWidths(std::string_view path, std::size_t listed, std::size_t columns) {
  return "kvn: " + Quoted(path) + ": note: the format record lists " + N(listed) + " of " +
         N(columns) + " widths; the others are guessed\n";
}

// Words the one difference that the comparison stopped at. Which members of `d` carry a meaning
// depends on its kind, so each case reads only its own.
std::string DiffReport(std::string_view path_a, std::string_view path_b,
                       const readback::Difference& d) {
  using readback::DifferenceKind;
  const std::string a = DisplayPath(path_a);
  const std::string b = DisplayPath(path_b);
  const std::string record = "record " + N(d.record) + (d.line ? " (line " + N(d.line) + ")" : "");
  // Puts the two values on lines of their own, A's first, each behind its file's name.
  const auto both = [&](const std::string& va, const std::string& vb) {
    return "  " + a + ": " + va + "\n  " + b + ": " + vb + "\n";
  };
  switch (d.kind) {
    case DifferenceKind::kNone:
      return kIdentical;
    case DifferenceKind::kTitle:
      return "record 1 (title) differs:\n" + both(Value(d.a), Value(d.b));
    case DifferenceKind::kCell: {
      std::string column = "column " + N(static_cast<std::uint64_t>(d.column));
      if (!d.column_name.empty()) column += " \"" + DisplayText(d.column_name) + "\"";
      // Here the difference lies in the spaces around the value; the brackets make them visible,
      // as in "[ 12]" against "[12 ]".
      if (d.padding) {
        return record + ", " + column + " differs in its padding:\n" +
               both("[" + DisplayText(d.a) + "]", "[" + DisplayText(d.b) + "]");
      }
      return record + ", " + column + " differs:\n" + both(Value(d.a), Value(d.b));
    }
    // The two records stand at the same place but play different roles, so their contents are not
    // set side by side.
    case DifferenceKind::kRecordType:
      return record + " at byte " + N(d.offset) + " is of another kind:\n" +
             both(std::string("a ") + RoleName(d.role_a) + " record",
                  std::string("a ") + RoleName(d.role_b) + " record");
    case DifferenceKind::kRecordBytes:
      return record + " differs at byte " + N(d.offset) + ":\n" +
             both(Hex(d.value_a), Hex(d.value_b));
    case DifferenceKind::kEnds: {
      // `ended` is 1 when A is the shorter file, otherwise it is B. The role is taken from the
      // other file, the one that still has the record.
      const std::string& ended = d.ended == 1 ? a : b;
      const std::string& other = d.ended == 1 ? b : a;
      const RecordRole role = d.ended == 1 ? d.role_b : d.role_a;
      // `record` is the first one that is not whole in the shorter file. For 7 the text says "ends
      // inside record 7" when it was cut, or "ends after record 6" when the file stops between
      // records.
      return ended +
             (d.cut ? " ends inside record " + N(d.record)
                    : " ends after record " + N(d.record - 1)) +
             "; " + other + " has record " + N(d.record) + ", a " + RoleName(role) + " record\n";
    }
    case DifferenceKind::kHeaderField: {
      // Indexed by the value of d.field, so the names must stay in the order of that enumeration,
      // and a field added to it needs a name here.
      static const char* const kNames[] = {"record length", "field count", "record count",
                                           "second record count"};
      return std::string("the header's ") + kNames[static_cast<int>(d.field)] + " differs:\n" +
             both(N(d.value_a), N(d.value_b));
    }
    // Widths are compared as numbers and printed in decimal, unlike the single bytes of the other
    // header and record cases, which are shown in hex.
    case DifferenceKind::kWidths:
      return "record 2 (format): the width of column " + N(static_cast<std::uint64_t>(d.column)) +
             " differs:\n" + both(N(d.value_a), N(d.value_b));
    case DifferenceKind::kHeaderByte:
      return "header byte " + N(d.offset) + " differs:\n" + both(Hex(d.value_a), Hex(d.value_b));
  }
  return kIdentical;
}

}  // namespace csv2kvn::kvn_texts
