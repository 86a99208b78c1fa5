// The repetition words: REPL, REPA, FREP, FREPL and FREPA.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "compile_helpers.h"

namespace repetitions_test {

using namespace compiletest;

// An element by its points, for arcs whose angles may come out a whole turn
// apart: type, start, end, and for an arc its centre and signed radius.
struct Trace {
  // cx, cy and r default to 0 and stay 0 for every element that is not an arc (type 2); type is
  // compared against ElementType.
  double type, sx, sy, ex, ey, cx = 0, cy = 0, r = 0;
};

::testing::AssertionResult SameTraces(const TFormaGeom& geom, const std::vector<Trace>& want) {
  std::vector<Trace> got;
  for (int i = 1; i <= geom.ElementCount; ++i) {
    const auto* e = geom.Element(i);
    if (!e) continue;
    const auto& g = e->Geometry;
    Trace t{e->ElementType, 0, 0, 0, 0};
    // The end points come from the element's five geometry values, so an arc is compared by where
    // it starts and ends rather than by its stored angles.
    GeometryKernel::ElementEndPoints(e->ElementType, g[0], g[1], g[2], g[3], g[4], t.sx, t.sy, t.ex, t.ey);
    if (e->ElementType == 2) t.cx = g[0], t.cy = g[1], t.r = g[2];
    got.push_back(t);
  }
  // The lists must match in length and order, with every coordinate equal to within 1e-9.
  bool same = got.size() == want.size();
  for (std::size_t k = 0; same && k < want.size(); ++k) {
    const Trace &a = got[k], &b = want[k];
    same = a.type == b.type && std::fabs(a.sx - b.sx) < 1e-9 && std::fabs(a.sy - b.sy) < 1e-9 &&
           std::fabs(a.ex - b.ex) < 1e-9 && std::fabs(a.ey - b.ey) < 1e-9 && std::fabs(a.cx - b.cx) < 1e-9 &&
           std::fabs(a.cy - b.cy) < 1e-9 && std::fabs(a.r - b.r) < 1e-9;
  }
  if (same) return ::testing::AssertionSuccess();
  // On failure the message lists every traced element that was got, for comparison with the
  // expected list.
  std::ostringstream s;
  for (const Trace& t : got)
    s << "  " << t.type << ": (" << t.sx << ", " << t.sy << ") -> (" << t.ex << ", " << t.ey << ") c(" << t.cx << ", "
      << t.cy << ") r" << t.r << "\n";
  return ::testing::AssertionFailure() << "got:\n" << s.str();
}

TEST(ContourRepetitions, RepeatEndToStart) {
  // repl n appends n copies, each shifted by the contour's end minus its start:
  // (0,0)-(10,0)-(10,5) moves by (10,5) twice, and ix1 goes on from (30,15). A closed contour has
  // no shift and is refused, as are counts 0 and 101, a missing count and an empty contour, whose
  // error names contour 3.
  CheckTexts({
      // Copies keep their source's kind; as fresh records they carry no feed.
      {.text = "x0 y0\nf50\nx10 y0\ny5\nrepl 2\nix1",
       .want = {L(0, 0, 10, 0, 1, 0, 50), L(10, 0, 10, 5, 1, 0, 50), L(10, 5, 20, 5), L(20, 5, 20, 10), L(20, 10, 30, 10),
        L(30, 10, 30, 15), L(30, 15, 31, 15, 1, 0, 50)}},
      {.text = "x0 y0\nx10 y0\nrepl 1", .want = {L(0, 0, 10, 0), L(10, 0, 20, 0)}},
      {.text = "x0 y0\nx10 y0\nx0 y0\nrepl 2", .want = {L(0, 0, 10, 0), L(10, 0, 0, 0)}, .error = "1   :   ( repl 2 )"},
      {.text = "x0 y0\nx10 y0\nrepl 0", .want = {L(0, 0, 10, 0)}, .error = "1   :   ( repl 0 )"},
      {.text = "x0 y0\nx10 y0\nrepl 101", .want = {L(0, 0, 10, 0)}, .error = "1   :   ( repl 101 )"},
      {.text = "x0 y0\nx10 y0\nrepl", .want = {L(0, 0, 10, 0)}, .error = "1   :   ( repl )"},
      {.text = "%3\nx0 y0\nrepl 2", .want = {}, .error = "3   :   ( repl 2 )"},
  });
}

// repa cx cy n turns each copy by the angle the contour sweeps about (cx, cy) from start to end:
// 90° for (10,0) to (0,10), so three copies of the quarter arc close the circle, and the clockwise
// third case turns by −90°.
TEST(ContourRepetitions, RepeatRotatedAboutACentre) {
  struct RotCase {
    const char* text;
    std::vector<Trace> want;
  } cases[] = {
      // A quarter arc repeated three times closes the circle.
      {"x10 y0\nx0 y10 b10\nrepa 0 0 3",
       {{2, 10, 0, 0, 10, 0, 0, 10},
        {2, 0, 10, -10, 0, 0, 0, 10},
        {2, -10, 0, 0, -10, 0, 0, 10},
        {2, 0, -10, 10, 0, 0, 0, 10}}},
      {"x10 y0\nx0 y0\nx0 y10\nrepa 0 0 2",
       {{1, 10, 0, 0, 0}, {1, 0, 0, 0, 10}, {1, 0, 10, 0, 0}, {1, 0, 0, -10, 0}, {1, -10, 0, 0, 0}, {1, 0, 0, 0, -10}}},
      // Clockwise from start to end: the copies turn clockwise.
      {"x0 y10\nx0 y0\nx10 y0\nrepa 0 0 1\nix-5", {{1, 0, 10, 0, 0}, {1, 0, 0, 10, 0}, {1, 10, 0, 0, 0},
                                                    {1, 0, 0, 0, -10}, {1, 0, -10, -5, -10}}},
  };
  for (const auto& c : cases) {
    Fixture f;
    EXPECT_EQ(f.Compile(c.text), CompileStatus::Done) << c.text;
    EXPECT_EQ(f.error, "") << c.text;
    EXPECT_TRUE(SameTraces(f.geom, c.want)) << c.text;
  }
}

TEST(ContourRepetitions, RepeatRotatedCopiesAreFinished) {
  // The copies take the compilation's feed and their source's kind.
  CheckTexts({
      {.text = "g41\nx10 y0\nf20\nx0 y0\nx0 y10\nrepa 0 0 1",
       .want = {L(10, 0, 0, 0, 1, 1, 20), L(0, 0, 0, 10, 1, 1, 20), L(0, 10, 0, 0, 1, 1, 20), L(0, 0, -10, 0, 1, 1, 20)}},
  });
}

TEST(ContourRepetitions, RepeatRotatedRefusals) {
  // The centre (2, 1) lies sqrt(65) from the start (10, 0) but sqrt(85) from the end (0, 10); it
  // is refused, while (0, 0), equally far from both, is accepted above.
  const std::string part = "x10 y0\nx0 y0\nx0 y10\n";
  const std::vector<Elem> kept{L(10, 0, 0, 0), L(0, 0, 0, 10)};
  CheckTexts({
      {.text = (part + "repa 2 1 3").c_str(), .want = kept, .error = "1   :   ( repa 2 1 3 )"},
      {.text = "x0 y0\nx10 y0\nx0 y0\nrepa 5 5 1",
       .want = {L(0, 0, 10, 0), L(10, 0, 0, 0)},
       .error = "1   :   ( repa 5 5 1 )"},
      {.text = (part + "repa 0 0").c_str(), .want = kept, .error = "1   :   ( repa 0 0 )"},
      {.text = (part + "repa 0 0 0").c_str(), .want = kept, .error = "1   :   ( repa 0 0 0 )"},
      {.text = (part + "repa 0 0 101").c_str(), .want = kept, .error = "1   :   ( repa 0 0 101 )"},
      {.text = (part + "repa 0").c_str(), .want = kept, .error = "1   :   ( repa 0 )"},
      {.text = "%4\nx0 y0\nrepa 0 0 1", .want = {}, .error = "4   :   ( repa 0 0 1 )"},
  });
}

TEST(ContourRepetitions, ShiftedCopies) {
  // frep dx dy appends one copy moved by (dx, dy), with dy 0 when left out; frepl dx dy n appends
  // n copies moved by 1 to n steps, one copy when n is left out.
  CheckTexts({
      // Each FREP copies the contour as it stood at the first FREP.
      {.text = "x0 y0\nx10 y0\nfrep 0 5\nfrep 0 10\nix1",
       .want = {L(0, 0, 10, 0), L(0, 5, 10, 5), L(0, 10, 10, 10), L(10, 10, 11, 10)}},
      {.text = "x0 y0\nx10 y0\nfrep 3", .want = {L(0, 0, 10, 0), L(3, 0, 13, 0)}},
      {.text = "x0 y0\nx10 y0\nfrep 0 0", .want = {L(0, 0, 10, 0)}, .error = "1   :   ( frep 0 0 )"},
      {.text = "x0 y0\nx10 y0\nfrep", .want = {L(0, 0, 10, 0)}, .error = "1   :   ( frep )"},
      {.text = "x0 y0\nx10 y0\nfrepl 0 5 2", .want = {L(0, 0, 10, 0), L(0, 5, 10, 5), L(0, 10, 10, 10)}},
      {.text = "x0 y0\nx10 y0\nfrepl 0 5", .want = {L(0, 0, 10, 0), L(0, 5, 10, 5)}},
      {.text = "x0 y0\nx10 y0\nfrepl 0 5 0", .want = {L(0, 0, 10, 0)}, .error = "1   :   ( frepl 0 5 0 )"},
      {.text = "x0 y0\nx10 y0\nfrepl 0 5 101", .want = {L(0, 0, 10, 0)}, .error = "1   :   ( frepl 0 5 101 )"},
      {.text = "x0 y0\nx10 y0\nfrepl", .want = {L(0, 0, 10, 0)}, .error = "1   :   ( frepl )"},
      {.text = "%5\nx0 y0\nfrepl 1 1", .want = {}, .error = "5   :   ( frepl 1 1 )"},
  });
}

TEST(ContourRepetitions, RotatedCopies) {
  // frepa cx cy angle n appends n copies turned about (cx, cy) by 1 to n times the angle in
  // degrees: 90 twice turns (10,0)-(20,0) onto the y axis, then onto the negative x axis. Unlike
  // frepl, leaving out n is refused, and so is angle 0.
  CheckTexts({
      {.text = "x10 y0\nx20 y0\nfrepa 0 0 90 2", .want = {L(10, 0, 20, 0), L(0, 10, 0, 20), L(-10, 0, -20, 0)}},
      {.text = "x10 y0\nx20 y0\nfrepa 10 0 180 1", .want = {L(10, 0, 20, 0), L(10, 0, 0, 0)}},
      // Copies are fresh records (no feed); the contour's kind reaches them at
      // the end of the contour.
      {.text = "g41\nx10 y0\nf100\nx20 y0\nfrepa 0 0 90 1",
       .want = {L(10, 0, 20, 0, 1, 1, 100), L(0, 10, 0, 20, 1, 1)}},
      {.text = "x10 y0\nx20 y0\nfrepa 0 0 90", .want = {L(10, 0, 20, 0)}, .error = "1   :   ( frepa 0 0 90 )"},
      {.text = "x10 y0\nx20 y0\nfrepa 0 0 0 2", .want = {L(10, 0, 20, 0)}, .error = "1   :   ( frepa 0 0 0 2 )"},
      {.text = "x10 y0\nx20 y0\nfrepa 0 0 90 101", .want = {L(10, 0, 20, 0)}, .error = "1   :   ( frepa 0 0 90 101 )"},
  });
}

TEST(ContourRepetitions, FullStoreIsAnErrorOfTheRepeatingLine) {
  // 40,804 elements, and two more copies of them do not fit.
  std::string text = "x0 y0\nx1 y0\nx1 y1\n";
  // Two elements, then each repl n multiplies the count by n + 1: 2 × 101 = 202, × 101 = 20,402, ×
  // 2 = 40,804; repl 2 would need 122,412.
  text += "repl 100\nrepl 100\nrepl 1\nrepl 2\n";
  Fixture f;
  // The compilation still finishes; the refusal appears only in f.error, which names contour 1.
  ASSERT_EQ(f.Compile(text), CompileStatus::Done);
  EXPECT_EQ(f.geom.ElementCount, TFormaGeom::MaxElements);
  EXPECT_EQ(f.error, "1   :   ( repl 2 )");
}

}  // namespace repetitions_test
