/*
 * Compares the primary language alone, so the sublanguage of the user's interface language plays
 * no part.
 */
#include <windows.h>

#include "platform/user_language.h"

namespace csv2kvn {

Language UserLanguage() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? Language::kJapanese
                                                                    : Language::kEnglish;
}

}  // namespace csv2kvn
