/*
 * Checks an export in file order and reports its first inconsistency: the header, then each record
 * against the role its position calls for, then bytes after the last record. RecordCheck judges
 * whole records; missing and cut ones are found in CheckExport. A fault past the header goes
 * through RecordFault, which reads the rest of the file to see whether a wrong record length in
 * the header explains it better. Read errors of the main pass are kept apart from inconsistencies,
 * in read_error.
 */
#include "readback/structure_check.h"

#include <cstring>
#include <string>
#include <string_view>

#include "export/kvn_format.h"
#include "readback/export_header.h"
#include "readback/width_list.h"

namespace csv2kvn::readback {
namespace {

unsigned Byte(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]);
}

// Checks one whole record at `offset`, in the order of its bytes.
class RecordCheck {
 public:
  // Holds a reference to `fields`, which must outlive this object.
  RecordCheck(const HeaderFields& fields, std::uint64_t records)
      : fields_(fields),
        records_(records),
        length_(static_cast<std::size_t>(fields.record_length)) {}

  // `record` must have the full record size, since the steps below index it without tests. Number,
  // offset and role are set first because At and the checks read them. Type, body and tail follow
  // in byte order, so the first fault found is the earliest.
  std::optional<Inconsistency> Check(std::string_view record, std::uint64_t number,
                                     std::uint64_t offset) {
    number_ = number;
    offset_ = offset;
    role_ = ExpectedRole(number, records_);
    if (auto fault = CheckType(record)) return fault;
    const std::string_view body = record.substr(kvn::kFrameHeadSize, length_);
    if (auto fault = CheckBody(body)) return fault;
    return CheckTail(record.substr(kvn::kFrameHeadSize + length_));
  }

 private:
  // `at` counts from the start of the record; the file offset is added here.
  Inconsistency At(Fault fault, std::size_t at, std::uint64_t expected, std::uint64_t found) const {
    return {fault, offset_ + at, number_, role_, expected, found};
  }

  std::optional<Inconsistency> CheckType(std::string_view record) const {
    const kvn::RecordType type = TypeOf(role_);
    const unsigned kind = Byte(record, 0);
    const unsigned flag = Byte(record, 1);
    if (kind == type.kind && flag == type.flag) return std::nullopt;
    const RecordRole found =
        RoleOf(static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(flag));
    // A closing record out of place means a record count that does not match the records.
    if (found == RecordRole::kClosing && number_ > 3) {
      // With 10 records announced and a closing record at 8, expected is 10 and found is 8.
      // Position 4 is the earliest a closing record can have, so one at 1 to 3 is reported as a
      // wrong type instead.
      return At(Fault::kClosingEarly, 0, records_, number_);
    }
    // A body or heading record in the last place shows that the table goes on past the announced
    // count. Other kinds there are plain type faults.
    if (role_ == RecordRole::kClosing &&
        (found == RecordRole::kBody || found == RecordRole::kHeading)) {
      return At(Fault::kClosingMissing, 0, KindAndFlag(type.kind, type.flag),
                KindAndFlag(kind, flag));
    }
    // Points at the flag byte when the kind is right, else at the kind byte.
    return At(Fault::kRecordType, kind == type.kind ? 1 : 0, KindAndFlag(type.kind, type.flag),
              KindAndFlag(kind, flag));
  }

  std::optional<Inconsistency> CheckBody(std::string_view body) const {
    constexpr std::size_t head = kvn::kFrameHeadSize;
    switch (role_) {
      case RecordRole::kTitle:
        // A record length of 0 leaves no byte to test, and such a title passes.
        if (!body.empty() && body[0] != '[')
          return At(Fault::kTitleBracket, head, '[', Byte(body, 0));
        return std::nullopt;
      case RecordRole::kFormat:
        if (auto fault = CheckWidthList(body, fields_)) {
          // CheckWidthList counts its offsets from the start of the body, so the frame head is
          // added.
          return At(fault->fault, head + fault->offset, fault->expected, fault->found);
        }
        return std::nullopt;
      case RecordRole::kSeparator:
      case RecordRole::kClosing: {
        const std::size_t at = body.find_first_not_of(kvn::kSeparatorFill);
        if (at != std::string_view::npos) {
          return At(Fault::kSeparatorFill, head + at,
                    static_cast<unsigned char>(kvn::kSeparatorFill), Byte(body, at));
        }
        return std::nullopt;
      }
      // The contents of heading and body records aren't judged here.
      default:
        return std::nullopt;
    }
  }

