// The 146-byte header of an export file: its fields, and whether its fixed bytes are right.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "format/kvn_format.h"
#include "readback/inconsistency.h"

namespace csv2kvn::readback {

/// The header's variable fields.
struct HeaderFields {
  int record_length = 0;       // RecordLength: the length of every record's body
  int field_count = 0;         // FieldCount
  int record_count = 0;        // RecordCount
  int record_count_again = 0;  // RecordCount, its second copy
};

/// The fields of `header`, which holds kvn::kHeaderSize bytes.
HeaderFields ParseHeader(std::string_view header);

/// The first inconsistency of `header` (kvn::kHeaderSize bytes), by offset, or none.
std::optional<Inconsistency> CheckHeader(std::string_view header);

/// The number of records that follow a header with `record_count`: RecordCount, but four for a
/// table of no lines, whose header still says five.
std::uint64_t RecordsInFile(int record_count);

/// The size of one record with a body of `record_length` bytes.
inline std::size_t RecordSize(int record_length) {
  return static_cast<std::size_t>(record_length) + kvn::kFrameSize;
}

/// The offset of record `number` (from 1).
inline std::uint64_t RecordOffset(std::uint64_t number, int record_length) {
  return kvn::kHeaderSize + (number - 1) * RecordSize(record_length);
}

/// The size of the export that a header with `fields` begins: the header and its records.
std::uint64_t ExportSize(const HeaderFields& fields);

/// How a file of `size` bytes departs from the size that every export of header `fields` has,
/// judged before any record is read: a record length that the size and the record count give
/// otherwise (named in the header), the end inside or after a record before the last, or bytes
/// past the last record; none when the size is right.
std::optional<Inconsistency> CheckFileSize(const HeaderFields& fields, std::uint64_t size);

/// What the record at position `number` of `records` must be.
RecordRole ExpectedRole(std::uint64_t number, std::uint64_t records);

/// The kind, flag and trailer bytes of `role` (not kUnknown).
kvn::RecordType TypeOf(RecordRole role);

/// The role whose kind and flag bytes these are, or kUnknown.
RecordRole RoleOf(std::uint8_t kind, std::uint8_t flag);

}  // namespace csv2kvn::readback
