// The words whose operations are built separately (corners, repetitions,
// transformations, offsets, approach moves, shapes, engraving): each row
// states what a line with the word does now. A row changes when its word is
// carried out.
#include <string>
#include <vector>

#include "compile_helpers.h"

using namespace compiletest;

TEST(ContourCompilerPendingWords, LinesWithTheseWordsMakeNoElementsAndNoError) {
  const std::string base = "x0 y0\nx10 y0\n";
  const std::vector<Elem> line{L(0, 0, 10, 0)};
  const std::vector<Elem> square{L(0, 0, 20, 0, 1, 1), L(20, 0, 20, 20, 1, 1)};
  struct Case {
    const char* word;
    std::string text;
    std::vector<Elem> want;
    std::vector<std::string> transformLines = {};
  } cases[] = {
      {"ENGRAVING", base + "engraving x0 y20 a0 r0 h5 {AB}", line},
      {"CIRCULAR", base + "circular x50 y0 r10 p4", line},
      {"RECTANGULAR", base + "rectangular x50 y0 lx40 ly20 r0 p5", line},
      {"FREPZ", base + "frepz 0 0 -10 2", line},
      {"FREPE", "g41\nx0 y0\nx20 y0\nx20 y20\nfrepe 5", square},
      {"FE", "g41\nx0 y0\nx20 y0\nx20 y20\nfe 2", square},
      {"FL", base + "fl 5 180 5 0", line},
      {"FRL", "g41\nx0 y0\nx20 y0\nx20 y20\nfrl 5 90", square},
      {"FR", base + "fr 5 0", line},
      {"DRILLING", "x0 y0\nx-20 y0 drilling q5 p1", {L(0, 0, -20, 0)}},
      {"TAPPING", "x0 y0\nx-20 y0 tapping m1.5", {L(0, 0, -20, 0)}},
      {"THREAD", "x0 y10\nx-30 y10 thread m1.5 h-1 p4", {L(0, 10, -30, 10)}},
      {"SLOT", "x-10 y0\nx-20 y0 slot m3 e0.2 h5", {L(-10, 0, -20, 0)}},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.geom.TransformLines = c.transformLines;
    EXPECT_EQ(f.Compile(c.text), CompileStatus::Done) << c.word;
    EXPECT_EQ(f.error, "") << c.word;
    EXPECT_TRUE(SameElements(f.geom, c.want)) << c.word;
  }
}
