// The export file's format: a 146-byte header, then records of RecordLength + 110 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace csv2kvn::kvn {

// Header, by offset from the start of the file. Two-byte numbers are little-endian.
inline constexpr std::size_t kHeaderSize = 146;
inline constexpr std::size_t kRecordLengthOffset = 0;  // 2 bytes
inline constexpr std::size_t kHeaderMarkOffset = 2;    // 0x04
inline constexpr std::uint8_t kHeaderMark = 0x04;
inline constexpr std::size_t kFieldCountOffset = 4;   // 1 byte
inline constexpr std::size_t kRecordCountOffset = 6;  // 2 bytes
inline constexpr std::size_t kFirstBlankOffset = 14;  // 16 spaces
inline constexpr std::size_t kFirstBlankSize = 16;
inline constexpr std::size_t kFirstFlagOffset = 30;   // 0x01
inline constexpr std::size_t kSecondFlagOffset = 66;  // 0x01
inline constexpr std::uint8_t kHeaderFlag = 0x01;
inline constexpr std::size_t kRecordCountAgainOffset = 68;  // 2 bytes
inline constexpr std::size_t kSecondBlankOffset = 110;      // 20 spaces
inline constexpr std::size_t kSecondBlankSize = 20;
// Every other header byte is 0x00.

// The format's limits, which the conversion's model takes as its own (csv/model_limits.h): the
// field count is one byte of the header, and a width at most 127.
inline constexpr int kMaxColumns = 100;
inline constexpr int kMaxWidth = 127;

/// RecordCount = LineCount + kRecordsBeyondLines.
inline constexpr int kRecordsBeyondLines = 5;

// Record frame: kind, flag, body of RecordLength bytes, 0x00, trailer, 106 bytes 0x00.
inline constexpr std::size_t kFrameHeadSize = 2;
inline constexpr std::size_t kFrameTailSize = 108;
inline constexpr std::size_t kFrameSize = kFrameHeadSize + kFrameTailSize;  // 110

/// The kind, flag and trailer bytes of one kind of record.
struct RecordType {
  std::uint8_t kind;
  std::uint8_t flag;
  std::uint8_t trailer;
};

inline constexpr RecordType kTitleRecord{0x01, 0x00, 0x07};
inline constexpr RecordType kFormatRecord{0x02, 0x00, 0x03};
inline constexpr RecordType kSeparatorRecord{0x03, 0x80, 0x07};
inline constexpr RecordType kHeadingRecord{0x03, 0x00, 0x07};
inline constexpr RecordType kBodyRecord{0x04, 0x00, 0x07};
inline constexpr RecordType kClosingRecord{0x00, 0x80, 0x07};

inline constexpr char kPad = ' ';            // fills bodies and cells
inline constexpr char kSeparatorFill = '~';  // the body of separator and closing records

}  // namespace csv2kvn::kvn
