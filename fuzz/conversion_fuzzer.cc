// A whole conversion through the in-memory file system, with the atomic replacement, the sweep
// of leftovers, injected failures and refused thread starts, on CSV files expanded from a small
// description, so that a few bytes of input reach files of many lines, long lines and the sizes
// at which the passes run on several cores. The export must be the one the in-memory pipeline
// makes, or the earlier one after a failure; nothing may be left behind or open.
//
// Each input's work is bounded (kMaxExpandedBytes of CSV, kMaxExportBytes of export; an input
// beyond is rejected), and the model is scaled down by the fuzzer's own line limit and unit of
// line work: 250 lines in place of 32000, 1 KiB in place of 64 KiB, so that an input of a
// few KiB reaches the line limit, several cores in each pass and several batches of records,
// and mutation finds them at hundreds of inputs a second.
//
// The description: byte 0 the setup (bit 0 an earlier export, bit 1 planted files, bits 2-3 the
// read size, bits 4-7 how many threads may start, 15 for no limit); byte 1 the operation to fail
// (0 for none); byte 2 its code; then segments, each: two bytes of line count less one, a byte
// of stretch less one, a byte of line end (CR LF, CR, none, LF), a byte of length and that many
// bytes of a line's template; the template, stretched, with its end, repeated count times.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "csv/column_measure.h"
#include "csv/line_loader.h"
#include "csv/line_ranges.h"
#include "csv/model_limits.h"
#include "export/export_file.h"
#include "fake_file_system.h"
#include "fault_injecting_file_system.h"
#include "fuzz_check.h"
#include "job/conversion.h"
#include "platform/failure.h"
#include "platform/path_syntax.h"
#include "platform/threads.h"
#include "shared_workers.h"

namespace csv2kvn {

namespace {

// Few lines and a small unit of line work, so that small inputs reach the line limit, several
// parts and several batches.
constexpr ConversionLimits kLimits{.max_lines = 250, .part_unit = 1024};

// Past 8 KiB of lines the measuring takes two cores; past 16 KiB the export has two batches,
// past 4 KiB of a batch its records take two cores.
constexpr std::size_t kMaxExpandedBytes = std::size_t{16} << 10;
constexpr std::uint64_t kMaxExportBytes = std::uint64_t{64} << 10;
constexpr const char* kSource = "data/in.csv";
constexpr const char* kExport = "out/temp.kvn";
constexpr const char* kLeftover = "out/.~kvnaaaaaa.tmp";  // a killed run's
constexpr const char* kForeign = "out/notes.tmp";         // someone else's
const std::string kEarlier = "earlier export";

std::string Expand(std::string_view description) {
  static constexpr std::string_view kEnds[] = {"\r\n", "\r", "", "\n"};
  std::string csv;
  while (description.size() >= 5 && csv.size() < kMaxExpandedBytes) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(description[i]); };
    const std::size_t count = (byte(0) | byte(1) << 8) + 1u;
    const std::size_t stretch = byte(2) + 1u;
    const std::string_view end = kEnds[byte(3) % 4];
    const std::size_t length = std::min<std::size_t>(byte(4), description.size() - 5);
    const std::string_view piece = description.substr(5, length);
    description.remove_prefix(5 + length);
    std::string line;
    for (std::size_t i = 0; i < stretch && line.size() < kMaxExpandedBytes; ++i) line += piece;
    line += end;
    if (line.empty()) continue;
    for (std::size_t i = 0; i < count && csv.size() < kMaxExpandedBytes; ++i) csv += line;
  }
  return csv;
}

struct Expected {
  std::optional<std::string> export_bytes;  // when the input is within the model
  std::optional<ModelLimitFailure> refusal;
  bool too_large = false;  // an export beyond kMaxExportBytes: not converted
};

// The in-memory pipeline, which the other fuzzer checks against the reference rules, on the
// calling thread alone: the threads' work is checked against it, and none are started twice.
Expected InMemory(const std::string& csv) {
  const ThreadStartFailuresForTesting no_threads(0);
  try {
    LineTable table(kLimits);
    CutLines(csv, table, csv2kvn::testing::SharedWorkers());
    const Measurement measurement = MeasureColumns(table, csv2kvn::testing::SharedWorkers());
    const int record_length =
        ComputeRecordLength(measurement.column_widths, measurement.field_count);
    if (ExportFileSize(table.LineCount(), record_length) > kMaxExportBytes) {
      return {std::nullopt, std::nullopt, true};
    }
    return {
        BuildExportFile("in", table, measurement, record_length, csv2kvn::testing::SharedWorkers()),
        std::nullopt};
  } catch (const ModelLimitFailure& failure) {
    return {std::nullopt, failure};
  }
}

