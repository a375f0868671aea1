// The text module in the browser: display text is UTF-8, decoded by the program's own code page
// 932 table (cp932_table.inc) read backwards, so that the page shows each byte as the Windows
// code page reads it; nothing is written to a terminal.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/text.h"

namespace csv2kvn {
namespace {

struct Cp932Run {
  char32_t first;
  std::uint16_t code;
  std::uint16_t count = 1;
};

constexpr Cp932Run kCp932Table[] = {
#include "platform/cp932_table.inc"
};

// Codes that read as the character of another code, and which the table of encodings therefore
// lacks: NEC's duplicates in row 13, the NEC-selected IBM extensions (rows 89 to 92) and IBM's
// extensions of characters that rows 2 and 13 hold. `count` codes from `code` on read as the
// codes from `same` on; runs stop where a trailing byte would be 0x7F, which no code has.
struct SameRun {
  std::uint16_t code;
  std::uint16_t same;
  std::uint16_t count = 1;
};

constexpr SameRun kSameCodes[] = {
    {0x8790, 0x81E0},     {0x8791, 0x81DF},     {0x8792, 0x81E7},     {0x8795, 0x81E3},
    {0x8796, 0x81DB},     {0x8797, 0x81DA},     {0x879A, 0x81E6},     {0x879B, 0x81BF},
    {0x879C, 0x81BE},     {0xED40, 0xFA5C, 35}, {0xED63, 0xFA80, 28}, {0xED80, 0xFA9C, 97},
    {0xEDE1, 0xFB40, 28}, {0xEE40, 0xFB5C, 35}, {0xEE63, 0xFB80, 28}, {0xEE80, 0xFB9C, 97},
    {0xEEE1, 0xFC40, 12}, {0xEEEF, 0xFA40, 10}, {0xEEF9, 0x81CA},     {0xEEFA, 0xFA55, 3},
    {0xFA4A, 0x8754, 10}, {0xFA54, 0x81CA},     {0xFA58, 0x878A},     {0xFA59, 0x8782},
    {0xFA5A, 0x8784},     {0xFA5B, 0x81E6},
};

// Every code's character, 0 for none. Where the table gives one code to two characters (a
// variant and Windows' own), the later one in the table is Windows' own: it is the one read.
const std::array<char32_t, 0x10000>& DecodingTable() {
  static const auto* table = [] {
    auto* built = new std::array<char32_t, 0x10000>{};
    for (const Cp932Run& run : kCp932Table) {
      for (unsigned i = 0; i < run.count; ++i) (*built)[run.code + i] = run.first + i;
    }
    for (const SameRun& run : kSameCodes) {
      for (unsigned i = 0; i < run.count; ++i) (*built)[run.code + i] = (*built)[run.same + i];
    }
    return built;
  }();
  return *table;
}

void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    *out += static_cast<char>(c);
  } else if (c < 0x800) {
    *out += static_cast<char>(0xC0 | (c >> 6));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out += static_cast<char>(0xE0 | (c >> 12));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (c >> 18));
    *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
  const auto& table = DecodingTable();
  std::string out;
  out.reserve(cp932.size() * 3 / 2);
  for (std::size_t i = 0; i < cp932.size();) {
    const auto byte = static_cast<unsigned char>(cp932[i]);
    if (byte == 0) {  // the table begins at U+0001
      out += '\0';
      ++i;
      continue;
    }
    if (IsCp932LeadByte(byte) && i + 1 < cp932.size()) {
      const char32_t c = table[byte << 8 | static_cast<unsigned char>(cp932[i + 1])];
      if (c != 0) {
        AppendUtf8(c, &out);
        i += 2;
        continue;
      }
    } else if (!IsCp932LeadByte(byte) && table[byte] != 0) {
      AppendUtf8(table[byte], &out);
      ++i;
      continue;
    }
    out += "\xef\xbf\xbd";  // U+FFFD, and on at the next byte
    ++i;
  }
  return out;
}

void WriteCp932Text(std::FILE* stream, std::string_view cp932) {
  WriteNativeText(stream, Cp932ToUtf8(cp932));
}

bool IsTerminal(std::FILE*) { return false; }

std::string Cp932ToNative(std::string_view cp932) { return Cp932ToUtf8(cp932); }

void WriteNativeText(std::FILE* stream, std::string_view native) {
  std::fwrite(native.data(), 1, native.size(), stream);
}

bool EncodeCp932Character(char32_t character, std::string* out) {
  return EncodeCp932FromTable(character, out);
}

// The names a browser gives are UTF-8, as on POSIX.
std::string FileNameToCp932(std::string_view name) {
  if (!LooksLikeUtf8(name)) return std::string(name);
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
