#include "platform/path_syntax.h"

#include <gtest/gtest.h>

namespace csv2kvn {
namespace {

TEST(FolderPartTest, LastRealDelimiter) {
  struct Case {
    std::string_view path;
    const PathSyntax& syntax;
    std::string_view folder;
  };
  const Case cases[] = {
      {"C:\\tools\\csv2kvn.exe", kCp932WindowsSyntax, "C:\\tools\\"},
      {"C:csv2kvn.exe", kCp932WindowsSyntax, "C:"},
      {"csv2kvn.exe", kCp932WindowsSyntax, ""},
      // 表 is 0x95 0x5C: its trailing byte is no delimiter.
      {"C:\\\x95\x5c\\csv2kvn.exe", kCp932WindowsSyntax, "C:\\\x95\x5c\\"},
      {"C:\\a\\\x95\x5c", kCp932WindowsSyntax, "C:\\a\\"},
      {"C:\\\x95\x5c", kCp932WindowsSyntax, "C:\\"},
      // A lead byte at the very end has no trailing byte to skip.
      {"C:\\a\x95", kCp932WindowsSyntax, "C:\\"},
      {"/opt/csv2kvn/csv2kvn", kPosixSyntax, "/opt/csv2kvn/"},
      {"/opt/\x95\\/x", kPosixSyntax, "/opt/\x95\\/"},  // POSIX: no double-byte skipping
  };
  for (const Case& test : cases) {
    EXPECT_EQ(FolderPart(test.path, test.syntax), test.folder) << test.path;
  }
}

}  // namespace
}  // namespace csv2kvn
