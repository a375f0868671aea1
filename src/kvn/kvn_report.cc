/*
 * Puts the findings about an export file into words: faults, header contents, CSV warnings and the
 * differences between two files. The findings arrive as plain structures with numeric fields whose
 * meaning depends on their kind, so each switch here decides which fields are read and how they
 * are printed. Most functions make a Words object for the language, and its helpers give the
 * pieces that an outer text takes as its values. The functions return strings and write nothing
 * themselves.
 */
#include "kvn/kvn_report.h"

#include <cstdio>

#include "format/kvn_format.h"
#include "kvn/kvn_texts.h"
#include "platform/path.h"
#include "platform/text.h"

namespace csv2kvn {
namespace {

using readback::Fault;
using readback::RecordRole;

std::string N(std::uint64_t number) { return std::to_string(number); }

// Masks to the low byte, so the result is two digits at most and fits the buffer: 0x7E gives
// "0x7E" and 0x5 gives "0x05".
std::string Hex(std::uint64_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(byte & 0xFF));
  return text;
}

// The few words of a report, each through Say in one language.
class Words {
 public:
  explicit Words(Language language) : language_(language) {}

  // Makes the object callable like a function, so that texts can be nested: the result of one call
  // is a value of the next, already in the same language and encoding.
  std::string operator()(const ToolText& text,
                         std::initializer_list<std::string_view> values = {}) const {
    return Say(text, language_, values);
  }

  // An unknown role and a value outside the enumeration both reach the text after the switch.
  std::string Role(RecordRole role) const {
    switch (role) {
      case RecordRole::kTitle:
        return (*this)(texts::kKvnRoleTitle);
      case RecordRole::kFormat:
        return (*this)(texts::kKvnRoleFormat);
      case RecordRole::kSeparator:
        return (*this)(texts::kKvnRoleSeparator);
      case RecordRole::kHeading:
        return (*this)(texts::kKvnRoleHeading);
      case RecordRole::kBody:
        return (*this)(texts::kKvnRoleBody);
      case RecordRole::kClosing:
        return (*this)(texts::kKvnRoleClosing);
      case RecordRole::kUnknown:
        break;
    }
    return (*this)(texts::kKvnRoleUnknown);
  }

  // A byte as a reader recognises it: "'~' (0x7E)", or only its number where it does not print.
  std::string Byte(std::uint64_t byte) const {
    // The range is printable ASCII without the space, which would be hard to see between quotes
    // and is named in words instead.
    if (byte >= 0x21 && byte <= 0x7E) {
      char text[16];
      std::snprintf(text, sizeof text, "'%c' (0x%02X)", static_cast<char>(byte),
                    static_cast<unsigned>(byte));
      return text;
    }
    if (byte == 0x20) return (*this)(texts::kKvnSpaceByte);
    return Hex(byte);
  }

  // The kind is in the high byte and the flag in the low one: 0x0142 is shown as 0x01 and 0x42.
  // Callers must pass the two packed this way.
  std::string KindAndFlag(std::uint64_t both) const {
    return (*this)(texts::kKvnKindAndFlag, {Hex(both >> 8), Hex(both & 0xFF)});
  }

  // Kind and flag found, with the record they make where they make one.
  std::string FoundType(std::uint64_t both) const {
    const RecordRole role = readback::RoleOf(static_cast<std::uint8_t>(both >> 8),
                                             static_cast<std::uint8_t>(both & 0xFF));
    std::string text = KindAndFlag(both);
    // Kind and flag that make no known record are shown as numbers alone.
    if (role != RecordRole::kUnknown) text += (*this)(texts::kKvnARoleRecord, {Role(role)});
    return text;
  }

  // Record 0 means the file's header, where an offset is enough; otherwise the record's number and
  // role are given before the offset.
  std::string Where(const readback::Inconsistency& f) const {
    if (f.record == 0) return (*this)(texts::kKvnAtHeaderByte, {N(f.offset)});
    return (*this)(texts::kKvnAtRecord, {N(f.record), Role(f.role), N(f.offset)});
  }

