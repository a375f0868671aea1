#include "job/texts.h"

#include <optional>
#include <vector>

#include "platform/text.h"

namespace csv2kvn {

namespace {

// The choice "{N:one|other}" at the start of `text`: "one" when the Nth value is 1, else
// "other"; its length in *length. Nothing when `text` starts with no such choice.
std::optional<std::string_view> Choice(std::string_view text, std::span<const std::string> values,
                                       std::size_t* length) {
  if (text.size() < 5 || text[0] != '{' || text[1] < '1' || text[1] > '9' || text[2] != ':') {
    return std::nullopt;
  }
  const std::size_t bar = text.find('|');
  const std::size_t end = text.find('}');
  const auto index = static_cast<std::size_t>(text[1] - '1');
  if (bar == std::string_view::npos || end == std::string_view::npos || bar > end ||
      index >= values.size()) {
    return std::nullopt;
  }
  *length = end + 1;
  return values[index] == "1" ? text.substr(3, bar - 3) : text.substr(bar + 1, end - bar - 1);
}

}  // namespace

std::string Substitute(std::string_view pattern, std::span<const std::string> values) {
  std::string filled;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    std::size_t length = 0;
    if (const auto chosen = Choice(pattern.substr(i), values, &length)) {
      filled += *chosen;
      i += length - 1;
      continue;
    }
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
        pattern[i + 1] <= '9') {
      const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (index < values.size()) {
        filled += values[index];
        ++i;
        continue;
      }
    }
    filled += pattern[i];
  }
  return filled;
}

std::string Pattern(const ToolText& text, Language language) {
  return language == Language::kJapanese ? Cp932ToNative(text.ja.cp932) : std::string(text.en);
}

std::string Fill(const Cp932Text& text, std::initializer_list<long long> numbers) {
  std::vector<std::string> values;
  for (long long number : numbers) values.push_back(std::to_string(number));
  return Substitute(text.cp932, values);
}

std::string Say(const ToolText& text, Language language,
                std::initializer_list<std::string_view> values) {
  const std::vector<std::string> strings(values.begin(), values.end());
  return Substitute(Pattern(text, language), strings);
}

}  // namespace csv2kvn
