// Export files for the reader's tests: made in memory by the converter's own core, and read
// back through the fake file system in reads of any size.
#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "csv/column_measure.h"
#include "csv/line_loader.h"
#include "export/export_file.h"
#include "fake_file_system.h"
#include "fault_injecting_file_system.h"
#include "platform/path_syntax.h"
#include "readback/chunk_reader.h"
#include "readback/export_records.h"
#include "shared_workers.h"

namespace csv2kvn::readback {

/// The export that the converter writes for `csv` read from `source_path`.
inline std::string ExportOf(const std::string& csv,
                            std::string_view source_path = "C:\\work\\fruit.csv") {
  LineTable table;
  CutLines(csv, table, testing::SharedWorkers());
  const Measurement m = MeasureColumns(table, testing::SharedWorkers());
  return BuildExportFile(SourceStem(FileNamePart(source_path, kCp932WindowsSyntax)), table, m,
                         ComputeRecordLength(m.column_widths, m.field_count),
                         testing::SharedWorkers());
}

/// A file of tests/data.
inline std::string TestData(const std::string& name) {
  std::ifstream in(std::string(KVN_TEST_DATA) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// `bytes` as an open file of the fake file system, with a reader over it.
class MemoryFile {
 public:
  explicit MemoryFile(std::string bytes, std::size_t chunk_size = ChunkReader::kDefaultChunkSize,
                      std::size_t max_read = static_cast<std::size_t>(-1)) {
    files_.files["f.kvn"] = std::move(bytes);
    fs_.max_read_size = max_read;
    fs_.OpenForReading(Path("f.kvn"), &handle_);
    reader_ = std::make_unique<ChunkReader>(fs_, handle_, chunk_size);
  }
  ChunkReader& reader() { return *reader_; }

 private:
  FakeFileSystem files_;
  FaultInjectingFileSystem fs_{files_};
  FileHandle handle_ = 0;
  std::unique_ptr<ChunkReader> reader_;
};

/// An export opened for show, csv and diff.
class OpenExport {
 public:
  explicit OpenExport(std::string bytes) : file_(std::move(bytes)), records_(file_.reader()) {
    status_ = records_.Open();
  }
  ExportRecords& records() { return records_; }
  ReadStatus status() const { return status_; }

 private:
  MemoryFile file_;
  ExportRecords records_;
  ReadStatus status_;
};

}  // namespace csv2kvn::readback
