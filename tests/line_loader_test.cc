#include "csv/line_loader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "csv/model_limits.h"
#include "fake_file_system.h"
#include "fault_injecting_file_system.h"
#include "platform/failure.h"
#include "real_file_system.h"
#include "scratch_folder.h"
#include "shared_workers.h"

namespace csv2kvn {
namespace {

// The largest size_t, so that reads are not cut short.
constexpr std::size_t kWhole = static_cast<std::size_t>(-1);

struct LoadCase {
  std::string bytes;
  std::vector<std::string> lines;
};

// Copies the lines out, so the result stays valid after the table is gone. Line numbers start at
// 1.
std::vector<std::string> Lines(const LineTable& table) {
  std::vector<std::string> lines;
  for (int k = 1; k <= table.LineCount(); ++k) lines.emplace_back(table.Line(k));
  return lines;
}

// The rules these cases fix: a CR ends a line and takes an LF right after it along, a lone LF is
// ordinary data, and 0x1A ends the input. A line end at the very end opens no further empty line.
// So "a\r\r\nb" gives "a", "" and "b": the first CR ends "a", and the CR LF ends an empty line.
const std::vector<LoadCase>& Cases() {
  // The literals are split after \x1a because the c that follows is a hex digit and would be read
  // into the escape. The last case passes its length, 7, since a string made from the bare literal
  // would stop at the NUL after 'a'.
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
      LoadLines(fs, Path("in.csv"), table, testing::SharedWorkers());
      EXPECT_EQ(Lines(table), test.lines)
          << "bytes " << ::testing::PrintToString(test.bytes) << " read size " << read_size;
      EXPECT_EQ(files.open_files(), 0);
    }
  }
}

TEST(LoadLinesTest, CutLinesInMemoryMatchesLoading) {
  for (const LoadCase& test : Cases()) {
    LineTable table;
    CutLines(test.bytes, table, testing::SharedWorkers());
    EXPECT_EQ(Lines(table), test.lines) << ::testing::PrintToString(test.bytes);
  }
}

TEST(LoadLinesTest, ReadsNothingAfterTheEndOfFileMark) {
  FakeFileSystem files;
  FaultInjectingFileSystem fs(files);
  files.files["in.csv"] = "a\r\n\x1a" + std::string(1 << 20, 'x');
  fs.max_read_size = 16;
  LineTable table;
  LoadLines(fs, Path("in.csv"), table, testing::SharedWorkers());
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
  LoadLines(fs, Path("in.csv"), table, testing::SharedWorkers());
  EXPECT_EQ(std::count(fs.log().begin(), fs.log().end(), FsOp::kRead), 2);
}

TEST(LoadLinesTest, BrokenPipeOnReadingIsTheEndOfTheInput) {
  FakeFileSystem files;
  FaultInjectingFileSystem fs(files);
  files.files["in.csv"] = "a\r\nb";
  fs.max_read_size = 3;
  fs.FailOn(FsOp::kRead, 2, error::kBrokenPipe);
  LineTable table;
  LoadLines(fs, Path("in.csv"), table, testing::SharedWorkers());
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
      LoadLines(fs, Path("in.csv"), table, testing::SharedWorkers());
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
    LoadLines(fs, Path("data/none.csv"), table, testing::SharedWorkers());
    FAIL();
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.code(), error::kFileNotFound);
  }
  try {
    LoadLines(fs, Path("nowhere/none.csv"), table, testing::SharedWorkers());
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
    LoadLines(fs, Path("in.csv"), table, testing::SharedWorkers());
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
  LoadLines(fs, Path("in.csv"), table, testing::SharedWorkers());
  EXPECT_EQ(table.LineCount(), kMaxLines);

  EXPECT_EQ(LimitOf(lines + "y"), ModelLimitFailure::Limit::kLines);
  EXPECT_EQ(LimitOf(lines + "\r\n"), ModelLimitFailure::Limit::kLines);
}

