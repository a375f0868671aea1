#include "platform/text.h"

namespace csv2kvn {

bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::size_t FindLastDelimiter(std::string_view text, std::string_view delimiters,
                              LeadByteRule is_lead_byte) {
  std::size_t found = std::string_view::npos;
  ForEachCharacter(text, is_lead_byte, [&](std::size_t i, std::size_t length) {
    if (length == 1 && delimiters.find(text[i]) != std::string_view::npos) found = i;
  });
  return found;
}

std::size_t LastCharacterStart(std::string_view text, LeadByteRule is_lead_byte) {
  std::size_t last = 0;
  ForEachCharacter(text, is_lead_byte, [&](std::size_t i, std::size_t) { last = i; });
  return last;
}

bool IsTrailingByte(std::string_view text, std::size_t index, LeadByteRule is_lead_byte) {
  bool trailing = false;
  ForEachCharacter(text, is_lead_byte, [&](std::size_t i, std::size_t length) {
    if (length == 2 && i + 1 == index) trailing = true;
  });
  return trailing;
}

std::vector<std::string_view> SplitAtDelimiter(std::string_view text, char delimiter,
                                               LeadByteRule is_lead_byte) {
  std::vector<std::string_view> parts;
  std::size_t begin = 0;
  ForEachCharacter(text, is_lead_byte, [&](std::size_t i, std::size_t length) {
    if (length == 1 && text[i] == delimiter) {
      parts.push_back(text.substr(begin, i - begin));
      begin = i + 1;
    }
  });
  parts.push_back(text.substr(begin));
  return parts;
}

}  // namespace csv2kvn
