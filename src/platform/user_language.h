// The language the user reads the command-line tools' messages in.
#pragma once

namespace csv2kvn {

enum class Language { kEnglish, kJapanese };

/// Japanese under a Japanese locale (POSIX: LC_ALL, LC_MESSAGES or LANG, the first set, begins
/// with "ja"; Windows: the user's interface language), English otherwise.
Language UserLanguage();

}  // namespace csv2kvn
