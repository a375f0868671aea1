// The language of the page's messages: the browser's (navigator.language), which the page
// passes in before each call.
#include "platform/user_language.h"
#include "web_language.h"

namespace csv2kvn {
namespace {

Language page_language = Language::kEnglish;

}  // namespace

void SetPageLanguage(Language language) { page_language = language; }

Language UserLanguage() { return page_language; }

}  // namespace csv2kvn
