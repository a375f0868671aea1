// The sweep that cuts an input whole in memory and measures its lines in the same pass, against
// the loading that cuts lines as they are read followed by the measuring pass: the same lines,
// widths, cuts, look and refusals, in the same order.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "csv/column_measure.h"
#include "csv/line_loader.h"
#include "csv/model_limits.h"
#include "export/cell_format.h"
#include "export/export_file.h"
#include "fake_file_system.h"
#include "shared_workers.h"

namespace csv2kvn {
namespace {

struct Refusal {
  int limit;
  int line;
  int column;
  std::size_t size;
  bool operator==(const Refusal&) const = default;
};

// Everything the loading and the measuring give of one input.
struct Measured {
  std::optional<Refusal> refusal;
  std::vector<std::string> lines;
  bool last_line_ended = false;
  int field_count = 0;
  std::vector<int> widths;
  std::vector<std::vector<std::uint8_t>> cuts;
  bool looks_like_utf8 = false;
  std::string export_file;  // made from the cuts, and the same made without them
  bool operator==(const Measured&) const = default;
};

template <typename Load>
Measured MeasuredBy(const ConversionLimits& limits, Load&& load) {
  Measured result;
  LineTable table(limits);
  try {
    load(table);
    const Measurement m = MeasureColumns(table, testing::SharedWorkers());
    for (int k = 1; k <= table.LineCount(); ++k) {
      result.lines.emplace_back(table.Line(k));
      const FieldCuts::Cuts cuts = m.cuts.OfLine(k);
      result.cuts.emplace_back(cuts.begin(), cuts.end());
    }
    result.last_line_ended = table.LastLineEnded();
    result.field_count = m.field_count;
    for (int n = 1; n <= kMaxColumns; ++n) result.widths.push_back(m.column_widths[n]);
    result.looks_like_utf8 = m.look.LooksLikeUtf8();
    const int length = ComputeRecordLength(m.column_widths, m.field_count);
    result.export_file = BuildExportFile("t", table, m, length, testing::SharedWorkers());
    Measurement uncut;
    uncut.column_widths = m.column_widths;
    uncut.field_count = m.field_count;
    EXPECT_EQ(BuildExportFile("t", table, uncut, length, testing::SharedWorkers()),
              result.export_file);
  } catch (const ModelLimitFailure& failure) {
    result.refusal = Refusal{static_cast<int>(failure.limit()), failure.line(), failure.column(),
                             failure.size()};
  }
  return result;
}

class Random {
 public:
  std::uint32_t operator()(std::uint32_t below) {
    state_ = state_ * 1103515245 + 12345;
    return (state_ >> 8) % below;
  }

 private:
  std::uint32_t state_ = 11;
};

// A field of one of the kinds the rules tell apart: plain, quoted, quoted around commas, with a
// quote inside or at one end only, of bytes beyond ASCII, near the widest a column takes.
std::string RandomField(Random& random) {
  static const std::string kKinds[] = {
      "",     "a",         "12",  "-3.5",         "\"q\"", "\"a,b\"",  "\"a,b,c\"",    "\"",
      "\"\"", "\"x",       "x\"", "\"a\"b\",c\"", ",\"",   "\x82\xa0", "\xe3\x81\x82", "\"\",\"",
      "a\nb", "\"1,2\"\"", "\x1a"};
  const std::uint32_t kind = random(24);
  if (kind < std::size(kKinds)) return kKinds[kind];
  const std::size_t width = kMaxWidth - 2 + random(5);
  std::string wide(width, 'w');
  return random(2) == 0 ? wide : "\"" + wide + "\"";
}

std::string RandomLine(Random& random) {
  const std::uint32_t shape = random(10);
  const std::uint32_t fields = shape == 0   ? kMaxColumns - 1 + random(3)  // near the most
                               : shape == 1 ? 150 + random(300)            // many commas
                                            : 1 + random(6);
  std::string line;
  for (std::uint32_t i = 0; i < fields; ++i) {
    if (i > 0) line += ',';
    line += shape == 1 ? std::string(random(3) == 0 ? "\"a,b\"" : "") : RandomField(random);
  }
  if (random(8) == 0) line += ',';  // a trailing comma
  return line;
}

std::string RandomInput(Random& random) {
  static const char* const kEnds[] = {"\r\n", "\r\n", "\r", "\n\r", "\r\n\r\n"};
  std::string bytes;
  const std::uint32_t lines = random(12);
  for (std::uint32_t k = 0; k < lines; ++k) {
    bytes += RandomLine(random);
    if (k + 1 < lines || random(2) == 0) bytes += kEnds[random(5)];
  }
  if (random(30) == 0) bytes += std::string(kMaxLineBytes + 1, 'L');
  return bytes;
}

// Every input, under limits that cut it in parts everywhere and under the usual ones: the sweep
// (CutLines, which also measures) gives what the loading as the file is read and then the
// measuring pass give, the export included.
TEST(LineSweepTest, MeasuresAsTheMeasuringPassAfterTheLoading) {
  Random random;
  std::vector<std::string> inputs;
  for (int n = 0; n < 1500; ++n) inputs.push_back(RandomInput(random));
  const std::string widest(kMaxWidth, 'w');
  inputs.push_back("a," + widest + "x\r\n" + std::string(kMaxLineBytes + 1, 'L'));  // the length
  inputs.push_back(std::string(kMaxColumns, ',') + "\r\n" + std::string(kMaxLineBytes + 1, 'L'));
  inputs.push_back("a\r\n" + std::string(kMaxColumns, ',') + "\r\nb," + widest + "x");
  inputs.push_back(",\"" + widest + "\",\"" + widest + "\"");  // quoted, the widest a column takes
  inputs.push_back("\"" + std::string(kMaxWidth + 1, ',') + "\"");
  for (const ConversionLimits limits : {ConversionLimits{.max_lines = 3, .part_unit = 1},
                                        ConversionLimits{.part_unit = 1}, ConversionLimits{}}) {
    for (const std::string& bytes : inputs) {
      const Measured read = MeasuredBy(limits, [&](LineTable& table) {
        FakeFileSystem files;  // read, not mapped: the lines are cut as they come
        files.files["in.csv"] = bytes;
        LoadLines(files, Path("in.csv"), table, testing::SharedWorkers());
      });
      const Measured swept = MeasuredBy(
          limits, [&](LineTable& table) { CutLines(bytes, table, testing::SharedWorkers()); });
      ASSERT_TRUE(swept == read) << ::testing::PrintToString(bytes.substr(0, 300)) << " max lines "
                                 << limits.max_lines << ", "
                                 << (read.refusal ? "refused" : "measured") << " when read, "
                                 << (swept.refusal ? "refused" : "measured") << " when swept";
    }
  }
}

// The sweep's measurement is taken once; asked again, the lines are measured anew, the same.
TEST(LineSweepTest, TheSweptMeasurementIsTakenOnce) {
  LineTable table;
  CutLines("ab,\"c,d\"\r\nx\r\n", table, testing::SharedWorkers());
  const std::optional<SweptMeasurement> swept = table.TakeSweptMeasurement();
  ASSERT_TRUE(swept.has_value());
  EXPECT_FALSE(table.TakeSweptMeasurement().has_value());
  const Measurement again = MeasureColumns(table, testing::SharedWorkers());
  EXPECT_EQ(again.field_count, swept->measurement.field_count);
  EXPECT_EQ(again.column_widths[2], 3);
  EXPECT_EQ(swept->measurement.column_widths[2], 3);
}

}  // namespace
}  // namespace csv2kvn
