#include "csv/line_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csv/model_limits.h"
#include "fake_file_system.h"
#include "fault_injecting_file_system.h"
#include "platform/failure.h"

namespace csv2kvn {
namespace {

constexpr std::size_t kWhole = static_cast<std::size_t>(-1);

struct LoadCase {
  std::string bytes;
  std::vector<std::string> lines;
};

std::vector<std::string> Lines(const LineTable& table) {
  std::vector<std::string> lines;
  for (int k = 1; k <= table.LineCount(); ++k) lines.emplace_back(table.Line(k));
  return lines;
}

const std::vector<LoadCase>& Cases() {
  static const std::vector<LoadCase> cases = {
      {"", {}},
      {"\r\n", {""}},
      {"a\r\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\n\r\n", {"a", ""}},
      {"a\nb\n", {"a\nb\n"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a\n", "b"}},
      {"ab\x1a"
       "cd\r\nef",
       {"ab"}},
      {"ab\r\n\x1a"
       "cd",
       {"ab"}},
      {"\x1a", {}},
      {"a\r", {"a"}},
      {"a\r\x1a\r\nb", {"a"}},
      {std::string(1000, 'x'), {std::string(1000, 'x')}},
      {std::string("a\0b\tc\x80\xff", 7), {std::string("a\0b\tc\x80\xff", 7)}},
  };
  return cases;
}

// Every case is loaded through the file layer with reads cut at every size from one byte up,
// so that a CR LF or a 0x1A split across two reads is cut as in one piece.
TEST(LoadLinesTest, CutsLinesWhereverTheReadsEnd) {
  for (const LoadCase& test : Cases()) {
    for (std::size_t read_size : {std::size_t{1}, std::size_t{2}, std::size_t{3}, kWhole}) {
      FakeFileSystem files;
      FaultInjectingFileSystem fs(files);
      files.files["in.csv"] = test.bytes;
      fs.max_read_size = read_size;
      LineTable table;
      LoadLines(fs, "in.csv", table);
      EXPECT_EQ(Lines(table), test.lines)
          << "bytes " << ::testing::PrintToString(test.bytes) << " read size " << read_size;
      EXPECT_EQ(files.open_files(), 0);
    }
  }
}

TEST(LoadLinesTest, CutLinesInMemoryMatchesLoading) {
  for (const LoadCase& test : Cases()) {
    LineTable table;
    CutLines(test.bytes, table);
    EXPECT_EQ(Lines(table), test.lines) << ::testing::PrintToString(test.bytes);
  }
}

TEST(LoadLinesTest, ReadsNothingAfterTheEndOfFileMark) {
  FakeFileSystem files;
  FaultInjectingFileSystem fs(files);
  files.files["in.csv"] = "a\r\n\x1a" + std::string(1 << 20, 'x');
  fs.max_read_size = 16;
  LineTable table;
  LoadLines(fs, "in.csv", table);
  EXPECT_EQ(table.LineCount(), 1);
  EXPECT_LE(std::count(fs.log().begin(), fs.log().end(), FsOp::kRead), 2);
}

TEST(LoadLinesTest, ReadsAKnownSizeInOneCallAndOneAtTheEnd) {
  FakeFileSystem files;
  FaultInjectingFileSystem fs(files);
  std::string lines;
  while (lines.size() < (3u << 20)) lines += std::string(98, 'x') + "\r\n";
  files.files["in.csv"] = lines;
  LineTable table;
  LoadLines(fs, "in.csv", table);
  EXPECT_EQ(std::count(fs.log().begin(), fs.log().end(), FsOp::kRead), 2);
}

TEST(LoadLinesTest, BrokenPipeOnReadingIsTheEndOfTheInput) {
  FakeFileSystem files;
  FaultInjectingFileSystem fs(files);
  files.files["in.csv"] = "a\r\nb";
  fs.max_read_size = 3;
  fs.FailOn(FsOp::kRead, 2, error::kBrokenPipe);
  LineTable table;
  LoadLines(fs, "in.csv", table);
  EXPECT_EQ(Lines(table), (std::vector<std::string>{"a"}));
}

TEST(LoadLinesTest, FailedOperationsCarryTheirCodeAndCloseTheFile) {
  struct Case {
    FsOp op;
    int occurrence;
    ErrorCode code;
  };
  for (const Case& test : {Case{FsOp::kOpenForReading, 1, 32}, Case{FsOp::kRead, 1, 30},
                           Case{FsOp::kRead, 2, 5}, Case{FsOp::kClose, 1, 6}}) {
    FakeFileSystem files;
    FaultInjectingFileSystem fs(files);
    files.files["in.csv"] = "a\r\nb\r\n";
    fs.max_read_size = 4;
    fs.FailOn(test.op, test.occurrence, test.code);
    LineTable table;
    try {
      LoadLines(fs, "in.csv", table);
      ADD_FAILURE() << FsOpName(test.op) << " did not fail";
    } catch (const IoFailure& failure) {
      EXPECT_EQ(failure.code(), test.code) << FsOpName(test.op);
    }
    EXPECT_EQ(table.LineCount(), 0);
    EXPECT_EQ(files.open_files(), 0) << FsOpName(test.op);
  }
}

TEST(LoadLinesTest, MissingFileOrFolder) {
  FakeFileSystem files;
  FaultInjectingFileSystem fs(files);
  files.folders = {"data"};
  LineTable table;
  try {
    LoadLines(fs, "data/none.csv", table);
    FAIL();
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.code(), error::kFileNotFound);
  }
  try {
    LoadLines(fs, "nowhere/none.csv", table);
    FAIL();
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.code(), error::kPathNotFound);
  }
}

ModelLimitFailure::Limit LimitOf(const std::string& bytes, std::size_t read_size = kWhole) {
  FakeFileSystem files;
  FaultInjectingFileSystem fs(files);
  files.files["in.csv"] = bytes;
  fs.max_read_size = read_size;
  LineTable table;
  try {
    LoadLines(fs, "in.csv", table);
  } catch (const ModelLimitFailure& failure) {
    EXPECT_EQ(files.open_files(), 0);
    return failure.limit();
  }
  ADD_FAILURE() << "loaded";
  return {};
}

TEST(LoadLinesTest, RefusesMoreLinesThanTheTableHolds) {
  std::string lines;
  for (int k = 0; k < kMaxLines; ++k) lines += "x\r\n";
  FakeFileSystem files;
  FaultInjectingFileSystem fs(files);
  files.files["in.csv"] = lines;
  LineTable table;
  LoadLines(fs, "in.csv", table);
  EXPECT_EQ(table.LineCount(), kMaxLines);

  EXPECT_EQ(LimitOf(lines + "y"), ModelLimitFailure::Limit::kLines);
  EXPECT_EQ(LimitOf(lines + "\r\n"), ModelLimitFailure::Limit::kLines);
}

TEST(LoadLinesTest, RefusesALineLongerThanAnyLineWithinTheModel) {
  const std::string longest(kMaxLineBytes, 'x');
  FakeFileSystem files;
  FaultInjectingFileSystem fs(files);
  files.files["in.csv"] = "a\r\n" + longest + "\r\n";
  LineTable table;
  LoadLines(fs, "in.csv", table);
  EXPECT_EQ(table.Line(2).size(), kMaxLineBytes);

  EXPECT_EQ(LimitOf(longest + "x"), ModelLimitFailure::Limit::kLineLength);
  // Refused before its end is read.
  EXPECT_EQ(LimitOf(std::string(4 << 20, '\0'), 64 << 10), ModelLimitFailure::Limit::kLineLength);
}

}  // namespace
}  // namespace csv2kvn
