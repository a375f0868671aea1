// Cutting lines into comma-separated fields. Positions are 1-based byte positions in the line,
// as the cutting rules count them; nothing is decoded.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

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

/// QuotedFieldEndSearch::Find on a line of its own.
inline std::size_t FindQuotedFieldEnd(std::string_view line, std::size_t comma) {
  CommaScanner commas(line);
  return QuotedFieldEndSearch(line, commas).Find(comma);
}

/// The length of a comma-ended field of `length` bytes at `field` once unquoted: a field longer
/// than two bytes that begins and ends with a double quote loses both.
inline std::size_t UnquotedLength(const char* field, std::size_t length) {
  // Without branches: whether a field is quoted follows no pattern a predictor could learn.
  // Only the field's own bytes are read (none of an empty one).
  const char first = length > 0 ? field[0] : 0;
  const char last = length > 0 ? field[length - 1] : 0;
  const std::size_t quoted =
      static_cast<std::size_t>(length > 2) & (first == kQuote) & (last == kQuote);
  return length - 2 * quoted;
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
                                          CommaScanner& commas, QuotedFieldEndSearch& quoted) {
  // Most quoted fields close in the block of their first comma: there the end is chosen
  // without a branch, since quoted and other fields come in no order.
  const std::size_t closing = commas.ClosingInBlock(comma);
  const std::size_t is_quoted = bytes[cut] == kQuote;
  std::size_t end;
  if (is_quoted != 0 && closing == 0) {
    end = quoted.Find(comma + 1);
  } else {
    end = comma + 1 + ((closing - comma - 1) & (std::size_t{0} - is_quoted));
  }
  return {bytes + cut, end - 1 - cut, end};
}

/// The cutting of both passes: calls field(bytes, length, step) for each comma-ended field of
/// `line` in order, with its bytes before unquoting and its step, the distance to the next cut
/// position. Returns the cut position at which the rest of the line begins: the first byte of
/// its last field, or the line's length or more where no last field is left. The line's last
/// byte never ends a field here; each pass reads the rest by its own rule.
template <typename Field>
std::size_t CutCommaEndedFields(std::string_view line, Field&& field) {
  const std::size_t length = line.size();
  const char* bytes = line.data();  // bytes[p - 1] is the byte at position p
  CommaScanner commas(line);
  QuotedFieldEndSearch quoted(line, commas);
  std::size_t cut = 0;
  while (cut < length) {
    // The next separator among positions cut + 1 to L - 1 (0-based indexes cut to L - 2).
    const std::size_t comma = commas.Next(cut);
    if (comma + 1 >= length) break;
    const CommaEndedField cut_field = CutCommaEndedField(bytes, cut, comma, commas, quoted);
    field(cut_field.bytes, cut_field.length, cut_field.end - cut);
    cut = cut_field.end;
  }
  return cut;
}

/// The steps of `line`'s comma-ended fields, of any size: for a line the measuring pass did not
/// cut.
inline std::vector<std::size_t> CutSteps(std::string_view line) {
  std::vector<std::size_t> steps;
  CutCommaEndedFields(line, [&](const char*, std::size_t, std::size_t step) {
    steps.push_back(step);
  });
  return steps;
}

/// The value of the comma-ended field of `length` bytes at `field`, as the writing pass takes it.
inline std::string_view CommaEndedValue(const char* field, std::size_t length) {
  const std::size_t value_length = UnquotedLength(field, length);
  return {field + (length - value_length) / 2, value_length};
}

/// SplitLineForWriting over the steps that CutCommaEndedFields found in `line`: calls
/// visit(column, value) for each field value in order, with column indexes 1, 2, 3 and so on.
/// The value is a view into `line`.
template <typename Steps, typename Visit>
void SplitCutLine(std::string_view line, const Steps& steps, Visit&& visit) {
  const std::size_t length = line.size();
  if (length == 0) return;
  const char* bytes = line.data();
  std::size_t cut = 0;
  int column = 1;
  for (const auto step : steps) {
    visit(column++, CommaEndedValue(bytes + cut, step - std::size_t{1}));
    cut += step;
  }
  // A step to the line's end (a quoted field closed by a comma at the last byte) leaves an
  // empty last field; past the end, after a quoted field closed by the last byte, the line is
  // done.
  if (cut >= length) {
    if (cut == length) visit(column, std::string_view());
    return;
  }
  // The rest holds no comma but perhaps at the last byte. There it ends a field and leaves an
  // empty last field.
  if (bytes[length - 1] == kComma) {
    visit(column++, CommaEndedValue(bytes + cut, length - 1 - cut));
    visit(column, std::string_view());
    return;
  }
  // The last field keeps no enclosing double quotes, whatever its length.
  std::string_view last(bytes + cut, length - cut);
  if (last.front() == kQuote && bytes[length - 1] == kQuote) {
    last = last.size() > 2 ? last.substr(1, last.size() - 2) : std::string_view();
  }
  visit(column, last);
}

/// SplitLineForWriting, the writing pass over one line: calls visit(column, value) for each
/// field value in order, with column indexes 1, 2, 3 and so on. The value is a view into `line`.
template <typename Visit>
void SplitLineForWriting(std::string_view line, Visit&& visit) {
  SplitCutLine(line, CutSteps(line), visit);
}

}  // namespace csv2kvn