  // The first record's frame out of place points at the header's record length.
  std::string RecordLengthHint(const readback::Inconsistency& f) const {
    // The empty string still counts as a value. Were it left out, Substitute would leave its
    // placeholder standing in the message.
    return f.record == 1 ? (*this)(texts::kKvnRecordLengthHint) : std::string();
  }

  // An empty value is put in words, as nothing at all after the file's name would look like a
  // broken report.
  std::string Value(std::string_view cp932) const {
    return cp932.empty() ? (*this)(texts::kKvnDiffEmpty) : ShownValue(cp932);
  }

 private:
  Language language_;
};

// The meaning of found and expected changes with the fault: a byte, a count, a length or a packed
// kind and flag. Each case must therefore choose the matching printer, and list the values in the
// order of its text's placeholders. A new fault needs a case here, else its description is empty.
std::string FaultText(const readback::Inconsistency& f, const Words& say) {
  switch (f.fault) {
    case Fault::kEmptyFile:
      return say(texts::kKvnEmptyFile, {N(kvn::kHeaderSize)});
    case Fault::kHeaderCut:
      return say(texts::kKvnHeaderCut, {N(f.offset), N(f.expected)});
    case Fault::kHeaderByte:
      return say(texts::kKvnExpectedFound, {say.Where(f), Hex(f.expected), Hex(f.found)});
    case Fault::kOddRecordLength:
      return say(texts::kKvnOddRecordLength, {say.Where(f), N(f.found)});
    case Fault::kFieldCountRange:
      return say(texts::kKvnFieldCountRange, {say.Where(f), N(f.found), N(f.expected)});
    case Fault::kRecordCountRange:
      return say(texts::kKvnRecordCountRange, {say.Where(f), N(f.found), N(f.expected)});
    case Fault::kRecordCountsDiffer:
      return say(texts::kKvnRecordCountsDiffer, {say.Where(f), N(f.found), N(f.expected)});
    case Fault::kFieldCountForLines:
      return say(texts::kKvnFieldCountForLines, {say.Where(f), N(f.found), N(f.expected)});
    case Fault::kRecordLengthBySize:
      return say(texts::kKvnRecordLengthBySize, {say.Where(f), N(f.found), N(f.expected)});
    case Fault::kFileEndsEarly:
      return say(texts::kKvnFileEndsEarly, {N(f.offset), N(f.found), N(f.expected)});
    case Fault::kRecordCut:
      return say(texts::kKvnRecordCut,
                 {N(f.offset), N(f.record), say.Role(f.role), N(f.found), N(f.expected)});
    case Fault::kRecordType:
      // Both numbers are packed kind and flag. Only the found pair is followed by the record it
      // makes.
      return say(texts::kKvnExpectedFound,
                 {say.Where(f), say.KindAndFlag(f.expected), say.FoundType(f.found)});
    case Fault::kClosingEarly:
      return say(texts::kKvnClosingEarly, {N(f.record), N(f.offset), N(f.expected)});
    case Fault::kClosingMissing:
      return say(texts::kKvnClosingMissing, {say.Where(f), say.FoundType(f.found)});
    case Fault::kTitleBracket:
    case Fault::kSeparatorFill:
    case Fault::kWidthListByte: {
      // In the list of widths, an expected '0' is worded as "a digit" rather than as that one
      // character. Another expected byte, such as a separator, is shown as itself.
      const bool digit = f.fault == Fault::kWidthListByte && f.expected == '0';
      return say(
          texts::kKvnExpectedFound,
          {say.Where(f), digit ? say(texts::kKvnADigit) : say.Byte(f.expected), say.Byte(f.found)});
    }
    case Fault::kWidthTooWide:
      return say(texts::kKvnWidthTooWide, {say.Where(f), N(f.found), N(f.expected)});
    case Fault::kWidthCount:
      return say(texts::kKvnWidthCount, {say.Where(f), N(f.found), N(f.expected)});
    case Fault::kWidthSum:
      return say(texts::kKvnWidthSum, {say.Where(f), N(f.found), N(f.expected)});
    case Fault::kWidthPastLength:
      return say(texts::kKvnWidthPastLength, {say.Where(f), N(f.found), N(f.expected)});
    case Fault::kPaddingByte:
      return say(texts::kKvnPaddingByte, {say.Where(f), say.Byte(f.found)});
    case Fault::kFrameByte:
      // For record 1 a hint about the header's record length is added, since a wrong length there
      // makes the frame seem out of place.
      return say(texts::kKvnFrameByte, {say.Where(f), Hex(f.found), say.RecordLengthHint(f)});
    case Fault::kTrailer:
      return say(texts::kKvnTrailer,
                 {say.Where(f), Hex(f.expected), Hex(f.found), say.RecordLengthHint(f)});
    case Fault::kTailFill:
      return say(texts::kKvnTailFill, {say.Where(f), Hex(f.found)});
    case Fault::kTrailingBytes:
      return say(texts::kKvnTrailingBytes, {N(f.expected)});
  }
  // Reached only by a value outside the enumeration.
  return {};
}

// A cell whose padding differs, its spaces seen between brackets.
std::string Bracketed(std::string text) {
  // The text is a copy, so the caller's cell stays unchanged. A cell "ab  " becomes "[ab  ]", and
  // an empty one "[]".
  text.insert(text.begin(), '[');
  text.push_back(']');
  return text;
}

const ToolText& HeaderFieldName(readback::HeaderField field) {
  switch (field) {
    case readback::HeaderField::kRecordLength:
      return texts::kKvnDiffRecordLength;
    case readback::HeaderField::kFieldCount:
      return texts::kKvnDiffFieldCount;
    case readback::HeaderField::kRecordCount:
      return texts::kKvnDiffRecordCount;
    case readback::HeaderField::kRecordCountAgain:
      break;
  }
  // The repeated record count leaves the switch to arrive here, so the function returns a valid
  // name on each path.
  return texts::kKvnDiffSecondRecordCount;
}

}  // namespace

