// kvn check over sound exports and a table of corrupted ones.
#include "readback/structure_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "readback_test_util.h"

namespace csv2kvn::readback {
namespace {

// The expectation on read_error keeps the two results apart: without it, a check ended by a failed
// read could pass for a sound file, as both may come without an inconsistency. The default
// max_read is the largest size_t, which puts no limit on a read.
std::optional<Inconsistency> Check(std::string bytes,
                                   std::size_t chunk = ChunkReader::kDefaultChunkSize,
                                   std::size_t max_read = static_cast<std::size_t>(-1)) {
  MemoryFile file(std::move(bytes), chunk, max_read);
  const CheckOutcome outcome = CheckExport(file.reader());
  EXPECT_EQ(outcome.read_error, error::kSuccess);
  return outcome.inconsistency;
}

// 100 columns of 127 bytes: the widest record the model allows.
std::string WidestExport() {
  // The widths add up to 100 * 127 = 12700, which is the record length. The line appears twice, so
  // that both the heading and a body record are this wide.
  std::string line;
  for (int c = 0; c < 100; ++c)
    line += (c ? "," : "") + std::string(127, static_cast<char>('a' + c % 26));
  return ExportOf(line + "\r\n" + line + "\r\n");
}

TEST(StructureCheckTest, SoundExportsAreOk) {
  const std::string sound[] = {
      TestData("fruit.kvn"),
      ExportOf(""),                            // no lines: four records, a count of five
      ExportOf("ab\r\n"),                      // one line
      ExportOf("\r\n\r\n"),                    // record length 0
      ExportOf("a\r\nb\r\n"),                  // a width list cut to "F="
      ExportOf("a,b,c,d,e,f\r\n1,2,3,4,5,6"),  // a width list cut inside
      ExportOf("x,\"a,b\"\r\n"),               // a quoted comma counts one column more
      WidestExport(),
  };
  // The message gives the size of a failing export rather than its content, which is binary and
  // may run to many thousands of bytes.
  for (const std::string& bytes : sound) {
    EXPECT_EQ(Check(bytes), std::nullopt) << bytes.size() << " bytes";
  }
}

TEST(StructureCheckTest, ChunkAndReadSizesDoNotChangeTheResult) {
  std::string bytes = ExportOf("h1,h2\r\n1,2\r\n3,4\r\n");
  // Two widths of 2 make records of 4 + 110 = 114 bytes, and three lines make eight of them, 146 +
  // 8 * 114 = 1058 bytes in all. The third byte from the end lies in the closing record's fill, so
  // the check has to get through everything before it, over every chunk border, to find the fault.
  bytes[bytes.size() - 3] = 1;
  const auto whole = Check(bytes);
  ASSERT_TRUE(whole);
  // Chunks of 1 and 7 bytes split the header and each record, 118 is slightly more than one
  // 114-byte record, so the borders drift through the records, and 4096 holds the whole file.
  for (std::size_t chunk : {1, 7, 118, 4096}) {
    for (std::size_t max_read : {1, 5, 1000}) {
      const auto piecewise = Check(bytes, chunk, max_read);
      ASSERT_TRUE(piecewise);
      EXPECT_EQ(piecewise->offset, whole->offset) << chunk << " " << max_read;
      EXPECT_EQ(piecewise->fault, whole->fault);
    }
  }
}

// The worked example: header at 0, record k at 146 + (k - 1) * 118; in a record the kind at +0,
// the flag at +1, the body at +2 to +9, the 0x00 at +10, the trailer at +11, the fill from +12.
constexpr std::size_t R(int k) { return 146 + static_cast<std::size_t>(k - 1) * 118; }

// One way to damage the worked example and the finding it must give. `offset` counts from the
// start of the file; `record` counts from 1, with 0 for the header or an empty file. What
// `expected` and `found` hold depends on the fault: a byte, a size, a count, a sum of widths, or
// the kind and flag joined by KindAndFlag.
struct Corruption {
  const char* name;
  std::function<void(std::string&)> corrupt;
  Fault fault;
  std::uint64_t offset;
  std::uint64_t record;
  std::uint64_t expected;
  std::uint64_t found;
};

// The header holds the record count at offsets 6 and 68. Both must change together, or the check
// reports kRecordCountsDiffer instead of the fault a row is after. One byte of each is written,
// which is enough for the small counts used here.
void SetCount(std::string& f, int count) { f[6] = f[68] = static_cast<char>(count); }

// The numbers follow from the layout. Cut to 900 bytes, the file ends inside record 7, which
// starts at 146 + 6 * 118 = 854, so 46 of its 118 bytes are left. Widths 5 and 4 add up to 9 and
// are reported as 10, since a record length is even. Where a changed size no longer bears out
// another record length, the header's length is taken as it stands and the fault shows in record
// 1: with length 10, the trailer is looked for at 2 + 10 + 1 = 13.
const Corruption kCorruptions[] = {
    {"0-byte file", [](std::string& f) { f.clear(); }, Fault::kEmptyFile, 0, 0, 0, 0},
    {"cut in the header", [](std::string& f) { f.resize(100); }, Fault::kHeaderCut, 100, 0, 146,
     100},
    {"cut inside a record", [](std::string& f) { f.resize(900); }, Fault::kRecordCut, 900, 7, 118,
     46},
    {"cut between records", [](std::string& f) { f.resize(R(7)); }, Fault::kFileEndsEarly, R(7), 7,
     7, 6},
    {"count above the records", [](std::string& f) { SetCount(f, 9); }, Fault::kClosingEarly, R(7),
     7, 9, 7},
    {"count below the records", [](std::string& f) { SetCount(f, 6); }, Fault::kClosingMissing,
     R(6), 6, KindAndFlag(0x00, 0x80), KindAndFlag(0x04, 0x00)},
    {"count below five", [](std::string& f) { SetCount(f, 3); }, Fault::kRecordCountRange, 6, 0, 5,
     3},
    {"the two counts differ", [](std::string& f) { f[68] = 8; }, Fault::kRecordCountsDiffer, 68, 0,
     7, 8},
    // A wrong record length that the size and the record count show: the header is named.
    {"record length 0", [](std::string& f) { f[0] = 0; }, Fault::kRecordLengthBySize, 0, 0, 8, 0},
    {"record length 0, a byte more", [](std::string& f) { f[0] = 0, f += '\0'; }, Fault::kFrameByte,
     R(1) + 2, 1, 0, '['},
    {"record length 65535", [](std::string& f) { f[0] = f[1] = '\xFF'; }, Fault::kOddRecordLength,
     0, 0, 0, 65535},
    {"record length 10", [](std::string& f) { f[0] = 10; }, Fault::kRecordLengthBySize, 0, 0, 8,
     10},
    {"record length 10, cut", [](std::string& f) { f[0] = 10, f.resize(900); }, Fault::kTrailer,
     R(1) + 13, 1, 0x07, 0x00},
    {"record length 2, the closing record cut",
     [](std::string& f) { f[0] = 2, f.resize(R(7) + 6); }, Fault::kFrameByte, R(1) + 4, 1, 0, 'r'},
    {"field count 0 with lines", [](std::string& f) { f[4] = 0; }, Fault::kFieldCountForLines, 4, 0,
     7, 0},
    {"field count 101", [](std::string& f) { f[4] = 101; }, Fault::kFieldCountRange, 4, 0, 100,
     101},
    {"header mark", [](std::string& f) { f[2] = 5; }, Fault::kHeaderByte, 2, 0, 0x04, 0x05},
    {"header blank", [](std::string& f) { f[20] = 0; }, Fault::kHeaderByte, 20, 0, 0x20, 0x00},
    {"header fill", [](std::string& f) { f[140] = 'x'; }, Fault::kHeaderByte, 140, 0, 0x00, 'x'},
    {"title without its bracket", [](std::string& f) { f[R(1) + 2] = '('; }, Fault::kTitleBracket,
     R(1) + 2, 1, '[', '('},
    {"wrong kind", [](std::string& f) { f[R(6)] = 5; }, Fault::kRecordType, R(6), 6,
     KindAndFlag(0x04, 0x00), KindAndFlag(0x05, 0x00)},
    {"wrong flag", [](std::string& f) { f[R(3) + 1] = 0; }, Fault::kRecordType, R(3) + 1, 3,
     KindAndFlag(0x03, 0x80), KindAndFlag(0x03, 0x00)},
    {"format trailer 0x07", [](std::string& f) { f[R(2) + 11] = 7; }, Fault::kTrailer, R(2) + 11, 2,
     0x03, 0x07},
    {"byte after the body", [](std::string& f) { f[R(5) + 10] = '~'; }, Fault::kFrameByte,
     R(5) + 10, 5, 0, '~'},
    {"fill byte", [](std::string& f) { f[R(4) + 50] = 1; }, Fault::kTailFill, R(4) + 50, 4, 0, 1},
    {"separator fill", [](std::string& f) { f[R(3) + 5] = '-'; }, Fault::kSeparatorFill, R(3) + 5,
     3, '~', '-'},
    {"closing fill", [](std::string& f) { f[R(7) + 9] = ' '; }, Fault::kSeparatorFill, R(7) + 9, 7,
     '~', ' '},
    {"closing record missing",
     [](std::string& f) {
       // Kind 4 with flag 0 is what a body record carries. Record 7 thus looks like one more line,
       // at the place where the count of 7 calls for the closing record.
       f[R(7)] = 4;
       f[R(7) + 1] = 0;
     },
     Fault::kClosingMissing, R(7), 7, KindAndFlag(0x00, 0x80), KindAndFlag(0x04, 0x00)},
    {"bytes after the closing record", [](std::string& f) { f += 'x'; }, Fault::kTrailingBytes, 972,
     8, 972, 973},
    {"widths add up to more", [](std::string& f) { f[R(2) + 6] = '4'; }, Fault::kWidthSum, R(2) + 2,
     2, 8, 10},
    {"fewer widths than fields", [](std::string& f) { f[4] = 3; }, Fault::kWidthCount, R(2) + 8, 2,
     3, 2},
    {"more widths than fields", [](std::string& f) { f[4] = 1; }, Fault::kWidthCount, R(2) + 6, 2,
     1, 2},
    {"width list head", [](std::string& f) { f[R(2) + 2] = 'f'; }, Fault::kWidthListByte, R(2) + 2,
     2, 'F', 'f'},
    {"width with a leading zero", [](std::string& f) { f.replace(R(2) + 2, 8, "F=05,3, "); },
     Fault::kWidthListByte, R(2) + 5, 2, ',', '5'},
    {"width above 127", [](std::string& f) { f.replace(R(2) + 2, 8, "F=128,  "); },
     Fault::kWidthTooWide, R(2) + 4, 2, 127, 128},
    {"no comma after a width", [](std::string& f) { f[R(2) + 5] = ';'; }, Fault::kWidthListByte,
     R(2) + 5, 2, ',', ';'},
    {"padding of the width list", [](std::string& f) { f[R(2) + 9] = 'x'; }, Fault::kWidthListByte,
     R(2) + 9, 2, ' ', 'x'},
};

TEST(StructureCheckTest, NamesTheFirstFaultOfEachCorruption) {
  // Each row starts from a fresh copy, so corruptions do not add up. A row without any finding
  // ends the whole test, because the lines after it read through `found`.
  for (const Corruption& c : kCorruptions) {
    std::string bytes = TestData("fruit.kvn");
    // The table's offsets and sizes hold for this one file: 146 + 7 * 118 = 972.
    ASSERT_EQ(bytes.size(), 972u);
    c.corrupt(bytes);
    const auto found = Check(bytes);
    ASSERT_TRUE(found) << c.name;
    EXPECT_EQ(found->fault, c.fault) << c.name;
    EXPECT_EQ(found->offset, c.offset) << c.name;
    EXPECT_EQ(found->record, c.record) << c.name;
    EXPECT_EQ(found->expected, c.expected) << c.name;
    EXPECT_EQ(found->found, c.found) << c.name;
  }
}

TEST(StructureCheckTest, ACutWidthListMayNotListMoreThanTheRecordLength) {
  // Six columns of width 1: "F=1,1,1,1,1,1," is cut to "F=1,1,"; listing 9 there is too much.
  std::string bytes = ExportOf("a,b,c,d,e,f\r\n");
  // Record 2 starts after the 146-byte header and record 1 of 110 + 6 bytes; its body begins 2
  // bytes further on. The assertion makes sure that the edit below hits the first width.
  ASSERT_EQ(bytes.substr(146 + 110 + 6 + 2, 6), "F=1,1,");
  // The widths that can still be read are now 9 and 1. Their sum of 10 is above the record length
  // of 6 whatever the lost part of the list held.
  bytes[146 + 110 + 6 + 4] = '9';
  const auto found = Check(bytes);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->fault, Fault::kWidthSum);
  EXPECT_EQ(found->expected, 6u);
  EXPECT_EQ(found->found, 10u);
}

TEST(StructureCheckTest, ACutWidthIsAtLeastItsDigits) {
  // Widths 2 and 1: record length 4, "F=2,1," cut to "F=2,"; "F=39" passes 4 already.
  std::string bytes = ExportOf("ab,c\r\n");
  ASSERT_EQ(bytes.substr(146 + 110 + 4 + 2, 4), "F=2,");
  // The record ends right after "39", so more digits may have been cut off. They could only make
  // the number larger, and 39 is already above 4, so the fault is certain without knowing the
  // whole width.
  bytes.replace(146 + 110 + 4 + 2, 4, "F=39");
  const auto found = Check(bytes);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->fault, Fault::kWidthPastLength);
  EXPECT_EQ(found->expected, 4u);
  EXPECT_EQ(found->found, 39u);
  bytes.replace(146 + 110 + 4 + 2, 4, "F=3,");  // 3 alone is within 4
  EXPECT_EQ(Check(bytes), std::nullopt);
}

