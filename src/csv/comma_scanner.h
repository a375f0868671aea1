// Finding the commas of one line in order, and the ends of its quoted fields, for the two passes
// that cut it into fields.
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

/// The commas of one line, found 64 bytes at a time as bit masks per block: every comma, and the
/// commas whose previous byte is a double quote (the ends of quoted fields). Both passes spend
/// most of their time finding the next comma; a search call per field (memchr) pays its set-up
/// and a mispredicted loop end for every field, where this reads each block once and then takes
/// the commas and the closing quotes from its masks.
class CommaScanner {
 public:
  explicit CommaScanner(std::string_view line) : bytes_(line.data()), length_(line.size()) {}

  /// The 0-based index of the first comma at index `from` or later; the line's length if none.
  std::size_t Next(std::size_t from) { return Find<&CommaScanner::commas_>(from); }

  /// The 0-based index of the first comma at index `from` or later whose previous byte is a
  /// double quote; the line's length if none.
  std::size_t NextClosing(std::size_t from) { return Find<&CommaScanner::closings_>(from); }

  /// NextClosing(from) + 1 where that comma lies in the block that the last Next or NextClosing
  /// read, which holds index `from`; 0 where it lies beyond. Reads no block.
  std::size_t ClosingInBlock(std::size_t from) const {
    const std::uint64_t found = closings_ & (~std::uint64_t{0} << (from - block_));
    // Without a branch: it is taken for every field, quoted or not.
    const std::size_t end = block_ + static_cast<std::size_t>(std::countr_zero(found)) + 1;
    return end & (std::size_t{0} - static_cast<std::size_t>(found != 0));
  }

 private:
  static constexpr std::size_t kBlock = 64;

  template <std::uint64_t CommaScanner::*kMask>
  std::size_t Find(std::size_t from) {
    if (from >= length_) return length_;
    std::size_t block = from & ~(kBlock - 1);
    if (block != block_) Load(block);
    std::uint64_t found = this->*kMask & (~std::uint64_t{0} << (from - block));
    while (found == 0) {
      block += kBlock;
      if (block >= length_) return length_;
      Load(block);
      found = this->*kMask;
    }
    return block + static_cast<std::size_t>(std::countr_zero(found));
  }

  void Load(std::size_t block) {
    block_ = block;
    std::uint64_t quotes;
    if (length_ >= kBlock) {
      // A block that would pass the line's end is read as the line's last 64 bytes, its masks
      // moved down to the block's first byte: a mask never reads past the line. Without a
      // branch, since a line's blocks are full or not in no order a predictor learns.
      const std::size_t start = block < length_ - kBlock ? block : length_ - kBlock;
      Masks(bytes_ + start, commas_, quotes);
      commas_ >>= block - start;
      quotes >>= block - start;
    } else {
      // A line shorter than a block, padded.
      char tail[kBlock] = {};
      std::memcpy(tail, bytes_, length_);
      Masks(tail, commas_, quotes);
    }
    // A double quote that ends the block before closes a field at this block's first byte.
    const std::uint64_t quote_before =
        static_cast<std::uint64_t>(block > 0) & (bytes_[block - (block > 0)] == '"');
    closings_ = commas_ & ((quotes << 1) | quote_before);
  }

  /// Bit i set where bytes[i] is a comma, and where it is a double quote, for 64 bytes.
  static void Masks(const char* bytes, std::uint64_t& commas, std::uint64_t& quotes) {
    commas = 0;
    quotes = 0;
#ifdef CSV2KVN_COMMA_SCANNER_SSE2
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i quote = _mm_set1_epi8('"');
    for (int i = 0; i < 4; ++i) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * i));
      const auto comma_bits =
          static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, comma)));
      const auto quote_bits =
          static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, quote)));
      commas |= std::uint64_t{comma_bits} << (16 * i);
      quotes |= std::uint64_t{quote_bits} << (16 * i);
    }
#else
    for (std::size_t i = 0; i < kBlock; ++i) {
      commas |= std::uint64_t{bytes[i] == ','} << i;
      quotes |= std::uint64_t{bytes[i] == '"'} << i;
    }
#endif
  }

  const char* bytes_;
  std::size_t length_;
  std::size_t block_ = static_cast<std::size_t>(-1);  // the block whose masks are held
  std::uint64_t commas_ = 0;
  std::uint64_t closings_ = 0;  // the commas after a double quote
};

}  // namespace csv2kvn
