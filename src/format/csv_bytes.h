// The bytes that give a CSV file its lines and fields, for every part that reads or writes one.
#pragma once

namespace csv2kvn {

/// CR ends a line, alone or followed by LF.
inline constexpr char kCr = 0x0D;
/// LF after a CR belongs to the line's end; anywhere else it is a byte of the line.
inline constexpr char kLf = 0x0A;
/// The first 0x1A ends the input.
inline constexpr char kEndOfFileMark = 0x1A;
/// The double quote that encloses a field.
inline constexpr char kQuote = '"';
/// The comma that separates fields.
inline constexpr char kComma = ',';

}  // namespace csv2kvn
