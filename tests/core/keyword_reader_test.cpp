#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <charconv>
#include <clocale>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/daten_form.h"
#include "support/world.h"

namespace keyword_reader_test {

struct ReadCase {
  std::string line, key;
  double result;
  std::vector<double> values;        // entries 1, 2, ...; every later entry is NoValue
  std::vector<std::string> texts;    // entries 1, 2, ...; every later entry is empty
};

std::string Describe(const ReadCase& c) { return "line \"" + c.line + "\", keyword \"" + c.key + "\""; }

// Checks the result and all 1254 entries of both tables.
void ExpectRead(TFormaDaten& daten, const ReadCase& c) {
  SCOPED_TRACE(Describe(c));
  EXPECT_EQ(daten.GetKeywordValue(c.line, c.key), c.result);
  const auto& tables = static_cast<const TFormaDaten&>(daten);
  for (std::size_t k = 1; k <= 1254; ++k) {
    const double want = k <= c.values.size() ? c.values[k - 1] : NoValue;
    const std::string wantText = k <= c.texts.size() ? c.texts[k - 1] : "";
    if (tables.Values[k] != want) ADD_FAILURE() << "Values[" << k << "] = " << tables.Values[k] << ", want " << want;
    if (tables.ValueTexts[k] != wantText)
      ADD_FAILURE() << "ValueTexts[" << k << "] = \"" << tables.ValueTexts[k] << "\", want \"" << wantText << "\"";
  }
}

std::string Repeat(const std::string& word, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += " " + word;
  return s;
}

TEST(KeywordReader, TheFirstReadingResetsTheStartValues) {
  // A fresh data window holds 0 and empty texts; the first reading, even of
  // a keyword that is not in the line, leaves NoValue and empty texts in
  // every entry it did not write, and the variables as they were.
  World world;
  auto& daten = world.create<TFormaDaten>();
  const auto& d = static_cast<const TFormaDaten&>(daten);
  EXPECT_EQ(d.Values[1], 0.0);
  EXPECT_EQ(daten.GetKeywordValue("X 5", "Y"), NoValue);
  for (std::size_t k = 1; k <= DataTextServices::ValueCount; ++k) {
    EXPECT_EQ(d.Values[k], NoValue) << k;
    EXPECT_EQ(d.ValueTexts[k], "") << k;
  }
  for (std::size_t k = 1; k <= DataTextServices::VariableCount; ++k) EXPECT_EQ(d.Variables[k], 0.0) << k;
}

TEST(KeywordReader, ReadsKeywordsValuesAndOperations) {
  World world;
  auto& daten = world.create<TFormaDaten>();
  daten.Variables[3] = 2.5;
  const std::vector<ReadCase> cases = {
      {.line = "G1 X10 Y-5", .key = "X", .result = 10, .values = {10}, .texts = {"10"}},
      {.line = "G1 X10 Y-5", .key = "Y", .result = -5, .values = {-5}, .texts = {"-5"}},
      {.line = "D 1 2 3", .key = "D", .result = 1, .values = {1, 2, 3}, .texts = {"1", "2", "3"}},
      {.line = "A 7,25", .key = "A", .result = 7.25, .values = {7.25}, .texts = {"7.25"}},
      {.line = "X10", .key = "x", .result = NoValue, .values = {}, .texts = {}},
      {.line = "R 10 + 5", .key = "R", .result = 15, .values = {15}, .texts = {"10"}},
      {.line = "R 10 - -3", .key = "R", .result = 13, .values = {13}, .texts = {"10"}},
      {.line = "R 6 / 0", .key = "R", .result = 6, .values = {6, 0}, .texts = {"6", "0"}},
      {.line = "R 10 + 5 * 2", .key = "R", .result = 50, .values = {50}, .texts = {"10"}},
      {.line = "R 10 +5 7", .key = "R", .result = 15, .values = {15}, .texts = {"10"}},
      {.line = "R 10 +a", .key = "R", .result = NoValue, .values = {10}, .texts = {"10"}},
      {.line = "P #3 -#3", .key = "P", .result = 2.5, .values = {2.5, -2.5}, .texts = {"#3", "-#3"}},
      {.line = "P #300", .key = "P", .result = NoValue, .values = {}, .texts = {}},
      {.line = "L 1000000", .key = "L", .result = NoValue, .values = {}, .texts = {}},
      {.line = "L 999999", .key = "L", .result = 999999, .values = {999999}, .texts = {"999999"}},
      {.line = "5 6", .key = "", .result = 5, .values = {5, 6}, .texts = {"5", "6"}},
      // Keyword search: first occurrence, after a blank or at the start, letter case counts.
      {.line = "X1 Y2 X3", .key = "X", .result = 1, .values = {1}, .texts = {"1"}},
      {.line = "XY 5", .key = "X", .result = NoValue, .values = {}, .texts = {}},
      {.line = "RD10 R5", .key = "R", .result = NoValue, .values = {}, .texts = {}},
      {.line = "AX10 X4", .key = "X", .result = 4, .values = {4}, .texts = {"4"}},
      {.line = "G1\tX10", .key = "X", .result = NoValue, .values = {}, .texts = {}},
      {.line = "\t X10 \r\n", .key = "X", .result = 10, .values = {10}, .texts = {"10"}},
      {.line = "X10", .key = " X ", .result = 10, .values = {10}, .texts = {"10"}},
      {.line = "G1 X", .key = "X", .result = NoValue, .values = {}, .texts = {}},
      {.line = "M2", .key = "M", .result = 2, .values = {2}, .texts = {"2"}},
      {.line = "W=60", .key = "W", .result = NoValue, .values = {}, .texts = {}},
      {.line = "W=60", .key = "W=", .result = 60, .values = {60}, .texts = {"60"}},
      {.line = "facet normal 0 0 -1",
       .key = "facet normal",
       .result = 0,
       .values = {0, 0, -1},
       .texts = {"0", "0", "-1"}},
      {.line = "      vertex 1.5 -2.25 3e1",
       .key = "vertex",
       .result = 1.5,
       .values = {1.5, -2.25, 30},
       .texts = {"1.5", "-2.25", "3e1"}},
      {.line = "", .key = "X", .result = NoValue, .values = {}, .texts = {}},
      {.line = "", .key = "", .result = NoValue, .values = {}, .texts = {}},
      {.line = " \t ", .key = "", .result = NoValue, .values = {}, .texts = {}},
      {.line = "Kontur Ä X5 Ф", .key = "X", .result = 5, .values = {5}, .texts = {"5"}},
      // Blanks alone separate; the first token that is no value ends the reading.
      {.line = "D  1    2", .key = "D", .result = 1, .values = {1, 2}, .texts = {"1", "2"}},
      {.line = "D 1 2 x 4", .key = "D", .result = 1, .values = {1, 2}, .texts = {"1", "2"}},
      {.line = "X 1\t2 3", .key = "X", .result = NoValue, .values = {}, .texts = {}},
      {.line = "X 1 2 1000000 3", .key = "X", .result = 1, .values = {1, 2}, .texts = {"1", "2"}},
      // Operations: blanks on both sides, between the first two values, the last tested wins.
      {.line = "X 10 -2", .key = "X", .result = 10, .values = {10, -2}, .texts = {"10", "-2"}},
      {.line = "R 4 / 8", .key = "R", .result = 0.5, .values = {0.5}, .texts = {"4"}},
      {.line = "R 10 +", .key = "R", .result = 10, .values = {10}, .texts = {"10"}},
      {.line = "R a + 5", .key = "R", .result = NoValue, .values = {}, .texts = {}},
      {.line = "R 10 + 5 7", .key = "R", .result = 15, .values = {15}, .texts = {"10"}},
      {.line = "R 10 - 5 Y 7 * 2", .key = "R", .result = 50, .values = {50}, .texts = {"10"}},
      {.line = "A 1 + 2 R 10 * 3", .key = "R", .result = 30, .values = {30}, .texts = {"10"}},
      {.line = "R 10 * 5 +1", .key = "R", .result = 55, .values = {55}, .texts = {"10"}},
      // "+v" only after a first value; it ends the reading.
      {.line = "R +5 6", .key = "R", .result = 5, .values = {5, 6}, .texts = {"+5", "6"}},
      {.line = "R 10 +2,5", .key = "R", .result = 12.5, .values = {12.5}, .texts = {"10"}},
      {.line = "R 10 +#3", .key = "R", .result = NoValue, .values = {10}, .texts = {"10"}},
      // An operation whose result leaves the double range is refused, as a division by 0 is.
      {.line = "R 999999 / 1e-320",
       .key = "R",
       .result = 999999,
       .values = {999999, 1e-320},
       .texts = {"999999", "1e-320"}},
      // A sum at the bound of 1e15 or beyond is refused like a division by 0:
      // the values read stay, and the operation still applies.
      {.line = "R 10 +1e308", .key = "R", .result = 10, .values = {10}, .texts = {"10"}},
      {.line = "R 10 +999999999999999", .key = "R", .result = 10, .values = {10}, .texts = {"10"}},
      {.line = "R 2 * 3 +1e308", .key = "R", .result = 6, .values = {6}, .texts = {"2"}},
  };
  for (const auto& c : cases) ExpectRead(daten, c);
  // Every reset happens again in the opposite order of calls.
  for (auto c = cases.rbegin(); c != cases.rend(); ++c) ExpectRead(daten, *c);
}

TEST(KeywordReader, NumberGrammar) {
  World world;
  auto& daten = world.create<TFormaDaten>();
  struct Case {
    std::string token;
    double value;  // NoValue: the reading stops
    std::string text;
  } cases[] = {
      {.token = ".5", .value = 0.5, .text = ".5"},
      {.token = "5.", .value = 5, .text = "5."},
      {.token = "+5", .value = 5, .text = "+5"},
      {.token = "-,5", .value = -0.5, .text = "-.5"},
      {.token = "7,5", .value = 7.5, .text = "7.5"},
      {.token = "1e2", .value = 100, .text = "1e2"},
      {.token = "1E2", .value = 100, .text = "1E2"},
      {.token = "1e+2", .value = 100, .text = "1e+2"},
      {.token = "2.5e-1", .value = 0.25, .text = "2.5e-1"},
      {.token = "-0", .value = 0, .text = "-0"},
      {.token = "007", .value = 7, .text = "007"},
      {.token = "-999999", .value = -999999, .text = "-999999"},
      {.token = "999999.5", .value = NoValue, .text = ""},
      {.token = "1e6", .value = NoValue, .text = ""},
      {.token = "1,2,3", .value = NoValue, .text = ""},
      {.token = "inf", .value = NoValue, .text = ""},
      {.token = "-inf", .value = NoValue, .text = ""},
      {.token = "infinity", .value = NoValue, .text = ""},
      {.token = "nan", .value = NoValue, .text = ""},
      {.token = "+nan", .value = NoValue, .text = ""},
      {.token = "0x10", .value = NoValue, .text = ""},
      {.token = "1e400", .value = NoValue, .text = ""},
      {.token = "1e-400", .value = NoValue, .text = ""},
      {.token = "1e", .value = NoValue, .text = ""},
      {.token = "e5", .value = NoValue, .text = ""},
      {.token = ".", .value = NoValue, .text = ""},
      {.token = "-", .value = NoValue, .text = ""},
      {.token = "+", .value = NoValue, .text = ""},
      {.token = "+-5", .value = NoValue, .text = ""},
      {.token = "--5", .value = NoValue, .text = ""},
      {.token = "++5", .value = NoValue, .text = ""},
      {.token = "1.2.3", .value = NoValue, .text = ""},
      {.token = "12a", .value = NoValue, .text = ""},
      {.token = "1_0", .value = NoValue, .text = ""},
      {.token = ",", .value = NoValue, .text = ""},
      {.token = "5,", .value = 5, .text = "5."},
  };
  for (const auto& c : cases) {
    ReadCase read{"Q " + c.token, "Q", c.value, {}, {}};
    if (c.value != NoValue) {
      read.values = {c.value};
      read.texts = {c.text};
    }
    ExpectRead(daten, read);
    // The limit on magnitudes belongs to the reader, not to the number grammar.
    const bool tooLarge = c.token == "999999.5" || c.token == "1e6";
    double v = 0;
    EXPECT_EQ(keyword::ReadNumber(c.token, v), c.value != NoValue || tooLarge) << c.token;
  }
}

TEST(KeywordReader, VariablesAreRoundedHalfToEvenAndRangeChecked) {
  World world;
  auto& daten = world.create<TFormaDaten>();
  for (std::size_t n = 1; n <= 254; ++n) daten.Variables[n] = 1000.0 + static_cast<double>(n);
  struct Case {
    std::string token;
    double value;  // NoValue: the reading stops
  } cases[] = {
      {.token = "#1", .value = 1001},        {.token = "#254", .value = 1254},    {.token = "#1.5", .value = 1002},
      {.token = "#2.5", .value = 1002},      {.token = "#3.5", .value = 1004},    {.token = "#1.4999", .value = 1001},
      {.token = "#253.6", .value = 1254},    {.token = "#1e1", .value = 1010},    {.token = "#+2", .value = 1002},
      {.token = "-#7", .value = -1007},      {.token = "-#2.5", .value = -1002},  {.token = "#0.5", .value = NoValue},
      {.token = "#0.99", .value = NoValue},  {.token = "#0", .value = NoValue},   {.token = "#254.5", .value = NoValue},
      {.token = "#254.4", .value = NoValue}, {.token = "#255", .value = NoValue}, {.token = "#-1", .value = NoValue},
      {.token = "#", .value = NoValue},      {.token = "-#", .value = NoValue},   {.token = "#a", .value = NoValue},
      {.token = "#2,5", .value = NoValue},   {.token = "#inf", .value = NoValue}, {.token = "#nan", .value = NoValue},
      {.token = "#1e400", .value = NoValue},
  };
  for (const auto& c : cases) {
    ReadCase read{"P " + c.token + " 3", "P", c.value, {}, {}};
    if (c.value != NoValue) {
      read.values = {c.value, 3};
      read.texts = {c.token, "3"};
    }
    ExpectRead(daten, read);
  }
  // A variable's value is taken as it is, beyond the limit of written numbers.
  daten.Variables[9] = 5e6;
  ExpectRead(daten, {"P #9", "P", 5e6, {5e6}, {"#9"}});
}

TEST(KeywordReader, LongLinesStopAtTheLastEntry) {
  World world;
  auto& daten = world.create<TFormaDaten>();
  const std::vector<double> all(1254, 1.0);
  const std::vector<std::string> allTexts(1254, "1");
  ExpectRead(daten, {"D" + Repeat("1", 1300), "D", 1, all, allTexts});

  // An operation clears entries 2..254 only; entries read beyond them stay.
  std::vector<double> values = {15};
  std::vector<std::string> texts = {"10"};
  values.resize(254, NoValue);
  texts.resize(254, "");
  for (int k = 255; k <= 260; ++k) {
    values.push_back(3);
    texts.push_back("3");
  }
  ExpectRead(daten, {"R 10 + 5" + Repeat("3", 258), "R", 15, values, texts});
}

TEST(KeywordReader, DirectWritesAreResetByTheNextCall) {
  World world;
  auto& daten = world.create<TFormaDaten>();
  ExpectRead(daten, {"D 1 2 3", "D", 1, {1, 2, 3}, {"1", "2", "3"}});
  daten.Values[2] += 1000;
  daten.Values[200] = 5;
  daten.Values[1254] = 7;
  daten.ValueTexts[1000] = "x";
  daten.ValueTexts[1254] = "y";
  EXPECT_EQ(static_cast<const TFormaDaten&>(daten).Values[2], 1002);
  ExpectRead(daten, {"D 9", "D", 9, {9}, {"9"}});

  // Entries set by a caller in a loop, as the interpreter does before a run.
  for (std::size_t k = 1; k <= 254; ++k) daten.Values[k] = 0;
  ExpectRead(daten, {"X", "X", NoValue, {}, {}});
}

TEST(KeywordReader, ValueTableResetsOnlyWhatWasWritten) {
  ValueTable<double, 10> table(0.0, -1.0);
  const auto& read = table;
  EXPECT_EQ(read[10], 0.0);
  table.Reset();
  for (std::size_t k = 0; k <= 10; ++k) EXPECT_EQ(read[k], -1.0) << k;
  table[3] = 3;
  table[7] = 7;
  table.Reset(2, 5);
  EXPECT_EQ(read[3], -1.0);
  EXPECT_EQ(read[7], 7.0);
  table[1] = 1;
  table.Reset(1, 10);
  for (std::size_t k = 0; k <= 10; ++k) EXPECT_EQ(read[k], -1.0) << k;
  table[9] = 9;
  table.Reset(2, 5);
  table.Reset();
  EXPECT_EQ(read[9], -1.0);
}

TEST(KeywordReader, ResultsDoNotDependOnTheLocale) {
  World world;
  auto& daten = world.create<TFormaDaten>();
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the locales-all package provides this locale";
  ExpectRead(daten, {"X 1.5 2,25 -3e-1", "X", 1.5, {1.5, 2.25, -0.3}, {"1.5", "2.25", "-3e-1"}});
  ExpectRead(daten, {"R 7,5 / 2", "R", 3.75, {3.75}, {"7.5"}});
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(KeywordReader, ArbitraryTextNeverGivesGarbage) {
  World world;
  auto& daten = world.create<TFormaDaten>();
  const std::string alphabet = " 0123456789.,eE+-#*/xXinfa\t\x01\xC3\xA4";
  std::mt19937 random(12345);
  for (int i = 0; i < 20000; ++i) {
    std::string line;
    const int length = static_cast<int>(random() % 24);
    for (int j = 0; j < length; ++j) line += alphabet[random() % alphabet.size()];
    const std::string key = (i % 3 == 0) ? "" : (i % 3 == 1) ? "X" : "e";
    double result = 0;
    ASSERT_NO_THROW(result = daten.GetKeywordValue(line, key)) << line;
    const auto& d = static_cast<const TFormaDaten&>(daten);
    ASSERT_TRUE(std::isfinite(result)) << line;
    for (std::size_t k = 1; k <= 20; ++k) ASSERT_TRUE(std::isfinite(d.Values[k])) << line;
  }
}

// The reader's steps carried out one by one on copies of the text, as plainly
// as they can be written, to check the reader's shortcuts against.
struct LiteralReading {
  double result = NoValue;
  std::vector<double> values = std::vector<double>(1255, NoValue);
  std::vector<std::string> texts = std::vector<std::string>(1255);
};

std::string TrimAll(std::string s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.erase(0, 1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.pop_back();
  return s;
}

std::string TrimLeadingBlanks(std::string s) {
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}

bool MatchesNumberGrammar(const std::string& s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exponent = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++exponent;
    if (exponent == 0) return false;
  }
  return i == s.size();
}

bool LiteralNumber(std::string s, bool comma, double& value) {
  if (comma) {
    const std::size_t c = s.find(',');
    if (c != std::string::npos) s[c] = '.';
  }
  if (!MatchesNumberGrammar(s)) return false;
  if (s[0] == '+') s.erase(0, 1);
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && ptr == s.data() + s.size();
}

LiteralReading ReadLiterally(std::string line, const std::string& keyword, const std::array<double, 255>& variables) {
  LiteralReading r;
  line = " " + TrimAll(line) + " ";
  const std::string key = " " + TrimAll(keyword);
  const std::size_t at = line.find(key);
  if (at == std::string::npos) return r;
  std::string rest = TrimLeadingBlanks(line.substr(at + key.size()));

  int operation = 0;
  const char* patterns[] = {" + ", " - ", " / ", " * "};
  for (int i = 0; i < 4; ++i) {
    const std::size_t p = rest.find(patterns[i], 1);
    if (p == std::string::npos) continue;
    operation = i + 1;
    rest[p + 1] = ' ';
  }

  int k = 0;
  while (rest.find(' ') != std::string::npos) {
    rest = TrimLeadingBlanks(rest);
    if (r.values[1] != NoValue && !rest.empty() && rest[0] == '+') {
      std::string addend = TrimLeadingBlanks(rest.substr(1));
      addend = TrimAll(addend.substr(0, addend.find(' ')));
      double v;
      if (!LiteralNumber(addend, true, v)) return r;
      r.values[1] += v;
      break;
    }
    if (++k > 1254) break;
    const std::string token = rest.substr(0, rest.find(' '));
    rest.erase(0, token.size());
    if (token.empty()) break;
    const bool negated = token.rfind("-#", 0) == 0;
    if (token[0] == '#' || negated) {
      double n;
      if (!LiteralNumber(token.substr(negated ? 2 : 1), false, n) || n < 1 || n > 254) break;
      const double variable = variables[static_cast<std::size_t>(std::nearbyint(n))];
      r.values[k] = negated ? -variable : variable;
      r.texts[k] = token;
      continue;
    }
    double v;
    std::string text = token;
    if (text.find(',') != std::string::npos) text[text.find(',')] = '.';
    if (!LiteralNumber(token, true, v) || std::fabs(v) > 999999) break;
    r.values[k] = v;
    r.texts[k] = text;
  }
  r.result = r.values[1];

  const double a = r.values[1], b = r.values[2];
  if (operation != 0 && a != NoValue && b != NoValue && !(operation == 3 && b == 0)) {
    const double combined = operation == 1 ? a + b : operation == 2 ? a - b : operation == 3 ? a / b : a * b;
    if (std::isfinite(combined)) {
      r.values[1] = combined;
      for (int i = 2; i <= 254; ++i) {
        r.values[i] = NoValue;
        r.texts[i].clear();
      }
      r.result = combined;
    }
  }
  return r;
}

TEST(KeywordReader, AgreesWithTheStepsCarriedOutLiterally) {
  World world;
  auto& daten = world.create<TFormaDaten>();
  std::mt19937 random(2024);
  for (std::size_t n = 1; n <= 254; ++n) daten.Variables[n] = static_cast<double>(random() % 2001) / 8.0 - 125.0;
  const std::vector<std::string> fragments = {
      "X",   "Y",   "R",    "X10", "Y-5",  "RD2",  "10",   "-3",  "2,5",   "1,2,3", ".5",   "5.",  "+5",   "+a",
      "1e2", "1e",  "inf",  "#3",  "-#7",  "#2.5", "#300", "#0",  "+",     "-",     "*",    "/",   "+2",   "0",
      "-0",  "7,",  "1e400", "999999", "1000000", "x", "G1", "\t", "  ", "+#3", "--1", "#", "-#", ";", "(a)"};
  const std::vector<std::string> keys = {"X", "Y", "R", "RD", "", " X ", "G1 X", "#"};
  const auto& tables = static_cast<const TFormaDaten&>(daten);
  for (int i = 0; i < 30000; ++i) {
    std::string line;
    const int words = static_cast<int>(random() % 9);
    for (int w = 0; w < words; ++w) line += (random() % 4 ? " " : "") + fragments[random() % fragments.size()];
    const std::string& key = keys[random() % keys.size()];
    const LiteralReading want = ReadLiterally(line, key, daten.Variables);
    const double got = daten.GetKeywordValue(line, key);
    ASSERT_EQ(got, want.result) << "line \"" << line << "\", keyword \"" << key << "\"";
    for (std::size_t k = 1; k <= 1254; ++k) {
      ASSERT_EQ(tables.Values[k], want.values[k]) << "line \"" << line << "\", keyword \"" << key << "\", entry " << k;
      ASSERT_EQ(tables.ValueTexts[k], want.texts[k]) << "line \"" << line << "\", keyword \"" << key << "\", entry " << k;
    }
  }
}

// A reader that found the keyword itself (the contour compiler) hands over
// only what follows it; it must read exactly what GetKeywordValue reads from
// the keyword's place on.
TEST(KeywordReader, ReadingAfterAFoundKeywordAgreesWithTheSearch) {
  World world;
  auto& daten = world.create<TFormaDaten>();
  std::mt19937 random(77);
  for (std::size_t n = 1; n <= 254; ++n) daten.Variables[n] = static_cast<double>(random() % 2001) / 8.0 - 125.0;
  const std::vector<std::string> fragments = {"X",  "Y",  "RD", "X10", "Y-5", "10",  "-3", "2,5", "+5", "+a", "#3",
                                              "-#7", "+", "-",  "*",   "/",   "+2",  "0",  "x",   "\t", "  ", "\x01",
                                              "1e2", "1e400", "1000000", ".5"};
  const std::vector<std::string> keys = {"X", "Y", "RD", "#3"};
  const auto& tables = static_cast<const TFormaDaten&>(daten);
  std::vector<double> values(1255);
  std::vector<std::string> texts(1255);
  int found = 0;
  for (int i = 0; i < 30000; ++i) {
    std::string line = " ";
    const int words = static_cast<int>(random() % 9);
    for (int w = 0; w < words; ++w) line += fragments[random() % fragments.size()] + (random() % 4 ? " " : "");
    const std::string& key = keys[random() % keys.size()];
    std::size_t at = line.find(" " + key);
    if (at == std::string::npos) continue;
    ++found;
    const std::string from = line.substr(at);
    const double want = daten.GetKeywordValue(from, key);
    for (std::size_t k = 1; k <= 1254; ++k) values[k] = tables.Values[k], texts[k] = tables.ValueTexts[k];
    const double got = daten.GetValueAfterKeyword(std::string_view(line).substr(at + 1 + key.size()));
    ASSERT_EQ(got, want) << "line \"" << line << "\", keyword \"" << key << "\"";
    for (std::size_t k = 1; k <= 1254; ++k) {
      ASSERT_EQ(tables.Values[k], values[k]) << "line \"" << line << "\", keyword \"" << key << "\", entry " << k;
      ASSERT_EQ(tables.ValueTexts[k], texts[k]) << "line \"" << line << "\", keyword \"" << key << "\", entry " << k;
    }
  }
  EXPECT_GT(found, 4000);
}

}  // namespace keyword_reader_test

// The M column of the process table as a machinist fills it: "M3" is the word
// the control reads, and stands for the value 3.
TEST(KeywordReader, LetteredValuesReadAsTheirNumbers) {
  World world;
  auto& daten = world.create<TFormaDaten>();
  const struct {
    const char* name;
    const char* line;
    std::vector<double> values;
  } cases[] = {
      {"a plain value", " M=3", {3}},
      {"the word with its letter", " M=M3", {3}},
      {"lower case, two words", " M=m4 M08", {4, 8}},
      {"letters and numbers mixed", " M=3 M8", {3, 8}},
      {"a letter alone is no value", " M=M", {}},
      {"another letter is no value", " M=S3", {}},
      {"the keyword must be there", " S=M3", {}},
      {"the letter inside a word stays", " M=3M", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double first = daten.GetLetteredValue(c.line, " M=", 'M');
    EXPECT_EQ(first, c.values.empty() ? NoValue : c.values[0]);
    for (std::size_t k = 0; k < c.values.size(); ++k) EXPECT_EQ(daten.Values[k + 1], c.values[k]) << "value " << k + 1;
    EXPECT_EQ(daten.Values[c.values.size() + 1], NoValue);
  }
}
