// The cell of a value in a column of up to 16 bytes, made in one vector register: most columns
// are that narrow, and placing their values one at a time (a test for a number, a copy of a few
// bytes) costs more in mispredicted branches than the bytes themselves.
#pragma once

#include <cstddef>
#include <string_view>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define CSV2KVN_SHORT_CELL_SSE2 1
#endif

#include "export/kvn_format.h"

namespace csv2kvn {

/// The widest cell that PlaceShortCell makes.
inline constexpr std::size_t kShortCellBytes = 16;

/// Writes the cell of `value` (a view into `line`), `width` bytes, to cell[0, width) and spaces
/// to cell[width, 16): a number shorter than the cell aligned right, any other value left, and a
/// longer value cut to its first `width` bytes, as FormatCell makes it. The caller gives 16
/// writable bytes at `cell`, whose bytes past `width` belong to cells written after this one.
/// Reads only bytes of `line`. Returns false, writing nothing, where it cannot: a wider cell,
/// a value too near an end of its line to read 16 bytes around it, or no vector instructions.
inline bool PlaceShortCell(std::string_view line, std::string_view value, std::size_t width,
                           char* cell) {
#ifdef CSV2KVN_SHORT_CELL_SSE2
  if (width > kShortCellBytes) return false;
  const __m128i spaces = _mm_set1_epi8(kvn::kPad);
  const std::size_t length = value.size();
  if (length == 0) {  // the view of an empty value may point nowhere
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cell), spaces);
    return true;
  }
  const auto start = static_cast<std::size_t>(value.data() - line.data());
  if (line.size() - start < 16) return false;
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(value.data()));

  // A number: every byte of the value is one of + , - . 0 to 9 (0x2B to 0x39 but 0x2F). The
  // signed comparison puts bytes from 0x80 up below 0x2B.
  std::size_t shift = 0;
  if (length < width) {
    const __m128i numeric =
        _mm_andnot_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x2F)),
                         _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(0x2A)),
                                       _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x3A))));
    const unsigned value_bits = (1u << length) - 1;
    if ((static_cast<unsigned>(_mm_movemask_epi8(numeric)) & value_bits) == value_bits) {
      shift = width - length;
    }
  }
  // Aligned right, the value is read from `shift` bytes before it, so that it lands at the
  // cell's end; the bytes before it become spaces.
  if (shift > start) return false;
  const __m128i source =
      shift == 0 ? bytes : _mm_loadu_si128(reinterpret_cast<const __m128i*>(value.data() - shift));
  const std::size_t kept = length < width ? length : width;
  const __m128i place = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i keep =
      _mm_and_si128(_mm_cmpgt_epi8(place, _mm_set1_epi8(static_cast<char>(shift) - 1)),
                    _mm_cmplt_epi8(place, _mm_set1_epi8(static_cast<char>(shift + kept))));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(cell),
                   _mm_or_si128(_mm_and_si128(keep, source), _mm_andnot_si128(keep, spaces)));
  return true;
#else
  (void)line;
  (void)value;
  (void)width;
  (void)cell;
  return false;
#endif
}

}  // namespace csv2kvn
