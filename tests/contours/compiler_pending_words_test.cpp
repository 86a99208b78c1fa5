// The words whose operations are built separately (corners, repetitions,
// transformations, offsets, approach moves, shapes, engraving): each row
// states what a line with the word does now. A row changes when its word is
// carried out.
#include <string>
#include <vector>

#include "compile_helpers.h"

using namespace compiletest;

TEST(ContourCompilerPendingWords, LinesWithTheseWordsMakeNoElementsAndNoError) {
  const std::vector<Elem> corner{L(0, 0, 10, 0), L(10, 0, 10, 10)};
  struct Case {
    const char* word;
    std::string text;
    std::vector<Elem> want;
    std::vector<std::string> transformLines = {};
  } cases[] = {
      {"RDM", "x0 y0\nrdm2\nx10 y0\nx10 y10", corner},
      {"CFM", "x0 y0\ncfm2\nx10 y0\nx10 y10", corner},
      {"RD", "x0 y0\nx10 y0 rd2\nx10 y10", corner},
      {"CF", "x0 y0\nx10 y0 cf2\nx10 y10", corner},
      {"C", "x0 y0\nx10 y0 c2\nx10 y10", corner},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.geom.TransformLines = c.transformLines;
    EXPECT_EQ(f.Compile(c.text), CompileStatus::Done) << c.word;
    EXPECT_EQ(f.error, "") << c.word;
    EXPECT_TRUE(SameElements(f.geom, c.want)) << c.word;
  }
}
