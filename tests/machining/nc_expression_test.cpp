// The expressions of NC programs: numbers, parameters, the four operations
// and brackets, and why an expression has no value.
#include "machining/nc_expression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace nc_expression_test {

using ncread::NcExpressionError;
using ncread::NcParameters;
using E = NcExpressionError;

NcParameters Set() {
  NcParameters p;
  p.Fanuc["101"] = 10;
  p.Fanuc["7"] = -2.5;
  p.Siemens["1"] = 4;
  p.Siemens["10"] = 0;
  return p;
}

TEST(NcExpression, ValuesAndErrors) {
  struct Case {
    std::string text;
    double value;  // when no error
    NcExpressionError error;
    const char* parameter = "";
    std::vector<std::string> told = {};
  };
  const Case cases[] = {
      {"2", 2, E::None},
      {"2.5", 2.5, E::None},
      {".5", 0.5, E::None},
      {"-3", -3, E::None},
      {"+3", 3, E::None},
      {"--3", 3, E::None},
      {"1+2*3", 7, E::None},
      {"[1+2]*3", 9, E::None},
      {"(1+2)*3", 9, E::None},
      {"8/4/2", 1, E::None},
      {"7-2-1", 4, E::None},
      {"#101", 10, E::None},
      {"#101-14", -4, E::None},
      {"[#101+#7]/2", 3.75, E::None},
      {"-#7", 2.5, E::None},
      {"R1*R1", 16, E::None},
      {"#0101", 10, E::None},
      {"[ 1+2 ]", 3, E::None},
      {"[ #101 - 4 ] * 2", 12, E::None},
      {"1 2", 0, E::Malformed},
      {"", 0, E::Malformed},
      {"1+", 0, E::Malformed},
      {"*2", 0, E::Malformed},
      {"[1+2", 0, E::Malformed},
      {"1+2]", 0, E::Malformed},
      {"1..2", 0, E::Malformed},
      {"2X", 0, E::Malformed},
      {"1e3", 1000, E::None},
      {"1E-3", 0.001, E::None},
      {"-0.1EX-5", -0.000001, E::None},
      {"1.874EX8", 187400000, E::None},
      {"2*1EX+1", 20, E::None},
      {"1E", 0, E::Malformed},
      {"1EX", 0, E::Malformed},
      {"1EX-", 0, E::Malformed},
      {"1EX5.5", 0, E::Malformed},
      {"E5", 0, E::Malformed},
      {"1EX400", 0, E::NotFinite},
      {"#", 0, E::Malformed},
      {"1/0", 0, E::DivisionByZero},
      {"1/R10", 0, E::DivisionByZero},
      {"1/[2-2]", 0, E::DivisionByZero},
      {"#105", 0, E::UnsetParameter, "#105", {"#105"}},
      {"R9+1", 0, E::UnsetParameter, "R9", {"R9"}},
      {"#105+#106", 0, E::UnsetParameter, "#105", {"#105", "#106"}},
      {"1/0+#106", 0, E::DivisionByZero, "", {"#106"}},
      {"1" + std::string(200, '0') + "*1" + std::string(200, '0'), 0, E::NotFinite},
      // Nesting is bounded: a line of brackets or signs is no expression a
      // control reads, and must not take the reader's stack with it.
      {std::string(100, '[') + "1" + std::string(100, ']'), 1, E::None},
      {std::string(101, '[') + "1" + std::string(101, ']'), 0, E::TooDeep},
      {std::string(40000, '[') + "#101" + std::string(40000, ']'), 0, E::TooDeep},
      {std::string(40000, '(') + "1", 0, E::TooDeep},
      {std::string(100, '-') + "3", 3, E::None},
      {std::string(200000, '-') + "3", 0, E::TooDeep},
      {"1+" + std::string(50, '[') + "-" + std::string(50, '[') + "2" + std::string(100, ']'), 0, E::TooDeep},
  };
  const NcParameters parameters = Set();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 120));
    std::vector<std::string> told;
    const ncread::NcValue v = parameters.Evaluate(c.text, [&told](const std::string& name) { told.push_back(name); });
    EXPECT_EQ(v.Error, c.error);
    if (c.error == E::None) EXPECT_EQ(v.Value, c.value);
    else EXPECT_TRUE(std::isnan(v.Value));
    EXPECT_EQ(v.Parameter, c.parameter);
    EXPECT_EQ(told, c.told);
  }
}