// Widths of an odd sum leave the body's last byte to make the record length even: a space in
// the heading and every body record, whatever the values.
TEST(StructureCheckTest, ThePaddingByteIsASpace) {
  // Widths 10 and 5, record length 16.
  const std::string good = ExportOf("abcdefghij,klmno\r\nxy,z\r\n12,3\r\n");
  // 10 + 5 = 15 is rounded up to 16. The record size and offsets below are built on this 16.
  ASSERT_EQ(good[0], 16);
  ASSERT_EQ(Check(good), std::nullopt);
  const std::size_t record = 16 + kvn::kFrameSize;
  // Records 4, 6 and 7 are the heading and the two body records; record 5 between them is a
  // separator. The byte '~' is tried because it is the right fill in a separator but wrong here.
  for (const std::uint64_t number : {4, 6, 7}) {
    for (const char byte : {'x', '\0', '~'}) {
      std::string bytes = good;
      // The last of the 16 body bytes has index 15. For record 4 this gives 146 + 3 * 126 + 2 + 15
      // = 541.
      const std::size_t at = kvn::kHeaderSize + (number - 1) * record + kvn::kFrameHeadSize + 15;
      bytes[at] = byte;
      const auto found = Check(bytes);
      ASSERT_TRUE(found) << number << byte;
      EXPECT_EQ(found->fault, Fault::kPaddingByte);
      EXPECT_EQ(found->offset, at);
      EXPECT_EQ(found->record, number);
      EXPECT_EQ(found->found, static_cast<unsigned char>(byte));
    }
  }
  // Widths of an even sum have no such byte: the last cell's own bytes.
  std::string even = ExportOf("abcdefghij,klmnop\r\nxy,z\r\n");
  ASSERT_EQ(even[0], 16);
  // Widths 10 and 6 fill all 16 bytes, so the last byte of record 6 belongs to the cell of "z".
  // Changing it alters a value and not the structure, which the check accepts.
  even[kvn::kHeaderSize + 5 * (16 + kvn::kFrameSize) + kvn::kFrameHeadSize + 15] = 'x';
  EXPECT_EQ(Check(even), std::nullopt);
}

