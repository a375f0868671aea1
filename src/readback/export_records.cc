/*
 * Reads an export file front to back through one ChunkReader and checks what passes. Open has to
 * return kRecord before Next or Drain is called, as it parses the header, creates check_ and
 * brings the reader to record 3. The header, title and format records are copied into members,
 * while later records reach the caller as views filled by the reader, without a copy here. Faults
 * from these steps meet in Note, which keeps the first.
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

// For a cut record substr stops where the bytes do, giving the part of the body present; for a
// whole one the length leaves the tail out. The size test avoids the exception substr throws for a
// start past the end.
std::string_view ExportRecords::BodyOf(std::string_view record) const {
  if (record.size() <= kvn::kFrameHeadSize) return {};
  return record.substr(kvn::kFrameHeadSize, static_cast<std::size_t>(header_.record_length));
}

ReadStatus ExportRecords::ReadWhole(std::size_t size, std::uint64_t number, std::string* out) {
  std::string_view bytes;
  // Taken before the read, so that a title record at 146 with only 50 bytes left gives cut_offset_
  // 196.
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

void ExportRecords::Note(std::optional<Inconsistency> fault) {
  // Later faults are dropped, so callers may report without asking whether one is already known.
  if (fault && !fault_) fault_ = fault;
}

ReadStatus ExportRecords::Open() {
  ReadStatus status = ReadWhole(kvn::kHeaderSize, 0, &header_bytes_);
  if (status != ReadStatus::kRecord) return status;
  header_ = ParseHeader(header_bytes_);
  Note(CheckHeader(header_bytes_));
  // The header fixes the file's size: a file larger than that is refused before its records
  // are read, so that the work stays within what the header announces. (A shorter one is read
  // to where it ends, which is told then.)
  if (reader_.known_size() > ExportSize(header_)) {
    // An earlier header fault stays in fault_, while refusal_ still tells how the size departs.
    if ((refusal_ = CheckFileSize(header_, reader_.known_size()))) {
      Note(refusal_);
      return ReadStatus::kRefused;
    }
  }
  check_.emplace(header_, expected_records());
  const std::size_t size = RecordSize(header_.record_length);
  if ((status = ReadWhole(size, 1, &title_)) != ReadStatus::kRecord) return status;
  Note(check_->Check(title_, 1, kvn::kHeaderSize));
  if ((status = ReadWhole(size, 2, &format_)) != ReadStatus::kRecord) return status;
  Note(check_->Check(format_, 2, RecordOffset(2, header_.record_length)));
  last_whole_ = 2;
  layout_ = ReadColumnLayout(format_body(), header_);
  // The padding rule needs widths that passed their checks, and has to be set before record 4, the
  // first it can apply to.
  if (!fault_) check_->TakeLayout(layout_);
  return ReadStatus::kRecord;
}

void ExportRecords::CheckRecord(const Record& record, ReadStatus status) {
  const std::uint64_t records = expected_records();
  if (status == ReadStatus::kEnd) {
    // With 10 records announced, an end met at record 8 reports expected 10, found 7.
    if (record.number <= records) {
      Note(Inconsistency{Fault::kFileEndsEarly, record.offset, record.number,
                         ExpectedRole(record.number, records), records, record.number - 1});
    }
  } else if (record.number > records) {
    Note(Inconsistency{Fault::kTrailingBytes, record.offset, records + 1, RecordRole::kUnknown,
                       record.offset, record.offset + record.bytes.size()});
  } else if (status == ReadStatus::kCut) {
    Note(Inconsistency{Fault::kRecordCut, record.offset + record.bytes.size(), record.number,
                       ExpectedRole(record.number, records), RecordSize(header_.record_length),
                       record.bytes.size()});
  } else {
    // Check indexes into the tail and needs a record of full size, so cut ones are dealt with
    // above.
    Note(check_->Check(record.bytes, record.number, record.offset));
  }
}

ReadStatus ExportRecords::Drain() {
  Record record;
  for (;;) {
    const ReadStatus status = Next(&record);
    if (status != ReadStatus::kRecord) return status;
  }
}

ReadStatus ExportRecords::Next(Record* record) {
  const std::size_t size = RecordSize(header_.record_length);
  record->number = next_number_++;
  record->offset = reader_.offset();
  record->role = RecordRole::kUnknown;
  record->body = {};
  // No record past those the header announces is read: bytes after them are noted, and the
  // work stays within what the header says, whatever the stream holds.
  if (record->number > expected_records()) {
    // One byte is enough to tell that something follows. The view is emptied only after
    // CheckRecord has used its size, so at kEnd the caller sees no bytes.
    if ((error_ = reader_.Take(1, &record->bytes))) return ReadStatus::kFailed;
    if (!record->bytes.empty()) {
      trailing_ = true;
      CheckRecord(*record, ReadStatus::kRecord);
    }
    record->bytes = {};
    return ReadStatus::kEnd;
  }
  if ((error_ = reader_.Take(size, &record->bytes))) return ReadStatus::kFailed;
  if (record->bytes.empty()) {
    CheckRecord(*record, ReadStatus::kEnd);
    return ReadStatus::kEnd;
  }
  const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(record->bytes[at]); };
  // A record cut within its kind and flag bytes has no role; the size test also keeps byte(1) in
  // range.
  record->role =
      record->bytes.size() >= kvn::kFrameHeadSize ? RoleOf(byte(0), byte(1)) : RecordRole::kUnknown;
  record->body = BodyOf(record->bytes);
  const ReadStatus status = record->bytes.size() == size ? ReadStatus::kRecord : ReadStatus::kCut;
  CheckRecord(*record, status);
  // Only the size counts here: a record with a fault in its bytes still moves last_whole_.
  if (status == ReadStatus::kRecord) last_whole_ = record->number;
  if (status == ReadStatus::kCut) {
    cut_offset_ = record->offset + record->bytes.size();
    cut_record_ = record->number;
  }
  return status;
}

}  // namespace csv2kvn::readback
