#include "csv/line_sweep.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "csv/column_measure.h"
#include "csv/model_limits.h"
#include "csv/vector_unit.h"
#include "format/csv_bytes.h"

namespace csv2kvn {
namespace {

constexpr std::size_t kBlock = kBlockBytes;
static_assert(kBlock == 64, "a block's masks hold a bit per byte in 64 bits");

// Bit i of each mask stands for the block's byte i.
struct BlockMasks {
  std::uint64_t commas;
  std::uint64_t ends;  // CR or 0x1A
};

BlockMasks MasksOf(const char* bytes) {
  BlockMasks masks{};
#ifdef CSV2KVN_SSE2
  const __m128i comma = _mm_set1_epi8(kComma);
  const __m128i cr = _mm_set1_epi8(kCr);
  const __m128i mark = _mm_set1_epi8(kEndOfFileMark);
  const auto bits = [](__m128i hits, std::size_t i) {
    return std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(hits))} << (16 * i);
  };
  for (std::size_t i = 0; i < kBlock / kVectorBytes; ++i) {
    const __m128i chunk =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + kVectorBytes * i));
    masks.commas |= bits(_mm_cmpeq_epi8(chunk, comma), i);
    masks.ends |= bits(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, mark)), i);
  }
#else
  for (std::size_t i = 0; i < kBlock; ++i) {
    const char byte = bytes[i];
    masks.commas |= std::uint64_t{byte == kComma} << i;
    masks.ends |= std::uint64_t{byte == kCr || byte == kEndOfFileMark} << i;
  }
#endif
  return masks;
}

// The masks of the input's blocks, each made once, in order, and kept for the last kRing
// blocks: a line within the model spans at most kMaxLineBytes / 64 + 2 of them.
class BlockMaskRing {
 public:
  // The ring of the blocks from the one that holds byte `first` on.
  BlockMaskRing(const char* bytes, std::size_t size, std::size_t first)
      : bytes_(bytes), size_(size), made_(first / kBlock) {}

  // The masks of block `block` (its bytes from kBlock * block), which lies before the input's
  // end, not before the ring's first block, and at most kRing blocks behind the last one asked
  // for. A block that passes the input's end is read padded with bytes that match no mask.
  CSV2KVN_ALWAYS_INLINE const BlockMasks& At(std::size_t block) {
    while (made_ <= block) Make();
    return ring_[block % kRing];
  }
  // At, for a block already made.
  const BlockMasks& Made(std::size_t block) const { return ring_[block % kRing]; }

 private:
  static constexpr std::size_t kRing = 256;
  static_assert(kRing > kMaxLineBytes / kBlock + 2);

  void Make() {
    const std::size_t start = kBlock * made_;
    if (size_ - start >= kBlock) {
      ring_[made_ % kRing] = MasksOf(bytes_ + start);
    } else {
      char tail[kBlock] = {};
      std::memcpy(tail, bytes_ + start, size_ - start);
      ring_[made_ % kRing] = MasksOf(tail);
    }
    ++made_;
  }

  const char* bytes_;
  std::size_t size_;
  std::size_t made_;  // the next block to make
  BlockMasks ring_[kRing];
};

// The bits of a mask from bit `from` (below 64) on.
constexpr std::uint64_t From(std::size_t from) { return ~std::uint64_t{0} << from; }

// The end of the line that begins at `start`: the index of the first CR or 0x1A, or the end of
// the input; none is looked for past start + kMaxLineBytes + 1, which is given as the end.
CSV2KVN_ALWAYS_INLINE inline std::size_t FindEnd(BlockMaskRing& masks, std::size_t start,
                                                 std::size_t size) {
  const std::size_t stop = std::min(size, start + kMaxLineBytes + 1);
  std::size_t block = start / kBlock;
  std::uint64_t in_line = From(start % kBlock);
  while (kBlock * block < stop) {
    const BlockMasks& m = masks.At(block);
    if (const std::uint64_t ends = m.ends & in_line) {
      return kBlock * block + static_cast<std::size_t>(std::countr_zero(ends));
    }
    in_line = ~std::uint64_t{0};
    ++block;
  }
  return stop;
}

