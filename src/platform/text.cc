#include "platform/text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace csv2kvn {

namespace {

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

// One UTF-8 character at `text[i]`: its code point and length, or a length of 0 for bytes that
// are no UTF-8 (overlong forms, surrogates and values beyond U+10FFFF included).
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t* character) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char first = byte(0);
  std::size_t length;
  char32_t value;
  if (first < 0x80) {
    *character = first;
    return 1;
  } else if (first >= 0xC2 && first <= 0xDF) {
    length = 2, value = first & 0x1F;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3, value = first & 0x0F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4, value = first & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(k) & 0x3F);
  }
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return 0;
  }
  *character = value;
  return length;
}

// The characters that other platforms write for what code page 932 holds as another one:
// each is encoded as the one that Windows' table maps.
char32_t Cp932Variant(char32_t character) {
  switch (character) {
    case 0x301C:  // WAVE DASH, as Macs write 〜
      return 0xFF5E;
    case 0x2212:  // MINUS SIGN
      return 0xFF0D;
    case 0x2016:  // DOUBLE VERTICAL LINE
      return 0x2225;
    case 0x00A2:  // CENT SIGN
      return 0xFFE0;
    case 0x00A3:  // POUND SIGN
      return 0xFFE1;
    case 0x00AC:  // NOT SIGN
      return 0xFFE2;
    case 0x2014:  // EM DASH
      return 0x2015;
    default:
      return character;
  }
}

// A run of the table: `count` characters from `first` on, with the codes from `code` on.
struct Cp932Run {
  char32_t first;
  std::uint16_t code;
  std::uint16_t count = 1;
};

constexpr Cp932Run kCp932Table[] = {
#include "platform/cp932_table.inc"
};

// A run of the codes that are only decoded: `count` codes from `code` on, with the characters
// from `first` on.
struct Cp932DecodeRun {
  std::uint16_t code;
  char32_t first;
  std::uint16_t count = 1;
};

constexpr Cp932DecodeRun kCp932DecodeOnly[] = {
#include "platform/cp932_decode_only.inc"
};

// No character: a code that decodes to none.
constexpr char32_t kNoCharacter = 0xFFFFFFFF;

// The character of every code, one or two bytes (the lead byte high), from the one table: each
// code the table writes decodes to its character (where a variant shares it, to the one the
// table maps the variant to), and the codes that are only read to theirs.
const std::vector<char32_t>& DecodeTable() {
  static const std::vector<char32_t> table = [] {
    std::vector<char32_t> codes(0x10000, kNoCharacter);
    for (const Cp932Run& run : kCp932Table) {
      for (std::uint32_t k = 0; k < run.count; ++k) {
        const char32_t character = run.first + k;
        codes[run.code + k] = Cp932Variant(character);
      }
    }
    for (const Cp932DecodeRun& run : kCp932DecodeOnly) {
      for (std::uint32_t k = 0; k < run.count; ++k) codes[run.code + k] = run.first + k;
    }
    return codes;
  }();
  return table;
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

std::size_t DecodeCp932(std::string_view cp932, std::size_t i, char32_t* character) {
  const std::vector<char32_t>& table = DecodeTable();
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(cp932[k]); };
  if (IsCp932LeadByte(byte(i))) {
    if (i + 1 < cp932.size()) {
      const char32_t pair = table[(byte(i) << 8) | byte(i + 1)];
      if (pair != kNoCharacter) {
        *character = pair;
        return 2;
      }
    }
  } else if (table[byte(i)] != kNoCharacter) {
    *character = table[byte(i)];
    return 1;
  }
  *character = kReplacementCharacter;
  return 1;
}

std::string Cp932ToUtf8(std::string_view cp932) {
  std::string utf8;
  utf8.reserve(cp932.size() + cp932.size() / 2);
  for (std::size_t i = 0; i < cp932.size();) {
    // ASCII, most of any text, as it is.
    if (static_cast<unsigned char>(cp932[i]) < 0x80 && cp932[i] != 0) {
      utf8 += cp932[i++];
      continue;
    }
    char32_t character;
    i += DecodeCp932(cp932, i, &character);
    AppendUtf8(character, &utf8);
  }
  return utf8;
}

bool EncodeCp932Character(char32_t character, std::string* out) {
  return EncodeCp932FromTable(character, out);
}

bool EncodeCp932FromTable(char32_t character, std::string* out) {
  // The last run that starts at or before the character.
  const Cp932Run* run =
      std::upper_bound(std::begin(kCp932Table), std::end(kCp932Table), character,
                       [](char32_t value, const Cp932Run& entry) { return value < entry.first; });
  if (run == std::begin(kCp932Table)) return false;
  --run;
  if (character - run->first >= run->count) return false;
  const unsigned code = run->code + (character - run->first);
  out->clear();
  if (code > 0xFF) *out += static_cast<char>(code >> 8);
  *out += static_cast<char>(code & 0xFF);
  return true;
}

