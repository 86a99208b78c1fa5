#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "core/daten_form.h"
#include "support/world.h"

namespace number_text_test {

TEST(NumberText, FormatNumber) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    int decimals;
    double value;
    std::string text;
  } cases[] = {
      {3, 1.5, "1.5"},
      {4, 2.0, "2"},
      {0, 100, "100"},
      {2, 0.0000004, "0"},
      {3, -0.0004, "0"},
      {4, -12.34567, "-12.3457"},
      {-1, 5, ""},
      {-1, nan, ""},
      // Zeros are cut only behind a point.
      {0, 1000, "1000"},
      {2, 1000, "1000"},
      {3, 10.5, "10.5"},
      {6, 0.000001, "0.000001"},
      {6, -0.000001, "-0.000001"},
      {6, 0.00000099, "0"},
      {6, -0.00000099, "0"},
      {2, -0.0, "0"},
      {0, -0.4, "0"},
      {0, -0.6, "-1"},
      {3, -0.0005001, "-0.001"},
      // Exact halves of the binary value go to the even digit; others are not halves.
      {2, 0.125, "0.12"},
      {2, 0.375, "0.38"},
      {0, 0.5, "0"},
      {0, 1.5, "2"},
      {0, 2.5, "2"},
      {2, 1.005, "1"},
      {1, 0.25, "0.2"},
      {4, 123456.78905, "123456.7891"},
      {2, 1e20, "100000000000000000000"},
      {3, -987654321.1234, "-987654321.123"},
      {60, 0.1, "0.1000000000000000055511151231257827021181583404541015625"},
      {2000, 0.1, "0.1000000000000000055511151231257827021181583404541015625"},
      {std::numeric_limits<int>::max(), 0.5, "0.5"},
      {4, nan, "nan"},
      {4, -nan, "nan"},
      {4, inf, "inf"},
      {4, -inf, "-inf"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DataTextServices::FormatNumber(c.decimals, c.value), c.text)
        << "FormatNumber(" << c.decimals << ", " << c.value << ")";

  const std::string largest = DataTextServices::FormatNumber(4, std::numeric_limits<double>::max());
  EXPECT_EQ(largest.size(), 309u);
  EXPECT_EQ(largest.substr(0, 6), "179769");
}

TEST(NumberText, WhatIsWrittenReadsBack) {
  World world;
  auto& daten = world.create<TFormaDaten>();
  EXPECT_EQ(daten.TextDecimals, 4);
  EXPECT_EQ(daten.DisplayDecimals, 4);
  const double values[] = {0, 1, -1, 0.1, -0.05, 3.14159265, 12.5, -999999, 999999, 0.0001, 0.00005, 1e-6, 123.456789};
  for (int decimals : {0, 3, 4, 6}) {
    for (double v : values) {
      const std::string text = daten.FormatNumber(decimals, v);
      EXPECT_EQ(text.find_first_of("eE,"), std::string::npos) << text;
      const double back = daten.GetKeywordValue("X" + text, "X");
      EXPECT_NE(back, NoValue) << text;
      EXPECT_LE(std::fabs(back - v), 0.5 * std::pow(10.0, -decimals) + 1e-6) << decimals << " " << v << " " << text;
    }
  }
}

TEST(NumberText, WritesAPointWhateverTheLocale) {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the locales-all package provides this locale";
  EXPECT_EQ(DataTextServices::FormatNumber(4, -1234.5), "-1234.5");
  EXPECT_EQ(DataTextServices::FormatNumber(2, 0.125), "0.12");
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(NumberText, SplitAtBrackets) {
  struct Case {
    std::string text;
    bool split;
    std::string outside, inside;
  } cases[] = {
      {"(name) G1 X0", true, "G1 X0", "name"},
      {"a (b) c) d", true, "a  d", "b) c"},
      {"x ; comment", true, "x", "comment"},
      {") x ( y", false, ") x ( y", ""},
      {"  G1 X0  ", false, "G1 X0", ""},
      {"", false, "", ""},
      {"()", true, "", ""},
      {"\t( Kontur Ä ) \r\n", true, "", "Kontur Ä"},
      {"x (", false, "x (", ""},
      {"x ) (y)", false, "x ) (y)", ""},
      {"x ) (y) ; z", true, "x ) (y)", "z"},
      {"(a ; b) c", true, "c", "a ; b"},
      {"a;b;c", true, "a", "b;c"},
      {";", true, "", ""},
      {"G1 (x", false, "G1 (x", ""},
  };
  for (const auto& c : cases) {
    std::string outside = "old", inside = "old";
    EXPECT_EQ(DataTextServices::SplitAtBrackets(c.text, outside, inside), c.split) << c.text;
    EXPECT_EQ(outside, c.outside) << c.text;
    EXPECT_EQ(inside, c.inside) << c.text;
  }

  // The text may be one of the results.
  std::string line = " (name) G1 X0";
  std::string name;
  EXPECT_TRUE(DataTextServices::SplitAtBrackets(line, line, name));
  EXPECT_EQ(line, "G1 X0");
  EXPECT_EQ(name, "name");
  std::string header = "a ; b", rest;
  EXPECT_TRUE(DataTextServices::SplitAtBrackets(header, rest, header));
  EXPECT_EQ(rest, "a");
  EXPECT_EQ(header, "b");
}

}  // namespace number_text_test
