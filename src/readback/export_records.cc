/*
 * Reads an export front to back: Open copies the header, title and format record into strings, and
 * Next then gives one record per call as views. Open must succeed before Next is called, because
 * the record size comes from the header. The reader's offset and next_number_ advance together,
 * and a read that fails or falls short leaves its details in error_ or the cut fields.
 */
#include "readback/export_records.h"

#include <algorithm>

namespace csv2kvn::readback {

bool IsLineRecord(const Record& record) {
  switch (record.role) {
    case RecordRole::kSeparator:
    case RecordRole::kClosing:
      return false;
    default:
      return record.number >= 4;
  }
}

std::string_view ExportRecords::BodyOf(std::string_view record) const {
  // substr throws when its start lies past the end, so short records leave here; a cut body is
  // just clamped.
  if (record.size() <= kvn::kFrameHeadSize) return {};
  return record.substr(kvn::kFrameHeadSize, static_cast<std::size_t>(header_.record_length));
}

ReadStatus ExportRecords::ReadWhole(std::size_t size, std::uint64_t number, std::string* out) {
  std::string_view bytes;
  // Taken before the read, which moves the reader on.
  const std::uint64_t offset = reader_.offset();
  if ((error_ = reader_.Take(size, &bytes))) return ReadStatus::kFailed;
  if (bytes.size() < size) {
    cut_offset_ = offset + bytes.size();
    cut_record_ = number;
    return ReadStatus::kCut;
  }
  out->assign(bytes);
  return ReadStatus::kRecord;
}

ReadStatus ExportRecords::Open() {
  ReadStatus status = ReadWhole(kvn::kHeaderSize, 0, &header_bytes_);
  if (status != ReadStatus::kRecord) return status;
  header_ = ParseHeader(header_bytes_);
  const std::size_t size = RecordSize(header_.record_length);
  if ((status = ReadWhole(size, 1, &title_)) != ReadStatus::kRecord) return status;
  if ((status = ReadWhole(size, 2, &format_)) != ReadStatus::kRecord) return status;
  layout_ = ReadColumnLayout(format_body(), header_);
  return ReadStatus::kRecord;
}

ReadStatus ExportRecords::Next(Record* record) {
  const std::size_t size = RecordSize(header_.record_length);
  record->number = next_number_++;
  record->offset = reader_.offset();
  if ((error_ = reader_.Take(size, &record->bytes))) return ReadStatus::kFailed;
  // At the end the role and body still hold what an earlier call left in them.
  if (record->bytes.empty()) return ReadStatus::kEnd;
  const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(record->bytes[at]); };
  record->role =
      record->bytes.size() >= kvn::kFrameHeadSize ? RoleOf(byte(0), byte(1)) : RecordRole::kUnknown;
  record->body = BodyOf(record->bytes);
  if (record->bytes.size() == size) return ReadStatus::kRecord;
  cut_offset_ = record->offset + record->bytes.size();
  cut_record_ = record->number;
  return ReadStatus::kCut;
}

}  // namespace csv2kvn::readback
