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
  QuotedFieldEndSearch search(line);
  for (std::size_t i = 2; i <= line.size(); ++i) {
    if (line[i - 1] != ',') continue;
    EXPECT_EQ(search.Find(i), FindQuotedFieldEnd(line, i)) << i;
  }
}

}  // namespace
}  // namespace csv2kvn
