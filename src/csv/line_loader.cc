#include "csv/line_loader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "csv/line_ranges.h"
#include "csv/line_sweep.h"
#include "csv/model_limits.h"
#include "csv/vector_unit.h"
#include "format/csv_bytes.h"
#include "platform/failure.h"

namespace csv2kvn {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The index of the first CR or 0x1A in bytes[from, to), or kNone: either ends a line, so one
// pass over the input finds both, a block (kBlockBytes) at a time, then the register that holds
// the first.
std::size_t FindLineEnd(const char* bytes, std::size_t from, std::size_t to) {
#ifdef CSV2KVN_SSE2
  const __m128i cr = _mm_set1_epi8(kCr);
  const __m128i mark = _mm_set1_epi8(kEndOfFileMark);
  const auto ends = [&](std::size_t at) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    return _mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, mark));
  };
  static_assert(kBlockBytes == 4 * kVectorBytes);
  for (; to - from >= kBlockBytes; from += kBlockBytes) {
    const __m128i any =
        _mm_or_si128(_mm_or_si128(ends(from), ends(from + kVectorBytes)),
                     _mm_or_si128(ends(from + 2 * kVectorBytes), ends(from + 3 * kVectorBytes)));
    if (_mm_movemask_epi8(any) != 0) break;
  }
  for (; to - from >= kVectorBytes; from += kVectorBytes) {
    if (const int hits = _mm_movemask_epi8(ends(from))) {
      return from + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(hits)));
    }
  }
#endif
  for (; from < to; ++from) {
    if (bytes[from] == kCr || bytes[from] == kEndOfFileMark) return from;
  }
  return kNone;
}

// The input whole in memory is swept in a part per 4 units of line work (256 KiB): the sweep
// measures as it cuts, some ten instructions a byte, worth a thread's wake-up from far less,
// but the parts are joined on the calling thread.
constexpr std::size_t kCutPartUnits = 4;
std::size_t CutPartBytes(const ConversionLimits& limits) {
  return kCutPartUnits * limits.part_unit;
}

constexpr std::size_t kMinReadSize = std::size_t{64} << 10;
constexpr std::size_t kMaxReadSize = std::size_t{16} << 20;

// The largest input that can lie within `limits`: no buffer is reserved beyond it up front.
std::size_t MaxModelBytes(const ConversionLimits& limits) {
  return static_cast<std::size_t>(limits.max_lines) * (kMaxLineBytes + 2);
}

// Closes a file on the way out of a failure; the normal path closes it and checks the result.
class CloseOnFailure {
 public:
  CloseOnFailure(FileSystem& file_system, FileHandle file) : fs_(file_system), file_(file) {}
  ~CloseOnFailure() {
    if (armed_) fs_.Close(file_);
  }
  FileHandle Release() {
    armed_ = false;
    return file_;
  }

 private:
  FileSystem& fs_;
  FileHandle file_;
  bool armed_ = true;
};

}  // namespace

// Collects the file's bytes in one buffer and cuts lines from it as soon as their end is known,
// so a file beyond the model is refused before it is read whole.
class LineTableBuilder {
 public:
  explicit LineTableBuilder(const ConversionLimits& limits)
      : max_lines_(static_cast<std::size_t>(limits.max_lines)) {}

  /// Takes the whole input at once from a mapped file, in place of reading it.
  void Map(std::unique_ptr<MappedFile> mapped) {
    mapped_ = std::move(mapped);
    size_ = capacity_ = mapped_->Bytes().size();
  }

