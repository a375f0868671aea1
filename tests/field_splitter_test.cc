#include "csv/field_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "split_cases.h"
#include "test_util.h"

namespace csv2kvn {
namespace {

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

TEST(QuotedFieldEndSearchTest, RepeatedSearchesAgreeWithSingleOnes) {
  const std::string line = Q("Qa,Qb,c,Qd,eQ,Qf,g");
  CommaScanner commas(line);
  QuotedFieldEndSearch search(line, commas);
  for (std::size_t i = 2; i <= line.size(); ++i) {
    if (line[i - 1] != ',') continue;
    EXPECT_EQ(search.Find(i), FindQuotedFieldEnd(line, i)) << i;
  }
}

// The closing quotes are found in 64-byte blocks: a quote and its comma on either side of a
// block's edge, in a line's last partial block, and in lines shorter and longer than a block,
// against the byte-by-byte rule; and the answer taken from the block of the comma alone.
TEST(QuotedFieldEndSearchTest, ClosingQuotesAtEveryPlaceAroundTheBlocks) {
  const auto expected = [](const std::string& line, std::size_t comma) {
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
      for (std::size_t comma = 1; comma <= length; ++comma) {
        if (line[comma - 1] != ',') continue;
        EXPECT_EQ(FindQuotedFieldEnd(line, comma), expected(line, comma))
            << length << " " << quote << " " << comma;
        // The same answer from the block the comma was found in, where it lies there.
        std::size_t in_block = 0;
        for (std::size_t j = comma - 1; j < length && j / 64 == (comma - 1) / 64; ++j) {
          if (j >= 1 && line[j] == ',' && line[j - 1] == '"') {
            in_block = j + 1;
            break;
          }
        }
        CommaScanner commas(line);
        ASSERT_EQ(commas.Next(comma - 1), comma - 1);
        EXPECT_EQ(commas.ClosingInBlock(comma - 1), in_block)
            << length << " " << quote << " " << comma;
      }
      line.back() = '"';  // a line closed by its last byte
      EXPECT_EQ(FindQuotedFieldEnd(line, 1), expected(line, 1)) << length << " " << quote;
    }
  }
}

}  // namespace
}  // namespace csv2kvn
