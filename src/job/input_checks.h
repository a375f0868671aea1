// Input that is probably not what the user meant, and the two conversions of the input that the
// command-line tool offers for it. None of this runs unless asked: the specified conversion
// reads the bytes as they are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "csv/column_measure.h"
#include "csv/line_loader.h"
#include "csv/line_table.h"
#include "platform/failure.h"
#include "platform/file_system.h"

namespace csv2kvn {

/// Why a converted file is probably not what the user meant.
enum class InputWarning {
  kLfOnlyLineEnds,  // one line holding LF bytes: the file's lines end in LF alone
  kByteOrderMark,   // the first line starts with a UTF-8 byte order mark
  kLooksLikeUtf8,   // valid UTF-8 beyond ASCII, which code page 932 text hardly ever is
};

/// The warnings that the loaded `table` earns, in that order, with what its `measurement`
/// (MeasureColumns) saw of its bytes.
std::vector<InputWarning> InputWarnings(const LineTable& table, const Measurement& measurement);

/// True when `head`, the first bytes of a file, holds LF but no CR.
bool HasLfOnlyLineEnds(std::string_view head);

/// Bytes that --input-encoding=utf-8 could not convert, at a 1-based line and character.
class InputEncodingFailure : public Failure {
 public:
  /// `character` is the code point without a code page 932 form, or 0 for `byte`, which is no
  /// UTF-8.
  InputEncodingFailure(int line, int column, char32_t character, unsigned char byte);
  int line() const { return line_; }
  int column() const { return column_; }
  char32_t character() const { return character_; }
  unsigned char byte() const { return byte_; }

 private:
  int line_;
  int column_;
  char32_t character_;
  unsigned char byte_;
};

/// How the input is changed before it is cut into lines.
struct InputTransform {
  /// --input-encoding=utf-8: decoded from UTF-8 (a byte order mark dropped), encoded as code
  /// page 932.
  bool from_utf8 = false;
  /// --line-ends=any: a lone LF ends a line too (it becomes a CR).
  bool lf_ends_lines = false;

  bool Changes() const { return from_utf8 || lf_ends_lines; }
  /// The changed bytes of a whole input, as InputChange makes them. Throws InputEncodingFailure.
  std::string Apply(std::string_view bytes) const;
};

/// An InputTransform made while the input is read (LoadLines with a filter), so that the
/// model's limits refuse a changed input as soon as they are passed: the bytes that Apply makes
/// of the whole input, piece by piece, whatever the pieces. Nothing after the first 0x1A is
/// changed or refused. Throws InputEncodingFailure, at the line and character of the lines cut.
class InputChange : public InputFilter {
 public:
  explicit InputChange(const InputTransform& transform) : transform_(transform) {}
  void Change(std::string_view bytes, bool at_end, std::string* out) override;

 private:
  // Where the bytes changed so far end, in the lines as they are cut.
  struct Position {
    int line = 1;
    int column = 1;
    char before = 0;  // the byte before, to tell the LF of a CR LF
  };
  void Encode(std::string_view bytes, bool at_end, std::string* out);
  void Advance(std::string_view bytes, Position* position) const;

  InputTransform transform_;
  bool ended_ = false;    // the 0x1A was met
  bool started_ = false;  // bytes were encoded: a byte order mark now is no longer the file's
  std::string held_;      // bytes of a character that the next piece completes, after a prefix
  std::string encoded_;
  Position position_;
  char before_ = 0;  // the last byte given out, to tell a lone LF
};

}  // namespace csv2kvn
