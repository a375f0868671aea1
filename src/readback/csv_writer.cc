#include "readback/csv_writer.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "format/csv_bytes.h"
#include "readback/cells.h"

namespace csv2kvn::readback {
namespace {

// The end of every line written.
constexpr char kLineEnd[] = {kCr, kLf};
// Lines go out in chunks of about this size.
constexpr std::size_t kChunkSize = std::size_t{1} << 16;

bool Holds(std::string_view value, char c) { return value.find(c) != std::string_view::npos; }

// A quoted value ends at the first double quote followed by a comma, and the search for it
// starts at the value's first comma: neither may come before the closing quote.
bool QuotesWhole(std::string_view value) {
  if (!Holds(value, kComma)) return true;
  return value.front() != kComma && value.find("\",") == std::string_view::npos;
}

}  // namespace

void CsvWriter::MeasureCell(std::size_t column, std::size_t width) {
  if (measured_.size() <= column) measured_.resize(column + 1, 0);
  measured_[column] = std::max(measured_[column], static_cast<int>(width));
}

std::size_t CsvWriter::TrailingCommas(const Line& line) const {
  // Only a plain last value: a quoted one ends where its closing-quote search says.
  if (!line.plain_last) return 0;
  const std::size_t columns = layout_.widths.size();
  const std::size_t fields = std::max<std::size_t>(line.count, 1);  // an empty line: one field
  if (fields > columns) return 0;
  const auto width = [&](std::size_t c) { return static_cast<std::size_t>(layout_.widths[c]); };
  // Only a listed width is a target: the guess gives the last column the byte that made the
  // record length even.
  const auto unreached = [&](std::size_t c) {
    return c < layout_.known() && (c >= measured_.size() || measured_[c] < layout_.widths[c]);
  };
  // One comma: the last value's width with it, where that is a listed width not reached yet.
  if (unreached(fields - 1) && line.last_size + 1 == width(fields - 1)) return 1;
  // Two or more: the column of the final comma measures 1, and the line counts up to it. A
  // listed width of 1, or the field count, not reached yet shows such a line; the fewest
  // commas that show one are written.
  for (std::size_t c = fields; c < columns; ++c) {
    const bool shows_width = width(c) == 1 && unreached(c);
    // (A last width that is guessed, not known, may be the 1 such a line gives: no line that
    // reaches the field count without commas shows otherwise.)
    const bool shows_count = c + 1 == columns && (width(c) >= 1 || c >= layout_.known()) &&
                             measured_field_count_ < static_cast<int>(columns);
    if (shows_width || shows_count) return c - fields + 2;
  }
  return 0;
}

CsvWriter::Line CsvWriter::Cut(std::uint64_t record, std::uint64_t line, std::string_view body,
                               const std::function<void(const CsvWarning&)>* warn) {
  std::size_t count = layout_.widths.size();
  while (count > 0 && CellValue(CellOf(body, layout_, count - 1)).empty()) --count;
  Line cut;
  cut.count = count;
  std::string& text = cut.text;
  // The columns the converter's measuring pass counts on this line: an empty line counts one.
  int columns = std::max<int>(static_cast<int>(count), 1);
  for (std::size_t c = 0; c < count; ++c) {
    const std::string_view value = CellValue(CellOf(body, layout_, c));
    const bool last = c + 1 == count;
    const bool quoted = Holds(value, kComma) || Holds(value, kQuote);
    const int column = static_cast<int>(c + 1);
    if (warn) {
      if (Holds(value, kCr)) (*warn)({record, line, column, Unwritable::kCarriageReturn});
      if (Holds(value, kEndOfFileMark))
        (*warn)({record, line, column, Unwritable::kEndOfInputMark});
      if (quoted && !QuotesWhole(value)) (*warn)({record, line, column, Unwritable::kQuoting});
    }
    if (c > 0) text += kComma;
    if (quoted) text += kQuote;
    text.append(value);
    if (quoted) text += kQuote;
    // The last field is measured as it stands, quotes and all, unless a comma in it sends the
    // closing-quote search to the line's end: then it counts one column more.
    if (last && quoted && Holds(value, kComma)) ++columns;
    MeasureCell(c, last && quoted && !Holds(value, kComma) ? value.size() + 2 : value.size());
    if (last) {
      cut.last_size = value.size();
      cut.plain_last = !quoted;
    }
  }
  measured_field_count_ = std::max(measured_field_count_, columns);
  return cut;
}

void CsvWriter::Measure(std::string_view body) { Cut(0, 0, body, nullptr); }

void CsvWriter::Write(std::uint64_t record, std::uint64_t line, std::string_view body,
                      const std::function<void(const CsvWarning&)>& warn) {
  // Measuring again changes nothing: every line was measured before the first is written.
  const Line cut = Cut(record, line, body, &warn);
  // Each line in turn ends in the commas that show a width or the field count which no line
  // reaches otherwise, and then counts as measured with them.
  const std::size_t commas = TrailingCommas(cut);
  const std::size_t fields = std::max<std::size_t>(cut.count, 1);
  if (commas == 1) {
    MeasureCell(fields - 1, cut.last_size + 1);
  } else if (commas > 1) {
    const std::size_t columns = fields + commas - 1;
    MeasureCell(columns - 1, 1);
    measured_field_count_ = std::max(measured_field_count_, static_cast<int>(columns));
  }
  chunk_.append(cut.text);
  chunk_.append(commas, kComma);
  chunk_.append(kLineEnd, sizeof kLineEnd);
  if (chunk_.size() >= kChunkSize) Finish();
}

void CsvWriter::Finish() {
  if (!chunk_.empty()) out_.Write(chunk_);
  chunk_.clear();
}

std::optional<WidthDrift> CsvWriter::Drift(int field_count, int record_length) const {
  const std::size_t listed = std::min(layout_.known(), layout_.widths.size());
  for (std::size_t c = 0; c < listed; ++c) {
    const int found = c < measured_.size() ? measured_[c] : 0;
    if (found != layout_.widths[c])
      return WidthDrift{
          .column = static_cast<int>(c + 1), .expected = layout_.widths[c], .found = found};
  }
  if (measured_field_count_ != field_count) {
    return WidthDrift{.column = 0, .expected = field_count, .found = measured_field_count_};
  }
  // The widths that are not known add up to the record length with the known ones.
  int sum = 0;
  for (std::size_t c = 0; c < measured_.size() && c < static_cast<std::size_t>(field_count); ++c) {
    sum += measured_[c];
  }
  if (sum + sum % 2 != record_length) {
    return WidthDrift{.record_length = true, .expected = record_length, .found = sum + sum % 2};
  }
  return std::nullopt;
}

namespace {

using LineTaker =
    std::function<void(std::uint64_t record, std::uint64_t line, std::string_view body)>;

// One pass over the line records of `records`, up to the closing record; *lines counts them.
ReadStatus EachLine(ExportRecords& records, const LineTaker& take, std::uint64_t* lines) {
  *lines = 0;
  Record record;
  for (;;) {
    ReadStatus status = records.Next(&record);
    if (status == ReadStatus::kFailed || status == ReadStatus::kEnd) return status;
    if (record.role == RecordRole::kClosing) {
      return status == ReadStatus::kRecord ? ReadStatus::kEnd : status;
    }
    if (IsLineRecord(record)) take(record.number, ++*lines, record.body);
    if (status == ReadStatus::kCut) return status;
  }
}

// Whether `again`, opened anew, begins as `first` did.
bool SameStart(const ExportRecords& first, const ExportRecords& again) {
  return first.header_bytes() == again.header_bytes() &&
         first.title_record() == again.title_record() &&
         first.format_record() == again.format_record();
}

// The passes over a file that can be read again: each from its start, none holding more than
// one record. A pass that finds the file other than the first one did ends the work.
CsvOutcome WriteInPasses(ExportRecords& records, ColumnLayout& layout, CsvWriter& writer,
                         const std::function<void(const CsvWarning&)>& warn,
                         const ReopenExport& reopen) {
  CsvOutcome outcome;
  ExportRecords* pass = &records;
  bool first = true;
  const auto changed = [&] {
    outcome.changed = true;
    return false;
  };
  // Runs one pass with `take`; false when the file proved to have changed.
  const auto run = [&](const LineTaker& take) {
    if (!first) {
      pass = reopen();
      if (!pass || !SameStart(records, *pass)) return changed();
    }
    std::uint64_t lines = 0;
    const ReadStatus status = EachLine(*pass, take, &lines);
    if (!first && (lines != outcome.lines || status != outcome.status)) return changed();
    first = false;
    outcome.lines = lines;
    outcome.status = status;
    return true;
  };
  if (layout.guessed()) {
    WidthInference inference(records.header(), layout);
    if (!run([&](std::uint64_t, std::uint64_t, std::string_view body) { inference.Add(body); })) {
      return outcome;
    }
    inference.Solve(&layout);
  }
  if (!run([&](std::uint64_t, std::uint64_t, std::string_view body) { writer.Measure(body); })) {
    return outcome;
  }
  run([&](std::uint64_t record, std::uint64_t line, std::string_view body) {
    writer.Write(record, line, body, warn);
  });
  return outcome;
}

// The line records held in memory, for a file that cannot be read again.
CsvOutcome WriteHeld(ExportRecords& records, ColumnLayout& layout, CsvWriter& writer,
                     const std::function<void(const CsvWarning&)>& warn) {
  CsvOutcome outcome;
  std::vector<std::pair<std::uint64_t, std::string>> held;
  outcome.status = EachLine(
      records,
      [&](std::uint64_t record, std::uint64_t, std::string_view body) {
        held.emplace_back(record, std::string(body));
      },
      &outcome.lines);
  if (layout.guessed()) {
    std::vector<std::string_view> bodies(held.size());
    for (std::size_t i = 0; i < held.size(); ++i) bodies[i] = held[i].second;
    InferUnlistedWidths(bodies, records.header(), &layout);
  }
  for (const auto& [record, body] : held) writer.Measure(body);
  for (std::size_t i = 0; i < held.size(); ++i) {
    writer.Write(held[i].first, i + 1, held[i].second, warn);
  }
  return outcome;
}

}  // namespace

CsvOutcome WriteCsv(ExportRecords& records, ByteSink& out,
                    const std::function<void(const CsvWarning&)>& warn,
                    const ReopenExport& reopen) {
  ColumnLayout layout = records.layout();
  CsvWriter writer(layout, out);
  CsvOutcome outcome = reopen ? WriteInPasses(records, layout, writer, warn, reopen)
                              : WriteHeld(records, layout, writer, warn);
  writer.Finish();
  outcome.guessed = layout.guessed();
  outcome.inferred = layout.inferred;
  if (outcome.status == ReadStatus::kEnd && !outcome.changed) {
    outcome.drift = writer.Drift(records.header().field_count, records.header().record_length);
  }
  return outcome;
}

}  // namespace csv2kvn::readback
