/*
 * Checks the texts that failures are turned into. FailureMessage and its relatives give a code
 * page 932 message without a final period, which ReportText then adds where the last character
 * calls for it; DescribeFailure and DescribeRefusal give a longer text in a chosen language, with
 * file names. Expected code page 932 texts are spelled as escaped bytes, or compared through a
 * UTF-8 conversion that is built outside Windows.
 */
#include "job/report.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

#include "csv/model_limits.h"
#include "platform/failure.h"

#ifndef _WIN32
#include <iconv.h>
#endif

namespace csv2kvn {
namespace {

TEST(FailureMessageTest, IoFailureMessageChosenByTheCode) {
  struct Case {
    ErrorCode code;
    std::string text;  // the report's text, period included
  };
  // Codes 2 and 3 have messages of their own; the others here share the fallback, which carries
  // the number so that they can be told apart. The operation and the path given to the failure do
  // not appear in this short form.
  const Case cases[] = {
      {2,
       "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9"
       "\x82\xf1."},
      {3, "\x95\x73\x90\xb3\x82\xc8\x83\x74\x83\x40\x83\x43\x83\x8b\x96\xbc\x82\xc5\x82\xb7."},
      {32, "I/O \x83\x47\x83\x89\x81\x5b (32)"},  // ends in ")": no period
      {112, "I/O \x83\x47\x83\x89\x81\x5b (112)"},
      {0, "I/O \x83\x47\x83\x89\x81\x5b (0)"},
  };
  for (const Case& test : cases) {
    const IoFailure failure(test.code, FileOperation::kOpen, Path("x.csv"));
    EXPECT_EQ(failure.code(), test.code);
    EXPECT_EQ(ReportText(FailureMessage(failure)), test.text) << test.code;
  }
  // Every message of the table but the fallback ends in a double-byte character: a period.
  for (ErrorCode code : {2, 3, 4, 5, 100, 101, 106}) {
    const std::string text = ReportText(IoFailureMessage(code));
    EXPECT_EQ(text.back(), '.') << code;
    // Exactly one byte is added, so the message itself must come without a period.
    EXPECT_EQ(text.size(), IoFailureMessage(code).size() + 1);
  }
}

// The rule compares the last character with "." (0x2E): "0" is 0x30 and gets a period, while "-"
// (0x2D) and ")" (0x29) do not. An empty text stays empty instead of becoming a lone period.
TEST(ReportTextTest, PeriodAfterALastCharacterAboveTheFullStop) {
  EXPECT_EQ(ReportText(""), "");
  EXPECT_EQ(ReportText("a"), "a.");
  EXPECT_EQ(ReportText("0"), "0.");
  EXPECT_EQ(ReportText("x."), "x.");  // equal: none
  EXPECT_EQ(ReportText("x)"), "x)");  // below: none
  EXPECT_EQ(ReportText("x-"), "x-");
  // The byte must be compared as unsigned: as a signed char 0xB1 is -79, which is below "." and
  // would lose the period.
  EXPECT_EQ(ReportText("\xb1"), "\xb1.");  // half-width katakana, one byte
  // A double-byte character whose trailing byte is below "." does not occur in code page 932,
  // but the character is still taken whole: its lead byte decides.
  EXPECT_EQ(ReportText("\x82\xa0"), "\x82\xa0.");
}

#ifndef _WIN32
// Lets expected texts be written as readable UTF-8. Three output bytes for each input byte are
// enough, since a one-byte half-width katakana grows to three bytes and a double-byte character
// also takes three. iconv counts out_left down as it writes, so the unused tail can be cut off.
// Invalid input fails the calling test, and the part converted so far is returned.
std::string Utf8(const std::string& cp932) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  std::string out(cp932.size() * 3, '\0');
  char* in = const_cast<char*>(cp932.data());
  std::size_t in_left = cp932.size();
  char* o = out.data();
  std::size_t out_left = out.size();
  const std::size_t result = iconv(cd, &in, &in_left, &o, &out_left);
  iconv_close(cd);
  EXPECT_NE(result, static_cast<std::size_t>(-1)) << "not code page 932";
  out.resize(out.size() - out_left);
  return out;
}

// The number passed in is where the limit was broken or the size that broke it, and the limit
// comes from the message: a value of 128 bytes is the first length past 127, and a path of 256 the
// first past 255.
TEST(FailureMessageTest, RefusalsNameTheLimitAndWhereItWasPassed) {
  EXPECT_EQ(Utf8(FailureMessage(TooManyLines(32001))),
            "32001 行目で CSV ファイルの行数が上限の 32000 行を超えました");
  EXPECT_EQ(Utf8(FailureMessage(TooManyColumns(7))), "7 行目で列数が上限の 100 列を超えています");
  EXPECT_EQ(Utf8(FailureMessage(FieldTooWide(3, 12, 128))),
            "3 行目 12 列目の値の長さ 128 バイトが上限の 127 バイトを超えています");
  EXPECT_EQ(Utf8(FailureMessage(LineTooLong(9))),
            "9 行目の長さが上限の 13000 バイトを超えています");
  EXPECT_EQ(Utf8(FailureMessage(SourcePathTooLong(256))),
            "CSV ファイルのパスの長さ 256 バイトが上限の 255 バイトを超えています");
  EXPECT_EQ(Utf8(FailureMessage(ExportPathTooLong(300))),
            "エクスポートファイルのパスの長さ 300 バイトが上限の 255 バイトを超えています");
  EXPECT_EQ(Utf8(ReportText(FailureMessage(TooManyColumns(7)))).back(), '.');
}

TEST(FailureMessageTest, TableTextsAreTheProductsOwn) {
  EXPECT_EQ(Utf8(IoFailureMessage(4)), "オープンしたファイルが多すぎます");
  EXPECT_EQ(Utf8(IoFailureMessage(5)), "ファイルへのアクセスが拒否されました");
  EXPECT_EQ(Utf8(IoFailureMessage(100)), "ファイルの末尾以降を読み込みました");
  EXPECT_EQ(Utf8(IoFailureMessage(101)), "ディスクがいっぱいです");
  EXPECT_EQ(Utf8(IoFailureMessage(106)), "入力値が数値ではありません");
}
#endif

TEST(DescribeFailureTest, SaysWhatFailedOnWhichFileInTheUsersLanguage) {
  // The second number in ErrorCode is the system's own error code. Comparisons stop just inside
  // the parenthesis because the system's text that follows varies with platform and locale.
  const IoFailure missing_folder(ErrorCode(3, 2), FileOperation::kCreate, Path("out/x.kvn"));
  EXPECT_EQ(DescribeFailure(missing_folder, Language::kEnglish).substr(0, 45),
            "cannot create 'out/x.kvn': path not found (co");
  const IoFailure disk_full(112, FileOperation::kWrite, Path("k/temp.kvn"));
  const std::string full = DescribeFailure(disk_full, Language::kEnglish);
  EXPECT_EQ(full.substr(0, 41), "cannot write 'k/temp.kvn': I/O error (cod");
  // The fallback message ends in the number itself, as in "(112)", and the description adds a code
  // in parentheses too. Searching again from just past the first match shows that the two were not
  // both printed.
  EXPECT_EQ(full.find("112", full.find("112") + 1), std::string::npos) << "the code once: " << full;
  EXPECT_EQ(DescribeFailure(TooManyColumns(7), Language::kEnglish),
            "line 7: more than 100 columns");
#ifndef _WIN32
  // The system's own text after the code follows the user's LC_MESSAGES.
  EXPECT_EQ(DescribeFailure(missing_folder, Language::kJapanese)
                .substr(0, std::string_view(
                               "'out/x.kvn' を作成できません: 不正なファイル名です (コード 3: ")
                               .size()),
            "'out/x.kvn' を作成できません: 不正なファイル名です (コード 3: ");
  EXPECT_EQ(DescribeFailure(TooManyColumns(7), Language::kJapanese),
            "7 行目で列数が上限の 100 列を超えています");
#endif
}

// Code 5 alone cannot tell a folder from a forbidden file, so the wording depends on the system's
// code kept beside it: EISDIR gives "it is a folder", EACCES gives "access denied".
TEST(DescribeFailureTest, AFolderIsCalledAFolderAndARefusalNamesItsFile) {
#ifndef _WIN32
  // The file layer reports a folder as access denied (code 5), keeping the system's EISDIR.
  const IoFailure folder(ErrorCode(5, EISDIR), FileOperation::kCreate, Path("out"));
  EXPECT_EQ(DescribeFailure(folder, Language::kEnglish).substr(0, 42),
            "cannot create 'out': it is a folder (code ");
  EXPECT_EQ(DescribeFailure(IoFailure(ErrorCode(5, EACCES), FileOperation::kCreate, Path("out")),
                            Language::kEnglish)
                .substr(0, 40),
            "cannot create 'out': access denied (code");
#endif
  struct Case {
    ModelLimitFailure failure;
    std::string said;
  };
  // Both paths are handed over each time and the kind of refusal picks one: an export path that is
  // too long names b.kvn, the other cases name a.csv. DescribeFailure gives the same kind of
  // refusal without a file name.
  const Case cases[] = {
      {TooManyLines(32001), "'a.csv': line 32001: the CSV file has more than 32000 lines"},
      {FieldTooWide(3, 2, 128), "'a.csv': line 3, column 2: a value of 128 bytes, more than 127"},
      {SourcePathTooLong(300), "'a.csv': the CSV file's path is 300 bytes, more than 255"},
      {ExportPathTooLong(300), "'b.kvn': the export file's path is 300 bytes, more than 255"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DescribeRefusal(c.failure, "a.csv", "b.kvn", Language::kEnglish), c.said);
  }
#ifndef _WIN32  // the system's messages are UTF-8 here, the ANSI code page on Windows
  EXPECT_EQ(DescribeRefusal(TooManyColumns(7), "a.csv", "b.kvn", Language::kJapanese),
            "'a.csv': 7 行目で列数が上限の 100 列を超えています");
#endif
}

TEST(FailureMessageTest, EveryExceptionHasAMessage) {
  const std::string out_of_memory =  // メモリが不足しています
      "\x83\x81\x83\x82\x83\x8a\x82\xaa\x95\x73\x91\xab\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7";
  const std::string unexpected =  // 予期しないエラーが発生しました
      "\x97\x5c\x8a\xfa\x82\xb5\x82\xc8\x82\xa2\x83\x47\x83\x89\x81\x5b\x82\xaa\x94\xad\x90\xb6"
      "\x82\xb5\x82\xdc\x82\xb5\x82\xbd";
  struct Case {
    const char* name;
    std::function<void()> raise;
    std::string message;
  };
  const Case cases[] = {
      {"I/O failure", [] { throw IoFailure(112, FileOperation::kWrite, Path("t.kvn")); },
       "I/O \x83\x47\x83\x89\x81\x5b (112)"},
      {"bad_alloc", [] { throw std::bad_alloc(); }, out_of_memory},
      {"no thread",
       [] {
         // The standard library throws this error when a thread cannot be started; it is a
         // shortage of resources, so it shares the message of bad_alloc instead of showing a code
         // as other system errors do.
         throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
       },
       out_of_memory},
      {"system_error with a code",
       [] { throw std::system_error(std::make_error_code(std::errc::io_error)); },
       unexpected + " (" + std::to_string(static_cast<int>(std::errc::io_error)) + ")"},
      {"logic_error", [] { throw std::logic_error("a bug"); }, unexpected},
      {"not an exception", [] { throw 42; }, unexpected},
  };
  for (const Case& test : cases) {
    try {
      test.raise();
      // Reached when raise returns normally; without it a case that throws nothing would pass
      // unnoticed.
      ADD_FAILURE() << test.name;
    } catch (...) {
      // CurrentFailureMessage takes no argument and works on the exception being handled, so it
      // has to be called inside the handler. Catching everything also lets the thrown int through,
      // which has no what() to read.
      EXPECT_EQ(CurrentFailureMessage(), test.message) << test.name;
    }
  }
}

}  // namespace
}  // namespace csv2kvn
