#include <iconv.h>
#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <string>

#include "terminal_text.h"

namespace csv2kvn {
namespace {

// The locale's character set; a plain "C" locale gets UTF-8, which today's terminals show.
std::string TerminalCharset() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  if (!codeset || std::strcmp(codeset, "ANSI_X3.4-1968") == 0) return "UTF-8";
  return codeset;
}

}  // namespace

void WriteCp932Text(std::FILE* stream, std::string_view text) {
  iconv_t converter = iconv_open(TerminalCharset().c_str(), "CP932");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    std::fwrite(text.data(), 1, text.size(), stream);
    return;
  }
  std::string out(text.size() * 4 + 16, '\0');
  char* in_ptr = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char* out_ptr = out.data();
  std::size_t out_left = out.size();
  while (in_left > 0 &&
         iconv(converter, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1)) {
    if (out_left == 0) break;
    // A byte the converter cannot take is shown as "?" and passed over.
    *out_ptr++ = '?';
    --out_left;
    ++in_ptr;
    --in_left;
  }
  iconv_close(converter);
  std::fwrite(out.data(), 1, out.size() - out_left, stream);
}

}  // namespace csv2kvn
