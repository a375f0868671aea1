#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch_options.h"
#include "batch_summary.h"
#include "kvn_commands.h"

namespace csv2kvn {
namespace {

// Arguments as the system gives them.
std::vector<Path> Paths(const std::vector<std::string>& words) {
  return std::vector<Path>(words.begin(), words.end());
}

// Operands as the command line reads them: "-" is a standard stream, every other word a path.
std::vector<Path> Operands(const std::vector<std::string>& words) {
  std::vector<Path> operands;
  for (const std::string& word : words) {
    operands.push_back(word == "-" ? Path::StandardStream() : Path(word));
  }
  return operands;
}

using Options = std::vector<std::pair<std::string, std::string>>;

struct Case {
  const char* tool;  // "batch", "kvn" (before its command), or kvn's command
  std::vector<std::string> args;
  std::string mistake;  // English; empty: none
  Options options;
  std::vector<std::string> operands;
};

const CommandSpec& SpecOf(std::string_view tool) {
  if (tool == "batch") return kBatchCommandLine;
  return *KvnCommandLine(tool == "kvn" ? "" : tool);
}

TEST(CommandLineTest, BothToolsReadEveryFormAndSayEveryMistakeAlike) {
  const Case cases[] = {
      // Both forms of a value, and options after operands.
      {"batch", {"--stem=x", "a.csv"}, "", {{"--stem", "x"}}, {"a.csv"}},
      {"batch", {"--stem", "x", "a.csv"}, "", {{"--stem", "x"}}, {"a.csv"}},
      {"batch",
       {"a.csv", "--input-encoding", "utf-8"},
       "",
       {{"--input-encoding", "utf-8"}},
       {"a.csv"}},
      {"show", {"--records", "6", "a.kvn"}, "", {{"--records", "6"}}, {"a.kvn"}},
      {"show", {"a.kvn", "--records=2-"}, "", {{"--records", "2-"}}, {"a.kvn"}},
      // A value that begins with '-' is the value.
      {"batch", {"--stem", "-x", "a.csv"}, "", {{"--stem", "-x"}}, {"a.csv"}},
      // Grouped letters, abbreviations.
      {"batch", {"-vh"}, "", {{"--verbose", ""}, {"--help", ""}}, {}},
      {"batch", {"--verb", "a.csv"}, "", {{"--verbose", ""}}, {"a.csv"}},
      // "--" ends the options; "-" is an operand.
      {"batch", {"--", "-v", "out.kvn"}, "", {}, {"-v", "out.kvn"}},
      {"batch", {"-", "-"}, "", {}, {"-", "-"}},
      {"batch", {"./-", "-"}, "", {}, {"./-", "-"}},
      // An option's value "-" is its bytes, no standard stream.
      {"batch", {"--into", "-", "a.csv"}, "", {{"--into", "-"}}, {"a.csv"}},
      {"diff", {"--", "--help", "-"}, "", {}, {"--help", "-"}},
      // Help stands alone: the operands are not asked for.
      {"check", {"--help"}, "", {{"--help", ""}}, {}},
      // Unknown, ambiguous, missing and unwanted values: the same words in both tools.
      {"batch", {"--bogus", "a.csv"}, "unknown option '--bogus'", {}, {}},
      {"csv", {"--bogus=1", "a.kvn"}, "unknown option '--bogus'", {}, {}},
      {"batch", {"-vx", "a.csv"}, "unknown option '-x'", {}, {}},
      {"show", {"-x", "a.kvn"}, "unknown option '-x'", {}, {}},
      {"batch", {"--ver", "a.csv"}, "option '--ver' is ambiguous: --verbose, --version", {}, {}},
      {"batch", {"a.csv", "--stem"}, "option '--stem' needs a value", {}, {}},
      {"show", {"a.kvn", "--records"}, "option '--records' needs a value", {}, {}},
      {"batch", {"--verbose=1", "a.csv"}, "option '--verbose' takes no value", {}, {}},
      {"diff", {"--help=1"}, "option '--help' takes no value", {}, {}},
      // A value outside the accepted ones lists them.
      {"batch",
       {"--input-encoding=UTF-8", "a.csv"},
       "invalid value 'UTF-8' for --input-encoding (accepted: cp932, utf-8)",
       {},
       {}},
      {"batch",
       {"--line-ends", "lf", "a.csv"},
       "invalid value 'lf' for --line-ends (accepted: cr, any)",
       {},
       {}},
      {"csv",
       {"--output-encoding", "utf8", "a.kvn"},
       "invalid value 'utf8' for --output-encoding (accepted: cp932, utf-8)",
       {},
       {}},
      // Operands: missing, too many, empty; check takes any number.
      {"batch", {}, "missing SOURCE.csv", {}, {}},
      {"batch", {"-v"}, "missing SOURCE.csv", {}, {}},
      {"show", {}, "missing FILE", {}, {}},
      {"diff", {"a.kvn"}, "missing B", {}, {}},
      {"diff", {}, "missing A B", {}, {}},
      {"check", {}, "missing FILE...", {}, {}},
      {"batch",
       {"-t", "out", "a.csv", "b.csv", "c.csv"},
       "",
       {{"--into", "out"}},
       {"a.csv", "b.csv", "c.csv"}},
      {"show", {"a.kvn", "b.kvn"}, "too many operands: 'b.kvn'", {}, {}},
      {"check", {"a.kvn", "b.kvn", "c.kvn"}, "", {}, {"a.kvn", "b.kvn", "c.kvn"}},
      {"batch", {""}, "an operand is empty", {}, {}},
      // kvn's own options stand before its command, whose options are the command's; one
      // letter of a group is named alone, as in every spec.
      {"kvn", {"--vers"}, "", {{"--version", ""}}, {}},
      {"kvn", {"-h", "check"}, "", {{"--help", ""}}, {"check"}},
      {"kvn", {"check", "--bogus", "-x"}, "", {}, {"check", "--bogus", "-x"}},
      {"kvn", {"--", "show", "a.kvn"}, "", {}, {"show", "a.kvn"}},
      {"kvn", {"-hx"}, "unknown option '-x'", {}, {}},
      {"kvn", {"--bogus", "check"}, "unknown option '--bogus'", {}, {}},
      {"check", {"--vers", "a.kvn"}, "", {{"--version", ""}}, {"a.kvn"}},
      // -t takes a folder and every operand after it as a source.
      {"batch", {"-qt", "out", "a.csv"}, "", {{"--quiet", ""}, {"--into", "out"}}, {"a.csv"}},
      {"batch", {"--int=out", "a.csv"}, "", {{"--into", "out"}}, {"a.csv"}},
      {"batch",
       {"--in=x", "a.csv"},
       "option '--in' is ambiguous: --into, --input-encoding",
       {},
       {}},
      {"batch", {"a.csv", "-t"}, "option '-t' needs a value", {}, {}},
      {"check", {"a.kvn", ""}, "an operand is empty", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + " " + ::testing::PrintToString(c.args));
    CommandLine line;
    const auto mistake = ParseCommandLine(Paths(c.args), SpecOf(c.tool), Language::kEnglish, &line);
    EXPECT_EQ(mistake.value_or(""), c.mistake);
    if (!c.mistake.empty()) continue;
    EXPECT_EQ(line.options, c.options);
    EXPECT_EQ(line.operands, Operands(c.operands));
  }
}

TEST(CommandLineTest, TheLastValueOfAnOptionCountsAndMistakesAreSaidInJapanese) {
  CommandLine line;
  ASSERT_FALSE(ParseCommandLine(Paths({"--stem=a", "x.csv", "--stem", "b"}), kBatchCommandLine,
                                Language::kEnglish, &line));
  EXPECT_EQ(line.Value("--stem"), "b");
  EXPECT_TRUE(line.Has("--stem"));
  EXPECT_FALSE(line.Has("--verbose"));
  EXPECT_EQ(line.Value("--verbose"), std::nullopt);

  CommandLine japanese;
  const auto mistake = ParseCommandLine(Paths({"--line-ends=lf", "x.csv"}), kBatchCommandLine,
                                        Language::kJapanese, &japanese);
  ASSERT_TRUE(mistake);
  EXPECT_NE(mistake->find("--line-ends"), std::string::npos) << *mistake;
  EXPECT_NE(mistake->find("'lf'"), std::string::npos) << *mistake;
  EXPECT_NE(mistake->find("cr, any"), std::string::npos) << *mistake;
  EXPECT_EQ(mistake->find("invalid"), std::string::npos) << *mistake;
}

// The summary's names are JSON strings of ASCII alone: UTF-8 by its code points (a surrogate
// pair beyond the first plane), every byte of no valid UTF-8 sequence as the lone surrogate
// U+DCxx (an overlong form, a surrogate, a cut sequence, a byte beyond U+10FFFF's).
TEST(BatchSummaryTest, NamesAreJsonStringsOfAsciiThatGiveBackEveryByte) {
  const struct {
    std::string bytes;
    std::string json;
  } cases[] = {
      {"a b.csv", R"("a b.csv")"},
      {"q\"b\\s\x01\t\x7f", R"("q\"b\\s\u0001\u0009\u007f")"},
      {"caf\xc3\xa9", R"("caf\u00e9")"},
      {"\xe6\x97\xa5", R"("\u65e5")"},
      {"\xf0\x9f\x98\x80", R"("\ud83d\ude00")"},
      {"caf\xe9.csv", R"("caf\udce9.csv")"},
      {"\xc0\xaf", R"("\udcc0\udcaf")"},
      {"\xed\xa0\x80", R"("\udced\udca0\udc80")"},
      {"\xe6\x97", R"("\udce6\udc97")"},
      {"\xf4\x90\x80\x80", R"("\udcf4\udc90\udc80\udc80")"},
      {"\x82\xa0", R"("\udc82\udca0")"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JsonString(c.bytes), c.json) << ::testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace csv2kvn
