#include "export/export_file.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "csv/line_ranges.h"
#include "export/cell_format.h"
#include "export/record.h"
#include "format/kvn_format.h"
#include "platform/replacement_file.h"

namespace csv2kvn {
namespace {

constexpr std::size_t kExtensionBytes = 4;

// Body records are made and written in batches of 16 units of line work (1 MiB), each made in up
// to 8 parts.
constexpr std::size_t kBatchUnits = 16;
constexpr std::size_t kPartsPerBatch = 8;
std::size_t BatchBytes(const LineTable& table) { return kBatchUnits * table.limits().part_unit; }

// The buffer of the records before the body, and of the closing record, of the export file.
constexpr std::size_t kSmallRecordsBuffer = std::size_t{64} << 10;

// A ReplacementFile-like sink that collects the content in memory; a batch of body records is
// made in place.
class StringOut {
 public:
  char* BatchRoom(std::size_t size, bool) { return Extend(size); }
  void WriteBatch(const char*, std::size_t) {}

  /// The whole content's room at once: growing by doubling would hold the old and the new
  /// buffer together, up to three times the content, at the end.
  void Reserve(std::uint64_t size) { content_.reserve(static_cast<std::size_t>(size)); }
  char* Extend(std::size_t size) {
    content_.resize(content_.size() + size);
    return content_.data() + content_.size() - size;
  }
  void Append(std::string_view bytes) { content_.append(bytes); }
  std::string Take() { return std::move(content_); }

 private:
  std::string content_;
};

// The export file as a sink of batches: two buffers taken in turn, so that the workers fill one
// batch while the calling thread writes the one before (its copy into the system's cache). A
// batch made after the one before is written, on the calling thread alone, takes the same
// buffer again: one core touches no second buffer (some 250 more page faults, 2 % of the
// typical shape's time).
class BatchedFile {
 public:
  explicit BatchedFile(ReplacementFile& file) : file_(file) {}
  char* Extend(std::size_t size) { return file_.Extend(size); }
  void Append(std::string_view bytes) { file_.Append(bytes); }
  /// Room for the next batch; `after_write`: it is made once the batch before is written.
  char* BatchRoom(std::size_t size, bool after_write) {
    if (!after_write) ++next_;
    Buffer& buffer = buffers_[next_ % 2];
    if (buffer.capacity < size) {
      buffer.data = std::make_unique_for_overwrite<char[]>(size);  // each byte is filled
      buffer.capacity = size;
    }
    return buffer.data.get();
  }
  void WriteBatch(const char* data, std::size_t size) { file_.WriteThrough(data, size); }

