#include "csv/field_splitter.h"

namespace csv2kvn {

std::size_t QuotedFieldEndSearch::Find(std::size_t comma) {
  const std::size_t length = line_.size();
  if (searched_from_ == kNone || searched_from_ > comma || found_ < comma) {
    // The first comma from position `comma` on whose previous byte is a double quote.
    searched_from_ = comma;
    found_ = kNone;
    const char* bytes = line_.data();
    for (std::size_t j = comma; j <= length;) {
      const void* next = std::memchr(bytes + j - 1, kComma, length - j + 1);
      if (!next) break;
      j = static_cast<std::size_t>(static_cast<const char*>(next) - bytes) + 1;
      if (bytes[j - 2] == kQuote) {
        found_ = j;
        break;
      }
      ++j;
    }
  }
  if (found_ != kNone) return found_;
  return line_.back() == kQuote ? length + 1 : comma;
}

std::vector<std::pair<int, std::string_view>> SplitLineForWriting(std::string_view line) {
  std::vector<std::pair<int, std::string_view>> values;
  ForEachFieldForWriting(
      line, [&](int column, std::string_view value) { values.emplace_back(column, value); });
  return values;
}

}  // namespace csv2kvn
