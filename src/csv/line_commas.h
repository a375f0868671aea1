// The commas of one line, found a block (kBlockBytes) at a time, for the cutting of the line into
// fields.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "csv/csv_bytes.h"
#include "csv/vector_unit.h"

namespace csv2kvn {

/// Every comma of one line in order, by its 0-based index. The line is read once, a 64-byte
/// block at a time, into a bit mask of its commas, and the commas taken from the mask: the
/// cutting then steps from comma to comma with no search, where a search call per field pays
/// its set-up and a mispredicted end for every field.
class LineCommas {
 public:
  explicit LineCommas(std::string_view line) : entries_(local_), capacity_(kLocalEntries) {
    const char* bytes = line.data();
    const std::size_t length = line.size();
    for (std::size_t block = 0; block < length; block += kBlock) {
      std::uint64_t commas = Load(bytes, length, block);
      if (capacity_ - count_ < kBlock) Grow();
      std::size_t* entry = entries_ + count_;
      for (; commas != 0; commas &= commas - 1) {
        *entry++ = block + static_cast<std::size_t>(std::countr_zero(commas));
      }
      count_ = static_cast<std::size_t>(entry - entries_);
    }
  }

  LineCommas(const LineCommas&) = delete;
  LineCommas& operator=(const LineCommas&) = delete;

  /// The indexes of the commas, in order.
  const std::size_t* begin() const { return entries_; }
  const std::size_t* end() const { return entries_ + count_; }

 private:
  static constexpr std::size_t kBlock = kBlockBytes;  // a mask of 64 bits, one per byte
  static_assert(kBlock == 64);
  // Room for the commas of most lines without an allocation.
  static constexpr std::size_t kLocalEntries = 512;

  void Grow() {
    const std::size_t capacity = 2 * capacity_;
    auto larger = std::make_unique_for_overwrite<std::size_t[]>(capacity);
    std::memcpy(larger.get(), entries_, count_ * sizeof(std::size_t));
    heap_ = std::move(larger);
    entries_ = heap_.get();
    capacity_ = capacity;
  }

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

  std::size_t* entries_;
  std::size_t count_ = 0;
  std::size_t capacity_;
  std::unique_ptr<std::size_t[]> heap_;
  std::size_t local_[kLocalEntries];
};

}  // namespace csv2kvn
