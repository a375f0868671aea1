// The bounds of the conversion's data model. Input beyond them is refused before anything is
// written, with a message that names the limit and where it was passed.
#pragma once

#include <cstddef>
#include <string>

#include "platform/failure.h"

namespace csv2kvn {

#ifdef CSV2KVN_BENCH_LIFT_LINE_LIMIT
// Only for the benchmark's own build of the converter (bench/CMakeLists.txt), which measures how
// the cost grows with files longer than the model allows. No shipped program defines it.
inline constexpr int kMaxLines = 1 << 20;
#else
inline constexpr int kMaxLines = 32000;
#endif
inline constexpr int kMaxColumns = 100;
inline constexpr int kMaxWidth = 127;
inline constexpr std::size_t kMaxPathBytes = 255;

/// No line within the model is longer: at most kMaxColumns fields, each of at most kMaxWidth
/// bytes once its enclosing double quotes are removed, each followed by one comma.
inline constexpr std::size_t kMaxLineBytes = kMaxColumns * (kMaxWidth + 3);

/// A refusal of input beyond the model.
class ModelLimitFailure : public Failure {
 public:
  enum class Limit { kLines, kColumns, kWidth, kLineLength, kSourcePath, kExportPath };

  ModelLimitFailure(Limit limit, std::string message)
      : Failure(std::move(message)), limit_(limit) {}
  Limit limit() const { return limit_; }

 private:
  Limit limit_;
};

/// The file has a line numbered `line` beyond kMaxLines.
ModelLimitFailure TooManyLines(int line);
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
