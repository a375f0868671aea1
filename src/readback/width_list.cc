#include "readback/width_list.h"

#include <algorithm>

#include "export/cell_format.h"
#include "format/csv_bytes.h"

namespace csv2kvn::readback {
namespace {

constexpr std::string_view kListHead = "F=";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

Inconsistency ListFault(Fault fault, std::size_t at, std::uint64_t expected, std::uint64_t found) {
  return {fault, at, 0, RecordRole::kFormat, expected, found};
}

unsigned Byte(char c) { return static_cast<unsigned char>(c); }

// True when `cell` is what the writer makes of some value: spaces, a number with the padding
// in front, or another value with the padding after it. (A value that began with a space is
// taken as not there: such a space does not come back either.) `*length`: the value's length.
bool FitsAlignment(std::string_view cell, std::size_t* length) {
  const std::size_t last = cell.find_last_not_of(kvn::kPad);
  *length = 0;
  if (last == std::string_view::npos) return true;
  const std::size_t first = cell.find_first_not_of(kvn::kPad);
  *length = last + 1 - first;
  if (csv2kvn::IsNumericValue(cell.substr(first, last + 1 - first))) return last + 1 == cell.size();
  return first == 0;
}

void PlaceCells(ColumnLayout* layout) {
  layout->offsets.clear();
  std::size_t offset = 0;
  for (int width : layout->widths) {
    layout->offsets.push_back(offset);
    offset += static_cast<std::size_t>(width);
  }
}

}  // namespace

std::optional<Inconsistency> CheckWidthList(std::string_view body, const HeaderFields& fields) {
  const std::size_t length = body.size();
  for (std::size_t i = 0; i < std::min(length, kListHead.size()); ++i) {
    if (body[i] != kListHead[i]) {
      return ListFault(Fault::kWidthListByte, i, Byte(kListHead[i]), Byte(body[i]));
    }
  }
  const std::size_t field_count = static_cast<std::size_t>(fields.field_count);
  std::size_t listed = 0;
  long sum = 0;
  std::size_t at = kListHead.size();
  bool padded = false;
  while (at < length) {
    if (body[at] == kvn::kPad) {
      padded = true;
      break;
    }
    // One entry: a width in decimal without leading zeros, then ",".
    const std::size_t start = at;
    if (!IsDigit(body[at])) return ListFault(Fault::kWidthListByte, at, '0', Byte(body[at]));
    long width = 0;
    for (; at < length && IsDigit(body[at]); ++at) {
      if (at > start && body[start] == '0') {
        return ListFault(Fault::kWidthListByte, at, ',', Byte(body[at]));
      }
      width = std::min<long>(width * 10 + (body[at] - '0'), 1000000);
    }
    if (listed + 1 > field_count) {
      return ListFault(Fault::kWidthCount, start, field_count, listed + 1);
    }
    if (width > kvn::kMaxWidth)
      return ListFault(Fault::kWidthTooWide, start, kvn::kMaxWidth, width);
    if (at == length) {
      // Cut inside the entry: its digits so far are a width it reaches at least.
      if (sum + width > fields.record_length) {
        return ListFault(Fault::kWidthPastLength, 0,
                         static_cast<std::uint64_t>(fields.record_length),
                         static_cast<std::uint64_t>(sum + width));
      }
      break;
    }
    if (body[at] != ',') return ListFault(Fault::kWidthListByte, at, ',', Byte(body[at]));
    ++at;
    ++listed;
    sum += width;
  }
  const std::size_t list_end = at;
  if (padded) {
    for (; at < length; ++at) {
      if (body[at] != kvn::kPad) {
        return ListFault(Fault::kWidthListByte, at, Byte(kvn::kPad), Byte(body[at]));
      }
    }
  }
  const long even_sum = sum + sum % 2;
  // A list that ends before the body does, or that fills it with every width, is whole; a list
  // cut short can only be checked for not exceeding the record length.
  const bool whole = padded || listed == field_count;
  if (whole && listed != field_count) {
    return ListFault(Fault::kWidthCount, list_end, field_count, listed);
  }
  if (whole ? even_sum != fields.record_length : sum > fields.record_length) {
    return ListFault(Fault::kWidthSum, 0, static_cast<std::uint64_t>(fields.record_length),
                     static_cast<std::uint64_t>(whole ? even_sum : sum));
  }
  return std::nullopt;
}

ColumnLayout ReadColumnLayout(std::string_view body, const HeaderFields& fields) {
  ColumnLayout layout;
  const std::size_t columns = static_cast<std::size_t>(fields.field_count);
  std::size_t at = kListHead.size();
  if (body.substr(0, at) == kListHead) {
    while (layout.widths.size() < columns) {
      std::size_t end = at;
      int width = 0;
      while (end < body.size() && IsDigit(body[end]) && end - at < 4) {
        width = width * 10 + (body[end++] - '0');
      }
      if (end == at || end >= body.size() || body[end] != ',') break;
      layout.widths.push_back(width);
      at = end + 1;
    }
  }
  layout.listed = layout.widths.size();
  long left = fields.record_length;
  for (int width : layout.widths) left -= width;
  while (layout.widths.size() < columns) {
    const bool last = layout.widths.size() + 1 == columns;
    const int width = left <= 0 ? 0 : last ? static_cast<int>(left) : 1;
    layout.widths.push_back(width);
    left -= width;
  }
  PlaceCells(&layout);
  return layout;
}

WidthInference::WidthInference(const HeaderFields& fields, const ColumnLayout& layout)
    : columns_(layout.widths.size()), listed_(layout.listed) {
  if (listed_ >= columns_) return;
  for (std::size_t c = 0; c < listed_; ++c) base_ += static_cast<std::size_t>(layout.widths[c]);
  const std::size_t length = static_cast<std::size_t>(fields.record_length);
  if (base_ > length) return;
  left_ = length - base_;  // the unlisted widths, or one more to make it even
  widest_ = std::min<std::size_t>(left_, kvn::kMaxWidth);
  // No choice of widths of at most kMaxWidth fills more than this; nor is the table made where
  // its work would take too long.
  if (left_ > (columns_ - listed_) * widest_ + 1 || Cells() > kMostWork) return;
  ok_.assign(Cells(), 1);
  longest_.assign(Cells(), 0);
  open_ = true;
}

void WidthInference::Add(std::string_view body) {
  if (!open_) return;
  if (Cells() * ++bodies_ > kMostWork) {
    open_ = false;
    return;
  }
  quotes_ |= body.find(kQuote) != std::string_view::npos;
  if (left_ > 0) {
    const std::size_t at = base_ + left_ - 1;
    evening_space_ &= at >= body.size() || body[at] == kvn::kPad;
  }
  for (std::size_t o = 0; o <= left_; ++o) {
    const std::string_view rest = body.substr(std::min(base_ + o, body.size()));
    for (std::size_t w = 0; w <= widest_ && o + w <= left_; ++w) {
      const std::size_t at = o * (widest_ + 1) + w;
      if (!ok_[at]) continue;
      std::size_t value = 0;
      if (!FitsAlignment(rest.substr(0, w), &value)) {
        ok_[at] = 0;
      } else {
        longest_[at] = std::max<std::uint8_t>(longest_[at], static_cast<std::uint8_t>(value));
      }
    }
  }
}

bool WidthInference::Solve(ColumnLayout* layout) const {
  if (!open_) return false;
  // A width is the longest field that the measuring found in its column, and a field is its
  // value and at most a final comma, or up to three bytes more where double quotes are about
  // (a quoted last field with a comma after it: "a",).
  const std::size_t slack = quotes_ ? 3 : 1;
  const auto fits = [&](std::size_t o, std::size_t w) {
    if (o + w > left_ || w > widest_) return false;
    const std::size_t at = o * (widest_ + 1) + w;
    return ok_[at] && longest_[at] + slack >= w;
  };
  const std::size_t unlisted = columns_ - listed_;
  std::vector<int> found;
  int solutions = 0;
  for (const std::size_t sum : {left_, left_ - 1}) {
    if (sum > left_) continue;                     // left was 0
    if (sum < left_ && !evening_space_) continue;  // the byte that made the length even: a space
    // ways[i][o]: how many ways (counted up to 2) columns i on fill offsets o to sum exactly.
    std::vector<std::vector<int>> ways(unlisted + 1, std::vector<int>(sum + 1, 0));
    ways[unlisted][sum] = 1;
    for (std::size_t i = unlisted; i-- > 0;) {
      for (std::size_t o = 0; o <= sum; ++o) {
        int count = 0;
        for (std::size_t w = 0; w <= widest_ && o + w <= sum; ++w) {
          if (fits(o, w)) count = std::min(2, count + ways[i + 1][o + w]);
        }
        ways[i][o] = count;
      }
    }
    solutions += ways[0][0];
    if (solutions > 1) return false;
    if (ways[0][0] == 1) {
      found.clear();
      for (std::size_t i = 0, o = 0; i < unlisted; ++i) {
        std::size_t w = 0;
        while (!(fits(o, w) && ways[i + 1][o + w] > 0)) ++w;
        found.push_back(static_cast<int>(w));
        o += w;
      }
    }
  }
  if (solutions != 1) return false;
  layout->widths.resize(listed_);
  layout->widths.insert(layout->widths.end(), found.begin(), found.end());
  layout->inferred = true;
  PlaceCells(layout);
  return true;
}

bool InferUnlistedWidths(const std::vector<std::string_view>& bodies, const HeaderFields& fields,
                         ColumnLayout* layout) {
  WidthInference inference(fields, *layout);
  for (const std::string_view body : bodies) inference.Add(body);
  return inference.Solve(layout);
}

}  // namespace csv2kvn::readback
