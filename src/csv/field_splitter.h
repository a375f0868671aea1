// Cutting lines into comma-separated fields; nothing is decoded. What runs: the sweep over an
// input whole in memory (csv/line_sweep.cc) cuts each line by these rules, written out over its
// comma masks; the measuring pass over lines read from a stream cuts them with
// CutCommaEndedFields, which steps from comma to comma of the line's CommaCursor. Both keep each
// field's cut (FieldCuts); the writing pass reads the values from those cuts with SplitKeptCuts,
// or with SplitCutLine over CutSteps for a line the measuring did not cut. The
// rules in their plain form, one field at a time and by 1-based positions, are the fuzzers'
// reference (fuzz/reference_model.h); tests/test_util.h states these in the rules' terms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "csv/field_cuts.h"
#include "csv/line_commas.h"
#include "csv/vector_unit.h"
#include "format/csv_bytes.h"

namespace csv2kvn {

/// Where a field that begins with a double quote ends, given `first`, the index of the first of
/// the line's commas from the field on, which no double quote precedes, and `after`, the commas
/// after it: at the first comma after it that a double quote precedes; else past the line (its
/// length + 1) when the line's last byte is a double quote; else at `first`. Returns the 0-based
/// index after the field's end (its comma's index + 1, or the line's length + 1), with `after`
/// moved past the commas the field holds.
CSV2KVN_ALWAYS_INLINE inline std::size_t QuotedFieldEnd(std::string_view line, std::size_t first,
                                                        CommaCursor& after) {
  CommaCursor ahead = after;
  std::size_t closing;
  while (ahead.Next(&closing)) {
    if (line[closing - 1] == kQuote) {
      after = ahead;
      return closing + 1;
    }
  }
  if (line.back() == kQuote) {
    after = ahead;
    return line.size() + 1;
  }
  return first + 1;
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

/// The cutting of both passes: calls field(width, step) for each comma-ended field of `line`
/// in order, with its width once unquoted (UnquotedLength) and its step, the distance to the
/// next cut position. Returns the cut position at which the rest of the line begins: the first
/// byte of its last field, or the line's length or more where no last field is left. The line's
/// last byte never ends a field here; each pass reads the rest by its own rule.
template <typename Field>
CSV2KVN_ALWAYS_INLINE inline std::size_t CutCommaEndedFields(std::string_view line, Field&& field) {
  const std::size_t length = line.size();
  const char* bytes = line.data();  // bytes[p - 1] is the byte at position p
  // The commas from the cut on: the first lies before the line's end, so the cut does too.
  CommaCursor commas(line);
  std::size_t cut = 0;
  std::size_t index;
  while (commas.Next(&index)) {
    // The next separator among positions cut + 1 to L - 1 (0-based indexes cut to L - 2).
    if (index + 1 >= length) break;
    std::size_t end = index + 1;
    // A field that begins with a double quote runs on past its first comma only where no
    // double quote comes right before that comma: one branch on both tests, taken for few
    // fields, where each test alone follows no pattern. For a comma at index 0 the comma itself
    // is read in place of the byte before it.
    const bool starts_quoted = bytes[cut] == kQuote;
    const bool after_quote = bytes[index - (index > 0)] == kQuote;
    if (static_cast<int>(starts_quoted) > static_cast<int>(after_quote)) {
      end = QuotedFieldEnd(line, index, commas);
    }
    // UnquotedLength without reading the first byte again: the last is read where the field
    // has one, else its comma.
    const std::size_t field_length = end - 1 - cut;
    const std::size_t quoted = static_cast<std::size_t>(starts_quoted) & (field_length > 2) &
                               (bytes[end - 1 - (field_length > 0)] == kQuote);
    field(field_length - 2 * quoted, end - cut);
    cut = end;
  }
  return cut;
}

/// The steps of `line`'s comma-ended fields, of any size: for a line the measuring pass did not
/// cut.
inline std::vector<std::size_t> CutSteps(std::string_view line) {
  std::vector<std::size_t> steps;
  CutCommaEndedFields(line, [&](std::size_t, std::size_t step) { steps.push_back(step); });
  return steps;
}

/// The value of the comma-ended field of `length` bytes at `field`, as the writing pass takes it.
inline std::string_view CommaEndedValue(const char* field, std::size_t length) {
  const std::size_t value_length = UnquotedLength(field, length);
  return {field + (length - value_length) / 2, value_length};
}

/// The end of SplitCutLine: the fields of `line` from cut position `cut` on, after the
/// comma-ended ones, the next of them column `column`.
template <typename Visit>
CSV2KVN_ALWAYS_INLINE inline void SplitLastFields(std::string_view line, std::size_t cut,
                                                  int column, Visit&& visit) {
  const std::size_t length = line.size();
  const char* bytes = line.data();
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

/// SplitLineForWriting over the steps that CutCommaEndedFields found in `line`: calls
/// visit(column, value) for each field value in order, with column indexes 1, 2, 3 and so on.
/// The value is a view into `line`.
template <typename Steps, typename Visit>
CSV2KVN_ALWAYS_INLINE inline void SplitCutLine(std::string_view line, const Steps& steps,
                                               Visit&& visit) {
  if (line.empty()) return;
  const char* bytes = line.data();
  std::size_t cut = 0;
  int column = 1;
  for (const auto step : steps) {
    visit(column++, CommaEndedValue(bytes + cut, step - std::size_t{1}));
    cut += step;
  }
  SplitLastFields(line, cut, column, visit);
}

/// SplitCutLine over the cuts (FieldCut) that the measuring kept for `line`: each comma-ended
/// value is read from its cut, with no byte of it looked at.
template <typename Visit>
CSV2KVN_ALWAYS_INLINE inline void SplitKeptCuts(std::string_view line, FieldCuts::Cuts cuts,
                                                Visit&& visit) {
  if (line.empty()) return;
  const char* bytes = line.data();
  std::size_t cut = 0;
  int column = 1;
  for (const std::uint8_t field : cuts) {
    visit(column++,
          std::string_view(bytes + cut + FieldCut::Quoted(field), FieldCut::Width(field)));
    cut += FieldCut::Step(field);
  }
  SplitLastFields(line, cut, column, visit);
}

}  // namespace csv2kvn
