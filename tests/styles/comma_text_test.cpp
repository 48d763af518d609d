#include "styles/comma_text.h"

#include <gtest/gtest.h>

namespace venmora {
namespace {

using Fields = std::vector<std::string>;

Fields Split(std::string_view line) {
  Fields f;
  SplitCommaText(line, f);
  return f;
}

TEST(SplitCommaText, FollowsTheCommaTextRule) {
  const std::pair<std::string, Fields> cases[] = {
      {"  1,\"Grille A\",  75.00,   2.50,  10.00, 0, 0, 0, 0",
       {"1", "Grille A", "75.00", "2.50", "10.00", "0", "0", "0", "0"}},
      {"1\t2   3", {"1", "2", "3"}},               // blanks and tabs separate
      {"1,,2", {"1", "", "2"}},                    // two commas: empty field
      {"1, ,2", {"1", "", "2"}},                   // blanks between commas too
      {"1,2,", {"1", "2", ""}},                    // comma at the very end
      {"1,2, ", {"1", "2"}},                       // not at the very end
      {",1", {"", "1"}},
      {"\"a, b\"", {"a, b"}},                      // quotes keep blanks and commas
      {"\"a\"\"b\"", {"a\"b"}},                    // a doubled quote is one
      {"\"\"", {""}},
      {"\"abc", {"abc"}},                          // no closing quote
      {"\"a\"b,c", {"a", "b", "c"}},               // text after a closing quote
      {"x\"y\"", {"x\"y\""}},                      // a quote inside a plain field
      {"   ", {}},
      {"", {}},
      {std::string("a\0b,c", 5), {"a"}},          // a NUL ends the line
      {"\x01\x1F" "1\x7F" "2", {"1\x7F" "2"}},    // 1..32 separate, 127 does not
      {"\xE6\xA8\x99\xE6\xBA\x96 x", {"\xE6\xA8\x99\xE6\xBA\x96", "x"}},
  };
  for (const auto& [line, fields] : cases) {
    EXPECT_EQ(Split(line), fields) << line;
    EXPECT_EQ(CountCommaFields(line), fields.size()) << line;
  }
  // Counted no further than one past the limit.
  EXPECT_EQ(CountCommaFields(std::string(1000, ','), 10), 11u);
}

TEST(QuoteField, EveryNameSplitsBackAsOneField) {
  const std::pair<std::string, std::string> cases[] = {
      {"Grille A", "Grille A"},
      {"6\" round", "6\" round"},
      {"\"", "\""},
      {"", ""},
      {"a,b c", "a,b c"},
      {"line\r\nbreak", "line  break"},
      {std::string("nul\0byte\x01", 9), "nul byte "},
  };
  for (const auto& [name, back] : cases) {
    const std::string line = "1," + QuoteField(name) + ",2";
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(Split(line), (Fields{"1", back, "2"})) << line;
  }
}

}  // namespace
}  // namespace venmora