TEST(StructureCheckTest, AnExportWithoutLinesHasFieldCountZero) {
  // The values 1, 34, 67 and 100 all lie within the permitted range, so the range fault cannot
  // answer first. The expected 5 below is the record count, which stands for an export without
  // lines.
  for (int field_count = 1; field_count <= 100; field_count += 33) {
    std::string bytes = ExportOf("");
    bytes[4] = static_cast<char>(field_count);
    const auto found = Check(bytes);
    ASSERT_TRUE(found) << field_count;
    EXPECT_EQ(found->fault, Fault::kFieldCountForLines);
    EXPECT_EQ(found->offset, 4u);
    EXPECT_EQ(found->expected, 5u);
    EXPECT_EQ(found->found, static_cast<std::uint64_t>(field_count));
  }
}

// A header whose record length is wrong is named wherever the file's size and record count
// give another record length ending in a closing record, for any wrong length and any file.
TEST(StructureCheckTest, AWrongRecordLengthIsNamedInTheHeader) {
  // The right length can be worked out from the file. For the last sample, 972 bytes less the 146
  // of the header, shared by 7 records, give 118 each, and less the 110 of the frame that leaves
  // 8.
  for (const char* csv : {"", "ab\r\n", "a,b,c\r\n1,2,3\r\n", "name,qty\r\napple,12\r\n"}) {
    const std::string good = ExportOf(csv);
    const int length = static_cast<unsigned char>(good[0]) | static_cast<unsigned char>(good[1])
                                                                 << 8;
    // Odd lengths are left out because they have a fault of their own, kOddRecordLength. Up to 40
    // the value fits the low byte, so the high byte is set to 0.
    for (int wrong = 0; wrong <= 40; wrong += 2) {
      if (wrong == length) continue;
      std::string bytes = good;
      bytes[0] = static_cast<char>(wrong);
      bytes[1] = 0;
      const auto found = Check(bytes);
      ASSERT_TRUE(found) << csv << wrong;
      EXPECT_EQ(found->fault, Fault::kRecordLengthBySize) << csv << wrong;
      EXPECT_EQ(found->offset, 0u);
      EXPECT_EQ(found->expected, static_cast<std::uint64_t>(length));
      EXPECT_EQ(found->found, static_cast<std::uint64_t>(wrong));
    }
  }
}

TEST(StructureCheckTest, ReadFailureEndsTheCheck) {
  FakeFileSystem files;
  files.files["f.kvn"] = TestData("fruit.kvn");
  FaultInjectingFileSystem fs(files);
  fs.max_read_size = 100;
  FileHandle handle;
  ASSERT_EQ(fs.OpenForReading(Path("f.kvn"), &handle), error::kSuccess);
  // Two chunks of 64 bytes make 128, less than the 146-byte header, so a failure at the third read
  // comes before the header is complete.
  fs.FailOn(FsOp::kRead, 3, error::kReadFault);
  ChunkReader reader(fs, handle, 64);
  // CheckExport is called directly, since the Check helper expects every read to succeed.
  EXPECT_EQ(CheckExport(reader).read_error, error::kReadFault);
}

}  // namespace
}  // namespace csv2kvn::readback
