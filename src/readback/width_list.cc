#include "readback/width_list.h"

#include <algorithm>

// The model's bound on a width; a header constant only, no link to the core.
#include "csv/model_limits.h"

namespace csv2kvn::readback {
namespace {

constexpr std::string_view kListHead = "F=";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

Inconsistency ListFault(Fault fault, std::size_t at, std::uint64_t expected, std::uint64_t found) {
  return {fault, at, 0, RecordRole::kFormat, expected, found};
}

unsigned Byte(char c) { return static_cast<unsigned char>(c); }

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
    if (width > kMaxWidth) return ListFault(Fault::kWidthTooWide, start, kMaxWidth, width);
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
  std::size_t offset = 0;
  for (int width : layout.widths) {
    layout.offsets.push_back(offset);
    offset += static_cast<std::size_t>(width);
  }
  return layout;
}

}  // namespace csv2kvn::readback