 private:
  struct Buffer {
    std::unique_ptr<char[]> data;
    std::size_t capacity = 0;
  };
  ReplacementFile& file_;
  Buffer buffers_[2];
  unsigned next_ = 0;
};

template <typename Out>
void WriteTextRecord(Out& out, kvn::RecordType type, std::string_view text,
                     std::size_t record_length) {
  char* record = out.Extend(record_length + kvn::kFrameSize);
  WriteFrame(type, record_length, record);
  FitToLength(text, record_length, record + kvn::kFrameHeadSize);
}

template <typename Out>
void WriteSeparatorRecord(Out& out, kvn::RecordType type, std::size_t record_length) {
  char* record = out.Extend(record_length + kvn::kFrameSize);
  WriteFrame(type, record_length, record);
  std::memset(record + kvn::kFrameHeadSize, kvn::kSeparatorFill, record_length);
}

// The record of line `k`: its body first, which may overwrite the frame's tail.
void FillLineRecord(kvn::RecordType type, const LineTable& table, int k, const BodyLayout& layout,
                    char* record) {
  static_assert(kBodySpill <= kvn::kFrameTailSize);
  BuildRecordBody(table, k, layout, record + kvn::kFrameHeadSize);
  WriteFrame(type, layout.record_length, record);
}

template <typename Out>
void WriteLineRecord(Out& out, kvn::RecordType type, const LineTable& table, int k,
                     const Measurement& measurement, std::size_t record_length) {
  FillLineRecord(type, table, k, BodyLayout(table, measurement, record_length),
                 out.Extend(record_length + kvn::kFrameSize));
}

// The body records of lines `first` to `last`, which all have the same size and so a place in
// the file known in advance: they are made in batches, each batch's records filled on several
// cores at once while the calling thread writes the batch before.
template <typename Out>
void WriteBodyRecords(Out& out, LineWorkers& workers, const LineTable& table, int first, int last,
                      const Measurement& measurement, std::size_t record_length) {
  const std::size_t batch_bytes = BatchBytes(table);
  const std::size_t record_size = record_length + kvn::kFrameSize;
  const BodyLayout layout(table, measurement, record_length);
  const int lines_per_batch = static_cast<int>(std::max<std::size_t>(1, batch_bytes / record_size));
  const char* made = nullptr;  // the batch made in the round before, not yet written
  std::size_t made_size = 0;
  const std::function<void()> write_made = [&] {
    if (made != nullptr) out.WriteBatch(made, made_size);
  };
  for (int begin = first; begin <= last; begin += lines_per_batch) {
    const int end = std::min(last, begin + lines_per_batch - 1);
    const std::size_t size = static_cast<std::size_t>(end - begin + 1) * record_size;
    // One part runs on the calling thread after the write beside it (WorkerPool::Run).
    const int parts = PartsFor(size, batch_bytes / kPartsPerBatch);
    char* batch = out.BatchRoom(size, parts <= 1);
    ForEachLineRange(
        workers, begin, end, parts,
        [&](int, int part_first, int part_last) {
          for (int k = part_first; k <= part_last; ++k) {
            FillLineRecord(kvn::kBodyRecord, table, k, layout,
                           batch + static_cast<std::size_t>(k - begin) * record_size);
          }
        },
        write_made);
    made = batch;
    made_size = size;
  }
  write_made();
}

}  // namespace

std::string BuildWidthList(const ColumnWidths& column_widths, int field_count) {
  std::string list = "F=";
  for (int n = 1; n <= field_count; ++n) {
    list += std::to_string(column_widths[n]);
    list += ',';
  }
  return list;
}

std::string_view SourceStem(std::string_view name) {
  // Four bytes go whatever they are, even half of a double-byte character.
  return name.size() > kExtensionBytes ? name.substr(0, name.size() - kExtensionBytes)
                                       : std::string_view();
}

std::uint64_t ExportFileSize(int line_count, int record_length) {
  const std::uint64_t records =
      static_cast<std::uint64_t>(line_count) +
      (line_count == 0 ? kvn::kRecordsBeyondLines - 1 : kvn::kRecordsBeyondLines);
  return kvn::kHeaderSize + records * (static_cast<std::uint64_t>(record_length) + kvn::kFrameSize);
}

template <typename Out>
void WriteExportContent(Out& out, LineWorkers& workers, std::string_view source_stem,
                        const LineTable& table, const Measurement& measurement, int record_length) {
  const std::size_t body = static_cast<std::size_t>(record_length);
  const ColumnWidths& widths = measurement.column_widths;
  const int line_count = table.LineCount();

  const auto header =
      BuildHeader(record_length, measurement.field_count, line_count + kvn::kRecordsBeyondLines);
  out.Append(std::string_view(header.data(), header.size()));
  std::string title = "[";
  title.append(source_stem).append("]");
  WriteTextRecord(out, kvn::kTitleRecord, title, body);
  WriteTextRecord(out, kvn::kFormatRecord, BuildWidthList(widths, measurement.field_count), body);
  WriteSeparatorRecord(out, kvn::kSeparatorRecord, body);
  if (line_count >= 1) {
    WriteLineRecord(out, kvn::kHeadingRecord, table, 1, measurement, body);
    WriteSeparatorRecord(out, kvn::kSeparatorRecord, body);
    WriteBodyRecords(out, workers, table, 2, line_count, measurement, body);
  }
  WriteSeparatorRecord(out, kvn::kClosingRecord, body);
}

ContentMark ExportMark() {
  static constexpr char kMark[] = {static_cast<char>(kvn::kHeaderMark), 0};
  return {kvn::kHeaderMarkOffset, std::string_view(kMark, sizeof kMark)};
}

void WriteExportFile(FileSystem& file_system, const Path& export_path, std::string_view source_stem,
                     const LineTable& table, const Measurement& measurement, int record_length,
                     LineWorkers& workers) {
  ReplacementFile file(file_system, export_path, ExportFileSize(table.LineCount(), record_length),
                       ExportMark(), kSmallRecordsBuffer);
  BatchedFile batches(file);
  WriteExportContent(batches, workers, source_stem, table, measurement, record_length);
  file.Commit();
}

std::string BuildExportFile(std::string_view source_stem, const LineTable& table,
                            const Measurement& measurement, int record_length,
                            LineWorkers& workers) {
  StringOut out;
  out.Reserve(ExportFileSize(table.LineCount(), record_length));
  WriteExportContent(out, workers, source_stem, table, measurement, record_length);
  return out.Take();
}

}  // namespace csv2kvn