bool Utf8ToCp932(std::string_view utf8, std::string* cp932, EncodingError* error) {
  const std::size_t skipped =
      utf8.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
  utf8.remove_prefix(skipped);
  cp932->clear();
  cp932->reserve(utf8.size());
  std::unordered_map<char32_t, std::string> encoded;  // each character asked of the system once
  for (std::size_t i = 0; i < utf8.size();) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      *cp932 += utf8[i++];
      continue;
    }
    char32_t character = 0;
    const std::size_t length = DecodeUtf8(utf8, i, &character);
    if (length == 0) {
      *error = {skipped + i, 1, 0};
      return false;
    }
    auto [it, added] = encoded.try_emplace(character);
    if (added && !EncodeCp932Character(Cp932Variant(character), &it->second)) {
      it->second.clear();
    }
    if (it->second.empty()) {
      *error = {skipped + i, length, character};
      return false;
    }
    *cp932 += it->second;
    i += length;
  }
  return true;
}

namespace {

// Characters that move the cursor, change the terminal's state or the order of the text shown.
bool IsUnsafeCharacter(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The character at `name[i]` in `encoding`: its length (1 for a byte that begins no character)
// and its code point (0 for such a byte). True when it is printable text, shown as it is.
bool SafeCharacter(std::string_view name, std::size_t i, MessageEncoding encoding,
                   std::size_t* length, char32_t* character) {
  const auto byte = static_cast<unsigned char>(name[i]);
  *length = 1;
  *character = 0;
  if (encoding == MessageEncoding::kUtf8) {
    *length = DecodeUtf8(name, i, character);
    if (*length == 0) {
      *length = 1;
      *character = 0;
      return false;
    }
    return !IsUnsafeCharacter(*character);
  }
  if (byte < 0x80) {
    *character = byte;
    return !IsUnsafeCharacter(byte);
  }
  if (byte >= 0xA1 && byte <= 0xDF) return true;  // half-width katakana
  if (IsCp932LeadByte(byte) && i + 1 < name.size()) {
    const auto trail = static_cast<unsigned char>(name[i + 1]);
    if (trail >= 0x40 && trail <= 0xFC && trail != 0x7F) {
      *length = 2;
      return true;
    }
  }
  return false;
}

}  // namespace

std::string EscapeName(std::string_view name, MessageEncoding encoding) {
  std::string shown;
  bool escaped = false;
  for (std::size_t i = 0; i < name.size();) {
    std::size_t length = 1;
    char32_t character = 0;
    if (SafeCharacter(name, i, encoding, &length, &character)) {
      const std::string_view part = name.substr(i, length);
      shown += part == "\\" ? "\\\\" : std::string(part);
      i += length;
      continue;
    }
    escaped = true;
    char escape[16];
    if (character == '\t') {
      shown += "\\t";
    } else if (character == '\n') {
      shown += "\\n";
    } else if (character == '\r') {
      shown += "\\r";
    } else if (character >= 0x80) {
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(character));
      shown += escape;
    } else {
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(name[i]));
      shown += escape;
    }
    i += length;
  }
  return escaped ? shown : std::string(name);
}

bool LooksLikeUtf8(std::string_view text) {
  bool beyond_ascii = false;
  for (std::size_t i = 0; i < text.size();) {
    char32_t character;
    const std::size_t length = DecodeUtf8(text, i, &character);
    if (length == 0) return false;
    beyond_ascii |= length > 1;
    i += length;
  }
  return beyond_ascii;
}

bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::size_t FindLastDelimiter(std::string_view text, std::string_view delimiters,
                              LeadByteRule is_lead_byte) {
  std::size_t found = std::string_view::npos;
  ForEachCharacter(text, is_lead_byte, [&](std::size_t i, std::size_t length) {
    if (length == 1 && delimiters.find(text[i]) != std::string_view::npos) found = i;
  });
  return found;
}

std::size_t LastCharacterStart(std::string_view text, LeadByteRule is_lead_byte) {
  std::size_t last = 0;
  ForEachCharacter(text, is_lead_byte, [&](std::size_t i, std::size_t) { last = i; });
  return last;
}

bool IsTrailingByte(std::string_view text, std::size_t index, LeadByteRule is_lead_byte) {
  bool trailing = false;
  ForEachCharacter(text, is_lead_byte, [&](std::size_t i, std::size_t length) {
    if (length == 2 && i + 1 == index) trailing = true;
  });
  return trailing;
}

std::vector<std::string_view> SplitAtDelimiter(std::string_view text, char delimiter,
                                               LeadByteRule is_lead_byte) {
  std::vector<std::string_view> parts;
  std::size_t begin = 0;
  ForEachCharacter(text, is_lead_byte, [&](std::size_t i, std::size_t length) {
    if (length == 1 && text[i] == delimiter) {
      parts.push_back(text.substr(begin, i - begin));
      begin = i + 1;
    }
  });
  parts.push_back(text.substr(begin));
  return parts;
}

}  // namespace csv2kvn
