// kvn show's table: the heading as its header, a row per line record, columns as in the file.
#include "readback/table_render.h"

#include <gtest/gtest.h>

#include "readback_test_util.h"

namespace csv2kvn::readback {
namespace {

std::string Table(const std::string& bytes, RecordRange range = {}) {
  OpenExport file(bytes);
  EXPECT_EQ(file.status(), ReadStatus::kRecord);
  StringSink out;
  EXPECT_EQ(RenderTable(file.records(), range, "#", out), ReadStatus::kEnd);
  return out.text;
}

TEST(TableRenderTest, WorkedExample) {
  EXPECT_EQ(Table(TestData("fruit.kvn")),
            "#  Name   Qty\n"
            "-  -----  ---\n"
            "6  apple   12\n");
}

TEST(TableRenderTest, ColumnsLineUpByTheirBytes) {
  // Double-byte characters take two bytes and two columns of the terminal, so the cells of the
  // file line up as they are. 名前 and りんご in code page 932.
  const std::string name = "\x96\xbc\x91\x4f";
  const std::string apple = "\x82\xe8\x82\xf1\x82\xb2";
  EXPECT_EQ(Table(ExportOf(name + ",Qty\r\n" + apple + ",12\r\nx,1234567\r\n")),
            "#  " + name + "    Qty\n" + "-  ------  -------\n" + "6  " + apple + "       12\n" +
                "7  x       1234567\n");
}

TEST(TableRenderTest, RangeAndControlBytes) {
  const std::string bytes = ExportOf("a,b\r\n1,x\ty\r\n2,z\r\n3,\x1b[2J\r\n");
  EXPECT_EQ(Table(bytes, {7, 8}),
            "#  a  b\n"
            "-  -  ----\n"
            "7  2  z\n"
            "8  3  .[2J\n");
  EXPECT_EQ(Table(bytes, {6, 6}), "#  a  b\n-  -  ----\n6  1  x.y\n");
}

TEST(TableRenderTest, ACutFileShowsWhatItHolds) {
  std::string bytes = TestData("fruit.kvn");
  bytes.resize(146 + 5 * 118 + 6);  // inside the body record
  OpenExport file(bytes);
  StringSink out;
  EXPECT_EQ(RenderTable(file.records(), {}, "#", out), ReadStatus::kCut);
  EXPECT_EQ(out.text, "#  Name   Qty\n-  -----  ---\n6  appl\n");
  EXPECT_EQ(file.records().cut_record(), 6u);
  EXPECT_EQ(file.records().cut_offset(), bytes.size());
}

TEST(TableRenderTest, NoLinesNoTable) { EXPECT_EQ(Table(ExportOf("")), ""); }

}  // namespace
}  // namespace csv2kvn::readback
