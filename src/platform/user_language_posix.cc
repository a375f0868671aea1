/*
 * An empty variable counts as unset, but the first other one decides: LC_ALL "C" gives English
 * even when LANG is "ja_JP.UTF-8".
 */
#include <cstdlib>
#include <string_view>

#include "platform/user_language.h"

namespace csv2kvn {

Language UserLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) {
      return std::string_view(value).substr(0, 2) == "ja" ? Language::kJapanese
                                                          : Language::kEnglish;
    }
  }
  return Language::kEnglish;
}

}  // namespace csv2kvn
