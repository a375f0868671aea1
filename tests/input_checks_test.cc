#include "job/input_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csv/line_loader.h"
#include "line_ends_reference.h"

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
    CutLines(test.bytes, table);
    const std::vector<InputWarning> warnings = InputWarnings(table);
    const bool warned = !warnings.empty() && warnings.front() == InputWarning::kLfOnlyLineEnds;
    EXPECT_EQ(warned, test.warned) << Spelled(test.bytes);
    EXPECT_EQ(HasLfOnlyLineEnds(test.bytes), test.bytes.find('\n') != std::string::npos &&
                                                 test.bytes.find('\r') == std::string::npos);
  }
}

}  // namespace
}  // namespace csv2kvn