// A table's own line limit, as the benchmark lifts it and the fuzzer lowers it: the same cut,
// and the refusal names the limit passed.
TEST(LoadLinesTest, ATableOfOtherLimitsTakesThatManyLines) {
  for (const int max_lines : {1, 3, kMaxLines + 2}) {
    std::string lines;
    for (int k = 0; k < max_lines; ++k) lines += "x\r\n";
    LineTable table({.max_lines = max_lines});
    CutLines(lines, table, testing::SharedWorkers());
    EXPECT_EQ(table.LineCount(), max_lines);
    LineTable over({.max_lines = max_lines, .part_unit = 64});
    try {
      CutLines(lines + "y", over, testing::SharedWorkers());
      ADD_FAILURE() << "loaded " << max_lines + 1 << " lines";
    } catch (const ModelLimitFailure& failure) {
      EXPECT_EQ(failure.limit(), ModelLimitFailure::Limit::kLines);
      EXPECT_EQ(failure.line(), max_lines + 1);
      EXPECT_EQ(failure.size(), static_cast<std::size_t>(max_lines));
      EXPECT_NE(std::string(failure.what()).find(std::to_string(max_lines) + " lines"),
                std::string::npos);
    }
  }
}

TEST(LoadLinesTest, RefusesALineLongerThanAnyLineWithinTheModel) {
  const std::string longest(kMaxLineBytes, 'x');
  FakeFileSystem files;
  FaultInjectingFileSystem fs(files);
  files.files["in.csv"] = "a\r\n" + longest + "\r\n";
  LineTable table;
  LoadLines(fs, Path("in.csv"), table, testing::SharedWorkers());
  EXPECT_EQ(table.Line(2).size(), kMaxLineBytes);

  EXPECT_EQ(LimitOf(longest + "x"), ModelLimitFailure::Limit::kLineLength);
  // Refused before its end is read.
  EXPECT_EQ(LimitOf(std::string(4 << 20, '\0'), 64 << 10), ModelLimitFailure::Limit::kLineLength);
}

// What a load gives: the lines, or the refusal with the line it names.
struct Outcome {
  std::vector<std::string> lines;
  // -1 means no refusal, which keeps it apart from a limit whose enumerator is 0.
  int refused_limit = -1;
  int refused_line = 0;
  bool operator==(const Outcome&) const = default;
};

// Runs `load` on a fresh table. On a refusal the lines stay empty, so two refusals are equal when
// limit and line agree. Other exceptions, such as IoFailure, pass through and fail the test.
template <typename Load>
Outcome OutcomeOf(Load&& load) {
  Outcome outcome;
  LineTable table;
  try {
    load(table);
    outcome.lines = Lines(table);
  } catch (const ModelLimitFailure& failure) {
    outcome.refused_limit = static_cast<int>(failure.limit());
    outcome.refused_line = failure.line();
  }
  return outcome;
}

// Lines of 60 to 200 bytes with every kind of end (CR LF, a lone CR, an LF inside a line), so
// that line ends fall on the borders of the parts that a large file is searched in.
std::string VariedLines(std::size_t bytes) {
  static constexpr const char* kEnds[] = {"\r\n", "\r", "\n"};
  std::string text;
  // A fixed seed and unsigned arithmetic, which wraps at 32 bits, give the same text on every run
  // and platform.
  std::uint32_t random = 12345;
  while (text.size() < bytes) {
    random = random * 1103515245 + 12345;
    // Different bits of one number choose the length, the letter and the end. The length is 60
    // plus 0 to 140. The text can run up to 201 bytes past `bytes`, as the last line is not cut.
    text.append(60 + (random >> 16) % 141, static_cast<char>('a' + (random >> 8) % 26));
    text += kEnds[(random >> 4) % 3];
  }
  return text;
}

// A file that the real file system maps is cut as the same bytes are cut in memory: the same
// lines and the same refusals.
TEST(LoadLinesTest, AMappedFileIsCutAsTheSameBytesInMemory) {
  std::vector<std::string> inputs;
  for (const LoadCase& test : Cases()) inputs.push_back(test.bytes);
  const std::string large = VariedLines(std::size_t{3} << 20);
  inputs.push_back(large);
  inputs.push_back(large.substr(0, large.size() / 2) + "\x1a" + large.substr(large.size() / 2));
  inputs.push_back(large + "\x1a" + "after\r\n");
  inputs.push_back(large.substr(0, 1000) + "\x1a" + large);
  inputs.push_back(std::string(std::size_t{3} << 20, '\r'));  // too many lines, from the start
  inputs.push_back(large + std::string(std::size_t{1} << 20, '\r'));  // too many lines at the end
  std::string too_long = large;
  too_long.insert(too_long.size() / 3, std::string(kMaxLineBytes + 1, 'x'));
  inputs.push_back(too_long);
  inputs.push_back(std::string(std::size_t{2} << 20, '\r') + std::string(kMaxLineBytes + 1, 'y'));

  const testing::ScratchFolder scratch;
  for (const std::string& bytes : inputs) {
    scratch.Write("in.csv", bytes);
    const Outcome mapped = OutcomeOf([&](LineTable& table) {
      LoadLines(RealFileSystem(), Path(scratch.Path("in.csv")), table, testing::SharedWorkers());
    });
    const Outcome in_memory =
        OutcomeOf([&](LineTable& table) { CutLines(bytes, table, testing::SharedWorkers()); });
    EXPECT_TRUE(mapped == in_memory)
        << bytes.size() << " bytes: " << mapped.lines.size() << " lines or refusal "
        << mapped.refused_limit << " at " << mapped.refused_line << ", against "
        << in_memory.lines.size() << " lines or refusal " << in_memory.refused_limit << " at "
        << in_memory.refused_line;
  }
}

}  // namespace
}  // namespace csv2kvn

