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

/// The bytes PlaceShortCell may write from a cell's first byte on.
inline constexpr std::size_t kShortCellReach = 2 * kShortCellBytes;

/// Writes the cell of `value`, `width` bytes, into cell[0, width), which holds spaces: a number
/// shorter than the cell aligned right, any other value left, and a longer value cut to its
/// first `width` bytes, as FormatCell makes it. One 16-byte store from the value's place in the
/// cell on: it writes spaces after the value up to kShortCellReach bytes from `cell`, where the
/// caller gives bytes that are spaces or belong to what is written after this cell. Reads 16
/// bytes from the value's first byte on, all before `readable_end`. Returns false, writing
/// nothing, where it cannot: a wider cell, a value too near `readable_end`, or no vector
/// instructions.
inline bool PlaceShortCell(std::string_view value, const char* readable_end, std::size_t width,
                           char* cell) {
#ifdef CSV2KVN_SHORT_CELL_SSE2
  if (width > kShortCellBytes) return false;
  // The view of an empty value may point nowhere; the cell holds its spaces already.
  if (value.data() == nullptr) return true;
  if (readable_end - value.data() < 16) return false;
  const std::size_t length = value.size();
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(value.data()));
  const std::size_t kept = length < width ? length : width;

  // A number: every byte of the value is one of + , - . 0 to 9 (0x2B to 0x39 but 0x2F). The
  // signed comparison puts bytes from 0x80 up below 0x2B.
  const __m128i numeric =
      _mm_andnot_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x2F)),
                       _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(0x2A)),
                                     _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x3A))));
  const unsigned value_bits = (1u << kept) - 1;
  const bool number =
      (static_cast<unsigned>(_mm_movemask_epi8(numeric)) & value_bits) == value_bits;
  // Without a branch: numbers and other values come in no order. A value as long as the cell
  // or longer has no room to move.
  const std::size_t shift = (width - kept) & (std::size_t{0} - static_cast<std::size_t>(number));

  // The value's bytes, then spaces: the spaces before a number are the cell's own.
  alignas(16) static constexpr char kKeep[32] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                                 -1, -1, -1, -1, -1, -1, -1, -1};
  const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeep + 16 - kept));
  const __m128i spaces = _mm_set1_epi8(kvn::kPad);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(cell + shift),
                   _mm_or_si128(_mm_and_si128(keep, bytes), _mm_andnot_si128(keep, spaces)));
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