  // `tail` starts right after the body: the zero byte, the trailer, then the fill.
  std::optional<Inconsistency> CheckTail(std::string_view tail) const {
    static constexpr char kZeros[kvn::kFrameTailSize] = {};
    const std::size_t at = kvn::kFrameHeadSize + length_;
    const unsigned trailer = TypeOf(role_).trailer;
    if (Byte(tail, 0) != 0) return At(Fault::kFrameByte, at, 0, Byte(tail, 0));
    if (Byte(tail, 1) != trailer) return At(Fault::kTrailer, at + 1, trailer, Byte(tail, 1));
    // One memcmp settles the usual case; the loop runs after a mismatch, to find its offset.
    if (std::memcmp(tail.data() + 2, kZeros, kvn::kFrameTailSize - 2) != 0) {
      for (std::size_t i = 2; i < kvn::kFrameTailSize; ++i) {
        if (tail[i] != 0) return At(Fault::kTailFill, at + i, 0, Byte(tail, i));
      }
    }
    return std::nullopt;
  }

  const HeaderFields& fields_;
  std::uint64_t records_;
  std::size_t length_;
  std::uint64_t number_ = 0;
  std::uint64_t offset_ = 0;
  RecordRole role_ = RecordRole::kUnknown;
};

// After a fault in the records: the rest of the file read, which `seen` (the bytes of the
// record at fault) began. Where the record count and the file's size give another record
// length, whose last record is a closing record, the header's record length is what is wrong.
std::optional<Inconsistency> RecordLengthBySize(ChunkReader& reader, std::string_view seen,
                                                const HeaderFields& fields, std::uint64_t records) {
  // The last bytes are kept: the longest record there can be.
  constexpr std::size_t kKeep = 0xFFFF + kvn::kFrameSize;
  // The record at fault has already been taken from the reader, so its bytes go in first; the
  // reads below then continue without a gap.
  std::string tail(seen);
  std::string_view bytes;
  do {
    // If this read fails, the fault already found stands.
    if (reader.Take(std::size_t{1} << 16, &bytes)) return std::nullopt;
    tail.append(bytes);
    // Trimming waits until twice kKeep is passed, which saves moving the bytes at each read, and
    // it leaves enough for the longest record.
    if (tail.size() > 2 * kKeep) tail.erase(0, tail.size() - kKeep);
  } while (!bytes.empty());
  const std::uint64_t size = reader.offset();
  // The records must divide the file evenly: with 6 records and 1346 bytes, 1200 bytes follow the
  // 146 of the header, which gives 200 a record.
  if (records == 0 || size <= kvn::kHeaderSize || (size - kvn::kHeaderSize) % records != 0) {
    return std::nullopt;
  }
  const std::uint64_t record_size = (size - kvn::kHeaderSize) / records;
  // The first test keeps the subtraction below from wrapping; the second makes sure that the last
  // record lies wholly in `tail`, which may begin late in the file.
  if (record_size < kvn::kFrameSize || record_size > tail.size()) return std::nullopt;
  const std::uint64_t length = record_size - kvn::kFrameSize;
  // An odd length or one too big for the two-byte field can't be right, and one equal to the
  // header's explains nothing.
  if (length % 2 != 0 || length > 0xFFFF ||
      length == static_cast<std::uint64_t>(fields.record_length)) {
    return std::nullopt;
  }
  const std::string_view last = std::string_view(tail).substr(tail.size() - record_size);
  const kvn::RecordType closing = TypeOf(RecordRole::kClosing);
  const std::size_t after = kvn::kFrameHeadSize + static_cast<std::size_t>(length);
  // An even division may be chance, so the last record under the new length must also have the
  // closing record's kind, flag, zero byte and trailer.
  if (Byte(last, 0) != closing.kind || Byte(last, 1) != closing.flag || Byte(last, after) != 0 ||
      Byte(last, after + 1) != closing.trailer) {
    return std::nullopt;
  }
  return Inconsistency{Fault::kRecordLengthBySize,
                       kvn::kRecordLengthOffset,
                       0,
                       RecordRole::kUnknown,
                       length,
                       static_cast<std::uint64_t>(fields.record_length)};
}

