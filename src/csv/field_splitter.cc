#include "csv/field_splitter.h"

namespace csv2kvn {

std::size_t QuotedFieldEndSearch::Find(std::size_t comma) {
  const std::size_t length = line_.size();
  if (searched_from_ == kNone || searched_from_ > comma || found_ < comma) {
    // The first comma from position `comma` on whose previous byte is a double quote, found as
    // the first double quote from position comma - 1 on that a comma follows: a quoted field
    // holds commas more often than double quotes.
    searched_from_ = comma;
    found_ = kNone;
    const char* bytes = line_.data();
    const char* end = bytes + length;
    for (const char* from = bytes + (comma >= 2 ? comma - 2 : 0); from < end;) {
      const char* quote =
          static_cast<const char*>(std::memchr(from, kQuote, static_cast<std::size_t>(end - from)));
      if (!quote || quote + 1 == end) break;
      if (quote[1] == kComma) {
        found_ = static_cast<std::size_t>(quote - bytes) + 2;
        break;
      }
      from = quote + 1;
    }
  }
  if (found_ != kNone) return found_;
  return line_.back() == kQuote ? length + 1 : comma;
}

}  // namespace csv2kvn
