/*
 * Decodes and judges the header of an export file, and derives from its fields how large the file
 * must be and which role a record position has. ParseHeader only extracts the fields; CheckHeader
 * holds the bytes against fixed values and ranges, and CheckFileSize holds the fields against a
 * real size. Both stop at one Inconsistency, so a caller gets a single cause. RecordsInFile and
 * ExpectedRole carry the record layout, while TypeOf and RoleOf translate between roles and stored
 * bytes.
 */
#include "readback/export_header.h"

#include <array>

namespace csv2kvn::readback {
namespace {

using namespace kvn;

// The cast keeps bytes from 0x80 up positive where char is signed.
unsigned Byte(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]);
}

// Low byte first: bytes 0x2C 0x01 give 44 + 256 = 300. Two bytes keep the result within 0 to
// 65535.
int Uint16At(std::string_view bytes, std::size_t at) {
  return static_cast<int>(Byte(bytes, at) | (Byte(bytes, at + 1) << 8));
}

// The header's fixed bytes; the variable fields are marked kVariable.
constexpr int kVariable = -1;
// Positions assigned nothing here stay 0 and so must be 0 in the file. A two-byte field needs both
// its bytes marked, or CheckHeader would compare its high byte with 0.
constexpr std::array<int, kHeaderSize> kFixedBytes = [] {
  std::array<int, kHeaderSize> bytes{};
  for (std::size_t i = 0; i < kFirstBlankSize; ++i) bytes[kFirstBlankOffset + i] = kPad;
  for (std::size_t i = 0; i < kSecondBlankSize; ++i) bytes[kSecondBlankOffset + i] = kPad;
  bytes[kHeaderMarkOffset] = kHeaderMark;
  bytes[kFirstFlagOffset] = kHeaderFlag;
  bytes[kSecondFlagOffset] = kHeaderFlag;
  for (std::size_t at : {kRecordLengthOffset, kRecordCountOffset, kRecordCountAgainOffset}) {
    bytes[at] = bytes[at + 1] = kVariable;
  }
  bytes[kFieldCountOffset] = kVariable;
  return bytes;
}();

Inconsistency HeaderFault(Fault fault, std::size_t offset, std::uint64_t expected,
                          std::uint64_t found) {
  return {fault, offset, 0, RecordRole::kUnknown, expected, found};
}

}  // namespace

HeaderFields ParseHeader(std::string_view header) {
  HeaderFields fields;
  fields.record_length = Uint16At(header, kRecordLengthOffset);
  fields.field_count = static_cast<int>(Byte(header, kFieldCountOffset));
  fields.record_count = Uint16At(header, kRecordCountOffset);
  fields.record_count_again = Uint16At(header, kRecordCountAgainOffset);
  return fields;
}

std::optional<Inconsistency> CheckHeader(std::string_view header) {
  const HeaderFields fields = ParseHeader(header);
  // Ascending offsets make the earliest fault win. The first record count is judged before its
  // copy, so a mismatch is reported at the copy.
  for (std::size_t at = 0; at < kHeaderSize; ++at) {
    const int fixed = kFixedBytes[at];
    if (fixed != kVariable && static_cast<int>(Byte(header, at)) != fixed) {
      return HeaderFault(Fault::kHeaderByte, at, static_cast<unsigned>(fixed), Byte(header, at));
    }
    // The variable fields, at their first byte.
    if (at == kRecordLengthOffset && fields.record_length % 2 != 0) {
      return HeaderFault(Fault::kOddRecordLength, at, 0, fields.record_length);
    }
    if (at == kFieldCountOffset && fields.field_count > kMaxColumns) {
      return HeaderFault(Fault::kFieldCountRange, at, kMaxColumns, fields.field_count);
    }
    if (at == kRecordCountOffset && fields.record_count < kRecordsBeyondLines) {
      return HeaderFault(Fault::kRecordCountRange, at, kRecordsBeyondLines, fields.record_count);
    }
    if (at == kRecordCountAgainOffset && fields.record_count_again != fields.record_count) {
      return HeaderFault(Fault::kRecordCountsDiffer, at, fields.record_count,
                         fields.record_count_again);
    }
  }
  // Without lines the field count is 0; every line counts one column at least. The field
  // count is named, as the record count agrees with its copy.
  const bool lines = fields.record_count > kRecordsBeyondLines;
  // The two sides are equal just when they contradict each other: record count 8 with field count
  // 0 (true, true), or 5 with 3 (false, false).
  if (lines == (fields.field_count == 0)) {
    return HeaderFault(Fault::kFieldCountForLines, kFieldCountOffset,
                       static_cast<unsigned>(fields.record_count), fields.field_count);
  }
  return std::nullopt;
}

