/*
 * Compares two exports and tells where they differ. Titles come first, then the later records in
 * step, each by type, cell values, padding and raw bytes; header and format record are looked at
 * only when all of that agrees. The steps share one pending difference: starting the next one
 * reports the one before, so the last needs a report of its own. The outcome keeps the count and
 * the first difference, while the callback hears of each one reported.
 */
#include "readback/export_diff.h"

#include <algorithm>

#include "readback/cells.h"

namespace csv2kvn::readback {
namespace {

std::string_view TrimEnd(std::string_view text) {
  // For text that is all padding, npos + 1 wraps to 0 and the result is empty.
  return text.substr(0, text.find_last_not_of(kvn::kPad) + 1);
}

// The first offset where `a` and `b` differ, or their common size when one is a prefix of both.
std::size_t FirstDifference(std::string_view a, std::string_view b) {
  // "abc" and "abd" give 2, and so do "ab" and "abc": a caller must check the result against the
  // shorter size.
  const std::size_t common = std::min(a.size(), b.size());
  return static_cast<std::size_t>(std::mismatch(a.begin(), a.begin() + common, b.begin()).first -
                                  a.begin());
}

class ExportDiff {
 public:
  ExportDiff(ExportRecords& a, ExportRecords& b, const DifferenceTaker& each)
      : a_(a), b_(b), each_(each) {}

  DiffOutcome Run() {
    const Record title_a = Whole(a_.title_record(), 1, a_);
    const Record title_b = Whole(b_.title_record(), 1, b_);
    Compare(title_a, title_b);
    if (Walk()) return outcome_;
    // The header's fields follow from the records: they are compared where the records agree.
    if (outcome_.count == 0) CompareHeaders();
    // CompareHeaders leaves its finding pending, and no later Found would report it.
    if (outcome_.count == 0 && pending_.kind != DifferenceKind::kNone) Report();
    return outcome_;
  }

 private:
  // Wraps the title or format record, which ExportRecords keeps as plain bytes, so that Compare
  // can take it like a walked record. `bytes` must hold at least the two bytes that give the role.
  Record Whole(std::string_view bytes, std::uint64_t number, const ExportRecords& side) const {
    Record record;
    record.number = number;
    record.offset = RecordOffset(number, side.header().record_length);
    record.role = RoleOf(static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]));
    record.bytes = bytes;
    record.body =
        bytes.substr(kvn::kFrameHeadSize, static_cast<std::size_t>(side.header().record_length));
    return record;
  }

  bool SameLayout() const {
    return a_.header().record_length == b_.header().record_length &&
           a_.layout().widths == b_.layout().widths;
  }

  // A difference is filled in after Found and told by Report, before the next Found.
  Difference& Found(DifferenceKind kind, const Record& record) {
    // Callers fill in the returned reference after this call, so a difference is complete only
    // once the next one starts or the walk flushes.
    if (pending_.kind != DifferenceKind::kNone) Report();
    Difference& d = pending_;
    d = Difference();
    d.kind = kind;
    d.record = record.number;
    d.offset = record.offset;
    if (IsLineRecord(record)) d.line = LineOfRecord(record.number);
    return d;
  }

  void Report() {
    if (++outcome_.count == 1) outcome_.difference = pending_;
    if (each_) each_(pending_);
    // Back to kNone, so that a later flush does not tell the same difference twice.
    pending_ = Difference();
  }

