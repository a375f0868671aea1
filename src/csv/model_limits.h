// The bounds of the conversion's data model. Input beyond them is refused before anything is
// written; the refusal says which limit was passed and where.
#pragma once

#include <cstddef>

#include "format/kvn_format.h"
#include "platform/failure.h"

namespace csv2kvn {

/// The most lines a CSV file may have.
inline constexpr int kMaxLines = 32000;
inline constexpr int kMaxColumns = kvn::kMaxColumns;
inline constexpr int kMaxWidth = kvn::kMaxWidth;
inline constexpr std::size_t kMaxPathBytes = 255;

/// No line within the model is longer: at most kMaxColumns fields, each of at most kMaxWidth
/// bytes once its enclosing double quotes are removed, each followed by one comma.
inline constexpr std::size_t kMaxLineBytes = kMaxColumns * (kMaxWidth + 3);

/// The bounds a conversion runs within, carried by its LineTable. The defaults are the model's;
/// only the benchmark and the fuzzers pass others: more lines than the model holds, to time
/// long files, or a small unit, to reach several parts and batches with small inputs.
struct ConversionLimits {
  /// The most lines the table takes.
  int max_lines = kMaxLines;
  /// The unit of the sizes of line work: a part for each so many units of it, a batch of
  /// records so many units long. No content depends on it.
  std::size_t part_unit = std::size_t{64} << 10;
};

/// A refusal of input beyond the model.
class ModelLimitFailure : public Failure {
 public:
  enum class Limit { kLines, kColumns, kWidth, kLineLength, kSourcePath, kExportPath };

  /// `line` and `column` are 1-based (0 where they do not apply); `size` is the width or the
  /// path length that passed the limit, or the line limit that was passed.
  ModelLimitFailure(Limit limit, int line, int column, std::size_t size);

  Limit limit() const { return limit_; }
  int line() const { return line_; }
  int column() const { return column_; }
  std::size_t size() const { return size_; }

 private:
  Limit limit_;
  int line_;
  int column_;
  std::size_t size_;
};

/// The file has a line numbered `line` beyond the `max_lines` a table takes.
ModelLimitFailure TooManyLines(int line, int max_lines = kMaxLines);
/// Line `line` reaches a column beyond kMaxColumns.
ModelLimitFailure TooManyColumns(int line);
/// The value of column `column` on line `line` is `width` bytes wide, beyond kMaxWidth.
ModelLimitFailure FieldTooWide(int line, int column, std::size_t width);
/// Line `line` is longer than kMaxLineBytes.
ModelLimitFailure LineTooLong(int line);
/// SourcePath or ExportPath of `length` bytes, beyond kMaxPathBytes.
ModelLimitFailure SourcePathTooLong(std::size_t length);
ModelLimitFailure ExportPathTooLong(std::size_t length);

}  // namespace csv2kvn
