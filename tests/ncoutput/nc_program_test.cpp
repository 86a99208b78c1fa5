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

}  // namespace nc_program_test