  // Records 3 on, in step, to the end of both files, every difference told; true when the
  // walk ended at a failed read or where one file ends first.
  bool Walk() {
    Record ra, rb;
    for (;;) {
      // Both sides advance once a turn, which keeps ra and rb at the same record number.
      const ReadStatus sa = a_.Next(&ra);
      const ReadStatus sb = b_.Next(&rb);
      if (sa == ReadStatus::kFailed || sb == ReadStatus::kFailed) {
        outcome_.failed_side = sa == ReadStatus::kFailed ? 1 : 2;
        outcome_.error = sa == ReadStatus::kFailed ? a_.error() : b_.error();
        return true;
      }
      if (sa == ReadStatus::kEnd && sb == ReadStatus::kEnd) {
        // Bytes past the records the header announces, in one file alone: the other ends first.
        if (a_.trailing() == b_.trailing()) return Flush(false);
        Ends(a_.trailing() ? 2 : 1, false, a_.trailing() ? ra : rb);
        return Flush(true);
      }
      if (sa == ReadStatus::kEnd || sb == ReadStatus::kEnd) {
        Ends(sa == ReadStatus::kEnd ? 1 : 2, false, sa == ReadStatus::kEnd ? rb : ra);
        return Flush(true);
      }
      // Kept before Compare, because a difference in the heading record itself already needs the
      // column names.
      KeepHeading(ra, heading_a_);
      KeepHeading(rb, heading_b_);
      Compare(ra, rb);
      const bool cut_a = sa == ReadStatus::kCut;
      const bool cut_b = sb == ReadStatus::kCut;
      // Two records cut at the same length end together. Otherwise the shorter one ends first:
      // with a cut at 100 bytes and b at 160, side 1 ends; with only b cut, side 2 does.
      if (cut_a != cut_b || (cut_a && ra.bytes.size() != rb.bytes.size())) {
        const bool a_first = cut_a && (!cut_b || ra.bytes.size() < rb.bytes.size());
        Ends(a_first ? 1 : 2, true, a_first ? rb : ra);
        return Flush(true);
      }
      // Nothing follows a cut record, but the files ended alike, so the headers may still be
      // compared.
      if (cut_a) return Flush(false);
    }
  }

  bool Flush(bool ended) {
    if (pending_.kind != DifferenceKind::kNone) Report();
    return ended;
  }

  // Number, offset and role come from the record that the ended side lacks, and the role goes into
  // the other side's slot.
  void Ends(int side, bool cut, const Record& other) {
    Difference& d = Found(DifferenceKind::kEnds, other);
    d.ended = side;
    d.cut = cut;
    (side == 1 ? d.role_b : d.role_a) = other.role;
  }

  static void KeepHeading(const Record& record, std::string& heading) {
    if (record.number == 4 && record.role == RecordRole::kHeading) heading.assign(record.body);
  }

  // The first file's heading wins, and the second fills in where it has no such column or a blank
  // name. Without a heading record the cell is empty, and so is the name.
  std::string ColumnName(std::size_t c) const {
    for (const auto* side : {&a_, &b_}) {
      const std::string& heading = side == &a_ ? heading_a_ : heading_b_;
      if (c < side->layout().widths.size()) {
        const std::string_view name = CellValue(CellOf(heading, side->layout(), c));
        if (!name.empty()) return std::string(name);
      }
    }
    return {};
  }

  // Compares two records of the same number; true when they differ.
  bool Compare(const Record& ra, const Record& rb) {
    if (ra.role != rb.role) {
      Difference& d = Found(DifferenceKind::kRecordType, ra);
      d.role_a = ra.role;
      d.role_b = rb.role;
      return true;
    }
    // A title is cut to its record length: of two lengths, only the shorter one's part counts.
    const std::size_t shorter = std::min(ra.body.size(), rb.body.size());
    if (ra.role == RecordRole::kTitle &&
        TrimEnd(ra.body.substr(0, shorter)) != TrimEnd(rb.body.substr(0, shorter))) {
      Difference& d = Found(DifferenceKind::kTitle, ra);
      d.a = TrimEnd(ra.body);
      d.b = TrimEnd(rb.body);
      return true;
    }
    // Returning here keeps a cell difference from being told again as differing record bytes.
    if (IsLineRecord(ra) && CompareCells(ra, rb)) return true;
    // Whatever else differs in records of the same size.
    if (a_.header().record_length != b_.header().record_length) return false;
    const std::size_t at = FirstDifference(ra.bytes, rb.bytes);
    // A record that is only a prefix of the other is no difference here; Walk tells it as an early
    // end.
    if (at < std::min(ra.bytes.size(), rb.bytes.size())) {
      Difference& d = Found(DifferenceKind::kRecordBytes, ra);
      d.offset = ra.offset + at;
      d.value_a = static_cast<unsigned char>(ra.bytes[at]);
      d.value_b = static_cast<unsigned char>(rb.bytes[at]);
      return true;
    }
    return false;
  }