std::uint64_t RecordsInFile(int record_count) {
  // RecordCount is LineCount + 5; without lines the heading and its separator are absent too.
  return record_count == kRecordsBeyondLines ? record_count - 1
                                             : static_cast<std::uint64_t>(record_count);
}

std::uint64_t ExportSize(const HeaderFields& fields) {
  return kHeaderSize + RecordsInFile(fields.record_count) * RecordSize(fields.record_length);
}

std::optional<Inconsistency> CheckFileSize(const HeaderFields& fields, std::uint64_t size) {
  const std::uint64_t expected = ExportSize(fields);
  // A size below the header's own is left to the caller; going on would wrap the unsigned
  // subtraction below.
  if (size == expected || size < kHeaderSize) return std::nullopt;
  const std::uint64_t records = RecordsInFile(fields.record_count);
  const std::uint64_t body = size - kHeaderSize;
  // Another record length that makes the records fill the file exactly, within what a field
  // count of this header can reach: the record length is what is wrong.
  if (records > 0 && body % records == 0 && body / records >= kFrameSize) {
    const std::uint64_t length = body / records - kFrameSize;
    const std::uint64_t widest = static_cast<std::uint64_t>(fields.field_count) * kMaxWidth + 1;
    if (length % 2 == 0 && length <= widest) {
      return HeaderFault(Fault::kRecordLengthBySize, kRecordLengthOffset, length,
                         static_cast<std::uint64_t>(fields.record_length));
    }
  }
  if (size > expected) {
    return Inconsistency{Fault::kTrailingBytes, expected, records + 1,
                         RecordRole::kUnknown,  expected, size};
  }
  // Only a file too short gets here, so whole is below records. With 10 records announced, 3 whole
  // ones and 20 bytes report record 4, the heading, as cut; without those 20 bytes the file ends
  // early, expected 10, found 3.
  const std::uint64_t record_size = RecordSize(fields.record_length);
  const std::uint64_t whole = body / record_size;
  const std::uint64_t part = body % record_size;
  const RecordRole role = ExpectedRole(whole + 1, records);
  if (part == 0) {
    return Inconsistency{Fault::kFileEndsEarly, size, whole + 1, role, records, whole};
  }
  return Inconsistency{Fault::kRecordCut, size, whole + 1, role, record_size, part};
}

// The last place is tested first, because a table without lines closes at record 4, where the
// switch would say heading.
RecordRole ExpectedRole(std::uint64_t number, std::uint64_t records) {
  if (number == records) return RecordRole::kClosing;
  switch (number) {
    case 1:
      return RecordRole::kTitle;
    case 2:
      return RecordRole::kFormat;
    case 3:
    case 5:
      return RecordRole::kSeparator;
    case 4:
      return RecordRole::kHeading;
    default:
      return RecordRole::kBody;
  }
}

RecordType TypeOf(RecordRole role) {
  switch (role) {
    case RecordRole::kTitle:
      return kTitleRecord;
    case RecordRole::kFormat:
      return kFormatRecord;
    case RecordRole::kSeparator:
      return kSeparatorRecord;
    case RecordRole::kHeading:
      return kHeadingRecord;
    case RecordRole::kBody:
      return kBodyRecord;
    case RecordRole::kClosing:
    case RecordRole::kUnknown:
      break;
  }
  return kClosingRecord;
}

// Searching through TypeOf keeps the byte values in one place. kUnknown stays out of the list,
// since TypeOf would give it the closing bytes.
RecordRole RoleOf(std::uint8_t kind, std::uint8_t flag) {
  for (RecordRole role : {RecordRole::kTitle, RecordRole::kFormat, RecordRole::kSeparator,
                          RecordRole::kHeading, RecordRole::kBody, RecordRole::kClosing}) {
    const RecordType type = TypeOf(role);
    if (type.kind == kind && type.flag == flag) return role;
  }
  return RecordRole::kUnknown;
}

}  // namespace csv2kvn::readback
