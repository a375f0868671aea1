// The format record's body: WidthList ("F=5,3,") fitted to the record length. A list longer than
// the body is cut, so narrow columns may leave widths unlisted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "readback/export_header.h"
#include "readback/inconsistency.h"

namespace csv2kvn::readback {

/// The first inconsistency of the format record's `body` with the header's `fields`, as an
/// Inconsistency whose offset counts from the start of the body (the caller places it).
std::optional<Inconsistency> CheckWidthList(std::string_view body, const HeaderFields& fields);

/// The widths of the columns, one entry per column of the header's field count.
struct ColumnLayout {
  std::vector<int> widths;
  /// Offsets of the cells in the body, one per column.
  std::vector<std::size_t> offsets;
  /// How many widths the format record lists in full; the others were cut off.
  std::size_t listed = 0;
  /// Whether the widths it does not list were inferred from the cells (InferUnlistedWidths);
  /// otherwise they are guessed.
  bool inferred = false;
  bool guessed() const { return listed < widths.size() && !inferred; }
  /// How many widths are known: the listed ones, or all once inferred.
  std::size_t known() const { return inferred ? widths.size() : listed; }
};

/// The layout that `body` lists, read leniently: the widths up to the first byte out of place.
/// Widths the list lacks share what is left of the record length, one byte each while it lasts
/// and the rest to the last column, which is right for the narrow columns that make a list long.
ColumnLayout ReadColumnLayout(std::string_view body, const HeaderFields& fields);

/// The widths that a layout does not list, inferred from the line records' bodies one at a
/// time (InferUnlistedWidths below), in memory of the unlisted part of the record length times
/// the widest width, whatever the number of records.
class WidthInference {
 public:
  WidthInference(const HeaderFields& fields, const ColumnLayout& layout);
  /// Takes the body of the next line record.
  void Add(std::string_view body);
  /// As InferUnlistedWidths, over the bodies taken.
  bool Solve(ColumnLayout* layout) const;

 private:
  // The most cells times bodies looked at: beyond, the widths stay guessed.
  static constexpr std::size_t kMostWork = std::size_t{1} << 27;
  std::size_t Cells() const { return (left_ + 1) * (widest_ + 1); }

  std::size_t columns_;
  std::size_t listed_;
  std::size_t base_ = 0;
  std::size_t left_ = 0;
  std::size_t widest_ = 0;
  bool open_ = false;  // the search may still find the widths
  std::size_t bodies_ = 0;
  bool quotes_ = false;
  bool evening_space_ = true;
  // By fill offset o and width w: whether every body's cell fits its alignment, and its
  // longest value.
  std::vector<char> ok_;
  std::vector<std::uint8_t> longest_;
};

/// The widths that `layout` does not list, inferred from the line records' `bodies` where the
/// cells' alignment decides them: numbers stand at the right of their cell, other values at
/// the left, and the byte that made the record length even is a space. True, with `layout`'s
/// widths and offsets replaced, when exactly one choice of widths fits every cell; false, and
/// `layout` unchanged, otherwise (or when the search would take too long).
bool InferUnlistedWidths(const std::vector<std::string_view>& bodies, const HeaderFields& fields,
                         ColumnLayout* layout);

}  // namespace csv2kvn::readback
