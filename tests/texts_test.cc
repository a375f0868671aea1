#include "job/texts.h"

#include <gtest/gtest.h>

#include <string>

#ifndef _WIN32
#include <iconv.h>
#endif

namespace csv2kvn {
namespace {

#ifndef _WIN32
// UTF-8 to code page 932 by the system's converter, which the catalogue's bytes must match.
std::string EncodeCp932(std::string_view utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  std::string out(utf8.size() * 2 + 1, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  char* o = out.data();
  std::size_t out_left = out.size();
  const std::size_t result = iconv(cd, &in, &in_left, &o, &out_left);
  iconv_close(cd);
  EXPECT_NE(result, static_cast<std::size_t>(-1)) << utf8 << ": no code page 932 form";
  out.resize(out.size() - out_left);
  return out;
}

TEST(TextsTest, EveryTextsBytesAreItsReadableFormInCodePage932) {
  for (const Cp932Text& text : texts::AllCp932Texts()) {
    EXPECT_EQ(EncodeCp932(text.readable), text.cp932) << text.readable;
  }
}
#endif

TEST(TextsTest, FillReplacesEachNumberInTurn) {
  const Cp932Text text{"%d 行目 %d 列目", "%d \x8d\x73\x96\xda %d \x97\xf1\x96\xda"};
  EXPECT_EQ(Fill(text, {3, 12}), "3 \x8d\x73\x96\xda 12 \x97\xf1\x96\xda");
  EXPECT_EQ(Fill(text, {3}), "3 \x8d\x73\x96\xda %d \x97\xf1\x96\xda");
  EXPECT_EQ(Fill(texts::kIoError, {112}), "I/O \x83\x47\x83\x89\x81\x5b (112)");
  EXPECT_EQ(texts::kDialogFilter.cp932.size(), 40u);
}

}  // namespace
}  // namespace csv2kvn
