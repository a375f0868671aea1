#include "job/input_checks.h"

#include <cstring>

#include "csv/model_limits.h"
#include "format/csv_bytes.h"
#include "platform/text.h"

namespace csv2kvn {
namespace {

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

// The end of the last whole UTF-8 character of `bytes`: its size, unless its last bytes begin
// a character that the bytes after them complete. Bytes that are no UTF-8 count as whole, for
// the encoding to refuse.
std::size_t EndOfWholeCharacters(std::string_view bytes) {
  const std::size_t size = bytes.size();
  for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto byte = static_cast<unsigned char>(bytes[size - back]);
    if (byte < 0x80) break;
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: its lead is further back
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? size - back : size;
  }
  return size;
}

}  // namespace

std::vector<InputWarning> InputWarnings(const LineTable& table, const Measurement& measurement) {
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
  if (measurement.look.LooksLikeUtf8()) warnings.push_back(InputWarning::kLooksLikeUtf8);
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

std::string InputTransform::Apply(std::string_view bytes) const {
  InputChange change(*this);
  std::string changed;
  change.Change(bytes, true, &changed);
  return changed;
}

void InputChange::Change(std::string_view bytes, bool at_end, std::string* out) {
  if (ended_) return;
  // The first 0x1A ends the input: what follows it is never loaded, so it is neither changed
  // nor refused.
  if (const std::size_t mark = bytes.find(kEndOfFileMark); mark != std::string_view::npos) {
    bytes = bytes.substr(0, mark + 1);
    at_end = ended_ = true;
  }
  const std::size_t from = out->size();
  if (transform_.from_utf8) {
    Encode(bytes, at_end, out);
  } else {
    out->append(bytes);
  }
  if (!transform_.lf_ends_lines) return;
  // Every lone LF made the end of a line: CR LF in its place would load the same lines, and a CR
  // does it in place. An LF is lone by the byte before it as it was: encoding keeps CR and LF,
  // and no character of code page 932 holds either byte.
  for (std::size_t i = from; i < out->size(); ++i) {
    const char original = (*out)[i];
    if (original == kLf && before_ != kCr) (*out)[i] = kCr;
    before_ = original;
  }
}

void InputChange::Encode(std::string_view bytes, bool at_end, std::string* out) {
  // Each piece after the first is encoded after a byte order mark of its own, which the
  // encoding drops in place of one the piece may begin with: only the file's own is dropped.
  const std::size_t prefix = started_ ? kByteOrderMark.size() : 0;
  held_.append(bytes);
  const std::size_t end =
      at_end ? held_.size() : prefix + EndOfWholeCharacters(std::string_view(held_).substr(prefix));
  if (end == prefix) return;
  const std::string_view piece = std::string_view(held_).substr(prefix, end - prefix);
  // The file's byte order mark takes no place in line 1.
  const std::size_t skip =
      !started_ && piece.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  EncodingError error;
  if (!Utf8ToCp932(std::string_view(held_).substr(0, end), &encoded_, &error)) {
    const std::size_t offset = error.offset - prefix;
    Position position = position_;
    Advance(piece.substr(skip, offset - skip), &position);
    throw InputEncodingFailure(position.line, position.column, error.character,
                               static_cast<unsigned char>(piece[offset]));
  }
  out->append(encoded_);
  Advance(piece.substr(skip), &position_);
  held_.erase(0, end);
  held_.insert(0, kByteOrderMark);
  started_ = true;
}

// Moves `position` past UTF-8 `bytes`, lines cut as the loading cuts them (a lone LF ending one
// under --line-ends=any). A line ends at CR, and an LF right after it belongs to that end.
void InputChange::Advance(std::string_view bytes, Position* position) const {
  for (const char byte : bytes) {
    if (byte == kCr || (transform_.lf_ends_lines && byte == kLf && position->before != kCr)) {
      ++position->line;
      position->column = 1;
    } else if (byte == kLf && position->before == kCr) {
      // the end of a CR LF, counted at its CR
    } else if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) {
      ++position->column;  // a byte that begins a character
    }
    position->before = byte;
  }
}

}  // namespace csv2kvn
