#include "dxf/dxf_pairs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dxf_pairs_test {

// The pairs of a text as "code=value@line", then "broken@line" when they
// broke.
std::vector<std::string> PairsOf(const std::string& bytes) {
  dxf::PairReader reader(bytes);
  std::vector<std::string> out;
  for (dxf::Pair p; reader.Next(p);)
    out.push_back(std::to_string(p.Code) + "=" + std::string(p.Value) + "@" + std::to_string(p.Line));
  if (reader.Broken()) out.push_back("broken@" + std::to_string(reader.BrokenLine()));
  return out;
}

TEST(DxfPairs, CodesAndValuesWhateverTheLineEnds) {
  struct Case {
    std::string bytes;
    std::vector<std::string> pairs;
  } cases[] = {
      {"0\nLINE\n 10\n1.5\n", {"0=LINE@1", "10=1.5@3"}},
      // CR LF, CR and LF mixed; a value keeps its blanks.
      {"  0\r\nLINE\r 10\n 1.5 \r\n", {"0=LINE@1", "10= 1.5 @3"}},
      // An empty value is a value; the last line needs no line end.
      {"1\n\n8\nCUT", {"1=@1", "8=CUT@3"}},
      // Blank lines after the last pair end the file.
      {"0\nEOF\n\n \r\n\n", {"0=EOF@1"}},
      // A code that is no integer breaks the pairs there.
      {"0\nLINE\n10.0\n5\n", {"0=LINE@1", "broken@3"}},
      {"0\nLINE\nx\n5\n", {"0=LINE@1", "broken@3"}},
      {"0\nLINE\n\n5\n", {"0=LINE@1", "broken@3"}},
      {"99999999999\nA\n", {"broken@1"}},
      // A code without its value line.
      {"0\nLINE\n10\n", {"0=LINE@1", "broken@3"}},
      {"0\nLINE\n10", {"0=LINE@1", "broken@3"}},
      {"AutoCAD Binary DXF\r\n\x1a", {"broken@1"}},
      {"", {}},
      {"-1\nX\n+5\nY\n", {"-1=X@1", "broken@3"}},
  };
  for (const Case& c : cases) EXPECT_EQ(PairsOf(c.bytes), c.pairs) << c.bytes;
}

TEST(DxfPairs, NextPairInView) {
  dxf::PairReader reader("0\nLINE\n8\nA\n");
  ASSERT_NE(reader.Peek(), nullptr);
  EXPECT_EQ(reader.Peek()->Value, "LINE");
  dxf::Pair p;
  ASSERT_TRUE(reader.Next(p));
  ASSERT_NE(reader.Peek(), nullptr);
  EXPECT_EQ(reader.Peek()->Code, 8);
  ASSERT_TRUE(reader.Next(p));
  EXPECT_EQ(reader.Peek(), nullptr);
  EXPECT_FALSE(reader.Next(p));
  EXPECT_FALSE(reader.Broken());
}

TEST(DxfPairs, LinesCountedAsTheFileHasThem) {
  struct Case {
    std::string bytes;
    std::int64_t lines;
  } cases[] = {
      {"", 0}, {"a", 1}, {"a\n", 1}, {"a\nb", 2}, {"a\r\nb\r\n", 2}, {"a\rb\r", 2},
      {"a\r\n\rb\n\nc", 5}, {"\n", 1}, {"\r\n\r\n", 2}, {"\n\r", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(dxf::CountLines(c.bytes), c.lines) << c.bytes;
}

TEST(DxfPairs, NumbersAreFiniteAndBelowTheBound) {
  struct Case {
    const char* text;
    bool number;
    double value;
  } cases[] = {
      {"1.5", true, 1.5},       {"  -2e3 ", true, -2000},  {".5", true, 0.5},      {"5.", true, 5},
      {"65535.0", true, 65535}, {"9.99e14", true, 9.99e14}, {"1e15", false, 0},    {"-1e15", false, 0},
      {"1e400", false, 0},      {"nan", false, 0},          {"inf", false, 0},     {"-infinity", false, 0},
      {"12abc", false, 0},      {"", false, 0},             {"  ", false, 0},      {"0x10", false, 0},
      {"1,5", false, 0},        {"1 5", false, 0},
  };
  for (const Case& c : cases) {
    double v = -7;
    EXPECT_EQ(dxf::ReadNumber(c.text, v), c.number) << c.text;
    EXPECT_EQ(v, c.number ? c.value : -7) << c.text;
  }
}

}  // namespace dxf_pairs_test