  // A column that one layout lacks reads as an empty cell, so an extra column counts only where it
  // holds a value.
  bool CompareCells(const Record& ra, const Record& rb) {
    const ColumnLayout& la = a_.layout();
    const ColumnLayout& lb = b_.layout();
    const std::size_t columns = std::max(la.widths.size(), lb.widths.size());
    const auto cell = [](const Record& r, const ColumnLayout& l, std::size_t c) {
      return c < l.widths.size() ? CellOf(r.body, l, c) : std::string_view();
    };
    // Each cell whose values differ; then, in files of one layout, each cell whose values
    // agree and whose padding differs.
    bool differs = false;
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 1 && !SameLayout()) break;
      for (std::size_t c = 0; c < columns; ++c) {
        const std::string_view ca = cell(ra, la, c), cb = cell(rb, lb, c);
        const bool values = CellValue(ca) != CellValue(cb);
        // "12  " and "  12" both hold 12: the first pass skips them, and the second tells them as
        // a padding difference.
        if (pass == 0 ? !values : values || ca == cb) continue;
        Difference& d = Found(DifferenceKind::kCell, ra);
        d.column = static_cast<int>(c + 1);
        d.column_name = ColumnName(c);
        d.a = pass == 0 ? CellValue(ca) : ca;
        d.b = pass == 0 ? CellValue(cb) : cb;
        d.padding = pass == 1;
        differs = true;
      }
    }
    return differs;
  }

  // The first field that differs wins, so the order of the calls decides which one is told. It
  // writes to pending_ directly and leaves the report to Run.
  void CompareField(readback::HeaderField field, int a, int b) {
    if (a == b || pending_.kind != DifferenceKind::kNone) return;
    Difference& d = pending_;
    d.kind = DifferenceKind::kHeaderField;
    d.field = field;
    d.value_a = static_cast<std::uint64_t>(a);
    d.value_b = static_cast<std::uint64_t>(b);
  }

  // Goes from the most telling difference to the least: named fields, column widths, any other
  // header byte, then the format record. Each step runs only if those before found nothing, so at
  // most one difference results.
  void CompareHeaders() {
    const HeaderFields& ha = a_.header();
    const HeaderFields& hb = b_.header();
    CompareField(HeaderField::kRecordLength, ha.record_length, hb.record_length);
    CompareField(HeaderField::kFieldCount, ha.field_count, hb.field_count);
    CompareField(HeaderField::kRecordCount, ha.record_count, hb.record_count);
    CompareField(HeaderField::kRecordCountAgain, ha.record_count_again, hb.record_count_again);
    Difference& d = pending_;
    if (d.kind != DifferenceKind::kNone) return;
    const std::vector<int>& wa = a_.layout().widths;
    const std::vector<int>& wb = b_.layout().widths;
    for (std::size_t c = 0; c < std::max(wa.size(), wb.size()); ++c) {
      // Widths 5, 3 against 5, 3, 2 give column 3 with the values 0 and 2.
      if (c >= wa.size() || c >= wb.size() || wa[c] != wb[c]) {
        d.kind = DifferenceKind::kWidths;
        d.record = 2;
        d.column = static_cast<int>(c + 1);
        d.value_a = c < wa.size() ? static_cast<std::uint64_t>(wa[c]) : 0;
        d.value_b = c < wb.size() ? static_cast<std::uint64_t>(wb[c]) : 0;
        return;
      }
    }
    const std::size_t at = FirstDifference(a_.header_bytes(), b_.header_bytes());
    // Equal headers give their full size, which is not below kHeaderSize.
    if (at < kvn::kHeaderSize) {
      d.kind = DifferenceKind::kHeaderByte;
      d.offset = at;
      d.value_a = static_cast<unsigned char>(a_.header_bytes()[at]);
      d.value_b = static_cast<unsigned char>(b_.header_bytes()[at]);
      return;
    }
    Compare(Whole(a_.format_record(), 2, a_), Whole(b_.format_record(), 2, b_));
  }

  ExportRecords& a_;
  ExportRecords& b_;
  const DifferenceTaker& each_;
  // The difference being filled in; kind kNone means that there is none.
  Difference pending_;
  std::string heading_a_, heading_b_;
  DiffOutcome outcome_;
};

}  // namespace

std::uint64_t LineOfRecord(std::uint64_t number) {
  if (number == 4) return 1;
  return number >= 6 ? number - 4 : 0;
}

// Reads both exports forward through Next, so each must still stand before record 3. ExportDiff
// holds only references, and the arguments need to live just for this call.
DiffOutcome DiffExports(ExportRecords& a, ExportRecords& b, const DifferenceTaker& each) {
  return ExportDiff(a, b, each).Run();
}

}  // namespace csv2kvn::readback