bool SameRefusal(const ModelLimitFailure& a, const ModelLimitFailure& b) {
  return a.limit() == b.limit() && a.line() == b.line() && a.column() == b.column() &&
         a.size() == b.size();
}

}  // namespace
}  // namespace csv2kvn

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace csv2kvn;
  if (size < 3) return 0;
  const std::uint8_t setup = data[0];
  const int fail_at = data[1];
  static constexpr ErrorCode kCodes[] = {2, 3, 5, 29, 31, 32, 112};
  const ErrorCode code = kCodes[data[2] % std::size(kCodes)];
  const std::string csv = Expand({reinterpret_cast<const char*>(data) + 3, size - 3});
  const Expected expected = InMemory(csv);
  if (expected.too_large) return -1;  // kept out of the corpus

  FakeFileSystem files;
  files.folders = {"data", "out"};
  files.files[kSource] = csv;
  if (setup & 1) files.files[kExport] = kEarlier;
  // A killed run's leftover begins as an export begins; a file of another name is someone's.
  if (setup & 2) {
    files.files[kLeftover] = std::string("\x00\x00\x04\x00left", 8);
    files.files[kForeign] = "left";
  }
  FaultInjectingFileSystem fs(files);
  static constexpr std::size_t kReadSizes[] = {static_cast<std::size_t>(-1), 1 << 20, 65536, 4093};
  fs.max_read_size = kReadSizes[(setup >> 2) & 3];
  if (fail_at > 0) fs.FailOperation(fail_at, code);
  const int threads_allowed = setup >> 4;
  std::optional<ThreadStartFailuresForTesting> thread_failures;
  if (threads_allowed < 15) thread_failures.emplace(threads_allowed);

  std::optional<IoFailure> io_failure;
  std::optional<ModelLimitFailure> refusal;
  try {
    LineTable table(kLimits);
    ConvertCsvFile(fs, Path(kSource), Path(kExport), kPosixSyntax, table);
  } catch (const IoFailure& failure) {
    io_failure = failure;
  } catch (const ModelLimitFailure& failure) {
    refusal = failure;
  }

  const auto& log = fs.log();
  const bool fault_happened = fail_at > 0 && static_cast<std::size_t>(fail_at) <= log.size();
  const FsOp failed_op = fault_happened ? log[fail_at - 1] : FsOp::kOpenForReading;
  // The sweep's failure is ignored; a broken pipe does not come from kCodes.
  const bool fault_counts = fault_happened && failed_op != FsOp::kRemoveLeftovers;
  const bool failure_reported = io_failure && io_failure->code() == code;
  const bool refusal_reported =
      refusal && expected.refusal && SameRefusal(*refusal, *expected.refusal);
  if (fault_counts && expected.refusal && failed_op == FsOp::kClose) {
    // The source's close fails after the refusal when the reading found it, before it else.
    FUZZ_CHECK(failure_reported || refusal_reported);
  } else if (fault_counts) {
    FUZZ_CHECK(failure_reported);
  } else if (expected.refusal) {
    FUZZ_CHECK(refusal_reported);
  } else {
    FUZZ_CHECK(!io_failure && !refusal);
  }

  const bool replaced = !io_failure && !refusal;
  const bool moved = replaced || (fault_counts && failed_op == FsOp::kSyncFolderOf);
  if (moved) {
    FUZZ_CHECK(files.files.count(kExport) && files.files[kExport] == *expected.export_bytes);
  } else if (setup & 1) {
    FUZZ_CHECK(files.files.count(kExport) && files.files[kExport] == kEarlier);
  } else {
    FUZZ_CHECK(files.files.count(kExport) == 0);
  }
  // Nothing left but the export, the source and the foreign file; the leftover went wherever
  // the sweep ran and did not fail.
  bool swept = false;
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (log[i] == FsOp::kRemoveLeftovers && !(fault_happened && i + 1 == std::size_t(fail_at)))
      swept = true;
  }
  std::size_t allowed = 1 + files.files.count(kExport);
  if (setup & 2) allowed += 1 + (swept ? 0 : 1);
  FUZZ_CHECK(files.files.size() == allowed);
  if (setup & 2) FUZZ_CHECK(files.files[kForeign] == "left");
  FUZZ_CHECK(files.open_files() == 0);
  return 0;
}