// The fault found in the records, or the header's record length where the file shows it.
std::optional<Inconsistency> RecordFault(ChunkReader& reader, std::string_view seen,
                                         const HeaderFields& fields, std::uint64_t records,
                                         const Inconsistency& fault) {
  // This uses up the reader, so nothing may be read from it afterwards.
  if (auto wrong_length = RecordLengthBySize(reader, seen, fields, records)) return wrong_length;
  return fault;
}

}  // namespace

CheckOutcome CheckExport(ChunkReader& reader) {
  CheckOutcome outcome;
  std::string_view bytes;
  if ((outcome.read_error = reader.Take(kvn::kHeaderSize, &bytes))) return outcome;
  if (bytes.empty()) {
    outcome.inconsistency = Inconsistency{Fault::kEmptyFile};
    return outcome;
  }
  if (bytes.size() < kvn::kHeaderSize) {
    outcome.inconsistency = Inconsistency{Fault::kHeaderCut,    bytes.size(),     0,
                                          RecordRole::kUnknown, kvn::kHeaderSize, bytes.size()};
    return outcome;
  }
  // The fields are used only once the header has passed, which ensures at least 4 records below.
  if ((outcome.inconsistency = CheckHeader(bytes))) return outcome;
  const HeaderFields fields = ParseHeader(bytes);
  const std::uint64_t records = RecordsInFile(fields.record_count);
  const std::size_t size = RecordSize(fields.record_length);
  RecordCheck check(fields, records);
  for (std::uint64_t number = 1; number <= records; ++number) {
    // Taken before the read, so that it is the offset of the record's first byte.
    const std::uint64_t offset = reader.offset();
    if ((outcome.read_error = reader.Take(size, &bytes))) return outcome;
    const RecordRole role = ExpectedRole(number, records);
    std::optional<Inconsistency> fault;
    if (bytes.empty()) {
      // If 10 records are announced and the file stops after 7, number is 8, expected is 10 and
      // found is 7.
      fault = Inconsistency{Fault::kFileEndsEarly, offset, number, role, records, number - 1};
    } else if (bytes.size() < size) {
      // The offset is the place where the file stops, not the start of the record.
      fault =
          Inconsistency{Fault::kRecordCut, offset + bytes.size(), number, role, size, bytes.size()};
    } else {
      fault = check.Check(bytes, number, offset);
    }
    if (fault) {
      outcome.inconsistency = RecordFault(reader, bytes, fields, records, *fault);
      return outcome;
    }
  }
  const std::uint64_t end = reader.offset();
  // One byte is enough to tell whether the file goes on.
  if ((outcome.read_error = reader.Take(1, &bytes))) return outcome;
  if (!bytes.empty()) {
    // A record length that is too small in the header can end up here as well. Found is end + 1,
    // which says that there is at least one byte more, not how big the file is.
    outcome.inconsistency = RecordFault(
        reader, bytes, fields, records,
        Inconsistency{Fault::kTrailingBytes, end, records + 1, RecordRole::kUnknown, end, end + 1});
  }
  return outcome;
}

}  // namespace csv2kvn::readback
