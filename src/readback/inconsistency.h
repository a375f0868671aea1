// What `check` finds wrong in an export file: the first inconsistency, where it is and what was
// expected there. Only numbers: the words for them belong to the program that reports them.
#pragma once

#include <cstdint>

namespace csv2kvn::readback {

/// What a record is by its kind and flag bytes, or by its place in the file.
enum class RecordRole { kTitle, kFormat, kSeparator, kHeading, kBody, kClosing, kUnknown };

enum class Fault {
  kEmptyFile,           // the file has no byte at all
  kHeaderCut,           // the file ends inside the header; expected 146 bytes, found the size
  kHeaderByte,          // a fixed byte of the header; expected and found bytes
  kOddRecordLength,     // found the record length
  kFieldCountRange,     // found the field count, expected at most `expected`
  kRecordCountRange,    // found the record count, expected at least `expected`
  kRecordCountsDiffer,  // the second record count; expected the first, found the second
  kFieldCountForLines,  // a field count of 0 with lines, or above 0 without; expected the record
                        // count, found the field count
  kRecordLengthBySize,  // the record length, which the file's size and record count give
                        // otherwise; expected that one, found the header's
  kFileEndsEarly,       // no more bytes; expected that many records, found that many
  kRecordCut,           // the file ends inside a record; expected its size, found its bytes
  kRecordType,          // kind and flag; expected and found as kind * 256 + flag
  kClosingEarly,        // the closing record comes early; expected records, found its number
  kClosingMissing,      // another record where the closing record belongs; found kind * 256 + flag
  kTitleBracket,        // the title does not begin with "["; found the byte
  kSeparatorFill,       // a separator or closing body byte other than "~"; found the byte
  kWidthListByte,       // the format record's width list; expected and found bytes
  kWidthTooWide,        // a listed width; expected at most `expected`, found the width
  kWidthCount,          // the number of listed widths; expected the field count, found the count
  kWidthSum,            // the listed widths made even; expected the record length, found the sum
  kWidthPastLength,     // a cut list's widths, its partly listed last one included, pass the
                        // record length; expected the record length, found their sum
  kPaddingByte,         // the body's last byte, which widths of an odd sum leave, is no space;
                        // found the byte
  kFrameByte,           // the 0x00 after the body; found the byte
  kTrailer,             // the trailer byte; expected and found
  kTailFill,            // the 106 bytes 0x00 after the trailer; found the byte
  kTrailingBytes,       // bytes after the closing record; expected the file's size
};

/// The last of the faults: they run from kEmptyFile to it.
inline constexpr Fault kLastFault = Fault::kTrailingBytes;

/// The first inconsistency of a file.
struct Inconsistency {
  Fault fault;
  std::uint64_t offset = 0;  // byte offset in the file, from 0
  std::uint64_t record = 0;  // record number from 1, the title record first; 0 for the header
  RecordRole role = RecordRole::kUnknown;  // what the record should be, where record > 0
  std::uint64_t expected = 0;
  std::uint64_t found = 0;
};

/// Kind and flag bytes as one number, as kRecordType and kClosingMissing report them.
inline std::uint64_t KindAndFlag(unsigned kind, unsigned flag) { return kind * 256 + flag; }

}  // namespace csv2kvn::readback