// The measuring of the lines of one part, as MeasureLine measures them (CutCommaEndedFields'
// rules, written out over the commas the sweep's masks list), its refusals tested once a line is
// cut: the widths are kept wide enough for any line, so that a field is a few instructions.
class PartMeasure {
 public:
  explicit PartMeasure(SweptLines& out) : out_(out) {}

  // Measures line [start, end); false where MeasureLine refuses it.
  CSV2KVN_ALWAYS_INLINE bool Line(const char* bytes, const BlockMaskRing& masks, std::size_t start,
                                  std::size_t end) {
    const std::string_view text(bytes + start, end - start);
    // Bytes beyond ASCII are looked for only while every line so far that holds them is UTF-8.
    LookAt(text, out_.measurement.look);
    const std::size_t commas = ListCommas(masks, start, end);
    // A line of many commas is measured by MeasureLine itself.
    if (commas > kMaxCommas) return MeasureAlone(text, out_.cuts.Room(kMaxColumns));
    return MeasureListed(text, commas, out_.cuts.Room(std::max(commas, std::size_t{kMaxColumns})));
  }

  // The widths of the lines measured joined into the part's measurement.
  void Finish() {
    Measurement& measurement = out_.measurement;
    for (int n = 1; n <= kMaxColumns; ++n) {
      const auto width = static_cast<int>(widths_[static_cast<std::size_t>(n - 1)]);
      if (width > measurement.column_widths[n]) measurement.column_widths.Set(n, width);
    }
    measurement.field_count = std::max(measurement.field_count, static_cast<int>(field_count_));
  }

 private:
  // The most commas of a line listed; a line of more is measured by MeasureLine.
  static constexpr std::size_t kMaxCommas = 4 * kMaxColumns;

  // Lists the commas of line [start, end) in commas_, as indexes into the line, and returns how
  // many; stops past kMaxCommas.
  std::size_t ListCommas(const BlockMaskRing& masks, std::size_t start, std::size_t end) {
    std::uint16_t* __restrict listed = commas_;
    std::size_t count = 0;
    std::uint64_t in_line = From(start % kBlock);
    for (std::size_t block = start / kBlock; kBlock * block < end; ++block) {
      if (count > kMaxCommas) break;
      std::uint64_t mask = masks.Made(block).commas & in_line;
      in_line = ~std::uint64_t{0};
      if (end - kBlock * block < kBlock) mask &= ~From(end - kBlock * block);
      const std::size_t base = kBlock * block - start;  // wraps for the first block: sums do not
      while (mask != 0) {
        listed[count++] = static_cast<std::uint16_t>(base + std::countr_zero(mask));
        mask &= mask - 1;
      }
    }
    return count;
  }

