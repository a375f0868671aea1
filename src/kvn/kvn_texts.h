// kvn's texts: its messages in English and in Japanese (kvn/messages.txt, made into
// kvn/catalogue.h by the build; put together in kvn/kvn_report.cc in the user's language), its
// words that scripts read, and its help, which is English only.
#pragma once

#include <string_view>

#include "job/text_types.h"
#include "kvn/catalogue.h"

namespace csv2kvn::texts {

// Words that scripts read, the same in every language: "FILE: ok" from check, "identical" from
// diff; and the label of the record numbers in show's table.
inline constexpr std::string_view kKvnOk = "ok";
// The help texts below spell this word out inside their own literals, once for the program and
// once for diff, so a change here does not reach them. It stays out of the message catalogue
// because a translated word would break scripts that compare the output.
inline constexpr std::string_view kKvnIdentical = "identical";
// Heads the first column of show's table, in front of the columns that the format record gives. As
// a single ASCII character it has the same byte in code page 932 and in UTF-8.
inline constexpr std::string_view kKvnRecordNumberLabel = "#";

// kvn's help, for `kvn --help` and `kvn COMMAND --help`; the options after each "options:"
// come from the command's table of options (tools/kvn_options.cc).
inline constexpr std::string_view kKvnProgramHelp =
    "usage: kvn COMMAND [OPTION]... FILE...\n"
    "\n"
    "Reads export files (.kvn, as csv2kvn writes them) back.\n"
    "\n"
    "commands:\n"
    "  check FILE...  check the structure of each FILE: 'ok', or its first inconsistency\n"
    "  show FILE      the header's fields, then the records as a table\n"
    "  csv FILE       the heading and body records as CSV again\n"
    "  diff A B       'identical', or the differences between A and B\n"
    "\n"
    "'-' as FILE reads standard input; '--' ends the options, which may be abbreviated and\n"
    "their letters grouped. 'kvn COMMAND --help' tells more of each command.\n"
    "\n"
    "options:\n"
    "\n"
    "Messages are in Japanese under a Japanese locale, in English otherwise; 'ok' and\n"
    "'identical' stay as they are. This help is in English only.\n"
    "exit status: as each command's help says; 2 is wrong usage\n";

// Two ways of counting meet in this text: byte offsets start at 0, while records start at 1 with
// the title record, which leaves record 0 for the header, as in NotAnExport and EndsInside. The
// 146-byte header thus takes offsets 0 to 145. Status 1 covers the whole run: one unsound file
// among several is enough. The "options:" line has to stay in the text, since the command's
// options are listed after it.
inline constexpr std::string_view kKvnCheckHelp =
    "usage: kvn check FILE...\n"
    "\n"
    "Checks the structure of each export file: the 146-byte header and its fields, the record\n"
    "length, field count and record count against the file, the kind, flag, trailer and fill\n"
    "bytes of every record, the separator records, the format record's widths against the\n"
    "record length, and the closing record. Prints 'FILE: ok' for a sound file, else its first\n"
    "inconsistency with its byte offset (from 0), its record (the title record is record 1)\n"
    "and what was expected there. Files made by any writer of the format are read alike.\n"
    "\n"
    "options:\n"
    "\n"
    "exit status: 0 every file is sound, 1 otherwise, 2 wrong usage\n";

// The pager sentences describe what OpenPager and ClosePager do, so they have to change together.
// On POSIX, LESS is set to FRSX only when the user has not set it, and its S is what cuts wide
// lines; a user's own LESS without S lets them wrap. Quitting the pager early is no failure, but a
// nonzero exit status or an end by a signal is.
inline constexpr std::string_view kKvnShowHelp =
    "usage: kvn show [--records A-B] FILE\n"
    "\n"
    "Shows the header's fields, then the heading and body records as a table: the heading\n"
    "record as the table's header, one column per column of the format record, each record's\n"
    "number first. Text is converted from code page 932 for the terminal (UTF-8 or the\n"
    "locale's encoding; on Windows a pipe gets the bytes as they are); control bytes are shown\n"
    "as '.'. On a terminal the table goes through $PAGER (less when PAGER is not set, which\n"
    "cuts wide lines unless LESS says otherwise); a pager that fails makes the status 1.\n"
    "\n"
    "options:\n"
    "\n"
    "exit status: 0 shown, 1 the file cannot be read as an export file, 2 wrong usage\n";

// For example, a number cell "   12" comes out as 12, a text cell "ab   " as ab, and the value a"b
// as "a"b", with the inner quote left single. Doubling it, as CSV writers usually do, would change
// the value on the way back, because the converter undoubles nothing. A value reported on stderr
// is still written, and the exit statuses name no separate one for it.
inline constexpr std::string_view kKvnCsvHelp =
    "usage: kvn csv [--output-encoding=ENCODING] FILE\n"
    "\n"
    "Writes the heading and body records as CSV to standard output: each cell trimmed of its\n"
    "padding (the spaces in front of a number, the spaces after text), empty cells at the end\n"
    "of a line left out, a field quoted where it holds a comma or a double quote (nothing in it\n"
    "doubled, as the converter undoubles nothing), every line ended with CR LF. A line ends in\n"
    "commas where the widths or the field count show that the converter measured commas that\n"
    "ended a line, and no line shows it otherwise.\n"
    "\n"
    "What does not come back: spaces that ended a value (or began a number), the enclosing\n"
    "double quotes of the source, values that the converter cut to their column's width, and\n"
    "the widths that a format record cut short does not list where the cells' alignment does\n"
    "not decide them (they are guessed, and said so).\n"
    "For exports whose values have no spaces at their ends and no double quotes, converting\n"
    "the CSV again gives the same export byte for byte, when the CSV file has the name of the\n"
    "original (the title comes from it) and no width was guessed. A value that cannot be\n"
    "written so that the converter cuts it back whole (one holding CR or 0x1A, or a comma\n"
    "with a comma first or a double quote before a comma) is reported on stderr with its\n"
    "record and column, and written as it is; so is a CSV whose columns the converter would\n"
    "measure otherwise.\n"
    "\n"
    "options:\n"
    "\n"
    "exit status: 0 written, 1 the file cannot be read as an export file, 2 wrong usage\n";

// An unreadable file gives 2 here but 1 in show and csv, because 1 already means that the files
// differ. The limit of 10 is typed into the text and has to match the code that counts: 13
// differences give 10 shown and 3 more announced. Differences in the header or the format record
// are named only when every record agrees, so a pair with differing cells says nothing about them.
inline constexpr std::string_view kKvnDiffHelp =
    "usage: kvn diff [--all] A B\n"
    "\n"
    "Compares two export files record by record. Prints 'identical', or their differences,\n"
    "the first one first: each cell that differs by its record, its CSV line and its column's\n"
    "name in the heading, with both values; a record of another kind; a file that ends first;\n"
    "and where every record agrees, a field or byte of the header or the format record. The\n"
    "first 10 are shown, then how many more there are.\n"
    "\n"
    "options:\n"
    "\n"
    "exit status: 0 identical, 1 they differ, 2 wrong usage or a file that cannot be read\n";

/// The help of `command` ("" for the program).
std::string_view KvnHelpOf(std::string_view command);

}  // namespace csv2kvn::texts
