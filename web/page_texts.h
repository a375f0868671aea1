// The page's own words from the catalogue, for page.js.
#pragma once

#include <string>

#include "platform/user_language.h"

namespace csv2kvn::web {

/// {"privacy": text, ...}: every text of the page by its name in page.js, in `language`, with
/// its placeholders %1 to %9 left for the page to fill; "summary" is csv2kvn-batch --verbose's
/// line.
std::string PageTexts(Language language);

}  // namespace csv2kvn::web