  // MeasureLine's measuring of a line whose `count` commas are listed, its cuts to `cuts`, which
  // has room for one per comma.
  CSV2KVN_ALWAYS_INLINE bool MeasureListed(std::string_view text, std::size_t count,
                                           std::uint8_t* __restrict cuts) {
    const char* line = text.data();
    const std::size_t length = text.size();
    const std::uint16_t* __restrict commas = commas_;
    std::uint32_t* __restrict widths = widths_;
    // Unlike the writing pass, the last byte is never a separator here: the last field is
    // measured raw, with its enclosing double quotes and a trailing comma.
    const std::size_t separators = count - (count > 0 && commas[count - 1] == length - 1);
    std::size_t fields = 0;
    std::size_t widest = 0;
    std::size_t cut = 0;
    bool starts_quoted = length > 0 && line[0] == kQuote;
    for (std::size_t i = 0; i < separators; ++i) {
      const std::size_t comma = commas[i];
      // A comma at the line's start is read in place of the byte before it.
      const bool after_quote = line[comma - (comma > 0)] == kQuote;
      std::size_t end = comma + 1;
      bool quoted = starts_quoted & after_quote;
      if (static_cast<int>(starts_quoted) > static_cast<int>(after_quote)) {
        // A field that begins with a double quote runs on past its first comma to the first
        // comma after it that one precedes (the last byte's included); else past the line's end
        // where that ends with one; else it ends at its first comma.
        std::size_t closing = i + 1;
        while (closing < count && line[commas[closing] - 1] != kQuote) ++closing;
        if (closing < count) {
          end = commas[closing] + std::size_t{1};
          i = closing;
          quoted = true;
        } else if (line[length - 1] == kQuote) {
          end = length + 1;
          i = count;
          quoted = true;
        }
      }
      const std::size_t field_length = end - 1 - cut;
      const std::size_t width =
          field_length - 2 * static_cast<std::size_t>(quoted & (field_length > 2));
      widths[fields] = std::max(widths[fields], static_cast<std::uint32_t>(width));
      widest = std::max(widest, width);
      cuts[fields] = FieldCut::Make(width, width != field_length);
      ++fields;
      cut = end;
      starts_quoted = cut < length && line[cut] == kQuote;
    }
    if (cut < length) {
      const std::size_t width = length - cut;
      widths[fields] = std::max(widths[fields], static_cast<std::uint32_t>(width));
      widest = std::max(widest, width);
    }
    // Column fields + 1 is the last field's: beyond the model from kMaxColumns.
    if (fields >= kMaxColumns || widest > static_cast<std::size_t>(kMaxWidth)) return false;
    field_count_ = std::max(field_count_, fields + 1);
    out_.cuts.EndLine(fields);
    return true;
  }

  // A line measured by MeasureLine alone.
  bool MeasureAlone(std::string_view text, std::uint8_t* cuts) {
    try {
      out_.cuts.EndLine(MeasureLine(text, 0, out_.measurement, cuts));
    } catch (const ModelLimitFailure&) {
      return false;  // told again, with its line's number, where the measurement is taken
    }
    return true;
  }

  SweptLines& out_;
  std::uint16_t commas_[kMaxCommas + kBlock];
  // The widest field of each column: of every column a listed line reaches, for a line beyond
  // the model is refused only once cut.
  std::uint32_t widths_[kMaxCommas + 1] = {};
  std::size_t field_count_ = 0;
};

}  // namespace

void SweepLines(const char* bytes, std::size_t size, std::size_t first, std::size_t to,
                std::size_t max_lines, SweptLines& out) {
  BlockMaskRing masks(bytes, size, first);
  PartMeasure measure(out);
  // Room for the lines of the part, for lines of 16 bytes or more, and for their cuts: reserved,
  // not touched, so that nothing is copied as they grow (beyond that, they grow).
  const std::size_t bytes_in_part = to - std::min(first, to);
  const std::size_t lines = std::min(max_lines + 1, bytes_in_part / 16 + 1);
  out.spans.reserve(lines);
  out.cuts.Reserve(lines, std::min(lines * kMaxColumns, bytes_in_part + kMaxLineBytes));
  bool measuring = true;
  std::size_t next = first;
  while (next < to && next < size) {
    if (bytes[next] == kEndOfFileMark) {
      out.mark = next;
      break;
    }
    if (out.spans.size() > max_lines) break;
    const std::size_t end = FindEnd(masks, next, size);
    out.spans.push_back({next, end - next});
    if (end - next > kMaxLineBytes) break;  // the joining refuses it
    if (measuring && !measure.Line(bytes, masks, next, end)) {
      out.refused = out.spans.size() - 1;
      measuring = false;
    }
    if (end == size) break;
    if (bytes[end] == kEndOfFileMark) {
      out.mark = end;
      break;
    }
    next = end + 1 + (end + 1 < size && bytes[end + 1] == kLf ? 1 : 0);
  }
  measure.Finish();
}

}  // namespace csv2kvn
