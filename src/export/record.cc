/*
 * Fills the fixed byte layouts of an export: the header is returned by value, while padded text
 * and record frames go straight to the caller's pointer, which must have room for the full length.
 */
#include "export/record.h"

#include <algorithm>
#include <cstring>

namespace csv2kvn {
namespace {

// Stores the low byte first and drops bits above the 16th: 300 (0x012C) becomes 0x2C, 0x01.
void PutUint16(char* out, int value) {
  out[0] = static_cast<char>(value & 0xFF);
  out[1] = static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

std::array<char, kvn::kHeaderSize> BuildHeader(int record_length, int field_count,
                                               int record_count) {
  using namespace kvn;
  std::array<char, kHeaderSize> header{};
  PutUint16(&header[kRecordLengthOffset], record_length);
  header[kHeaderMarkOffset] = static_cast<char>(kHeaderMark);
  header[kFieldCountOffset] = static_cast<char>(field_count);
  PutUint16(&header[kRecordCountOffset], record_count);
  std::memset(&header[kFirstBlankOffset], kPad, kFirstBlankSize);
  header[kFirstFlagOffset] = static_cast<char>(kHeaderFlag);
  header[kSecondFlagOffset] = static_cast<char>(kHeaderFlag);
  PutUint16(&header[kRecordCountAgainOffset], record_count);
  std::memset(&header[kSecondBlankOffset], kPad, kSecondBlankSize);
  return header;
}

void FitToLength(std::string_view text, std::size_t length, char* out) {
  const std::size_t kept = std::min(text.size(), length);
  // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
  if (kept > 0) std::memcpy(out, text.data(), kept);
  std::memset(out + kept, kvn::kPad, length - kept);
}

void WriteFrame(kvn::RecordType type, std::size_t record_length, char* out) {
  out[0] = static_cast<char>(type.kind);
  out[1] = static_cast<char>(type.flag);
  char* tail = out + kvn::kFrameHeadSize + record_length;
  // The clearing must come first: it would wipe the trailer stored at tail[1].
  std::memset(tail, 0, kvn::kFrameTailSize);
  tail[1] = static_cast<char>(type.trailer);
}

}  // namespace csv2kvn
