// Where the measuring cut each line into fields, kept for the writing pass.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace csv2kvn {

/// One comma-ended field as the measuring cut it, in a byte: the width of its value once
/// unquoted (0 to kMaxWidth) and whether enclosing double quotes were taken off. The field runs
/// from its cut position over the value, its comma and, where it was quoted, the two double
/// quotes: its step to the next cut position.
struct FieldCut {
  static std::uint8_t Make(std::size_t width, bool quoted) {
    return static_cast<std::uint8_t>(width | (quoted ? 0x80u : 0u));
  }
  static std::size_t Width(std::uint8_t cut) { return cut & 0x7Fu; }
  static std::size_t Quoted(std::uint8_t cut) { return cut >> 7; }
  static std::size_t Step(std::uint8_t cut) { return Width(cut) + 1 + 2 * Quoted(cut); }
};

/// The cuts (FieldCut) of each line's comma-ended fields as the measuring cut them. The writing
/// pass reads the values from them instead of cutting every line again; what follows the last
/// cut is the line's last field, which the two passes read differently.
class FieldCuts {
 public:
  using Cuts = std::span<const std::uint8_t>;

  /// The cuts of the lines of one part of a table, in order, made by one thread.
  class Part {
   public:
    /// Room for `count` more cuts: the cuts of the part's next line go there.
    std::uint8_t* Room(std::size_t count) {
      if (capacity_ - size_ < count) {
        const std::size_t grown = std::max(2 * capacity_, size_ + count);
        auto larger = std::make_unique_for_overwrite<std::uint8_t[]>(grown);
        if (size_ > 0) std::memcpy(larger.get(), bytes_.get(), size_);
        bytes_ = std::move(larger);
        capacity_ = grown;
      }
      return bytes_.get() + size_;
    }

    /// The part's next line holds the `count` cuts written to the room.
    void EndLine(std::size_t count) {
      lines_.push_back({static_cast<std::uint32_t>(size_), static_cast<std::uint16_t>(count), 0});
      size_ += count;
    }

    /// Room for `lines` lines, reserved up front.
    void ReserveLines(std::size_t lines) { lines_.reserve(lines); }

    /// Room for `lines` lines and `cuts` cuts, reserved up front.
    void Reserve(std::size_t lines, std::size_t cuts) {
      ReserveLines(lines);
      Room(cuts);
    }

   private:
    friend class FieldCuts;
    struct LineCuts {
      std::uint32_t begin;
      std::uint16_t count;
      std::uint8_t part;  // set when the parts are joined
    };
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::vector<LineCuts> lines_;
  };

  /// True when the cuts of `line_count` lines are held.
  bool Holds(int line_count) const {
    return line_count >= 0 && lines_.size() == static_cast<std::size_t>(line_count);
  }

  /// The cuts of line `k`, 1 to the line count.
  Cuts OfLine(int k) const {
    const Part::LineCuts& line = lines_[static_cast<std::size_t>(k - 1)];
    return {parts_[line.part].bytes_.get() + line.begin, line.count};
  }

  /// The lines of `parts` (at most 256), in order, as lines 1, 2 and so on.
  void Join(std::vector<Part> parts) {
    parts_ = std::move(parts);
    std::size_t count = 0;
    for (const Part& part : parts_) count += part.lines_.size();
    lines_.clear();
    if (parts_.size() == 1) {  // one part's lines are the index, part 0 each
      lines_ = std::move(parts_.front().lines_);
      return;
    }
    lines_.reserve(count);
    for (std::size_t p = 0; p < parts_.size(); ++p) {
      for (Part::LineCuts line : parts_[p].lines_) {
        line.part = static_cast<std::uint8_t>(p);
        lines_.push_back(line);
      }
      parts_[p].lines_ = {};  // the joined index holds them
    }
  }

 private:
  std::vector<Part> parts_;
  std::vector<Part::LineCuts> lines_;
};

}  // namespace csv2kvn
