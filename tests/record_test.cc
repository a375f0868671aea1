/*
 * Checks one framed record byte for byte against a layout spelled out by hand, and text cut or
 * padded with spaces to a length.
 */
#include "export/record.h"

#include <gtest/gtest.h>

#include <string>

#include "test_util.h"

namespace csv2kvn {
namespace {

using testing::FitToLength;
using testing::FrameRecord;

// Explicit lengths keep the NUL bytes in the string: the 4-byte body below gives 2 + 4 + 2 + 106 =
// 114 bytes.
std::string Record(int kind, int flag, const std::string& body, int trailer) {
  return std::string{static_cast<char>(kind), static_cast<char>(flag)} + body +
         std::string{'\0', static_cast<char>(trailer)} + std::string(106, '\0');
}

TEST(FrameRecordTest, KindFlagBodyTrailer) {
  const std::string record = FrameRecord(kvn::kFormatRecord, "F=1,");
  EXPECT_EQ(record, Record(2, 0, "F=1,", 3));
  EXPECT_EQ(FitToLength("abc", 5), "abc  ");
  EXPECT_EQ(FitToLength("abcdef", 5), "abcde");
  EXPECT_EQ(FitToLength("abc", 0), "");
}

}  // namespace
}  // namespace csv2kvn
