// Where the measuring pass cut each line into fields, kept for the writing pass.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace csv2kvn {

/// The steps of each line's comma-ended fields as the measuring pass cut them: a step is the
/// distance from one cut position to the next (the field with its enclosing double quotes and
/// the comma that ends it). Within the model a step is at most kMaxWidth + 3 bytes. The writing
/// pass reads the fields from them instead of cutting every line again; what follows the last
/// step is the line's last field, which the two passes read differently.
class FieldCuts {
 public:
  using Steps = std::span<const std::uint8_t>;

  /// True when the cuts of `line_count` lines are held.
  bool Holds(int line_count) const {
    return line_count >= 0 && lines_.size() == static_cast<std::size_t>(line_count);
  }

  /// The steps of line `k`, 1 to the line count.
  Steps OfLine(int k) const {
    const LineSteps& line = lines_[static_cast<std::size_t>(k - 1)];
    return {parts_[line.part].bytes.get() + line.begin, line.count};
  }

  /// Room for `line_count` lines cut in `parts` parts, each part filled by one thread.
  void Prepare(int line_count, int parts) {
    lines_.assign(static_cast<std::size_t>(line_count), LineSteps{});
    parts_.clear();
    parts_.resize(static_cast<std::size_t>(parts));
  }

  /// Room for `count` more steps at the end of part `part`: the steps of its next line go there.
  std::uint8_t* Room(int part, std::size_t count) {
    return parts_[static_cast<std::size_t>(part)].Room(count);
  }

  /// Line `k` of part `part` holds the `count` steps written to the part's room.
  void EndLine(int k, int part, std::size_t count) {
    PartSteps& steps = parts_[static_cast<std::size_t>(part)];
    lines_[static_cast<std::size_t>(k - 1)] = {static_cast<std::uint32_t>(part),
                                               static_cast<std::uint32_t>(steps.size),
                                               static_cast<std::uint32_t>(count)};
    steps.size += count;
  }

 private:
  struct LineSteps {
    std::uint32_t part;
    std::uint32_t begin;
    std::uint32_t count;
  };
  // The steps of one part, grown without filling the room first.
  struct PartSteps {
    std::uint8_t* Room(std::size_t count) {
      if (capacity - size < count) {
        const std::size_t grown = std::max(2 * capacity, size + count);
        auto larger = std::make_unique_for_overwrite<std::uint8_t[]>(grown);
        if (size > 0) std::memcpy(larger.get(), bytes.get(), size);
        bytes = std::move(larger);
        capacity = grown;
      }
      return bytes.get() + size;
    }
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
    std::size_t capacity = 0;
  };
  std::vector<PartSteps> parts_;
  std::vector<LineSteps> lines_;
};

}  // namespace csv2kvn
