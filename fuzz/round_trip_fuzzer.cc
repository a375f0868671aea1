// kvn csv against the converter: the CSV that kvn csv writes from an export converts to that
// same export, byte for byte, wherever kvn csv --help says it does: no double quotes and no
// value with a space at an end in the source, and no widths guessed (a width list cut short
// whose missing widths the cells do not decide). Any other export only has to be read to its
// end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "csv/line_loader.h"
#include "fuzz_check.h"
#include "readback/csv_writer.h"
#include "readback_test_util.h"
#include "shared_workers.h"

namespace {

// True when the source's values all come back: no double quote, no space at a value's end.
bool ComesBack(const std::string& csv) {
  if (csv.find('"') != std::string::npos) return false;
  csv2kvn::LineTable table;
  csv2kvn::CutLines(csv, table, csv2kvn::testing::SharedWorkers());
  for (int k = 1; k <= table.LineCount(); ++k) {
    const std::string_view line = table.Line(k);
    for (std::size_t begin = 0;;) {
      const std::size_t end = std::min(line.find(',', begin), line.size());
      const std::string_view value = line.substr(begin, end - begin);
      if (!value.empty() && (value.front() == ' ' || value.back() == ' ')) return false;
      if (end == line.size()) break;
      begin = end + 1;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace csv2kvn::readback;
  if (size > 4096) return 0;
  // The input is a CSV file; its export is the reference.
  const std::string csv(reinterpret_cast<const char*>(data), size);
  std::string first;
  try {
    first = ExportOf(csv);
  } catch (const std::exception&) {
    return 0;  // beyond the model's limits: no export
  }
  OpenExport file(first);
  FUZZ_CHECK(file.status() == ReadStatus::kRecord);
  StringSink out;
  bool warned = false;
  const CsvOutcome outcome =
      WriteCsv(file.records(), out, [&](const CsvWarning&) { warned = true; });
  FUZZ_CHECK(outcome.status == ReadStatus::kEnd);
  if (!ComesBack(csv) || outcome.guessed) return 0;
  FUZZ_CHECK(!warned);
  FUZZ_CHECK(!outcome.drift);
  FUZZ_CHECK(ExportOf(out.text) == first);
  return 0;
}
