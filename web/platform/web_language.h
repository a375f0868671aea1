// The browser's language for UserLanguage (user_language.h), set by the page.
#pragma once

#include "platform/user_language.h"

namespace csv2kvn {

void SetPageLanguage(Language language);

}  // namespace csv2kvn
