/*
 * Renders export records as a text table in one pass, writing each row before reading the next
 * record. RenderTable pulls the records and picks which to show; Heading and Row both go through
 * Line, so header, rule and rows share the same columns. The number column is sized beforehand
 * from the expected record count, since rows go out before the last number is seen.
 */
#include "readback/table_render.h"

#include <algorithm>

#include "readback/cells.h"

namespace csv2kvn::readback {
namespace {

constexpr std::string_view kGap = "  ";

bool IsControl(char c) {
  // Where char is signed, a byte from 0x80 up would compare as negative and turn double-byte text
  // into dots.
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

void AppendShown(std::string& out, std::string_view bytes) {
  for (char c : bytes) out += IsControl(c) ? '.' : c;
}

}  // namespace

// Keeps a reference to `layout`, which must outlive the renderer. A last record of 120 with the
// label "No" gives a number column of 3.
TableRenderer::TableRenderer(const ColumnLayout& layout, std::uint64_t last_record,
                             std::string_view number_label)
    : layout_(layout),
      number_width_(std::max(std::to_string(last_record).size(), number_label.size())),
      number_label_(number_label) {}

std::string TableRenderer::Line(std::string_view first, std::string_view body, bool rule) const {
  // The min stops the unsigned subtraction from wrapping when `first` is wider than the column; in
  // a column of 3, "7" gets two spaces in front.
  std::string line(number_width_ - std::min(number_width_, first.size()), ' ');
  line.append(first);
  for (std::size_t c = 0; c < layout_.widths.size(); ++c) {
    line.append(kGap);
    const std::string_view cell = CellOf(body, layout_, c);
    if (rule) {
      line.append(static_cast<std::size_t>(layout_.widths[c]), '-');
    } else {
      AppendShown(line, cell);
      // A cell cut short by the end of the file keeps its column.
      line.append(static_cast<std::size_t>(layout_.widths[c]) - cell.size(), ' ');
    }
  }
  // On a line of spaces alone, npos + 1 wraps to 0 and the whole line is erased.
  line.erase(line.find_last_not_of(' ') + 1);
  line += '\n';
  return line;
}

std::string TableRenderer::Heading(std::string_view body) const {
  return Line(number_label_, body, false) + Line(std::string(number_width_, '-'), body, true);
}

std::string TableRenderer::Row(std::uint64_t number, std::string_view body) const {
  return Line(std::to_string(number), body, false);
}

ReadStatus RenderTable(ExportRecords& records, const RecordRange& range,
                       std::string_view number_label, ByteSink& out) {
  const TableRenderer table(records.layout(),
                            std::max<std::uint64_t>(records.expected_records(), 1), number_label);
  Record record;
  for (;;) {
    const ReadStatus status = records.Next(&record);
    if (status == ReadStatus::kFailed || status == ReadStatus::kEnd) return status;
    // Passing the range's end counts as a good end, though records may remain, unless this record
    // was itself cut.
    if (record.role == RecordRole::kClosing || record.number > range.last) {
      return status == ReadStatus::kCut ? status : ReadStatus::kEnd;
    }
    // The heading ignores `range.first`, so records 10 to 12 still get a header; a range ending
    // before 4 returns above without one.
    if (record.number == 4 && record.role == RecordRole::kHeading) {
      out.Write(table.Heading(record.body));
    } else if (IsLineRecord(record) && range.Holds(record.number)) {
      out.Write(table.Row(record.number, record.body));
    }
    // A cut record is still shown, as far as it goes, before the reading stops.
    if (status == ReadStatus::kCut) return status;
  }
}

}  // namespace csv2kvn::readback
