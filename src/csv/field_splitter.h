// Cutting lines into comma-separated fields. Positions are 1-based byte positions in the line,
// as the cutting rules count them; nothing is decoded.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "csv/comma_scanner.h"

namespace csv2kvn {

inline constexpr char kComma = ',';
inline constexpr char kQuote = '"';

/// FindQuotedFieldEnd for one line, on the masks of the line's CommaScanner: the closing quotes
/// are found in the blocks that the search for commas reads anyway.
class QuotedFieldEndSearch {
 public:
  QuotedFieldEndSearch(std::string_view line, CommaScanner& commas)
      : line_(line), commas_(commas) {}

  /// The position at which a field that begins with a double quote ends, given the position
  /// `comma` (at least 1) of the comma just found: the first position j from `comma` on where a
  /// comma follows a double quote; else L + 1 when the line's last byte (at L) is a double quote;
  /// else `comma`.
  std::size_t Find(std::size_t comma) {
    // Position j is index j - 1: the search starts at the index of the comma just found.
    const std::size_t closing = commas_.NextClosing(comma - 1);
    if (closing < line_.size()) return closing + 1;
    return line_.back() == kQuote ? line_.size() + 1 : comma;
  }

 private:
  std::string_view line_;
  CommaScanner& commas_;
};

/// The closing-quote search that both passes share (see QuotedFieldEndSearch::Find).
inline std::size_t FindQuotedFieldEnd(std::string_view line, std::size_t comma) {
  CommaScanner commas(line);
  return QuotedFieldEndSearch(line, commas).Find(comma);
}

/// The length of a comma-ended field of `length` bytes at `field` once unquoted: a field longer
/// than two bytes that begins and ends with a double quote loses both.
inline std::size_t UnquotedLength(const char* field, std::size_t length) {
  return length > 2 && field[0] == kQuote && field[length - 1] == kQuote ? length - 2 : length;
}

/// A comma-ended field as both passes cut it: its bytes before unquoting, and the position of
/// the separator that ends it, which becomes the next cut position.
struct CommaEndedField {
  const char* bytes;
  std::size_t length;
  std::size_t end;
};

/// Cuts the field that begins after cut position `cut` (its first byte is bytes[cut]) at the
/// comma found at 0-based index `comma`: a field that begins with a double quote may run on to
/// the end that `quoted` finds.
inline CommaEndedField CutCommaEndedField(const char* bytes, std::size_t cut, std::size_t comma,
                                          QuotedFieldEndSearch& quoted) {
  std::size_t end = comma + 1;
  if (bytes[cut] == kQuote) end = quoted.Find(end);
  return {bytes + cut, end > cut + 1 ? end - 1 - cut : 0, end};
}

/// SplitLineForWriting, the writing pass over one line: calls visit(column, value) for each
/// field value in order, with column indexes 1, 2, 3 and so on. The value is a view into `line`.
template <typename Visit>
void SplitLineForWriting(std::string_view line, Visit&& visit) {
  const std::size_t length = line.size();
  if (length == 0) return;
  const char* bytes = line.data();  // bytes[p - 1] is the byte at position p
  CommaScanner commas(line);
  QuotedFieldEndSearch quoted(line, commas);
  std::size_t cut = 0;
  int column = 1;
  // From comma to comma: the bytes between them are never separators.
  for (std::size_t comma; (comma = commas.Next(cut)) < length;) {
    const CommaEndedField field = CutCommaEndedField(bytes, cut, comma, quoted);
    const std::size_t value_length = UnquotedLength(field.bytes, field.length);
    visit(column++,
          std::string_view(field.bytes + (field.length - value_length) / 2, value_length));
    cut = field.end;
    // A comma at the last byte leaves an empty last field; past the end, after a quoted field
    // closed by the last byte, the line is done.
    if (cut >= length) {
      if (cut == length) visit(column, std::string_view());
      return;
    }
  }
  // The last field keeps no enclosing double quotes, whatever its length.
  std::string_view last(bytes + cut, length - cut);
  if (last.front() == kQuote && bytes[length - 1] == kQuote) {
    last = last.size() > 2 ? last.substr(1, last.size() - 2) : std::string_view();
  }
  visit(column, last);
}

}  // namespace csv2kvn
