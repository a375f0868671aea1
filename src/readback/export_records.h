// An export file read front to back for show, csv and diff: the header, the title and format
// records kept, then one record at a time in a bounded buffer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "readback/chunk_reader.h"
#include "readback/export_header.h"
#include "readback/record_check.h"
#include "readback/width_list.h"

namespace csv2kvn::readback {

/// One record as read: whole, or cut where the file ends.
struct Record {
  std::uint64_t number = 0;  // from 1, the title record first
  std::uint64_t offset = 0;
  RecordRole role = RecordRole::kUnknown;  // by its kind and flag bytes
  std::string_view bytes;                  // the record's bytes, fewer than its size if cut
  std::string_view body;                   // the part of the body that `bytes` holds
};

/// kRefused: Open found a file larger than any export of its header (fault() says how), and
/// read no record.
enum class ReadStatus { kRecord, kEnd, kCut, kFailed, kRefused };

/// Whether `record` becomes a CSV line: the heading record and every body record, and a record
/// of any other bytes from record 4 on, which is shown rather than passed over.
bool IsLineRecord(const Record& record);

class ExportRecords {
 public:
  explicit ExportRecords(ChunkReader& reader) : reader_(reader) {}

  /// Reads the header, the title record and the format record. kCut when the file ends before
  /// they are whole (cut_offset() tells where), kFailed when a read fails (error()), kRefused
  /// before any record where the file's size is known and larger than its header allows.
  ReadStatus Open();

  /// The next record, from record 3 on, whatever its kind; kEnd after the last whole one or
  /// the last one the header announces (bytes after it are noted: trailing()), kCut for a last
  /// one that is not whole (in *record).
  ReadStatus Next(Record* record);

  /// Reads the records left, to the end of the file, so that fault() has seen them all. Gives
  /// kEnd, or kCut or kFailed as Next does.
  ReadStatus Drain();

  /// The first inconsistency of what was read so far, as `kvn check` finds it (the header, the
  /// file's size where known, each record read, where the file ends); none while all is sound.
  const std::optional<Inconsistency>& fault() const { return fault_; }
  /// After kRefused: how the file's size departs from the header's.
  const std::optional<Inconsistency>& refusal() const { return refusal_; }

  const HeaderFields& header() const { return header_; }
  std::string_view header_bytes() const { return header_bytes_; }
  std::string_view title_record() const { return title_; }
  std::string_view format_record() const { return format_; }
  std::string_view title_body() const { return BodyOf(title_); }
  std::string_view format_body() const { return BodyOf(format_); }
  const ColumnLayout& layout() const { return layout_; }
  /// The records the header announces.
  std::uint64_t expected_records() const { return RecordsInFile(header_.record_count); }

  /// Whether bytes follow the records the header announces.
  bool trailing() const { return trailing_; }
  /// The number of the last whole record read so far (2 once opened).
  std::uint64_t last_whole() const { return last_whole_; }

  ErrorCode error() const { return error_; }
  /// Where the file ended inside a record (after kCut).
  std::uint64_t cut_offset() const { return cut_offset_; }
  /// The record it ended in: 0 for the header.
  std::uint64_t cut_record() const { return cut_record_; }

 private:
  std::string_view BodyOf(std::string_view record) const;
  ReadStatus ReadWhole(std::size_t size, std::uint64_t number, std::string* out);
  void Note(std::optional<Inconsistency> fault);
  void CheckRecord(const Record& record, ReadStatus status);

  ChunkReader& reader_;
  HeaderFields header_;
  std::string header_bytes_;
  std::string title_;
  std::string format_;
  ColumnLayout layout_;
  std::uint64_t next_number_ = 3;
  ErrorCode error_ = error::kSuccess;
  std::uint64_t cut_offset_ = 0;
  std::uint64_t cut_record_ = 0;
  std::uint64_t last_whole_ = 0;
  bool trailing_ = false;
  std::optional<RecordCheck> check_;
  std::optional<Inconsistency> fault_;
  std::optional<Inconsistency> refusal_;
};

}  // namespace csv2kvn::readback
