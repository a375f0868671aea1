// What the core's hot loops ask of the compiler: the processor's 16-byte vector instructions
// where it has them (SSE2, on every x86-64), and code made inside the loop that uses it. A build
// with CSV2KVN_NO_VECTOR_UNIT (CMake option CSV2KVN_VECTOR_UNIT=OFF) runs the portable loops.
#pragma once

#include <cstddef>

#if !defined(CSV2KVN_NO_VECTOR_UNIT) && (defined(__SSE2__) || defined(_M_X64))
#include <emmintrin.h>
#define CSV2KVN_SSE2 1
#endif

namespace csv2kvn {

/// The bytes of one vector register: a search compares this many bytes at once.
inline constexpr std::size_t kVectorBytes = 16;
/// The bytes of one block of a search: four registers compared, their hits joined into one mask
/// of 64 bits (one per byte), tested with one branch.
inline constexpr std::size_t kBlockBytes = 4 * kVectorBytes;

}  // namespace csv2kvn

// For a function or a lambda that a loop over the fields calls for every field: made inside the
// loop, the loop's state stays in registers; the compilers would call it.
#if defined(__GNUC__)
#define CSV2KVN_ALWAYS_INLINE __attribute__((always_inline))
#else
#define CSV2KVN_ALWAYS_INLINE
#endif
