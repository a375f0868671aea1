// Small helpers shared by the tests.
#pragma once

#include <string>
#include <string_view>

namespace csv2kvn::testing {

/// `text` with every "Q" replaced by a double quote, so that tables of CSV lines stay readable.
inline std::string Q(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == 'Q') c = '"';
  }
  return out;
}

}  // namespace csv2kvn::testing
