// Raw bytes as a CSV file: loaded (whole, and through the file layer in reads of every size),
// measured and written into memory. The export must equal one derived independently by the plain
// reference rules, byte for byte; the only failure allowed is a refusal of input beyond the model,
// and exactly where the reference finds the model's bounds passed.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "csv/column_measure.h"
#include "csv/line_loader.h"
#include "csv/model_limits.h"
#include "export/export_file.h"
#include "fake_file_system.h"
#include "fault_injecting_file_system.h"
#include "fuzz_check.h"
#include "platform/path_syntax.h"
#include "reference_model.h"
#include "shared_workers.h"

namespace csv2kvn {
namespace {

constexpr std::string_view kSourceStem = "fuzz";  // C:\work\fuzz.csv

bool SameRefusal(const ModelLimitFailure& a, const ModelLimitFailure& b) {
  return a.limit() == b.limit() && a.line() == b.line() && a.column() == b.column() &&
         a.size() == b.size();
}

// The refusal the model's bounds call for, if any, by the reference rules.
std::optional<ModelLimitFailure> ExpectedRefusal(const std::vector<std::string>& lines,
                                                 std::vector<int>* widths, int* field_count) {
  for (std::size_t k = 1; k <= lines.size(); ++k) {
    if (k > static_cast<std::size_t>(kMaxLines)) return TooManyLines(static_cast<int>(k));
    if (lines[k - 1].size() > kMaxLineBytes) return LineTooLong(static_cast<int>(k));
  }
  widths->assign(kMaxColumns + 1, 0);
  *field_count = 0;
  for (std::size_t k = 1; k <= lines.size(); ++k) {
    const int line = static_cast<int>(k);
    const reference::LineMeasure measure = reference::Measure(lines[k - 1]);
    for (const auto& [n, width] : measure.widths) {
      if (n > kMaxColumns) return TooManyColumns(line);
      if (width > static_cast<std::size_t>(kMaxWidth)) return FieldTooWide(line, n, width);
      if (static_cast<int>(width) > (*widths)[n]) (*widths)[n] = static_cast<int>(width);
    }
    if (measure.columns > kMaxColumns) return TooManyColumns(line);
    if (measure.columns > *field_count) *field_count = measure.columns;
  }
  return std::nullopt;
}

void PutLe16(std::string& out, std::size_t at, unsigned value) {
  out[at] = static_cast<char>(value & 0xFF);
  out[at + 1] = static_cast<char>(value >> 8);
}

std::string Fit(std::string text, std::size_t length) {
  text.resize(length, ' ');
  return text;
}

std::string Record(char kind, char flag, const std::string& body, char trailer) {
  std::string record{kind, flag};
  record += body;
  record += '\0';
  record += trailer;
  record.append(106, '\0');
  return record;
}

std::string ExpectedExport(const std::vector<std::string>& lines, const std::vector<int>& widths,
                           int field_count) {
  int sum = 0;
  for (int n = 1; n <= field_count; ++n) sum += widths[n];
  const std::size_t record_length = static_cast<std::size_t>(sum + sum % 2);
  const unsigned record_count = static_cast<unsigned>(lines.size() + 5);

  std::string out(146, '\0');
  PutLe16(out, 0, static_cast<unsigned>(record_length));
  out[2] = 0x04;
  out[4] = static_cast<char>(field_count);
  PutLe16(out, 6, record_count);
  for (std::size_t i = 14; i < 30; ++i) out[i] = ' ';
  out[30] = 0x01;
  out[66] = 0x01;
  PutLe16(out, 68, record_count);
  for (std::size_t i = 110; i < 130; ++i) out[i] = ' ';

  std::string width_list = "F=";
  for (int n = 1; n <= field_count; ++n) width_list += std::to_string(widths[n]) + ",";
  const std::string tildes(record_length, '~');
  out += Record(0x01, 0x00, Fit("[fuzz]", record_length), 0x07);
  out += Record(0x02, 0x00, Fit(width_list, record_length), 0x03);
  out += Record(0x03, '\x80', tildes, 0x07);
  for (std::size_t k = 1; k <= lines.size(); ++k) {
    // Each cell at its column's fixed offset: the cells of the values in column order.
    std::string body;
    for (const auto& [n, value] : reference::Split(lines[k - 1])) {
      const std::size_t width = n <= field_count ? static_cast<std::size_t>(widths[n]) : 0;
      FUZZ_CHECK(value.size() <= width);  // no value is wider than its column
      body += reference::Cell(value, width);
    }
    FUZZ_CHECK(body.size() <= record_length);
    out += Record(k == 1 ? 0x03 : 0x04, 0x00, Fit(body, record_length), 0x07);
    if (k == 1) out += Record(0x03, '\x80', tildes, 0x07);
  }
  out += Record(0x00, '\x80', tildes, 0x07);
  return out;
}

// Walks the records of an export: every one RecordLength + 110 bytes, kinds, flags and trailers
// in their order.
void CheckFrames(const std::string& out, int line_count, int record_length) {
  const std::size_t size = static_cast<std::size_t>(record_length) + 110;
  FUZZ_CHECK(out.size() == ExportFileSize(line_count, record_length));
  FUZZ_CHECK(line_count == 0 ? out.size() == 586 : out.size() == 146 + (line_count + 5) * size);
  FUZZ_CHECK((out.size() - 146) % size == 0);
  const std::size_t records = (out.size() - 146) / size;
  for (std::size_t r = 0; r < records; ++r) {
    const unsigned char* record =
        reinterpret_cast<const unsigned char*>(out.data()) + 146 + r * size;
    unsigned kind = 0x04, flag = 0x00, trailer = 0x07;
    if (r == 0) kind = 0x01;
    if (r == 1) kind = 0x02, trailer = 0x03;
    if (r == 2 || (r == 4 && line_count > 0)) kind = 0x03, flag = 0x80;
    if (r == 3 && line_count > 0) kind = 0x03;
    if (r == records - 1) kind = 0x00, flag = 0x80, trailer = 0x07;
    FUZZ_CHECK(record[0] == kind && record[1] == flag);
    FUZZ_CHECK(record[record_length + 2] == 0x00 && record[record_length + 3] == trailer);
    for (std::size_t i = record_length + 4; i < size; ++i) FUZZ_CHECK(record[i] == 0x00);
  }
}

std::vector<std::string> TableLines(const LineTable& table) {
  std::vector<std::string> lines;
  for (int k = 1; k <= table.LineCount(); ++k) lines.emplace_back(table.Line(k));
  return lines;
}

// The in-memory file system with a size hint that may be wrong, as for a file that grows or
// shrinks while it is read.
class SizeHintFileSystem : public FakeFileSystem {
 public:
  std::uint64_t size_hint = 0;
  std::uint64_t SizeHint(FileHandle) override { return size_hint; }
};

// Loading through the file layer in reads of a few bytes, or unlimited ones, with a size hint
// that is right, missing, too small or too large: the same lines, or the same refusal.
void CheckLoadLines(const std::string& bytes, std::uint8_t mode,
                    const std::optional<std::vector<std::string>>& lines,
                    const std::optional<ModelLimitFailure>& load_refusal) {
  SizeHintFileSystem files;
  files.files["in.csv"] = bytes;
  FaultInjectingFileSystem fs(files);
  if (mode & 0x80) fs.max_read_size = 1 + mode % 16;
  const std::uint64_t size = bytes.size();
  const std::uint64_t hints[] = {size, 0, size / 2, size * 2 + 7};
  files.size_hint = hints[(mode >> 4) & 3];
  LineTable table;
  try {
    LoadLines(fs, Path("in.csv"), table, csv2kvn::testing::SharedWorkers());
  } catch (const ModelLimitFailure& failure) {
    FUZZ_CHECK(load_refusal && SameRefusal(failure, *load_refusal));
    FUZZ_CHECK(files.open_files() == 0);
    return;
  }
  FUZZ_CHECK(!load_refusal);
  FUZZ_CHECK(TableLines(table) == *lines);
  FUZZ_CHECK(files.open_files() == 0);
}

}  // namespace
}  // namespace csv2kvn

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace csv2kvn;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = reference::Lines(bytes);
  std::vector<int> widths;
  int field_count = 0;
  const std::optional<ModelLimitFailure> refusal = ExpectedRefusal(lines, &widths, &field_count);
  const bool refused_on_load =
      refusal && (refusal->limit() == ModelLimitFailure::Limit::kLines ||
                  refusal->limit() == ModelLimitFailure::Limit::kLineLength);

  CheckLoadLines(bytes, size == 0 ? 0 : data[size - 1],
                 refused_on_load ? std::nullopt : std::optional(lines),
                 refused_on_load ? refusal : std::nullopt);

  LineTable table;
  Measurement measurement;
  try {
    CutLines(bytes, table, csv2kvn::testing::SharedWorkers());
    FUZZ_CHECK(TableLines(table) == lines);
    measurement = MeasureColumns(table, csv2kvn::testing::SharedWorkers());
  } catch (const ModelLimitFailure& failure) {
    FUZZ_CHECK(refusal && SameRefusal(failure, *refusal));
    return 0;
  }
  FUZZ_CHECK(!refusal);
  FUZZ_CHECK(measurement.field_count == field_count);
  for (int n = 1; n <= kMaxColumns; ++n) FUZZ_CHECK(measurement.column_widths[n] == widths[n]);

  const int record_length = ComputeRecordLength(measurement.column_widths, measurement.field_count);
  FUZZ_CHECK(record_length % 2 == 0);
  const std::string out = BuildExportFile(kSourceStem, table, measurement, record_length,
                                          csv2kvn::testing::SharedWorkers());
  CheckFrames(out, table.LineCount(), record_length);
  FUZZ_CHECK(out == ExpectedExport(lines, widths, field_count));
  return 0;
}
