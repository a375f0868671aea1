// The opt-in conversions of the input against references built another way. The first byte
// picks the property:
// - --line-ends=any loads exactly what the bytes with every lone LF made CR LF load;
// - --input-encoding=utf-8 of UTF-8 made from a list of characters loads what the list's
//   bytes from the table (EncodeCp932FromTable) load, or refuses the first character without
//   any, at its line and character.
// Each input is also changed in pieces of a few bytes, as it is while read: to the same bytes,
// or refused at the same place.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "csv/line_loader.h"
#include "fuzz_check.h"
#include "job/input_checks.h"
#include "line_ends_reference.h"
#include "platform/text.h"

namespace csv2kvn {
namespace {

using testing::Lines;
using testing::WithCrLf;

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

// What `transform` makes of `bytes` given in pieces of 1 to 5 bytes, their lengths taken from
// the bytes themselves: the bytes, or where it refused them.
std::string ChangedInPieces(const InputTransform& transform, std::string_view bytes) {
  InputChange change(transform);
  std::string out;
  try {
    std::size_t at = 0;
    while (at < bytes.size()) {
      const std::size_t length = 1 + static_cast<unsigned char>(bytes[at]) % 5;
      change.Change(bytes.substr(at, length), false, &out);
      at += length;
    }
    change.Change({}, true, &out);
  } catch (const InputEncodingFailure& failure) {
    return "refused " + std::to_string(failure.line()) + " " + std::to_string(failure.column());
  }
  return out;
}

std::string ChangedWhole(const InputTransform& transform, std::string_view bytes) {
  try {
    return transform.Apply(bytes);
  } catch (const InputEncodingFailure& failure) {
    return "refused " + std::to_string(failure.line()) + " " + std::to_string(failure.column());
  }
}

void CheckLineEnds(const std::string& bytes) {
  InputTransform any;
  any.lf_ends_lines = true;
  FUZZ_CHECK(Lines(any.Apply(bytes)) == Lines(WithCrLf(bytes)));
  FUZZ_CHECK(ChangedInPieces(any, bytes) == ChangedWhole(any, bytes));
}

// Three bytes a character: ASCII (CR, LF and 0x1A among them) for a small first byte, else
// any scalar value; surrogates become U+FFFD.
void CheckEncoding(const std::uint8_t* data, std::size_t size, bool lf_ends_lines) {
  std::string utf8;
  std::string expected;
  bool refused = false;
  char32_t refused_character = 0;
  int line = 1;
  int column = 1;
  char before = 0;
  bool ended = false;  // past 0x1A: nothing more is encoded
  for (std::size_t i = 0; i + 3 <= size; i += 3) {
    char32_t c =
        data[i] < 0x80
            ? data[i + 1] % 0x80
            : (static_cast<char32_t>(data[i] & 0x1F) << 16 | data[i + 1] << 8 | data[i + 2]);
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (utf8.empty() && c == 0xFEFF) c = 0xFFFD;  // not a byte order mark
    AppendUtf8(c, &utf8);
    if (refused || ended) continue;
    std::string bytes;
    if (!EncodeCp932FromTable(c, &bytes)) {
      refused = true;
      refused_character = c;
      continue;
    }
    expected += bytes;
    ended = c == 0x1A;
    // The position of the next character, lines cut as the loading cuts them.
    if (c == '\r' || (c == '\n' && lf_ends_lines && before != '\r')) {
      ++line;
      column = 1;
    } else if (!(c == '\n' && before == '\r')) {
      ++column;
    }
    before = static_cast<char>(c < 0x80 ? c : 0);
  }
  InputTransform transform;
  transform.from_utf8 = true;
  transform.lf_ends_lines = lf_ends_lines;
  FUZZ_CHECK(ChangedInPieces(transform, utf8) == ChangedWhole(transform, utf8));
  try {
    const std::string got = transform.Apply(utf8);
    FUZZ_CHECK(!refused);
    InputTransform lf;
    lf.lf_ends_lines = lf_ends_lines;
    FUZZ_CHECK(Lines(got) == Lines(lf.Apply(expected)));
  } catch (const InputEncodingFailure& failure) {
    FUZZ_CHECK(refused);
    FUZZ_CHECK(failure.character() == refused_character);
    FUZZ_CHECK(failure.line() == line);
    FUZZ_CHECK(failure.column() == column);
  }
}

}  // namespace
}  // namespace csv2kvn

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0] % 3;
  if (mode == 0) {
    csv2kvn::CheckLineEnds(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  } else {
    csv2kvn::CheckEncoding(data + 1, size - 1, mode == 2);
  }
  return 0;
}