// Replaces control bytes by "." before the conversion, one for one, so that a line feed in a value
// cannot break the report's layout. Working byte by byte does not split a double-byte character,
// because trailing bytes in code page 932 start at 0x40 and leave out 0x7F.
std::string ShownValue(std::string_view cp932) {
  std::string shown(cp932);
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '.';
  }
  return Cp932ToNative(shown);
}

std::string NotAnExport(std::string_view path, std::uint64_t record, std::uint64_t offset,
                        Language language) {
  const Words say(language);
  // Record 0 stands for the header here too, which has words of its own instead of a number.
  const std::string where =
      record == 0 ? say(texts::kKvnTheHeader) : say(texts::kKvnRecordN, {N(record)});
  return say(texts::kKvnNotAnExport, {ShownName(path), N(offset), where});
}

std::string EndsInside(std::string_view path, std::uint64_t record, std::uint64_t offset,
                       Language language) {
  return Words(language)(texts::kKvnEndsInside, {ShownName(path), N(offset), N(record)});
}

// Shares FaultText with Damaged and CheckFault, so that one fault is described alike in all three;
// only the sentence around it differs.
std::string SizeRefusal(std::string_view path, const readback::Inconsistency& fault,
                        Language language) {
  const Words say(language);
  return say(texts::kKvnRefused, {ShownName(path), FaultText(fault, say)});
}

std::string Damaged(std::string_view path, const readback::Inconsistency& fault,
                    Language language) {
  const Words say(language);
  return say(texts::kKvnDamaged, {ShownName(path), FaultText(fault, say)});
}

// Takes no language, as the text for a good file is the same in each.
std::string CheckOk(std::string_view path) {
  return ShownName(path) + ": " + std::string(texts::kKvnOk) + "\n";
}

std::string CheckFault(std::string_view path, const readback::Inconsistency& fault,
                       Language language) {
  return ShownName(path) + ": " + FaultText(fault, Words(language)) + "\n";
}

