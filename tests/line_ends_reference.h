// What the tests and fuzzers of --line-ends=any compare against: the lines a conversion loads, and
// the bytes with every lone LF made CR LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "csv/line_loader.h"
#include "shared_workers.h"

namespace csv2kvn::testing {

/// The lines that `bytes` load as, each without its line end.
inline std::vector<std::string> Lines(std::string bytes) {
  LineTable table;
  CutLines(std::move(bytes), table, testing::SharedWorkers());
  std::vector<std::string> lines;
  for (int k = 1; k <= table.LineCount(); ++k) lines.emplace_back(table.Line(k));
  return lines;
}

/// The reference for --line-ends=any: every LF that does not follow a CR made CR LF.
inline std::string WithCrLf(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) out += '\r';
    out += bytes[i];
  }
  return out;
}

}  // namespace csv2kvn::testing
