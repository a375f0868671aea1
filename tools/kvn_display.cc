// Code page 932 bytes made readable for kvn, through the shared text module.
#include "kvn_display.h"

#include "platform/text.h"

namespace csv2kvn {

std::string DisplayText(std::string_view cp932) {
  std::string shown(cp932);
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '.';
  }
  return Cp932ToUtf8(shown);
}

}  // namespace csv2kvn
