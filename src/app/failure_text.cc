#include "app/failure_text.h"

#include "platform/path_syntax.h"

namespace csv2kvn {

std::string ReportText(std::string_view message) {
  std::string text(message);
  if (message.empty()) return text;
  // The last character, walking code page 932 characters from the start.
  std::size_t last = 0;
  for (std::size_t i = 0; i < message.size(); ++i) {
    last = i;
    if (IsCp932LeadByte(static_cast<unsigned char>(message[i])) && i + 1 < message.size()) ++i;
  }
  if (message.substr(last) > std::string_view(".")) text += '.';
  return text;
}

}  // namespace csv2kvn