  void Reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    auto bigger = std::make_unique_for_overwrite<char[]>(capacity);  // untouched until read into
    if (size_ > 0) std::memcpy(bigger.get(), bytes_.get(), size_);
    bytes_ = std::move(bigger);
    capacity_ = capacity;
  }

  /// Room for at least `size` more bytes; Grow(count) then adds what was put there.
  char* Room(std::size_t size) {
    if (capacity_ - size_ < size) Reserve(std::max(size_ + size, capacity_ * 2));
    return bytes_.get() + size_;
  }
  void Grow(std::size_t count) { size_ += count; }
  std::size_t size() const { return size_; }

  /// Cuts every line whose end is known. `at_end`: no more bytes follow. Returns true once the
  /// input has ended, at 0x1A or at the end of the file.
  bool Cut(bool at_end) {
    const char* bytes = data();
    while (true) {
      // End test, before each line: the first 0x1A ends the input wherever it stands.
      if (next_ == size_) return at_end;
      if (next_ == mark_) return true;
      if (bytes[next_] == kEndOfFileMark) {
        mark_ = next_;
        return true;
      }
      if (spans_.size() == max_lines_) {
        throw TooManyLines(static_cast<int>(max_lines_) + 1, static_cast<int>(max_lines_));
      }

      // Line body: up to the next CR or 0x1A, or to the end of the file if neither comes.
      const std::size_t found = FindLineEnd(bytes, next_, size_);
      if (found == kNone) {
        const std::size_t rest = size_ - next_;
        CheckLength(rest);
        if (!at_end) return false;
        Store(rest, 0);
        continue;  // the end test stops at the end of the file
      }
      if (bytes[found] == kEndOfFileMark) {
        mark_ = found;
        Store(found - next_, 0);
        continue;  // the end test stops at the mark
      }
      // Line end: the CR, and an LF right after it; wait for the next byte if it is not here.
      const std::size_t scanned = found - next_;
      const std::size_t after = found + 1;
      if (after == size_ && !at_end) {
        CheckLength(scanned);
        return false;
      }
      Store(scanned, after < size_ && bytes[after] == kLf ? 2 : 1);
    }
  }

  /// Cuts the whole input, which is all here, the same as Cut(true), and measures its lines
  /// in the same sweep: large inputs in parts on `workers`, each part's lines those that begin
  /// in its bytes, and the parts joined in order with the refusals a single pass would make.
  void CutWhole(LineWorkers& workers, std::size_t bytes_per_part) {
    const int parts = PartsFor(size_, bytes_per_part);
    std::vector<SweptLines> swept(static_cast<std::size_t>(parts));
    std::vector<char> out_of_memory(swept.size(), 0);
    workers.Run(parts, [&](int part) {
      const auto p = static_cast<std::size_t>(part);
      try {
        SweepPart(size_ * p / swept.size(), size_ * (p + 1) / swept.size(), swept[p]);
      } catch (const std::bad_alloc&) {
        out_of_memory[p] = 1;  // a worker's part must not throw
      }
    });
    for (const char failed : out_of_memory) {
      if (failed) throw std::bad_alloc();
    }
    Join(swept);
  }

  void MoveInto(LineTable& table) {
    table.data_ = data();
    table.bytes_ = std::move(bytes_);
    table.mapped_ = std::move(mapped_);
    table.last_line_ended_ = !spans_.empty() && next_ > spans_.back().offset + spans_.back().length;
    table.spans_ = std::move(spans_);
    table.swept_ = std::move(swept_);
  }

 private:
  const std::size_t max_lines_;

  const char* data() const { return mapped_ ? mapped_->Bytes().data() : bytes_.get(); }

  // Sweeps the lines that begin at bytes [from, to) of the whole input: from its first line
  // start at or after `from` (where a CR, and its LF, ended the line before). Lengths are
  // checked in the joining, in the order of the lines.
  void SweepPart(std::size_t from, std::size_t to, SweptLines& part) const {
    const char* bytes = data();
    std::size_t next = from;
    if (from > 0) {
      // A line begins after each CR, and after the LF that follows one; 0x1A ends the input.
      std::size_t at = from >= 2 ? from - 2 : 0;
      while (true) {
        const std::size_t found = FindLineEnd(bytes, at, to);
        if (found == kNone) return;
        if (bytes[found] == kEndOfFileMark) {
          // Inside a line that began before: the part that holds it meets the 0x1A too.
          if (found >= from) {
            part.mark = found;
            return;
          }
          at = found + 1;
          continue;
        }
        next = found + 1 + (found + 1 < size_ && bytes[found + 1] == kLf ? 1 : 0);
        if (next >= from) break;
        at = found + 1;
      }
    }
    SweepLines(bytes, size_, next, to, max_lines_, part);
  }

  // The parts' lines in order, refused as a single pass refuses them, up to the part that ends
  // the input at its 0x1A; their measurements joined, the first refused line kept to be told
  // after every refusal of the loading.
  void Join(std::vector<SweptLines>& swept) {
    SweptMeasurement measured;
    std::vector<FieldCuts::Part> cuts;
    if (swept.size() > 1) {
      std::size_t lines = 0;
      for (const SweptLines& part : swept) lines += part.spans.size();
      spans_.reserve(lines);
    }
    for (SweptLines& part : swept) {
      if (measured.refused_line == 0 && part.refused != SweptLines::kNone) {
        measured.refused_line = static_cast<int>(spans_.size() + part.refused) + 1;
      }
      for (std::size_t i = 0; i < part.spans.size(); ++i) {
        if (spans_.size() + i == max_lines_) {
          throw TooManyLines(static_cast<int>(max_lines_) + 1, static_cast<int>(max_lines_));
        }
        if (part.spans[i].length > kMaxLineBytes) {
          throw LineTooLong(static_cast<int>(spans_.size() + i) + 1);
        }
      }
      // One part's lines are the table's: taken, not copied.
      if (spans_.empty()) {
        spans_ = std::move(part.spans);
      } else {
        spans_.insert(spans_.end(), part.spans.begin(), part.spans.end());
      }
      measured.measurement.Join(part.measurement);
      cuts.push_back(std::move(part.cuts));
      if (part.mark != kNone) break;  // the input ends at the part's 0x1A
    }
    measured.measurement.cuts.Join(std::move(cuts));
    swept_ = std::move(measured);
    // Past the last line: its CR and the LF after it, where a CR ended it.
    if (spans_.empty()) return;
    const char* bytes = data();
    next_ = spans_.back().offset + spans_.back().length;
    if (next_ < size_ && bytes[next_] == kCr) {
      next_ += next_ + 1 < size_ && bytes[next_ + 1] == kLf ? 2 : 1;
    }
  }

  void CheckLength(std::size_t length) const {
    if (length > kMaxLineBytes) throw LineTooLong(static_cast<int>(spans_.size()) + 1);
  }

  void Store(std::size_t length, std::size_t line_end_bytes) {
    CheckLength(length);
    spans_.push_back({next_, length});
    next_ += length + line_end_bytes;
  }

  std::unique_ptr<char[]> bytes_;
  std::unique_ptr<MappedFile> mapped_;  // the whole input, where the file is mapped
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::size_t next_ = 0;      // where the next line begins
  std::size_t mark_ = kNone;  // where the first 0x1A is, once found
  std::vector<LineSpan> spans_;
  std::optional<SweptMeasurement> swept_;  // where the input was cut whole
};

