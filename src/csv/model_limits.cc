#include "csv/model_limits.h"

namespace csv2kvn {
namespace {

using Limit = ModelLimitFailure::Limit;

template <typename T>
std::string Num(T value) {
  return std::to_string(value);
}

// Shared code page 932 fragments.
constexpr const char* kLineNo = " \x8d\x73\x96\xda";                       // " 行目"
constexpr const char* kBytesOfTheLimit =
    " \x83\x6f\x83\x43\x83\x67\x82\xaa\x8f\xe3\x8c\xc0\x82\xcc ";
constexpr const char* kBytesExceeded =  // " バイトを超えています"
    " \x83\x6f\x83\x43\x83\x67\x82\xf0\x92\xb4\x82\xa6\x82\xc4\x82\xa2\x82\xdc\x82\xb7";
constexpr const char* kLengthOf = "\x82\xcc\x92\xb7\x82\xb3 ";  // "の長さ "

}  // namespace

ModelLimitFailure TooManyLines(int line) {
  // "%d 行目で CSV ファイルの行数が上限の 32000 行を超えました"
  return {Limit::kLines, Num(line) + kLineNo +
                             "\x82\xc5 CSV \x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc\x8d\x73\x90\x94"
                             "\x82\xaa\x8f\xe3\x8c\xc0\x82\xcc " +
                             Num(kMaxLines) +
                             " \x8d\x73\x82\xf0\x92\xb4\x82\xa6\x82\xdc\x82\xb5\x82\xbd"};
}

ModelLimitFailure TooManyColumns(int line) {
  // "%d 行目で列数が上限の 100 列を超えています"
  return {Limit::kColumns, Num(line) + kLineNo +
                               "\x82\xc5\x97\xf1\x90\x94\x82\xaa\x8f\xe3\x8c\xc0\x82\xcc " +
                               Num(kMaxColumns) +
                               " \x97\xf1\x82\xf0\x92\xb4\x82\xa6\x82\xc4\x82\xa2\x82\xdc\x82\xb7"};
}

ModelLimitFailure FieldTooWide(int line, int column, std::size_t width) {
  // "%d 行目 %d 列目の値の長さ %d バイトが上限の 127 バイトを超えています"
  return {Limit::kWidth, Num(line) + kLineNo + " " + Num(column) +
                             " \x97\xf1\x96\xda\x82\xcc\x92\x6c" + kLengthOf + Num(width) +
                             kBytesOfTheLimit + Num(kMaxWidth) + kBytesExceeded};
}

ModelLimitFailure LineTooLong(int line) {
  // "%d 行目の長さが上限の 13000 バイトを超えています"
  return {Limit::kLineLength, Num(line) + kLineNo +
                                  "\x82\xcc\x92\xb7\x82\xb3\x82\xaa\x8f\xe3\x8c\xc0\x82\xcc " +
                                  Num(kMaxLineBytes) + kBytesExceeded};
}

ModelLimitFailure SourcePathTooLong(std::size_t length) {
  // "CSV ファイルのパスの長さ %d バイトが上限の 255 バイトを超えています"
  return {Limit::kSourcePath, "CSV \x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc\x83\x70\x83\x58" +
                                  std::string(kLengthOf) + Num(length) + kBytesOfTheLimit +
                                  Num(kMaxPathBytes) + kBytesExceeded};
}

ModelLimitFailure ExportPathTooLong(std::size_t length) {
  // "出力ファイルのパスの長さ %d バイトが上限の 255 バイトを超えています"
  return {Limit::kExportPath,
          "\x8f\x6f\x97\xcd\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc\x83\x70\x83\x58" +
              std::string(kLengthOf) + Num(length) + kBytesOfTheLimit + Num(kMaxPathBytes) +
              kBytesExceeded};
}

}  // namespace csv2kvn