// Widths 3, 10 and 7 give "3,10,7"; an empty list gives an empty string.
std::string WidthsText(const std::vector<int>& widths) {
  std::string text;
  for (int width : widths) {
    // A number is never empty text, so text already present means that this is not the first
    // width.
    if (!text.empty()) text += ',';
    text += std::to_string(width);
  }
  return text;
}

// Gives one line for each header item, then a blank line to set off what follows. The widths come
// in as finished text, while listed and columns count how many widths the file names and how many
// columns there are.
std::string ShowHeader(std::string_view path, const readback::HeaderFields& fields,
                       std::string_view title, std::string_view widths, std::size_t listed,
                       std::size_t columns, Language language) {
  const Words say(language);
  // The title's trailing spaces are dropped for display. A title of spaces alone finds no other
  // character, and the length below is then 0 rather than a number computed from npos.
  const std::size_t end = title.find_last_not_of(' ');
  std::string text = say(texts::kKvnShowFile, {ShownName(path)}) + "\n";
  text += say(texts::kKvnShowRecordLength,
              {N(fields.record_length), N(readback::RecordSize(fields.record_length))}) +
          "\n";
  text += say(texts::kKvnShowFieldCount, {N(fields.field_count)}) + "\n";
  text += say(texts::kKvnShowRecordCount,
              {N(fields.record_count), N(readback::RecordsInFile(fields.record_count))}) +
          "\n";
  text += say(texts::kKvnShowTitle,
              {ShownValue(title.substr(0, end == std::string_view::npos ? 0 : end + 1))}) +
          "\n";
  text += say(texts::kKvnShowWidths, {widths});
  // Stays on the line of the widths: with 3 listed for 5 columns, it says that the rest were
  // guessed.
  if (listed < columns) text += say(texts::kKvnShowGuessed, {N(listed), N(columns)});
  return text + "\n\n";
}

std::string CsvWarningText(std::string_view path, const readback::CsvWarning& w,
                           Language language) {
  const Words say(language);
  // The last choice takes each reason other than the two tested, so a new reason would be reported
  // as a quoting problem until it gets its own branch.
  const ToolText& why =
      w.reason == readback::Unwritable::kCarriageReturn   ? texts::kKvnCsvCarriageReturn
      : w.reason == readback::Unwritable::kEndOfInputMark ? texts::kKvnCsvEndOfInput
                                                          : texts::kKvnCsvQuoting;
  return say(texts::kKvnCsvUnwritable, {ShownName(path), N(w.record), N(w.line),
                                        N(static_cast<std::uint64_t>(w.column)), say(why)});
}

// Tests the record length first, since a drift of that kind concerns no column. After that, column
// 0 means that the number of fields differs, and any other column names the one whose width does.
std::string CsvDrift(std::string_view path, const readback::WidthDrift& d, Language language) {
  const Words say(language);
  const auto n = [](int number) { return N(static_cast<std::uint64_t>(number)); };
  if (d.record_length) {
    return say(texts::kKvnCsvRecordLengthDrift, {ShownName(path), n(d.found), n(d.expected)});
  }
  if (d.column == 0)
    return say(texts::kKvnCsvFieldCountDrift, {ShownName(path), n(d.found), n(d.expected)});
  return say(texts::kKvnCsvWidthDrift, {ShownName(path), n(d.column), n(d.found), n(d.expected)});
}

std::string GuessedWidths(std::string_view path, std::size_t listed, std::size_t columns,
                          Language language) {
  return Words(language)(texts::kKvnCsvGuessedWidths, {ShownName(path), N(listed), N(columns)});
}

std::string WidthsBeyondRecord(std::string_view path, std::uint64_t sum, int record_length,
                               Language language) {
  return Words(language)(texts::kKvnShowWidthsBeyondRecord,
                         {ShownName(path), N(sum), std::to_string(record_length)});
}

