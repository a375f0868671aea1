// The catalogue: every text that a user of the programs reads, each in one place. The messages
// stand in job/messages.txt, each with its English and its Japanese text; the build makes
// job/catalogue.h from it, with the code page 932 bytes of each Japanese text, which are decoded
// only where they are shown. Here stand the texts in English alone. kvn's stand in kvn/kvn_texts.h.
#pragma once

#include <string_view>

#include "job/catalogue.h"
#include "job/text_types.h"

namespace csv2kvn::texts {

// The desktop program's reasons for ending at start-up (stderr).
inline constexpr std::string_view kNoDisplay =
    "cannot create the window: no display (DISPLAY is not set)";
inline constexpr std::string_view kWindowRefused = "cannot create the window";
inline constexpr std::string_view kDisplayUnreachable =
    "cannot create the window: the display cannot be reached";
inline constexpr std::string_view kPlatformShowsNothing =
    "cannot create the window: the Qt platform shows no window";
inline constexpr std::string_view kTimerRefused = "cannot create the timer";
// The application title when the program file's name cannot be read.
inline constexpr std::string_view kFallbackTitle = "csv2kvn";

// csv2kvn-batch's help: its head, then the options (made from the tool's table of options,
// tools/batch_options.cc), then its end.
inline constexpr std::string_view kBatchUsage =
    "usage: csv2kvn-batch [OPTION]... SOURCE.csv [EXPORT.kvn]\n"
    "  or:  csv2kvn-batch [OPTION]... -t FOLDER SOURCE.csv...\n"
    "\n"
    "Converts the CSV file SOURCE.csv (code page 932 text) into a fixed-width record file.\n"
    "EXPORT.kvn defaults to kelvane/temp.kvn in the folder of this program; its folder must\n"
    "exist. A failed conversion leaves an earlier export file as it was; a named file that is\n"
    "no export is not replaced (without --force).\n"
    "SOURCE.csv '-' reads standard input: the title's stem is then empty unless --stem is\n"
    "given. EXPORT.kvn '-' writes standard output, unless it is a terminal. A pipe or a\n"
    "device is read only as standard input ('-').\n"
    "With -t FOLDER, each SOURCE.csv goes to FOLDER/STEM.kvn; two sources of one STEM are\n"
    "refused, the later one, rather than one export overwriting the other.\n"
    "\n"
    "Lines end at CR LF or a lone CR; 0x1A or the end of the file ends the input. Every\n"
    "length counts bytes. A file whose lines end in LF alone, or that looks like UTF-8, is\n"
    "converted as it is, with a warning on standard error.\n";
inline constexpr std::string_view kBatchUsageEnd =
    "\n"
    "Options take their value as --name=VALUE or --name VALUE, and any unambiguous\n"
    "abbreviation of their name; letters group (-qv); '--' ends the options.\n"
    "Each message names its file. The JSON summary's fields are the same in every language:\n"
    "source and export as strings of ASCII (a character beyond it as \\uXXXX, a byte that is\n"
    "not UTF-8 as \\udcXX, XX its value, as Python's surrogateescape reads it), lines,\n"
    "columns, record_length and bytes as numbers, warnings as a list of names (lf-only,\n"
    "byte-order-mark, looks-like-utf-8).\n"
    "\n"
    "limits: 32000 lines, 100 columns, 127 bytes a value, paths of 255 bytes; a file beyond\n"
    "them is refused and nothing is written.\n"
    "Messages are in Japanese under a Japanese locale, in English otherwise.\n"
    "exit status: 0 converted, 1 a conversion failed (message on stderr), 2 wrong usage\n";

}  // namespace csv2kvn::texts
