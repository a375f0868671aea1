// The cell of a value made in vector registers, 16 bytes at a time: placing values one at a
// time (a test for a number, a copy of a few bytes) costs more in mispredicted branches and
// calls than the bytes themselves. What they buy (bench/NOTES.md, "every mechanism judged"):
// with each cell made by FormatCell's rule instead, the typical shape takes 18 % longer at one
// core and 11 % at two; at all cores and on the maximum shape the difference is within the
// noise.
#pragma once

#include <cstddef>
#include <string_view>

#include "csv/vector_unit.h"
#include "format/kvn_format.h"

namespace csv2kvn {

/// The bytes past a cell's end that PlaceVectorCell may write.
inline constexpr std::size_t kVectorCellOverrun = 16;

#ifdef CSV2KVN_SSE2
namespace vector_cell {

// Bit i set where byte i of `bytes` is one of + , - . 0 to 9 (0x2B to 0x39 but 0x2F). The
// signed comparison puts bytes from 0x80 up below 0x2B.
inline unsigned NumericBits(__m128i bytes) {
  const __m128i numeric =
      _mm_andnot_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x2F)),
                       _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(0x2A)),
                                     _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x3A))));
  return static_cast<unsigned>(_mm_movemask_epi8(numeric));
}

inline __m128i Load(const char* bytes) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

// Whether the first `count` (below 16) bytes of `bytes` are all numeric.
inline bool NumericPrefix(__m128i bytes, std::size_t count) {
  const unsigned bits = (1u << count) - 1;
  return (NumericBits(bytes) & bits) == bits;
}

// Stores the first `count` (below 16) bytes of `bytes` at `to`, then spaces to to + 16.
inline void StorePiece(__m128i bytes, std::size_t count, char* to) {
  alignas(16) static constexpr char kKeep[32] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                                 -1, -1, -1, -1, -1, -1, -1, -1};
  const __m128i keep = Load(kKeep + 16 - count);
  const __m128i spaces = _mm_set1_epi8(kvn::kPad);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                   _mm_or_si128(_mm_and_si128(keep, bytes), _mm_andnot_si128(keep, spaces)));
}

// How far a value of `kept` bytes moves in a cell of `width`: to its end if it is a number.
// Without a branch on the answer: numbers and other values come in no order. A value as long as
// the cell or longer has no room to move.
inline std::size_t Shift(bool number, std::size_t kept, std::size_t width) {
  return (width - kept) & (std::size_t{0} - static_cast<std::size_t>(number));
}

}  // namespace vector_cell
#endif

#ifdef CSV2KVN_SSE2
/// The cell of the `length` bytes at `from`, as PlaceVectorCell writes it, where the caller
/// knows that `from` + `length` + 16 bytes are readable and so tests nothing.
CSV2KVN_ALWAYS_INLINE inline void PlaceReadableCell(const char* from, std::size_t length,
                                                    std::size_t width, char* cell) {
  using namespace vector_cell;
  const std::size_t kept = length < width ? length : width;
  if (kept < 16) {  // one piece: most values, every value of a narrow column
    const __m128i piece = Load(from);
    StorePiece(piece, kept, cell + Shift(NumericPrefix(piece, kept), kept, width));
    return;
  }
  const std::size_t whole = kept / 16;  // pieces of 16 kept bytes, then one of kept % 16
  bool number = true;
  for (std::size_t i = 0; i < whole; ++i) number &= NumericBits(Load(from + 16 * i)) == 0xFFFF;
  const __m128i last = Load(from + 16 * whole);
  number &= NumericPrefix(last, kept % 16);
  char* to = cell + Shift(number, kept, width);
  for (std::size_t i = 0; i < whole; ++i) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16 * i), Load(from + 16 * i));
  }
  // The spaces before a number are the cell's own.
  StorePiece(last, kept % 16, to + 16 * whole);
}
#endif

/// Writes the cell of `value`, `width` bytes, into cell[0, width), which holds spaces: a number
/// shorter than the cell aligned right, any other value left, and a longer value cut to its
/// first `width` bytes, as FormatCell makes it. Stores of 16 bytes from the value's place in
/// the cell on: they write spaces after the value up to kVectorCellOverrun bytes past the
/// cell, where the caller gives bytes that are spaces or belong to what is written after this
/// cell. Reads the value's bytes in pieces of 16, all before `readable_end`. Returns false,
/// writing nothing, where it cannot: a value too near `readable_end`, or no vector
/// instructions.
CSV2KVN_ALWAYS_INLINE inline bool PlaceVectorCell(std::string_view value, const char* readable_end,
                                                  std::size_t width, char* cell) {
#ifdef CSV2KVN_SSE2
  // The view of an empty value may point nowhere; the cell holds its spaces already.
  if (value.data() == nullptr) return true;
  const std::size_t length = value.size();
  const std::size_t kept = length < width ? length : width;
  const std::size_t readable = kept < 16 ? 16 : 16 * (kept / 16 + 1);
  if (readable_end - value.data() < static_cast<std::ptrdiff_t>(readable)) return false;
  PlaceReadableCell(value.data(), length, width, cell);
  return true;
#else
  (void)value;
  (void)readable_end;
  (void)width;
  (void)cell;
  return false;
#endif
}

}  // namespace csv2kvn
