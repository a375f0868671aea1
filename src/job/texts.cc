#include "job/texts.h"

namespace csv2kvn {

std::string Fill(const Cp932Text& text, std::initializer_list<long long> numbers) {
  std::string filled;
  auto number = numbers.begin();
  const std::string_view bytes = text.cp932;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes.substr(i, 2) == "%d" && number != numbers.end()) {
      filled += std::to_string(*number++);
      ++i;
    } else {
      filled += bytes[i];
    }
  }
  return filled;
}

namespace texts {

std::vector<Cp932Text> AllCp932Texts() {
  return {kFileNotFound, kPathNotFound, kTooManyOpenFiles,  kAccessDenied,      kReadPastEnd,
          kDiskFull,     kNotANumber,   kIoError,           kTooManyLines,      kTooManyColumns,
          kFieldTooWide, kLineTooLong,  kSourcePathTooLong, kExportPathTooLong, kOutOfMemory,
          kUnexpectedFailure, kUnexpectedFailureCode, kDialogFilter, kFormFontName};
}

}  // namespace texts
}  // namespace csv2kvn
