// The text module on POSIX: the terminal's encoding by glibc's iconv. Code page 932 is decoded
// and encoded by the program's own table (text.cc), which is Windows' code page 932: glibc's
// gives U+00A5 and U+203E as 0x5C and 0x7E, and lacks U+0080 and U+F8F0 to U+F8F3.
#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <string>

#include "platform/text.h"

namespace csv2kvn {
namespace {

// Converts with `converter`; a byte it cannot take becomes `replacement` and is passed over.
std::string Convert(iconv_t converter, std::string_view text, std::string_view replacement) {
  std::string out;
  out.resize(text.size() * 3 + 16);
  char* in_ptr = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char* out_ptr = out.data();
  std::size_t out_left = out.size();
  while (in_left > 0) {
    if (iconv(converter, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<std::size_t>(-1)) {
      break;
    }
    if (errno == E2BIG || out_left < replacement.size() + 4) {
      const std::size_t used = out.size() - out_left;
      out.resize(out.size() * 2 + 16);
      out_ptr = out.data() + used;
      out_left = out.size() - used;
      continue;
    }
    // EILSEQ (no such character) or EINVAL (a lead byte at the end): one byte, one replacement.
    std::memcpy(out_ptr, replacement.data(), replacement.size());
    out_ptr += replacement.size();
    out_left -= replacement.size();
    ++in_ptr;
    --in_left;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(out.size() - out_left);
  return out;
}

std::string ConvertBetween(const char* to, const char* from, std::string_view text,
                           std::string_view replacement) {
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::string(text);
  std::string out = Convert(converter, text, replacement);
  iconv_close(converter);
  return out;
}

// The locale's character set; a plain "C" locale gets UTF-8, which today's terminals show.
std::string TerminalCharset() {
  static const std::string charset = [] {
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    if (!codeset || std::strcmp(codeset, "ANSI_X3.4-1968") == 0) return std::string("UTF-8");
    return std::string(codeset);
  }();
  return charset;
}

}  // namespace

void WriteCp932Text(std::FILE* stream, std::string_view cp932) {
  WriteNativeText(stream, Cp932ToUtf8(cp932));
}

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

std::string Cp932ToNative(std::string_view cp932) { return Cp932ToUtf8(cp932); }

void WriteNativeText(std::FILE* stream, std::string_view native) {
  const std::string charset = TerminalCharset();
  if (charset == "UTF-8") {
    std::fwrite(native.data(), 1, native.size(), stream);
    return;
  }
  const std::string shown = ConvertBetween(charset.c_str(), "UTF-8", native, "?");
  std::fwrite(shown.data(), 1, shown.size(), stream);
}

std::string FileNameToCp932(std::string_view name) {
  if (!LooksLikeUtf8(name)) return std::string(name);
  // A character without a code page 932 form becomes "?", and the rest goes on.
  std::string cp932;
  while (true) {
    std::string encoded;
    EncodingError error;
    const bool whole = Utf8ToCp932(name, &encoded, &error);
    cp932 += encoded;
    if (whole) return cp932;
    cp932 += '?';
    name.remove_prefix(error.offset + error.length);
  }
}

}  // namespace csv2kvn
