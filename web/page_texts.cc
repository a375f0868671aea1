/*
 * Pairs the names page.js uses with catalogue texts and writes them out as one JSON object, in
 * table order and in the language asked for.
 */
#include "page_texts.h"

#include <string_view>

#include "job/texts.h"
#include "json_text.h"

namespace csv2kvn::web {
namespace {

// Refers to the catalogue's text without copying it, so that text must have static lifetime for
// the constexpr table below.
struct PageText {
  std::string_view name;
  const ToolText& text;
};

// Each name becomes a JSON key, and JsonObject doesn't look for duplicates, so a name may stand
// here only once.
constexpr PageText kPageTexts[] = {
    {"privacy", texts::kWebPrivacy},
    {"convertTitle", texts::kWebConvertTitle},
    {"chooseCsv", texts::kWebChooseCsv},
    {"dropHint", texts::kWebDropHint},
    {"options", texts::kWebOptions},
    {"fromUtf8", texts::kWebFromUtf8},
    {"lfEnds", texts::kWebLfEnds},
    {"convertAgain", texts::kWebConvertAgain},
    {"readTitle", texts::kWebReadTitle},
    {"chooseKvn", texts::kWebChooseKvn},
    {"diffTitle", texts::kWebDiffTitle},
    {"firstExport", texts::kWebFirstExport},
    {"secondExport", texts::kWebSecondExport},
    {"compare", texts::kWebCompare},
    {"chooseTwo", texts::kWebChooseTwo},
    {"reading", texts::kWebReading},
    {"converting", texts::kWebConverting},
    {"checking", texts::kWebChecking},
    {"refused", texts::kWebRefused},
    {"download", texts::kWebDownload},
    {"memory", texts::kWebNoMemory},
    {"failed", texts::kWebFailed},
    {"rowsShown", texts::kWebRowsShown},
    {"rowsAll", texts::kWebRowsAll},
    {"record", texts::kWebRecord},
    {"summary", texts::kSummary},
};

}  // namespace

// Pattern's result goes in as a string, so quotes and control characters in a text are escaped on
// the way.
std::string PageTexts(Language language) {
  JsonObject all;
  for (const PageText& text : kPageTexts) all.Add(text.name, Pattern(text.text, language));
  return all.Text();
}

}  // namespace csv2kvn::web
