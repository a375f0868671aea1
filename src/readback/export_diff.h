// `kvn diff`: the first difference between two export files, as a reader names it: a cell by
// its record and its column's heading, a record of another kind, a file that ends first, and
// only when the records agree, a field or byte of the header.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "readback/export_records.h"

namespace csv2kvn::readback {

enum class DifferenceKind {
  kNone,
  kTitle,        // the title records' texts: a and b
  kCell,         // a cell of a heading or body record: a and b its values (raw cells if padded)
  kRecordType,   // records of different kinds: role_a and role_b
  kRecordBytes,  // other bytes of a record at `offset`: a and b one byte each
  kEnds,         // one file ends first (`ended` 1 or 2) at record `record`, inside it if `cut`
  kHeaderField,  // a header field: value_a and value_b
  kWidths,       // the format records' widths of `column` (0: their number): value_a, value_b
  kHeaderByte,   // another header byte at `offset`: value_a and value_b
};

enum class HeaderField { kRecordLength, kFieldCount, kRecordCount, kRecordCountAgain };

struct Difference {
  DifferenceKind kind = DifferenceKind::kNone;
  std::uint64_t record = 0;
  std::uint64_t line = 0;  // the CSV line of a heading or body record, else 0
  std::uint64_t offset = 0;
  int column = 0;           // from 1
  std::string column_name;  // the column's value in the heading record, code page 932
  std::string a, b;         // code page 932 bytes
  bool padding = false;     // kCell: the values agree and the cells differ in their padding
  RecordRole role_a = RecordRole::kUnknown, role_b = RecordRole::kUnknown;
  int ended = 0;
  bool cut = false;
  HeaderField field = HeaderField::kRecordLength;
  std::uint64_t value_a = 0, value_b = 0;
};

struct DiffOutcome {
  ErrorCode error = error::kSuccess;  // a failed read
  int failed_side = 0;                // 1 or 2: whose read failed
  Difference difference;              // the first difference
  std::uint64_t count = 0;            // how many differences were found
};

/// Hears of each difference in turn.
using DifferenceTaker = std::function<void(const Difference&)>;

/// The CSV line of record `number`: 1 for the heading record (4), then 2 from record 6 on.
std::uint64_t LineOfRecord(std::uint64_t number);

/// DiffExports: reads both opened files to their ends, record by record, and tells `each` every
/// difference: each cell whose value differs (or, values alike, its padding), a record of
/// another kind or other bytes, where one file ends first; and where the records all agree,
/// one difference of the header or the format record. Gives the first and the count, the first
/// of kind kNone when the files are byte for byte the same. Holds one record of each file.
DiffOutcome DiffExports(ExportRecords& a, ExportRecords& b, const DifferenceTaker& each = {});

}  // namespace csv2kvn::readback
