#include "job/input_checks.h"

#include <cstring>

#include "csv/model_limits.h"
#include "platform/text.h"

namespace csv2kvn {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

// The 1-based line and character of byte `offset` of UTF-8 text, lines cut as `lf_ends_lines`
// says.
void Locate(std::string_view text, std::size_t offset, bool lf_ends_lines, int* line, int* column) {
  *line = 1;
  *column = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    const char byte = text[i];
    const bool after_cr = i > 0 && text[i - 1] == kCr;
    if (byte == kCr || (byte == kLf && lf_ends_lines && !after_cr)) {
      ++*line;
      *column = 1;
    } else if (byte == kLf && after_cr) {
      // the end of a CR LF, counted at its CR
    } else if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) {
      ++*column;  // a byte that begins a character
    }
  }
}

std::string EncodeFromUtf8(std::string bytes, bool lf_ends_lines) {
  std::string cp932;
  EncodingError error;
  if (Utf8ToCp932(bytes, &cp932, &error)) return cp932;
  int line, column;
  Locate(bytes, error.offset, lf_ends_lines, &line, &column);
  throw InputEncodingFailure(line, column, error.character,
                             static_cast<unsigned char>(bytes[error.offset]));
}

void EndLinesAtLf(std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == kLf && (i == 0 || bytes[i - 1] != kCr)) bytes[i] = kCr;
  }
}

bool TableLooksLikeUtf8(const LineTable& table) {
  bool beyond_ascii = false;
  for (int k = 1; k <= table.LineCount(); ++k) {
    const std::string_view line = table.Line(k);
    bool ascii = true;
    for (const char byte : line) ascii &= static_cast<unsigned char>(byte) < 0x80;
    if (ascii) continue;
    if (!LooksLikeUtf8(line)) return false;
    beyond_ascii = true;
  }
  return beyond_ascii;
}

}  // namespace

std::vector<InputWarning> InputWarnings(const LineTable& table) {
  std::vector<InputWarning> warnings;
  if (table.LineCount() == 0) return warnings;
  const std::string_view first = table.Line(1);
  if (table.LineCount() == 1 && first.find(kLf) != std::string_view::npos) {
    warnings.push_back(InputWarning::kLfOnlyLineEnds);
  }
  if (first.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    warnings.push_back(InputWarning::kByteOrderMark);
  }
  if (TableLooksLikeUtf8(table)) warnings.push_back(InputWarning::kLooksLikeUtf8);
  return warnings;
}

bool HasLfOnlyLineEnds(std::string_view head) {
  return head.find(kLf) != std::string_view::npos && head.find(kCr) == std::string_view::npos;
}

InputEncodingFailure::InputEncodingFailure(int line, int column, char32_t character,
                                           unsigned char byte)
    : Failure("input not convertible at line " + std::to_string(line)),
      line_(line),
      column_(column),
      character_(character),
      byte_(byte) {}

std::string InputTransform::Apply(std::string bytes) const {
  if (from_utf8) bytes = EncodeFromUtf8(std::move(bytes), lf_ends_lines);
  if (lf_ends_lines) EndLinesAtLf(bytes);
  return bytes;
}

}  // namespace csv2kvn
