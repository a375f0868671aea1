#include "job/input_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "csv/column_measure.h"
#include "csv/line_loader.h"
#include "csv/model_limits.h"
#include "fake_file_system.h"
#include "line_ends_reference.h"
#include "shared_workers.h"

namespace csv2kvn {
namespace {

using testing::Lines;
using testing::WithCrLf;

std::string Spelled(std::string_view bytes) {
  std::string out;
  for (const char byte : bytes) out += byte == '\r' ? "CR " : byte == '\n' ? "LF " : "a ";
  return out;
}

TEST(InputChecksTest, AnyLineEndLoadsWhatCrLfInPlaceOfEachLoneLfLoads) {
  InputTransform any;
  any.lf_ends_lines = true;
  EXPECT_EQ(Lines(any.Apply("a\n\nb\n")), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(Lines(any.Apply("\n\n")), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(Lines(any.Apply("a\n\n\nb\n")), (std::vector<std::string>{"a", "", "", "b"}));
  // Every arrangement of a, CR and LF up to seven bytes.
  std::vector<std::string> inputs = {""};
  for (std::size_t from = 0, length = 1; length <= 7; ++length) {
    const std::size_t to = inputs.size();
    for (std::size_t i = from; i < to; ++i) {
      for (const char byte : {'a', '\r', '\n'}) inputs.push_back(inputs[i] + byte);
    }
    from = to;
  }
  for (const std::string& input : inputs) {
    EXPECT_EQ(Lines(any.Apply(input)), Lines(WithCrLf(input))) << Spelled(input);
  }
}

// Where --input-encoding=utf-8 refuses a byte, the line and character are those of the loaded
// lines: the line that holds it, and the characters before it in that line, plus one.
TEST(InputChecksTest, RefusalPositionsCountTheLoadedLines) {
  // Every sequence of up to four of these pieces, then the byte 0xFF, which is no UTF-8.
  const std::string pieces[] = {"a", "\xef\xbd\xb1", "\r", "\n", "\r\n"};  // ｱ: 3 bytes
  std::vector<std::string> inputs = {""};
  for (std::size_t from = 0, length = 1; length <= 4; ++length) {
    const std::size_t to = inputs.size();
    for (std::size_t i = from; i < to; ++i) {
      for (const std::string& piece : pieces) inputs.push_back(inputs[i] + piece);
    }
    from = to;
  }
  for (const bool lf_ends_lines : {false, true}) {
    InputTransform transform;
    transform.from_utf8 = true;
    transform.lf_ends_lines = lf_ends_lines;
    for (const std::string& head : inputs) {
      for (const std::string& bom : {std::string(), std::string("\xef\xbb\xbf")}) {
        // The loaded lines with the refused byte in place, as the reference.
        const std::vector<std::string> lines =
            Lines((lf_ends_lines ? WithCrLf(head) : head) + "\xff");
        int line = 0;
        int column = 1;
        for (std::size_t k = 0; k < lines.size() && line == 0; ++k) {
          const std::size_t at = lines[k].find('\xff');
          if (at == std::string::npos) continue;
          line = static_cast<int>(k) + 1;
          for (std::size_t i = 0; i < at; ++i) column += (lines[k][i] & 0xC0) != 0x80;
        }
        try {
          transform.Apply(bom + head + "\xff");
          ADD_FAILURE() << Spelled(head);
        } catch (const InputEncodingFailure& failure) {
          EXPECT_EQ(failure.line(), line) << Spelled(head) << lf_ends_lines;
          EXPECT_EQ(failure.column(), column) << Spelled(head) << lf_ends_lines;
          EXPECT_EQ(failure.byte(), 0xFF);
        }
      }
    }
  }
}

TEST(InputChecksTest, NothingAfterTheEndOfFileMarkIsEncoded) {
  InputTransform transform;
  transform.from_utf8 = true;
  EXPECT_EQ(transform.Apply("a\xef\xbd\xb1\x1a\xff\xea\xb0\x80"), "a\xb1\x1a");
}

// What a change makes of `pieces` given one after the other: the bytes, or the refusal's line,
// character, code point and byte.
std::string ChangedPieces(const InputTransform& transform, const std::vector<std::string>& pieces) {
  InputChange change(transform);
  std::string out;
  try {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      change.Change(pieces[i], i + 1 == pieces.size(), &out);
    }
  } catch (const InputEncodingFailure& failure) {
    return "refused at " + std::to_string(failure.line()) + ":" + std::to_string(failure.column()) +
           " U+" + std::to_string(failure.character()) + " byte " + std::to_string(failure.byte());
  }
  return out;
}

// Read in pieces cut anywhere (inside a character, a byte order mark, a CR LF), an input is
// changed to the same bytes, and refused at the same place, as when it is changed whole.
TEST(InputChecksTest, AnInputChangedPieceByPieceIsChangedAsAWhole) {
  const std::string bom = "\xef\xbb\xbf";
  const std::string inputs[] = {
      bom + "a,\xef\xbd\xb1\xe3\x81\x82\r\nb\nc\r\n",  // ｱあ, lines ended three ways
      bom + bom + "a",                    // a second mark is a character without a form
      "a\xef\xbb\xbf\n",                  // so is one inside the file
      "\xef\xbb\xbf",                     // the mark alone
      "x\r\n\xc3\xa9\xe2\x82\xac\n\n\r",  // éE and empty lines
      "ab\r\n\xea\xb0\x80z",              // Hangul, which code page 932 lacks
      "ab\n\xe3\x81",                     // a character cut by the end of the file
      "ab\n\xe3\x41\x81",                 // a lead byte without its continuation
      "a\xe3\x1a\xff",                    // 0x1A ends the input inside a character
      "\xf0\x9f\x93\x8a\r\n",             // beyond the Basic Multilingual Plane
      "a\x1a\xff\n\n",                    // nothing after 0x1A is changed or refused
      "\n\n\r\n\r\r\n\n",
  };
  for (const bool from_utf8 : {false, true}) {
    for (const bool lf_ends_lines : {false, true}) {
      InputTransform transform;
      transform.from_utf8 = from_utf8;
      transform.lf_ends_lines = lf_ends_lines;
      for (const std::string& input : inputs) {
        const std::string whole = ChangedPieces(transform, {input});
        // Every cut into two and three pieces, and one byte at a time.
        for (std::size_t i = 0; i <= input.size(); ++i) {
          for (std::size_t j = i; j <= input.size(); ++j) {
            EXPECT_EQ(ChangedPieces(transform,
                                    {input.substr(0, i), input.substr(i, j - i), input.substr(j)}),
                      whole)
                << Spelled(input) << " cut at " << i << ", " << j << (from_utf8 ? " utf-8" : "")
                << (lf_ends_lines ? " any" : "");
          }
        }
        std::vector<std::string> bytes;
        for (const char byte : input) bytes.emplace_back(1, byte);
        bytes.emplace_back();
        EXPECT_EQ(ChangedPieces(transform, bytes), whole) << Spelled(input);
      }
    }
  }
}

// A FileSystem that counts the bytes read through it.
class CountingReads : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  ErrorCode Read(FileHandle file, char* buffer, std::size_t size, std::size_t* count) override {
    const ErrorCode code = FileSystemWrapper::Read(file, buffer, size, count);
    read += *count;
    return code;
  }
  std::size_t read = 0;
};

// A changed input is refused at the first line past the bound while it is read, at the line the
// plain loading names, long before the rest of a large file is read.
TEST(InputChecksTest, AChangedInputIsRefusedAtItsFirstLongLineWhileItIsRead) {
  const std::size_t size = std::size_t{64} << 20;
  for (const std::string& head : {std::string(), std::string("a,b\r\nc\r\n")}) {
    FakeFileSystem files;
    files.files["big.csv"] = head + std::string(size, 'x');
    const int long_line = head.empty() ? 1 : 3;
    LineTable plain;
    try {
      LoadLines(files, Path("big.csv"), plain, testing::SharedWorkers());
      ADD_FAILURE() << "the plain loading took the long line";
    } catch (const ModelLimitFailure& failure) {
      EXPECT_EQ(failure.line(), long_line);
    }
    for (const bool from_utf8 : {false, true}) {
      InputTransform transform;
      transform.from_utf8 = from_utf8;
      transform.lf_ends_lines = !from_utf8;
      CountingReads counted(files);
      InputChange change(transform);
      LineTable table;
      try {
        LoadLines(counted, Path("big.csv"), table, change);
        ADD_FAILURE() << "a line of " << size << " bytes was taken";
      } catch (const ModelLimitFailure& failure) {
        EXPECT_EQ(failure.limit(), ModelLimitFailure::Limit::kLineLength);
        EXPECT_EQ(failure.line(), long_line);
      }
      EXPECT_LT(counted.read, size / 2) << (from_utf8 ? "utf-8" : "any");
      EXPECT_EQ(files.open_files(), 0);
    }
  }
}

TEST(InputChecksTest, TheLfWarningOnlyForAFileWithLfAndNoCr) {
  struct Case {
    std::string bytes;
    bool warned;
  };
  const Case cases[] = {
      {"a,x\ny\n", true},      // LF alone
      {"a,x\ny", true},        // and no line end at the end
      {"\n", true},            // one empty line of one LF
      {"a,x\ny\r\n", false},   // one line, ended by the only CR
      {"a,x\ny\r", false},     // the same with a lone CR
      {"a\nb\r\nc", false},    // two lines
      {"a\nb\x1a\r\n", true},  // the CR is past the end of the input
      {"a,b\r\n", false},      // no LF at all
      {"", false},             // no lines
  };
  for (const Case& test : cases) {
    LineTable table;
    CutLines(test.bytes, table, testing::SharedWorkers());
    const std::vector<InputWarning> warnings =
        InputWarnings(table, MeasureColumns(table, testing::SharedWorkers()));
    const bool warned = !warnings.empty() && warnings.front() == InputWarning::kLfOnlyLineEnds;
    EXPECT_EQ(warned, test.warned) << Spelled(test.bytes);
    EXPECT_EQ(HasLfOnlyLineEnds(test.bytes), test.bytes.find('\n') != std::string::npos &&
                                                 test.bytes.find('\r') == std::string::npos);
  }
}

// The look of UTF-8, made while the lines are measured in parts: valid UTF-8 beyond ASCII in
// some line, and no line beyond ASCII that is not UTF-8, wherever the lines fall in the parts.
TEST(InputChecksTest, LooksLikeUtf8WhenEveryLineBeyondAsciiIsUtf8) {
  const std::string utf8 = "\xef\xbd\xb1,x";   // ｱ
  const std::string cp932 = "\x95\x69,x";      // 品
  const std::string cut_short = "\xe5\x93,x";  // two bytes of three
  struct Case {
    std::vector<std::string> lines;
    bool looks;
  };
  std::vector<Case> cases = {
      {{}, false},      {{"a,b", "c"}, false},      {{utf8}, true},    {{"a", utf8, "b"}, true},
      {{cp932}, false}, {{utf8, cut_short}, false}, {{"\xff"}, false},
  };
  // Many lines, so that they are measured in several parts, with one line of another kind at
  // the start, in the middle or at the end.
  for (const std::size_t at : {std::size_t{0}, std::size_t{500}, std::size_t{999}}) {
    std::vector<std::string> ascii(1000, "abc,defgh,ij");
    std::vector<std::string> utf8_lines(1000, utf8);
    ascii[at] = utf8;
    cases.push_back({ascii, true});
    utf8_lines[at] = cp932;
    cases.push_back({utf8_lines, false});
    utf8_lines[at] = "plain,ascii";
    cases.push_back({utf8_lines, true});
  }
  for (const Case& test : cases) {
    std::string bytes;
    for (const std::string& line : test.lines) bytes += line + "\r\n";
    LineTable table({.part_unit = 64});
    CutLines(bytes, table, testing::SharedWorkers());
    const std::vector<InputWarning> warnings =
        InputWarnings(table, MeasureColumns(table, testing::SharedWorkers()));
    const bool looks =
        std::find(warnings.begin(), warnings.end(), InputWarning::kLooksLikeUtf8) != warnings.end();
    EXPECT_EQ(looks, test.looks) << test.lines.size() << " lines, from "
                                 << ::testing::PrintToString(test.lines.empty() ? ""
                                                                                : test.lines[0]);
  }
}

}  // namespace
}  // namespace csv2kvn
