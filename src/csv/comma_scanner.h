// Finding the commas of one line in order, for the two passes that cut it into fields.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define CSV2KVN_COMMA_SCANNER_SSE2 1
#endif

namespace csv2kvn {

/// The commas of one line, found 64 bytes at a time as a bit mask per block. Both passes spend
/// most of their time finding the next comma; a search call per field (memchr) pays its set-up
/// and a mispredicted loop end for every field, where this reads each block once and then takes
/// the commas from its mask.
class CommaScanner {
 public:
  explicit CommaScanner(std::string_view line) : bytes_(line.data()), length_(line.size()) {}

  /// The 0-based index of the first comma at index `from` or later; the line's length if none.
  std::size_t Next(std::size_t from) {
    if (from >= length_) return length_;
    std::size_t block = from & ~(kBlock - 1);
    if (block != block_) Load(block);
    std::uint64_t commas = commas_ & (~std::uint64_t{0} << (from - block));
    while (commas == 0) {
      block += kBlock;
      if (block >= length_) return length_;
      Load(block);
      commas = commas_;
    }
    return block + static_cast<std::size_t>(std::countr_zero(commas));
  }

 private:
  static constexpr std::size_t kBlock = 64;

  void Load(std::size_t block) {
    block_ = block;
    if (length_ - block >= kBlock) {
      commas_ = CommaMask(bytes_ + block);
    } else {
      // The line's last bytes, padded: a mask never reads past the line.
      char tail[kBlock] = {};
      std::memcpy(tail, bytes_ + block, length_ - block);
      commas_ = CommaMask(tail);
    }
  }

  /// Bit i set where bytes[i] is a comma, for 64 bytes.
  static std::uint64_t CommaMask(const char* bytes) {
    std::uint64_t mask = 0;
#ifdef CSV2KVN_COMMA_SCANNER_SSE2
    const __m128i comma = _mm_set1_epi8(',');
    for (int i = 0; i < 4; ++i) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * i));
      const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, comma)));
      mask |= std::uint64_t{bits} << (16 * i);
    }
#else
    for (std::size_t i = 0; i < kBlock; ++i) mask |= std::uint64_t{bytes[i] == ','} << i;
#endif
    return mask;
  }

  const char* bytes_;
  std::size_t length_;
  std::size_t block_ = static_cast<std::size_t>(-1);  // the block whose mask commas_ holds
  std::uint64_t commas_ = 0;
};

}  // namespace csv2kvn
