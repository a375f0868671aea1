// Raw bytes as an export file for kvn: checked, shown, written as CSV and compared with itself,
// through the file layer in reads of several sizes. Nothing may crash or read past the bytes
// (ASan watches), the reader's buffer stays bounded, the check's verdict is the same however
// the bytes arrive and show's is the same, and the CSV is the same in one pass or several.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fake_file_system.h"
#include "fault_injecting_file_system.h"
#include "fuzz_check.h"
#include "readback/chunk_reader.h"
#include "readback/csv_writer.h"
#include "readback/export_diff.h"
#include "readback/export_records.h"
#include "readback/structure_check.h"
#include "readback/table_render.h"

namespace csv2kvn::readback {
namespace {

constexpr std::size_t kChunk = 4096;
// The largest record: a body of 65535 bytes and its frame.
constexpr std::size_t kMaxBuffer = std::max<std::size_t>(kChunk, 65535 + kvn::kFrameSize);

struct File {
  File(const std::string& bytes, std::size_t max_read) {
    files.files["f"] = bytes;
    fs.max_read_size = max_read;
    fs.OpenForReading(Path("f"), &handle);
  }
  FakeFileSystem files;
  FaultInjectingFileSystem fs{files};
  FileHandle handle = 0;
};

std::optional<Inconsistency> Check(const std::string& bytes, std::size_t max_read) {
  File file(bytes, max_read);
  ChunkReader reader(file.fs, file.handle, kChunk);
  const CheckOutcome outcome = CheckExport(reader);
  FUZZ_CHECK(outcome.read_error == error::kSuccess);
  FUZZ_CHECK(reader.capacity() <= kMaxBuffer);
  if (outcome.inconsistency) FUZZ_CHECK(outcome.inconsistency->offset <= bytes.size());
  return outcome.inconsistency;
}

// An export opened for show, csv and diff, read in pieces of at most `max_read` bytes.
struct Opened {
  Opened(const std::string& bytes, std::size_t max_read)
      : file(bytes, max_read), reader(file.fs, file.handle, kChunk), records(reader) {
    status = records.Open();
  }
  File file;
  ChunkReader reader;
  ExportRecords records;
  ReadStatus status;
};

// `sound`: check found no fault. Show finds one exactly where check does; the CSV is the same
// read once with its records held and read again for each pass.
void ShowAndCsv(const std::string& bytes, bool sound) {
  Opened shown(bytes, static_cast<std::size_t>(-1));
  if (shown.status != ReadStatus::kRecord) return;
  StringSink table;
  if (RenderTable(shown.records, {}, "#", table) == ReadStatus::kEnd) shown.records.Drain();
  FUZZ_CHECK(shown.reader.capacity() <= kMaxBuffer);
  FUZZ_CHECK(shown.records.fault().has_value() != sound);
  const auto warned = [](const CsvWarning& w) { FUZZ_CHECK(w.column >= 1 && w.record >= 4); };
  Opened held(bytes, 3);
  FUZZ_CHECK(held.status == ReadStatus::kRecord);
  StringSink csv;
  const CsvOutcome once = WriteCsv(held.records, csv, warned);
  FUZZ_CHECK(held.reader.capacity() <= kMaxBuffer);
  Opened first(bytes, 5);
  std::unique_ptr<Opened> again;
  StringSink passes_csv;
  const CsvOutcome passes = WriteCsv(first.records, passes_csv, warned, [&] {
    again = std::make_unique<Opened>(bytes, 11);
    return &again->records;
  });
  FUZZ_CHECK(!passes.changed && passes.status == once.status && passes.lines == once.lines);
  FUZZ_CHECK(passes_csv.text == csv.text);
  FUZZ_CHECK(passes.drift.has_value() == once.drift.has_value());
}

void DiffWithItself(const std::string& bytes) {
  File a(bytes, static_cast<std::size_t>(-1)), b(bytes, 7);
  ChunkReader ra(a.fs, a.handle, kChunk), rb(b.fs, b.handle, kChunk);
  ExportRecords ea(ra), eb(rb);
  if (ea.Open() != ReadStatus::kRecord) return;
  FUZZ_CHECK(eb.Open() == ReadStatus::kRecord);
  const DiffOutcome outcome = DiffExports(ea, eb);
  FUZZ_CHECK(outcome.error == error::kSuccess);
  FUZZ_CHECK(outcome.difference.kind == DifferenceKind::kNone);
}

}  // namespace
}  // namespace csv2kvn::readback

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace csv2kvn::readback;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto whole = Check(bytes, static_cast<std::size_t>(-1));
  for (std::size_t max_read : {1, 13}) {
    const auto piecewise = Check(bytes, max_read);
    FUZZ_CHECK(whole.has_value() == piecewise.has_value());
    if (whole) FUZZ_CHECK(whole->fault == piecewise->fault && whole->offset == piecewise->offset);
  }
  ShowAndCsv(bytes, !whole.has_value());
  DiffWithItself(bytes);
  return 0;
}