// Settings go into the tables and out of the line; a word that uses
// parameters gets their value, or is left out when it has none, and so is a
// setting whose value cannot be had: each told with why.
TEST(NcExpression, SubstituteSetsAndUsesParameters) {
  struct Case {
    const char* line;
    const char* after;
    std::vector<std::string> told = {};
    std::vector<std::string> refused = {};
  };
  const Case cases[] = {
      {" G1 X10 ", " G1 X10 "},
      {" #101=5 ", "  "},
      {" #101=#101*2 G1 Z#101 ", " G1 Z20 "},
      {" R1=2 R3=R1-14 G1 Z=R3 ", " G1 Z-12 "},
      {" G1 Z[#101-4] ", " G1 Z6 "},
      {" G1 Z[ #101-4 ] F1 ", " G1 Z6 F1 "},
      {" G1 Z[ #101 - 4 ] F1 ", " G1 Z6 F1 "},
      {" G3 X0 Y0 CR=R1 ", " G3 X0 Y0 CR=4 "},
      {" G1 Z#105 X1 ", " G1  X1 ", {"#105"}, {"Z#105 unset"}},
      {" Z=R9 ", "  ", {"R9"}, {"Z=R9 unset"}},
      {" #102=#109 G1 Z#102 ", " G1 ", {"#109", "#102"}, {"#102=#109 unset", "Z#102 unset"}},
      {" T=\"DRILL\" ", " T=\"DRILL\" "},
      {" R3=-1E5 G1 Z=R3 ", " G1 Z-100000 "},
      {" R5=1EX-6 G1 Z=R5 ", " G1 Z0.000001 "},
      // Blanks a control passes over.
      {" G1 Z #101 F1 ", " G1 Z10 F1 "},
      {" G1 X [ 1 + 2 ] ", " G1 X3 "},
      {" #101 = 5 G1 Z#101 ", " G1 Z5 "},
      {" #101= #101+1 ", "  "},
      {" R3 = 7 G1 Z=R3 ", " G1 Z7 "},
      {" G1 X1 Z [#7] ", " G1 X1 Z-2.5 "},
      // Brackets of no word with parameters change nothing.
      {" #1=1 [ [ [ ", " [ [ [ "},
      {" G1 X5 [#101] ", " G1 X5 [#101] "},
      // The reader takes an address's first word: a repeat is left as it
      // stands, unread and untold.
      {" G1 Z#101 Z#105 ", " G1 Z10 Z#105 "},
      {" G1 Z#105 Z#101 ", " G1  Z#101 ", {"#105"}, {"Z#105 unset"}},
      // Left out, and told with why.
      {" R2=3/R10 G1 X1 ", " G1 X1 ", {}, {"R2=3/R10 division"}},
      {" G1 X1 Z=R1/R10 ", " G1 X1 ", {}, {"Z=R1/R10 division"}},
      {" R4=SIN(30) ", "  ", {}, {"R4=SIN(30) malformed"}},
      {" #103=1EX999 ", "  ", {}, {"#103=1EX999 beyond"}},
      {" #102=#109 ", "  ", {"#109"}, {"#102=#109 unset"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    NcParameters parameters = Set();
    std::vector<std::string> told, refused;
    std::string line = c.line;
    parameters.Substitute(
        line, [&told](const std::string& name) { told.push_back(name); },
        [&refused](const std::string& word, NcExpressionError why) {
          refused.push_back(word + (why == E::DivisionByZero   ? " division"
                                    : why == E::Malformed      ? " malformed"
                                    : why == E::NotFinite      ? " beyond"
                                    : why == E::UnsetParameter ? " unset"
                                                               : " none"));
        });
    EXPECT_EQ(line, c.after);
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(refused, c.refused);
  }
}

}  // namespace nc_expression_test
