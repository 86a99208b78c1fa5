#include "ncoutput/nc_program.h"

#include <gtest/gtest.h>

namespace nc_program_test {

using Lines = std::vector<std::string>;

TEST(NcText, DropRepeatedShortLinesCollapsesRunsOfShortEqualLines) {
  struct Case {
    const char* name;
    Lines in, out;
  } cases[] = {
      {"two empty lines", {"a", "", "", "b"}, {"a", "", "b"}},
      {"blank and empty are equal trimmed", {"a", "  ", "", " ", "b"}, {"a", "  ", "b"}},
      {"two percent lines", {"%", "%", "O100"}, {"%", "O100"}},
      {"a run of markers", {"0", "0 ", " 0", "0", "0 M30"}, {"0", "0 M30"}},
      {"longer equal lines stay", {"0 ; ", "0 ; ", "M30", "M30"}, {"0 ; ", "0 ; ", "M30", "M30"}},
      {"one Cyrillic letter counts as one character", {"Ж", "Ж", "ЖЖ", "ЖЖ"}, {"Ж", "ЖЖ", "ЖЖ"}},
      {"different short lines stay", {"a", "b", "a"}, {"a", "b", "a"}},
      {"runs apart shrink apart", {"", "", "x", "", ""}, {"", "x", ""}},
      {"nothing", {}, {}},
  };
  for (auto& c : cases) {
    Lines lines = c.in;
    nc::DropRepeatedShortLines(lines);
    EXPECT_EQ(lines, c.out) << c.name;
  }
}

TEST(NcText, FormatLabelNumber) {
  struct Case {
    double value;
    const char* before;
    const char* after;
  } cases[] = {
      {1001, "x", "101"},     {254, "x", "254"},       {1000, "x", "1000"},    {1254, "x", "354"},
      {NoValue, "keep", "keep"}, {3, "", "3"},          {2.5, "", "2"},         {3.5, "", "4"},
      {1002.5, "", "102"},    {1003.5, "", "104"},     {0, "x", "0"},          {250, "", "250"},
  };
  for (const auto& c : cases) {
    std::string text = c.before;
    nc::FormatLabelNumber(c.value, text);
    EXPECT_EQ(text, c.after) << c.value;
  }
}

TEST(NcText, ReplaceToolDesignation) {
  const std::vector<std::array<std::string, 2>> table = {
      {"Drill 8", " 12 "}, {"Mill", "Fraeser 10"}, {"Mill", "7"}, {"Empty", "  "}, {"drill 8", "99"}};
  struct Case {
    const char* name;
    const char* tool;
    const char* prefix;
    const char* before;
    const char* after;
  } cases[] = {
      {"a number as it is", "Drill 8", "", "1", "12"},
      {"a word in quotes after the prefix", "Mill", "=", "1", "=\"Fraeser 10\""},
      {"the first row wins", "Mill", "", "3", "\"Fraeser 10\""},
      {"an empty replacement changes nothing", "Empty", "", "4", "4"},
      {"the name must match exactly", "Drill", "", "5", "5"},
      {"letter case counts", "drill 8", "", "5", "99"},
      {"no tool name", "", "", "6", "6"},
      {"no designation", "Mill", "", "", ""},
  };
  for (const auto& c : cases) {
    std::string designation = c.before;
    nc::ReplaceToolDesignation(table, c.tool, c.prefix, designation);
    EXPECT_EQ(designation, c.after) << c.name;
  }
}

TEST(NcText, DesignationTableTakesTheDistinctToolTexts) {
  const auto rows = nc::DistinctToolDesignations({" Drill 8 ", "", "Mill", "Drill 8", "  ", "Mill 2"});
  const std::vector<std::array<std::string, 2>> want = {{"Drill 8", ""}, {"Mill", ""}, {"Mill 2", ""}};
  EXPECT_EQ(rows, want);
  EXPECT_TRUE(nc::DistinctToolDesignations({"", " "}).empty());
}


// What a comment may hold: nothing that ends it or its block early.
TEST(NcText, CommentTextKeepsTheCommentWhole) {
  struct Case {
    const char* fault;
    const char* in;
    bool brackets;
    const char* out;
  } cases[] = {
      {"a bracket would end a bracket comment before the tool radius", "L3 < R5 (R5)", true, "L3 < R5 [R5]"},
      {"an opening bracket would nest a comment, which rs274 refuses", "a (b", true, "a [b"},
      {"a semicolon comment runs to the line's end: its brackets stay", "L3 < R5 (R5)", false, "L3 < R5 (R5)"},
      {"a line end would start a block of its own", "row 1\r\nrow 2", true, "row 1  row 2"},
      {"a tab or another control character breaks the block", "a\tb\x01", false, "a b "},
      {"the code page's letters stay as the other comments keep them", "Строка не обработана: Fräser", true,
       "Строка не обработана: Fräser"},
      {"signs a refusal compares with stay", "L4 < D6 >= 2; #1 %", true, "L4 < D6 >= 2; #1 %"},
  };
  for (const auto& c : cases) EXPECT_EQ(nc::CommentText(c.in, c.brackets), c.out) << c.fault;
}

// A row's text at the head of a program is cut into lines a control takes.
TEST(NcText, CommentPiecesBreakLongTextsWhereTheyReadBest) {
  struct Case {
    const char* fault;
    const char* in;
    std::size_t width;
    Lines out;
  } cases[] = {
      {"a text that fits stays one line", "Row not machined: Label=1", 80, {"Row not machined: Label=1"}},
      {"a text of exactly the width stays one line", "abcde fghij", 11, {"abcde fghij"}},
      {"a long text breaks after the last colon that fits, not in the middle of a value",
       "Row not machined: Label=1 / Row: 1: line at X30 Y-3, tool on the right: L3 < R5 (R5)", 80,
       {"Row not machined: Label=1 / Row: 1: line at X30 Y-3, tool on the right:", "L3 < R5 (R5)"}},
      {"a reason was cut after its point's comma: it stays whole after its row's colon",
       "Row not machined: Label=1 / Kontur Schlichten: 1: line at X-13.079 Y90, tool on the left: A7.9996 < R8", 80,
       {"Row not machined: Label=1 / Kontur Schlichten: 1:", "line at X-13.079 Y90, tool on the left: A7.9996 < R8"}},
      {"a comma serves where no colon fits", "aa bb, cc dd", 8, {"aa bb,", "cc dd"}},
      {"a break inside the text's bracket waits for one outside it", "aa bb (c: d) ee", 14,
       {"aa bb (c: d)", "ee"}},
      {"a bracket a break must split is closed and opened again", "aa (bb, cc, dd) ee", 9,
       {"aa", "(bb, cc,)", "(dd) ee"}},
      {"square brackets likewise", "x [p, q] y", 5, {"x", "[p,]", "[q] y"}},
      {"a closer with nothing open is the text's own", "a) bb cc", 5, {"a) bb", "cc"}},
      {"without a colon or comma it breaks at the last blank that fits", "aa bb cc dd", 7, {"aa bb", "cc dd"}},
      {"a colon without a blank after it is no break", "a:b cc:dd ee", 8, {"a:b", "cc:dd ee"}},
      {"a word longer than the width is cut within it", "abcdefghij kl", 4, {"abcd", "efgh", "ij", "kl"}},
      {"a letter of two bytes counts as one character", "ЖЖЖЖ ЖЖ", 4, {"ЖЖЖЖ", "ЖЖ"}},
      {"a Cyrillic word is never cut inside a letter", "ЖЖЖЖЖЖ", 4, {"ЖЖЖЖ", "ЖЖ"}},
      {"blanks around the text and at the breaks go", "  aa   bb  ", 3, {"aa", "bb"}},
      {"nothing makes no line", "   ", 80, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(nc::CommentPieces(c.in, c.width), c.out) << c.fault;
}

// The rows left out are inserted where a program's head comments start,
// each in its pieces, followed by the separator; no row, no line.
TEST(NcText, RowsLeftOutAreInsertedAtTheHead) {
  struct Case {
    const char* fault;
    Lines rows;
    std::size_t at;
    Lines out;
  } cases[] = {
      {"no row left out leaves the program as it is", {}, 1, {"%", "G0 X1"}},
      {"a row is named before the program's first move", {"Row not machined: A"}, 1,
       {"%", "(Row not machined: A)", "", "G0 X1"}},
      {"every row is named, in their order", {"B", "A"}, 1, {"%", "(B)", "(A)", "", "G0 X1"}},
      {"a place past the end puts the names last", {"A"}, 9, {"%", "G0 X1", "(A)", ""}},
  };
  for (const auto& c : cases) {
    Lines lines = {"%", "G0 X1"};
    nc::InsertRowsLeftOut(lines, c.at, c.rows, [](const std::string& t) { return "(" + t + ")"; }, "");
    EXPECT_EQ(lines, c.out) << c.fault;
  }
}

}  // namespace nc_program_test
