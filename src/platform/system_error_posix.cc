#include <locale.h>

#include <cstring>

#include "platform/error_codes.h"

namespace csv2kvn {
namespace {

// The user's language for the system's messages, in UTF-8 (the encoding of every message the
// program writes), made once; null when the environment names no locale that the system has
// (the text is then the C library's English one).
locale_t UserMessagesLocale() {
  static const locale_t locale = [] {
    const locale_t messages = newlocale(LC_MESSAGES_MASK, "", nullptr);
    if (!messages) return messages;
    const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", messages);
    if (!utf8) freelocale(messages);
    return utf8;
  }();
  return locale;
}

}  // namespace

std::string SystemErrorText(ErrorCode code) {
  // The program leaves its own locale at "C" (its bytes are code page 932, whatever the
  // environment says); the system's text alone follows the user's LC_MESSAGES, where the C
  // library has it translated.
  if (code.system_error() == 0) return {};
  if (const locale_t locale = UserMessagesLocale()) return strerror_l(code.system_error(), locale);
  return std::strerror(code.system_error());
}

}  // namespace csv2kvn
