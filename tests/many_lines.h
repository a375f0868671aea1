// A large table of varied lines, for the passes that run in parts on several cores.
#pragma once

#include <random>
#include <string>
#include <vector>

namespace csv2kvn::testing {

// About 3.8 MB of lines of varied shape: numbers, words, quoted fields with commas, short lines.
inline std::vector<std::string> ManyLines() {
  std::mt19937 random(7);
  std::vector<std::string> lines;
  for (int k = 0; k < 30000; ++k) {
    std::string line;
    const int fields = 1 + static_cast<int>(random() % 40);
    for (int f = 0; f < fields; ++f) {
      if (f > 0) line += ',';
      switch (random() % 4) {
        case 0:
          line += std::to_string(random() % 100000);
          break;
        case 1:
          line += std::string(random() % 20, static_cast<char>('a' + random() % 26));
          break;
        case 2:
          line += "\"x," + std::to_string(random() % 99) + "\"";
          break;
        default:
          break;
      }
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace csv2kvn::testing
