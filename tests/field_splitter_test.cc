#include "csv/field_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "split_cases.h"
#include "test_util.h"

namespace csv2kvn {
namespace {

using testing::FindQuotedFieldEnd;
using testing::kSplitCases;
using testing::Q;
using testing::SplitCase;
using testing::SplitLine;

TEST(SplitLineForWritingTest, ValuesOfEachLine) {
  for (const SplitCase& test : kSplitCases) {
    const std::string line = Q(test.line);
    std::vector<std::pair<int, std::string>> expected;
    for (std::size_t i = 0; i < test.values.size(); ++i) {
      expected.emplace_back(static_cast<int>(i + 1), Q(test.values[i]));
    }
    EXPECT_EQ(SplitLine(line), expected) << test.line;
  }
}

TEST(FindQuotedFieldEndTest, SearchFromTheCommaThatStartedIt) {
  // Positions are 1-based; the comma that starts each search is at position 3 or 2.
  EXPECT_EQ(FindQuotedFieldEnd(Q("Qa,bQ,c"), 3), 6u);   // a comma after a double quote
  EXPECT_EQ(FindQuotedFieldEnd(Q("Qb,cQ"), 3), 6u);     // the last byte closes the field: L + 1
  EXPECT_EQ(FindQuotedFieldEnd(Q("Qabc,d"), 5), 5u);    // never closed: the comma itself
  EXPECT_EQ(FindQuotedFieldEnd(Q("Q,abcQ,x"), 2), 2u);  // the opening quote before the comma
}

// The commas are found in 64-byte blocks: a quote and its comma on either side of a block's
// edge, in a line's last partial block, and in lines shorter and longer than a block, against
// the byte-by-byte rule; the quoted field's end from them the same.
TEST(CommaCursorTest, EveryCommaInOrderAndTheQuotedFieldsEnds) {
  const auto expected_end = [](const std::string& line, std::size_t comma) {
    for (std::size_t j = comma; j <= line.size(); ++j) {
      if (j >= 2 && line[j - 1] == ',' && line[j - 2] == '"') return j;
    }
    return line.back() == '"' ? line.size() + 1 : comma;
  };
  for (const std::size_t length : {3u, 40u, 63u, 64u, 65u, 100u, 127u, 128u, 129u, 200u}) {
    for (std::size_t quote = 0; quote + 1 < length; ++quote) {
      std::string line(length, 'a');
      line[0] = ',';
      line[quote] = '"';
      line[quote + 1] = ',';
      for (const bool closed_by_last_byte : {false, true}) {
        if (closed_by_last_byte) line.back() = '"';
        std::vector<std::size_t> expected;
        for (std::size_t i = 0; i < line.size(); ++i) {
          if (line[i] == ',') expected.push_back(i);
        }
        EXPECT_EQ(testing::CommaIndexes(line), expected) << length << " " << quote;
        for (std::size_t comma = 1; comma <= length; ++comma) {
          if (line[comma - 1] != ',') continue;
          EXPECT_EQ(FindQuotedFieldEnd(line, comma), expected_end(line, comma))
              << length << " " << quote << " " << comma;
        }
      }
    }
  }
}

// Lines of nothing but commas, over many blocks: every one, in order.
TEST(CommaCursorTest, LinesOfManyCommas) {
  for (const std::size_t count : {511u, 512u, 513u, 3000u}) {
    const std::string line = std::string(count, ',') + "x";
    const std::vector<std::size_t> commas = testing::CommaIndexes(line);
    ASSERT_EQ(commas.size(), count);
    for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(commas[i], i);
  }
}

}  // namespace
}  // namespace csv2kvn
