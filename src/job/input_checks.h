// Input that is probably not what the user meant, and the two conversions of the input that the
// command-line tool offers for it. None of this runs unless asked: the specified conversion
// reads the bytes as they are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

/// The warnings that the loaded `table` earns, in that order.
std::vector<InputWarning> InputWarnings(const LineTable& table);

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
  /// The changed bytes. Throws InputEncodingFailure.
  std::string Apply(std::string bytes) const;
};

}  // namespace csv2kvn
