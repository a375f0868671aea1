// One whole record of an export file checked against what its place in the file makes it: its
// kind, flag, body rules, trailer and fill, in the order of its bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "format/kvn_format.h"
#include "readback/export_header.h"
#include "readback/inconsistency.h"
#include "readback/width_list.h"

namespace csv2kvn::readback {

// Checks one whole record at `offset`, in the order of its bytes.
class RecordCheck {
 public:
  /// The records of a file with header `fields` and `records` records in all.
  RecordCheck(const HeaderFields& fields, std::uint64_t records)
      : fields_(fields),
        records_(records),
        length_(static_cast<std::size_t>(fields.record_length)) {}

  /// The first fault of `record`, record `number` of the file, which begins at `offset`.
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

  /// From the format record's `layout` on: where its widths are all listed and add up to an
  /// odd number, the last byte of every heading and body record's body is the space that made
  /// the record length even.
  void TakeLayout(const ColumnLayout& layout) {
    if (layout.listed != layout.widths.size() || length_ == 0) return;
    std::size_t sum = 0;
    for (int width : layout.widths) sum += static_cast<std::size_t>(width);
    padded_ = sum % 2 == 1 && sum + 1 == length_;
  }

 private:
  static unsigned Byte(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
  }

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
      return At(Fault::kClosingEarly, 0, records_, number_);
    }
    if (role_ == RecordRole::kClosing &&
        (found == RecordRole::kBody || found == RecordRole::kHeading)) {
      return At(Fault::kClosingMissing, 0, KindAndFlag(type.kind, type.flag),
                KindAndFlag(kind, flag));
    }
    return At(Fault::kRecordType, kind == type.kind ? 1 : 0, KindAndFlag(type.kind, type.flag),
              KindAndFlag(kind, flag));
  }

  std::optional<Inconsistency> CheckBody(std::string_view body) const {
    constexpr std::size_t head = kvn::kFrameHeadSize;
    switch (role_) {
      case RecordRole::kTitle:
        if (!body.empty() && body[0] != '[')
          return At(Fault::kTitleBracket, head, '[', Byte(body, 0));
        return std::nullopt;
      case RecordRole::kFormat:
        if (auto fault = CheckWidthList(body, fields_)) {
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
      case RecordRole::kHeading:
      case RecordRole::kBody:
        if (padded_ && body.back() != kvn::kPad) {
          return At(Fault::kPaddingByte, head + length_ - 1, static_cast<unsigned char>(kvn::kPad),
                    Byte(body, length_ - 1));
        }
        return std::nullopt;
      default:
        return std::nullopt;
    }
  }

  std::optional<Inconsistency> CheckTail(std::string_view tail) const {
    static constexpr char kZeros[kvn::kFrameTailSize] = {};
    const std::size_t at = kvn::kFrameHeadSize + length_;
    const unsigned trailer = TypeOf(role_).trailer;
    if (Byte(tail, 0) != 0) return At(Fault::kFrameByte, at, 0, Byte(tail, 0));
    if (Byte(tail, 1) != trailer) return At(Fault::kTrailer, at + 1, trailer, Byte(tail, 1));
    if (std::memcmp(tail.data() + 2, kZeros, kvn::kFrameTailSize - 2) != 0) {
      for (std::size_t i = 2; i < kvn::kFrameTailSize; ++i) {
        if (tail[i] != 0) return At(Fault::kTailFill, at + i, 0, Byte(tail, i));
      }
    }
    return std::nullopt;
  }

  HeaderFields fields_;
  std::uint64_t records_;
  std::size_t length_;
  std::uint64_t number_ = 0;
  std::uint64_t offset_ = 0;
  RecordRole role_ = RecordRole::kUnknown;
  bool padded_ = false;
};

}  // namespace csv2kvn::readback
