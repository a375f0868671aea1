#include "job/input_checks.h"

#include <cstring>

#include "csv/model_limits.h"
#include "platform/text.h"

namespace csv2kvn {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kEndOfFileMark = 0x1A;
constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

// True when the LF at `text[i]` ends a line under --line-ends=any: it is not the second byte of
// a CR LF in the original bytes. The second LF of LF LF is lone too, and ends an empty line.
bool IsLoneLf(std::string_view text, std::size_t i) {
  return text[i] == kLf && (i == 0 || text[i - 1] != kCr);
}

// The 1-based line and character of byte `offset` of UTF-8 text, lines cut as the loading cuts
// them (a lone LF ending one where `lf_ends_lines`). A line ends at CR, and an LF right after it
// belongs to that end.
void Locate(std::string_view text, std::size_t offset, bool lf_ends_lines, int* line, int* column) {
  *line = 1;
  *column = 1;
  // The byte order mark is dropped before the lines are cut: it takes no place in line 1.
  const std::size_t start =
      text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
  for (std::size_t i = start; i < offset; ++i) {
    const char byte = text[i];
    if (byte == kCr || (lf_ends_lines && IsLoneLf(text, i))) {
      ++*line;
      *column = 1;
    } else if (byte == kLf && i > 0 && text[i - 1] == kCr) {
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

// Every lone LF made the end of a line: CR LF in its place would load the same lines, and a CR
// does it in place. Whether an LF is lone is judged on the bytes before any was changed.
void EndLinesAtLf(std::string& bytes) {
  char before = 0;
  for (char& byte : bytes) {
    const char original = byte;
    if (byte == kLf && before != kCr) byte = kCr;
    before = original;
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
  // One line holds every LF of a file without CR; a CR would have ended that line.
  if (table.LineCount() == 1 && !table.LastLineEnded() &&
      first.find(kLf) != std::string_view::npos) {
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
  // The first 0x1A ends the input: what follows it is never loaded, so it is neither encoded
  // nor refused.
  if (const std::size_t mark = bytes.find(kEndOfFileMark); mark != std::string::npos) {
    bytes.resize(mark + 1);
  }
  if (from_utf8) bytes = EncodeFromUtf8(std::move(bytes), lf_ends_lines);
  if (lf_ends_lines) EndLinesAtLf(bytes);
  return bytes;
}

}  // namespace csv2kvn
