// Raw bytes as an export file for kvn: checked, shown, written as CSV and compared with itself,
// through the file layer in reads of several sizes. Nothing may crash or read past the bytes
// (ASan watches), the reader's buffer stays bounded, and the check's verdict is the same
// however the bytes arrive.
#include <algorithm>
#include <cstddef>
#include <cstdint>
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
    fs.OpenForReading("f", &handle);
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

void ShowAndCsv(const std::string& bytes) {
  File file(bytes, static_cast<std::size_t>(-1));
  ChunkReader reader(file.fs, file.handle, kChunk);
  ExportRecords records(reader);
  if (records.Open() != ReadStatus::kRecord) return;
  StringSink table;
  RenderTable(records, {}, "#", table);
  FUZZ_CHECK(reader.capacity() <= kMaxBuffer);
  File again(bytes, 3);
  ChunkReader reader2(again.fs, again.handle, kChunk);
  ExportRecords records2(reader2);
  FUZZ_CHECK(records2.Open() == ReadStatus::kRecord);
  StringSink csv;
  WriteCsv(records2, csv, [](const CsvWarning& w) { FUZZ_CHECK(w.column >= 1 && w.record >= 4); });
  FUZZ_CHECK(reader2.capacity() <= kMaxBuffer);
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
  ShowAndCsv(bytes);
  DiffWithItself(bytes);
  return 0;
}
