/*
 * Builds the JSON line for one export from its two paths and its ConversionSummary. JsonSummary
 * lays out the keys and passes both paths through JsonString, which walks the bytes and asks
 * DecodeUtf8 for one character at a time. A length of 0 from there means that the first byte alone
 * is escaped and decoding resumes at the next.
 */
#include "batch_summary.h"

#include <cstdio>

namespace csv2kvn {
namespace {

// The code point of the valid UTF-8 sequence at the start of `bytes` and its length in
// *length; 0 in *length where no valid sequence starts there.
char32_t DecodeUtf8(std::string_view bytes, std::size_t* length) {
  // Plain char may be signed; without the cast, bytes from 0x80 up would fail the range tests
  // below. `bytes` must not be empty, as its first byte is read at once.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  std::size_t size = 0;
  char32_t least = 0;
  char32_t value = 0;
  *length = 0;
  if (lead < 0x80) {
    *length = 1;
    return lead;
  }
  if (lead >= 0xC2 && lead <= 0xDF) size = 2, least = 0x80, value = lead & 0x1F;
  if (lead >= 0xE0 && lead <= 0xEF) size = 3, least = 0x800, value = lead & 0x0F;
  if (lead >= 0xF0 && lead <= 0xF4) size = 4, least = 0x10000, value = lead & 0x07;
  // Size 0 covers the bytes that cannot lead a sequence: 0x80 to 0xC1 and 0xF5 to 0xFF.
  if (size == 0 || bytes.size() < size) return 0;
  for (std::size_t i = 1; i < size; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    // Each further byte adds six bits: E3 81 82 goes 0x3, 0xC1, 0x3042.
    value = (value << 6) | (byte(i) & 0x3F);
  }
  const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
  if (value < least || value > 0x10FFFF || surrogate) return 0;
  *length = size;
  return value;
}

std::string Escaped(const char* pattern, char32_t value) {
  // Room for the six characters of an escape and the null; values must stay within 0xFFFF.
  char escape[8];
  std::snprintf(escape, sizeof escape, pattern, static_cast<unsigned>(value));
  return escape;
}

std::string_view WarningName(InputWarning warning) {
  switch (warning) {
    case InputWarning::kLfOnlyLineEnds:
      return "lf-only";
    case InputWarning::kByteOrderMark:
      return "byte-order-mark";
    case InputWarning::kLooksLikeUtf8:
      return "looks-like-utf-8";
  }
  return "unknown";
}

}  // namespace

std::string JsonString(std::string_view bytes) {
  std::string json = "\"";
  while (!bytes.empty()) {
    std::size_t length = 0;
    const char32_t character = DecodeUtf8(bytes, &length);
    if (length == 0) {
      json += Escaped("\\udc%02x", static_cast<unsigned char>(bytes[0]));
      bytes.remove_prefix(1);
      continue;
    }
    bytes.remove_prefix(length);
    if (character == '"' || character == '\\') {
      json += '\\';
      json += static_cast<char>(character);
    } else if (character < 0x20 || character >= 0x7F) {
      if (character >= 0x10000) {
        // Beyond the first plane: a surrogate pair, as JSON writes it.
        const char32_t offset = character - 0x10000;
        json += Escaped("\\u%04x", 0xD800 + (offset >> 10));
        json += Escaped("\\u%04x", 0xDC00 + (offset & 0x3FF));
      } else {
        json += Escaped("\\u%04x", character);
      }
    } else {
      json += static_cast<char>(character);
    }
  }
  return json + "\"";
}

std::string JsonSummary(std::string_view source, std::string_view export_path,
                        const ConversionSummary& summary) {
  std::string warnings;
  for (const InputWarning warning : summary.warnings) {
    // Names go in unescaped, being plain literals; no warnings leave "[]".
    warnings += (warnings.empty() ? "\"" : ", \"") + std::string(WarningName(warning)) + "\"";
  }
  return "{\"source\": " + JsonString(source) + ", \"export\": " + JsonString(export_path) +
         ", \"lines\": " + std::to_string(summary.line_count) +
         ", \"columns\": " + std::to_string(summary.field_count) +
         ", \"record_length\": " + std::to_string(summary.record_length) +
         ", \"bytes\": " + std::to_string(summary.bytes_written) + ", \"warnings\": [" + warnings +
         "]}\n";
}

}  // namespace csv2kvn