namespace {

// The one read loop of every input: `file` read into `sink` until sink.Cut(at_end) says the
// input has ended. Where the size is known it is read in reads of that size (one for a file of
// up to kMaxReadSize bytes) and one more that finds the end, all into the room reserved up
// front. A file of unknown size, or one that turns out longer than it said, goes on in growing
// chunks.
template <typename Sink>
void ReadInput(FileSystem& file_system, FileHandle file, const Path& path, std::uint64_t size_hint,
               std::size_t max_model_bytes, Sink& sink) {
  sink.Reserve(static_cast<std::size_t>(std::min<std::uint64_t>(size_hint, max_model_bytes)) + 1);
  bool sized = size_hint > 0 && size_hint <= max_model_bytes;
  std::uint64_t left = size_hint;
  bool ended = false;
  while (!ended) {
    const std::size_t want =
        sized ? static_cast<std::size_t>(std::min<std::uint64_t>(left + 1, kMaxReadSize))
              : std::clamp(sink.size(), kMinReadSize, kMaxReadSize);
    std::size_t got = 0;
    const ErrorCode code = file_system.Read(file, sink.Room(want), want, &got);
    // A broken pipe is the end of the input.
    if (code != error::kBrokenPipe) CheckIo(code, FileOperation::kRead, path);
    sink.Grow(got);
    if (got > left) sized = false;
    left = got < left ? left - got : 0;
    ended = sink.Cut(got == 0);
  }
}

// The builder fed through a filter: each read lands in a buffer of its own and reaches the
// builder changed.
class FilteredInput {
 public:
  FilteredInput(LineTableBuilder& builder, InputFilter& filter)
      : builder_(builder), filter_(filter) {}
  void Reserve(std::size_t capacity) { builder_.Reserve(capacity); }
  char* Room(std::size_t size) {
    read_.resize(size);
    return read_.data();
  }
  void Grow(std::size_t count) { got_ = count; }
  std::size_t size() const { return builder_.size(); }
  bool Cut(bool at_end) {
    changed_.clear();
    filter_.Change(std::string_view(read_.data(), got_), at_end, &changed_);
    if (!changed_.empty()) {
      std::memcpy(builder_.Room(changed_.size()), changed_.data(), changed_.size());
      builder_.Grow(changed_.size());
    }
    return builder_.Cut(at_end);
  }

