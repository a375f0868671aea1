// Sample lines with what both passes make of them: the measuring pass's widths and column count,
// and the writing pass's values. The passes agree on comma-ended fields and differ at a line's
// end.
#pragma once

#include <map>
#include <vector>

namespace csv2kvn::testing {

struct SplitCase {
  const char* line;                 // Q stands for a double quote
  std::map<int, int> widths;        // the measuring pass: column -> width
  int columns;                      // the measuring pass: the line's column count
  std::vector<const char*> values;  // the writing pass, columns 1, 2, 3, ...
};

inline const SplitCase kSplitCases[] = {
    {"", {}, 1, {}},
    {",", {{1, 1}}, 1, {"", ""}},
    {",,,", {{1, 0}, {2, 0}, {3, 1}}, 3, {"", "", "", ""}},
    {"a,,b", {{1, 1}, {2, 0}, {3, 1}}, 3, {"a", "", "b"}},
    {"a,b,", {{1, 1}, {2, 2}}, 2, {"a", "b", ""}},
    {"a,QbcQ", {{1, 1}, {2, 4}}, 2, {"a", "bc"}},
    {"a,Qb,cQ", {{1, 1}, {2, 3}}, 3, {"a", "b,c"}},
    {"Qa,bQ,c", {{1, 3}, {2, 1}}, 2, {"a,b", "c"}},
    {"Qa,bQ,", {{1, 3}}, 2, {"a,b", ""}},
    {"QaQ,", {{1, 4}}, 1, {"a", ""}},
    {"QQ,x", {{1, 2}, {2, 1}}, 2, {"QQ", "x"}},
    {"x,QQ", {{1, 1}, {2, 2}}, 2, {"x", ""}},
    {"x,Q", {{1, 1}, {2, 1}}, 2, {"x", ""}},
    {"Q", {{1, 1}}, 1, {""}},
    {"QQ", {{1, 2}}, 1, {""}},
    {"QxQ", {{1, 3}}, 1, {"x"}},
    {"QQQQ,x", {{1, 2}, {2, 1}}, 2, {"QQ", "x"}},
    {"QaQQbQ,x", {{1, 4}, {2, 1}}, 2, {"aQQb", "x"}},
    {"QxQQ,yQ,z", {{1, 2}, {2, 2}, {3, 1}}, 3, {"xQ", "yQ", "z"}},
    {"Q,abcQ,x", {{1, 1}, {2, 4}, {3, 1}}, 3, {"Q", "abcQ", "x"}},
    {"Qabc,def,x", {{1, 4}, {2, 3}, {3, 1}}, 3, {"Qabc", "def", "x"}},
    {"QabQc,d", {{1, 5}, {2, 1}}, 2, {"QabQc", "d"}},
    {"abcQ,d", {{1, 4}, {2, 1}}, 2, {"abcQ", "d"}},
    // Double-byte text passes through whole: "表,ｶﾅ" in code page 932.
    {"\x95\x5c,\xb6\xc5", {{1, 2}, {2, 2}}, 2, {"\x95\x5c", "\xb6\xc5"}},
};

}  // namespace csv2kvn::testing
