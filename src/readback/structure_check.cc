#include "readback/structure_check.h"

#include <string>
#include <string_view>

#include "format/kvn_format.h"
#include "readback/export_header.h"
#include "readback/record_check.h"

namespace csv2kvn::readback {
namespace {

unsigned Byte(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]);
}

// After a fault in the records: the rest of the file read, which `seen` (the bytes of the
// record at fault) began. Where the record count and the file's size give another record
// length, whose last record is a closing record, the header's record length is what is wrong.
std::optional<Inconsistency> RecordLengthBySize(ChunkReader& reader, std::string_view seen,
                                                const HeaderFields& fields, std::uint64_t records) {
  // The last bytes are kept: the longest record there can be.
  constexpr std::size_t kKeep = 0xFFFF + kvn::kFrameSize;
  // Where the size is known, the rest is read only when it can give another record length:
  // a file larger than any export is not read to its end.
  if (const std::uint64_t known = reader.known_size(); known > 0) {
    if (records == 0 || known <= kvn::kHeaderSize || (known - kvn::kHeaderSize) % records != 0 ||
        (known - kvn::kHeaderSize) / records > kKeep) {
      return std::nullopt;
    }
  }
  // A stream is read no further than the largest file its record count allows.
  const std::uint64_t largest = kvn::kHeaderSize + records * kKeep;
  std::string tail(seen);
  std::string_view bytes;
  do {
    if (reader.Take(std::size_t{1} << 16, &bytes)) return std::nullopt;
    tail.append(bytes);
    if (tail.size() > 2 * kKeep) tail.erase(0, tail.size() - kKeep);
    if (reader.offset() > largest) return std::nullopt;
  } while (!bytes.empty());
  const std::uint64_t size = reader.offset();
  if (records == 0 || size <= kvn::kHeaderSize || (size - kvn::kHeaderSize) % records != 0) {
    return std::nullopt;
  }
  const std::uint64_t record_size = (size - kvn::kHeaderSize) / records;
  if (record_size < kvn::kFrameSize || record_size > tail.size()) return std::nullopt;
  const std::uint64_t length = record_size - kvn::kFrameSize;
  if (length % 2 != 0 || length > 0xFFFF ||
      length == static_cast<std::uint64_t>(fields.record_length)) {
    return std::nullopt;
  }
  const std::string_view last = std::string_view(tail).substr(tail.size() - record_size);
  const kvn::RecordType closing = TypeOf(RecordRole::kClosing);
  const std::size_t after = kvn::kFrameHeadSize + static_cast<std::size_t>(length);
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
  if ((outcome.inconsistency = CheckHeader(bytes))) return outcome;
  const HeaderFields fields = ParseHeader(bytes);

  const std::uint64_t records = RecordsInFile(fields.record_count);
  const std::size_t size = RecordSize(fields.record_length);
  RecordCheck check(fields, records);
  for (std::uint64_t number = 1; number <= records; ++number) {
    const std::uint64_t offset = reader.offset();
    if ((outcome.read_error = reader.Take(size, &bytes))) return outcome;
    const RecordRole role = ExpectedRole(number, records);
    std::optional<Inconsistency> fault;
    if (bytes.empty()) {
      fault = Inconsistency{Fault::kFileEndsEarly, offset, number, role, records, number - 1};
    } else if (bytes.size() < size) {
      fault =
          Inconsistency{Fault::kRecordCut, offset + bytes.size(), number, role, size, bytes.size()};
    } else {
      fault = check.Check(bytes, number, offset);
      if (!fault && number == 2) {
        check.TakeLayout(
            ReadColumnLayout(bytes.substr(kvn::kFrameHeadSize, fields.record_length), fields));
      }
    }
    if (fault) {
      outcome.inconsistency = RecordFault(reader, bytes, fields, records, *fault);
      return outcome;
    }
  }
  const std::uint64_t end = reader.offset();
  if ((outcome.read_error = reader.Take(1, &bytes))) return outcome;
  if (!bytes.empty()) {
    outcome.inconsistency = RecordFault(
        reader, bytes, fields, records,
        Inconsistency{Fault::kTrailingBytes, end, records + 1, RecordRole::kUnknown, end, end + 1});
  }
  return outcome;
}

}  // namespace csv2kvn::readback