 private:
  LineTableBuilder& builder_;
  InputFilter& filter_;
  std::string read_;
  std::size_t got_ = 0;
  std::string changed_;
};

}  // namespace

void LoadLines(FileSystem& file_system, const Path& source_path, LineTable& table,
               LineWorkers& workers) {
  FileHandle file;
  CheckIo(file_system.OpenForReading(source_path, &file), FileOperation::kOpen, source_path);
  CloseOnFailure guard(file_system, file);

  LineTableBuilder builder(table.limits());
  const std::size_t max_model_bytes = MaxModelBytes(table.limits());
  const std::uint64_t size_hint = file_system.SizeHint(file);
  // A file that the system maps is cut where it lies, without a copy. One larger than the
  // model allows is read instead, so that it is refused as soon as its reading passes a limit.
  if (size_hint <= max_model_bytes) {
    if (auto mapped = file_system.MapForReading(file)) {
      builder.Map(std::move(mapped));
      builder.CutWhole(workers, CutPartBytes(table.limits()));
      CheckIo(file_system.Close(guard.Release()), FileOperation::kClose, source_path);
      builder.MoveInto(table);
      return;
    }
  }
  ReadInput(file_system, file, source_path, size_hint, max_model_bytes, builder);
  CheckIo(file_system.Close(guard.Release()), FileOperation::kClose, source_path);
  builder.MoveInto(table);
}

void LoadLines(FileSystem& file_system, const Path& source_path, LineTable& table,
               InputFilter& filter) {
  FileHandle file;
  CheckIo(file_system.OpenForReading(source_path, &file), FileOperation::kOpen, source_path);
  CloseOnFailure guard(file_system, file);
  LineTableBuilder builder(table.limits());
  FilteredInput input(builder, filter);
  ReadInput(file_system, file, source_path, file_system.SizeHint(file),
            MaxModelBytes(table.limits()), input);
  CheckIo(file_system.Close(guard.Release()), FileOperation::kClose, source_path);
  builder.MoveInto(table);
}

void CutLines(std::string bytes, LineTable& table, LineWorkers& workers) {
  LineTableBuilder builder(table.limits());
  builder.Reserve(bytes.size() + 1);
  if (!bytes.empty()) std::memcpy(builder.Room(bytes.size()), bytes.data(), bytes.size());
  builder.Grow(bytes.size());
  builder.CutWhole(workers, CutPartBytes(table.limits()));
  builder.MoveInto(table);
}

}  // namespace csv2kvn
