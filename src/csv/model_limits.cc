/*
 * Turns a passed limit into an exception whose message is fixed at construction. The factories
 * feed one constructor, with 0 for whatever does not apply, and Describe picks the wording by
 * limit. They return the failure, so throwing it is the caller's part.
 */
#include "csv/model_limits.h"

#include <string>

namespace csv2kvn {
namespace {

using Limit = ModelLimitFailure::Limit;

std::string Describe(Limit limit, int line, int column, std::size_t size) {
  const std::string at = " (line " + std::to_string(line) + ")";
  switch (limit) {
    case Limit::kLines:
      return "more than " + std::to_string(size) + " lines" + at;
    // TooManyColumns passes 0 as `size`, so the bound comes from the constant.
    case Limit::kColumns:
      return "more than " + std::to_string(kMaxColumns) + " columns" + at;
    case Limit::kWidth:
      return "a value of " + std::to_string(size) + " bytes in column " + std::to_string(column) +
             at;
    case Limit::kLineLength:
      return "a line longer than " + std::to_string(kMaxLineBytes) + " bytes" + at;
    case Limit::kSourcePath:
      return "a source path of " + std::to_string(size) + " bytes";
    case Limit::kExportPath:
      return "an export path of " + std::to_string(size) + " bytes";
  }
  // Reached only by a value outside the enumerators.
  return "beyond the model";
}

}  // namespace

// The base is built before the members, so Describe must take the parameters.
ModelLimitFailure::ModelLimitFailure(Limit limit, int line, int column, std::size_t size)
    : Failure(Describe(limit, line, column, size)),
      limit_(limit),
      line_(line),
      column_(column),
      size_(size) {}

ModelLimitFailure TooManyLines(int line, int max_lines) {
  return {Limit::kLines, line, 0, static_cast<std::size_t>(max_lines)};
}
ModelLimitFailure TooManyColumns(int line) { return {Limit::kColumns, line, 0, 0}; }
ModelLimitFailure FieldTooWide(int line, int column, std::size_t width) {
  return {Limit::kWidth, line, column, width};
}
ModelLimitFailure LineTooLong(int line) { return {Limit::kLineLength, line, 0, 0}; }
ModelLimitFailure SourcePathTooLong(std::size_t length) {
  return {Limit::kSourcePath, 0, 0, length};
}
ModelLimitFailure ExportPathTooLong(std::size_t length) {
  return {Limit::kExportPath, 0, 0, length};
}

}  // namespace csv2kvn
