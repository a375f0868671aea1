// A second, deliberately plain derivation of the conversion's byte rules, written straight from
// their step-by-step statement with no attention to speed. The fuzz targets compare the real code
// against it. Positions are 1-based where the rules count them so.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace csv2kvn::reference {

/// The lines of a file: CR LF or a lone CR ends a line, 0x1A or the end of the bytes ends input.
inline std::vector<std::string> Lines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t p = 0;
  while (p < bytes.size() && bytes[p] != 0x1A) {
    std::string line;
    while (p < bytes.size() && bytes[p] != '\r' && bytes[p] != 0x1A) line += bytes[p++];
    if (p < bytes.size() && bytes[p] == '\r') {
      ++p;
      if (p < bytes.size() && bytes[p] == '\n') ++p;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// Byte at 1-based position p.
inline char At(std::string_view line, std::size_t p) { return line[p - 1]; }

inline std::size_t FindQuotedFieldEnd(std::string_view line, std::size_t i) {
  const std::size_t length = line.size();
  for (std::size_t j = i; j <= length; ++j) {
    if (At(line, j) == ',' && j >= 2 && At(line, j - 1) == '"') return j;
    if (j == length && At(line, length) == '"') return length + 1;
  }
  return i;
}

// Cuts the comma-ended field at the comma at i; moves i and c as the rules say.
inline std::string CutCommaEndedField(std::string_view line, std::size_t& i, std::size_t& c) {
  if (c + 1 <= line.size() && At(line, c + 1) == '"') i = FindQuotedFieldEnd(line, i);
  std::string field = i <= c + 1 ? std::string() : std::string(line.substr(c, i - 1 - c));
  if (field.size() > 2 && field.front() == '"' && field.back() == '"') {
    field = field.substr(1, field.size() - 2);
  }
  c = i;
  return field;
}

/// The measuring pass over one line: (column, width) updates in order, and the column count.
struct LineMeasure {
  std::vector<std::pair<int, std::size_t>> widths;
  int columns = 1;
};

inline LineMeasure Measure(std::string_view line) {
  LineMeasure result;
  const std::size_t length = line.size();
  std::size_t c = 0;
  int n = 1;
  for (std::size_t i = 1; i <= length; ++i) {
    if (i == length) {
      result.widths.push_back({n, length - c});
      break;
    }
    if (At(line, i) == ',') {
      result.widths.push_back({n, CutCommaEndedField(line, i, c).size()});
      ++n;
    }
  }
  result.columns = n;
  return result;
}

/// The writing pass over one line: (column, value) pairs in order.
inline std::vector<std::pair<int, std::string>> Split(std::string_view line) {
  std::vector<std::pair<int, std::string>> values;
  const std::size_t length = line.size();
  std::size_t c = 0;
  int n = 1;
  for (std::size_t i = 1; i <= length; ++i) {
    if (At(line, i) == ',') {
      values.push_back({n, CutCommaEndedField(line, i, c)});
      ++n;
    }
    if (i == length) {
      std::string last(line.substr(c));
      if (!last.empty() && last.front() == '"' && At(line, length) == '"') {
        // No length condition: one or two double quotes give an empty value.
        last = last.size() >= 2 ? last.substr(1, last.size() - 2) : std::string();
      }
      values.push_back({n, last});
      break;
    }
  }
  return values;
}

/// The twelve bytes of numbers: + , - . and the digits.
inline bool IsNumeric(std::string_view value) {
  if (value.empty()) return false;
  for (char byte : value) {
    if (!(byte == '+' || byte == ',' || byte == '-' || byte == '.' ||
          (byte >= '0' && byte <= '9'))) {
      return false;
    }
  }
  return true;
}

/// A cell of width w: numbers to the right, the rest to the left, cut to w bytes.
inline std::string Cell(std::string_view value, std::size_t w) {
  std::string cell;
  if (IsNumeric(value) && value.size() < w) cell.assign(w - value.size(), ' ');
  cell += value;
  cell.resize(w, ' ');
  return cell;
}

/// Code page 932: whether each byte of `text` is the trailing byte of a double-byte character,
/// walking characters from the start.
inline std::vector<bool> TrailingBytes(std::string_view text, bool double_byte) {
  std::vector<bool> trailing(text.size(), false);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    const bool lead =
        double_byte && ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC));
    if (lead && i + 1 < text.size()) trailing[++i] = true;
  }
  return trailing;
}

}  // namespace csv2kvn::reference