// Gives a heading that says where the files differ, then, for most kinds, one line for each file
// with its own value. The values and roles of a belong to path_a and those of b to path_b, so the
// order must be kept throughout.
std::string DiffReport(std::string_view path_a, std::string_view path_b,
                       const readback::Difference& d, Language language) {
  using readback::DifferenceKind;
  const Words say(language);
  const std::string a = ShownName(path_a);
  const std::string b = ShownName(path_b);
  const std::string record = d.line ? say(texts::kKvnDiffRecordLine, {N(d.record), N(d.line)})
                                    : say(texts::kKvnRecordN, {N(d.record)});
  // The heading above it ends in a line feed, so the two indented lines stand under it: "  a.kvn:
  // 5" and "  b.kvn: 6".
  const auto both = [&](const std::string& va, const std::string& vb) {
    return "  " + a + ": " + va + "\n  " + b + ": " + vb + "\n";
  };
  const auto a_record = [&](RecordRole role) {
    return say(texts::kKvnDiffARecord, {say.Role(role)});
  };
  switch (d.kind) {
    case DifferenceKind::kNone:
      // Leaves the switch for the message that the files are identical, the only result without a
      // difference.
      break;
    case DifferenceKind::kTitle:
      return say(texts::kKvnDiffTitle) + "\n" + both(say.Value(d.a), say.Value(d.b));
    case DifferenceKind::kCell: {
      const std::string number = N(static_cast<std::uint64_t>(d.column));
      const std::string column = d.column_name.empty() ? say(texts::kKvnDiffColumn, {number})
                                                       : say(texts::kKvnDiffNamedColumn,
                                                             {number, ShownValue(d.column_name)});
      // Where only the padding differs, both cells could look the same; brackets show where their
      // spaces begin and end. An empty cell is then "[]" instead of the words that Value would
      // give.
      if (d.padding) {
        return say(texts::kKvnDiffPadding, {record, column}) + "\n" +
               both(Bracketed(ShownValue(d.a)), Bracketed(ShownValue(d.b)));
      }
      return say(texts::kKvnDiffCell, {record, column}) + "\n" +
             both(say.Value(d.a), say.Value(d.b));
    }
    case DifferenceKind::kRecordType:
      return say(texts::kKvnDiffRecordKind, {record, N(d.offset)}) + "\n" +
             both(a_record(d.role_a), a_record(d.role_b));
    case DifferenceKind::kRecordBytes:
      return say(texts::kKvnDiffRecordBytes, {record, N(d.offset)}) + "\n" +
             both(Hex(d.value_a), Hex(d.value_b));
    case DifferenceKind::kEnds: {
      // When d.ended is 1 the first file stopped, otherwise the second. The role is taken from the
      // file that goes on, because that is the one that has the record.
      const std::string& ended = d.ended == 1 ? a : b;
      const std::string& other = d.ended == 1 ? b : a;
      const RecordRole role = d.ended == 1 ? d.role_b : d.role_a;
      const ToolText& text = d.cut ? texts::kKvnDiffEndsInside : texts::kKvnDiffEndsAfter;
      // A cut file ends within record d.record itself; a file that ends cleanly has d.record - 1
      // as its last. If the other file goes on with record 8, the first wording names 8 and the
      // second says that the file ended after 7.
      return say(text,
                 {ended, N(d.cut ? d.record : d.record - 1), other, N(d.record), say.Role(role)}) +
             "\n";
    }
    case DifferenceKind::kHeaderField:
      // The field's name is itself a text in two languages, so it goes through say before it fills
      // the heading. Its values are counts and lengths and are printed in decimal, unlike the
      // single bytes of the kHeaderByte case.
      return say(texts::kKvnDiffHeaderField, {say(HeaderFieldName(d.field))}) + "\n" +
             both(N(d.value_a), N(d.value_b));
    case DifferenceKind::kWidths:
      return say(texts::kKvnDiffWidth, {N(static_cast<std::uint64_t>(d.column))}) + "\n" +
             both(N(d.value_a), N(d.value_b));
    case DifferenceKind::kHeaderByte:
      return say(texts::kKvnDiffHeaderByte, {N(d.offset)}) + "\n" +
             both(Hex(d.value_a), Hex(d.value_b));
  }
  return std::string(texts::kKvnIdentical) + "\n";
}

}  // namespace csv2kvn
