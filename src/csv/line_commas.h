// The commas of one line, found a block (kBlockBytes) at a time, for the cutting of the line into
// fields: the cutting steps from comma to comma with no search, where a search call per field
// pays its set-up and a mispredicted end for every field.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "csv/vector_unit.h"
#include "format/csv_bytes.h"

namespace csv2kvn {

/// The comma masks of one line's blocks: bit i of a block's mask is set where the byte at the
/// block's start + i is a comma.
struct CommaBlocks {
  static constexpr std::size_t kBlock = kBlockBytes;  // a mask of 64 bits, one per byte
  static_assert(kBlock == 64);

  // The comma mask of the block at `block`. A block that would pass the line's end is read as
  // the line's last 64 bytes, its mask moved down to the block's first byte: a mask never reads
  // past the line. A line shorter than a block is padded.
  static std::uint64_t Load(const char* bytes, std::size_t length, std::size_t block) {
    if (length >= kBlock) {
      const std::size_t start = block < length - kBlock ? block : length - kBlock;
      return Mask(bytes + start) >> (block - start);
    }
    char tail[kBlock] = {};
    std::memcpy(tail, bytes, length);
    return Mask(tail);
  }

  /// Bit i set where bytes[i] is a comma, for 64 bytes.
  static std::uint64_t Mask(const char* bytes) {
    std::uint64_t commas = 0;
#ifdef CSV2KVN_SSE2
    const __m128i comma = _mm_set1_epi8(kComma);
    for (std::size_t i = 0; i < kBlock / kVectorBytes; ++i) {
      const __m128i chunk =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + kVectorBytes * i));
      const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, comma)));
      commas |= std::uint64_t{bits} << (kVectorBytes * i);
    }
#else
    for (std::size_t i = 0; i < kBlock; ++i) commas |= std::uint64_t{bytes[i] == kComma} << i;
#endif
    return commas;
  }
};

/// The commas of one line in order, taken one at a time from the mask of one block, the next
/// block's mask loaded when one is spent: no list of them is kept. Copied, it reads on from
/// where it stands without moving the original.
class CommaCursor {
 public:
  explicit CommaCursor(std::string_view line)
      : bytes_(line.data()),
        length_(line.size()),
        mask_(length_ == 0 ? 0 : CommaBlocks::Load(bytes_, length_, 0)) {}

  /// The index of the next comma into *index; false when the line has no more.
  CSV2KVN_ALWAYS_INLINE bool Next(std::size_t* index) {
    while (mask_ == 0) {
      block_ += CommaBlocks::kBlock;
      if (block_ >= length_) return false;
      mask_ = CommaBlocks::Load(bytes_, length_, block_);
    }
    *index = block_ + static_cast<std::size_t>(std::countr_zero(mask_));
    mask_ &= mask_ - 1;
    return true;
  }

 private:
  const char* bytes_;
  std::size_t length_;
  std::size_t block_ = 0;
  std::uint64_t mask_;
};

}  // namespace csv2kvn
