// `kvn show`'s table: the heading record as the table's header, then a row per line record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "readback/byte_sink.h"
#include "readback/export_records.h"
#include "readback/width_list.h"

namespace csv2kvn::readback {

/// Records `first` to `last`, by their numbers in the file (the title record is 1).
struct RecordRange {
  std::uint64_t first = 1;
  std::uint64_t last = UINT64_MAX;
  bool Holds(std::uint64_t number) const { return number >= first && number <= last; }
};

/// Every cell stands as it does in the body, exactly as wide as its column, so the columns line
/// up as in the file (a byte of code page 932 is one column of the terminal); two spaces set
/// them apart and a first column gives the record's number. A control byte becomes ".", so that
/// no byte of a file steers the terminal. Rows are code page 932 bytes ended by "\n".
class TableRenderer {
 public:
  TableRenderer(const ColumnLayout& layout, std::uint64_t last_record,
                std::string_view number_label);

  /// The table's header from the heading record's `body`, and a rule of dashes under it.
  std::string Heading(std::string_view body) const;
  /// The row of record `number`.
  std::string Row(std::uint64_t number, std::string_view body) const;

 private:
  std::string Line(std::string_view first, std::string_view body, bool rule) const;

  const ColumnLayout& layout_;
  std::size_t number_width_;
  std::string number_label_;
};

/// Renders the table of the line records of `records` (opened) within `range` to `out`, up to
/// the closing record. Gives the status that ended the reading: kEnd when it ended well.
ReadStatus RenderTable(ExportRecords& records, const RecordRange& range,
                       std::string_view number_label, ByteSink& out);

}  // namespace csv2kvn::readback