namespace csv2kvn {
namespace {

// What a cut gives under `limits`: the lines and whether a CR ended the last, or the refusal.
struct LimitedOutcome {
  Outcome outcome;
  bool last_line_ended = false;
  bool operator==(const LimitedOutcome&) const = default;
};

template <typename Load>
LimitedOutcome LimitedOutcomeOf(const ConversionLimits& limits, Load&& load) {
  LimitedOutcome result;
  LineTable table(limits);
  try {
    load(table);
    result.outcome.lines = Lines(table);
    result.last_line_ended = table.LastLineEnded();
  } catch (const ModelLimitFailure& failure) {
    result.outcome.refused_limit = static_cast<int>(failure.limit());
    result.outcome.refused_line = failure.line();
  }
  return result;
}

// A whole input cut in parts, with a unit so small that the parts' borders fall everywhere (on
// a CR, between CR and LF, on a 0x1A), gives what one pass gives that cuts it as it is read:
// the same lines, the same end of the last one, the same refusal of the same line.
TEST(LoadLinesTest, CuttingInPartsEqualsOnePass) {
  static constexpr char kBytes[] = {'a', 'b', ',', '"', '\r', '\r', '\n', '\n', '\x1a'};
  std::vector<std::string> inputs;
  std::uint32_t random = 7;
  const auto next = [&random] {
    random = random * 1103515245 + 12345;
    return random >> 16;
  };
  for (int n = 0; n < 3000; ++n) {
    std::string bytes(next() % 400, 'a');
    // Few 0x1A, so that most inputs run past their first borders.
    for (char& byte : bytes) byte = kBytes[next() % (next() % 16 == 0 ? 9 : 8)];
    inputs.push_back(std::move(bytes));
  }
  const std::string too_long(kMaxLineBytes + 1, 'x');
  inputs.push_back("a\r\nb\r\n" + too_long + "\r\nc");
  inputs.push_back("a\r\nb\r\n" + too_long);
  inputs.push_back(too_long + "\x1a");
  inputs.push_back(std::string(kMaxLineBytes, 'x') + "\r\n" + std::string(kMaxLineBytes, 'y'));
  inputs.push_back("a\r\n\x1a" + too_long);
  for (const int max_lines : {1, 4, kMaxLines}) {
    const ConversionLimits limits{.max_lines = max_lines, .part_unit = 1};
    for (const std::string& bytes : inputs) {
      const LimitedOutcome one_pass = LimitedOutcomeOf(limits, [&](LineTable& table) {
        FakeFileSystem files;
        files.files["in.csv"] = bytes;
        LoadLines(files, Path("in.csv"), table, testing::SharedWorkers());
      });
      const LimitedOutcome in_parts = LimitedOutcomeOf(
          limits, [&](LineTable& table) { CutLines(bytes, table, testing::SharedWorkers()); });
      EXPECT_TRUE(in_parts == one_pass)
          << ::testing::PrintToString(bytes.substr(0, 400)) << " max lines " << max_lines << ": "
          << in_parts.outcome.lines.size() << " lines or refusal " << in_parts.outcome.refused_limit
          << " at " << in_parts.outcome.refused_line << ", against "
          << one_pass.outcome.lines.size() << " lines or refusal " << one_pass.outcome.refused_limit
          << " at " << one_pass.outcome.refused_line;
    }
  }
}

}  // namespace
}  // namespace csv2kvn
