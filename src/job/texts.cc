#include "job/texts.h"

#include <vector>

#include "platform/text.h"

namespace csv2kvn {

std::string Substitute(std::string_view pattern, std::span<const std::string> values) {
  std::string filled;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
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
