#include <cmath>
#include <string>
#include <vector>

#include "compile_helpers.h"

namespace moves_test {

using namespace compiletest;

const double r3 = std::sqrt(3.0);

TEST(ContourMoves, AbsolutePolarAndIncrementalPoints) {
  CheckTexts({
      {.text = "x0 y0\nx10 y0\ny10", .want = {L(0, 0, 10, 0), L(10, 0, 10, 10)}},
      {.text = "x0 y0\nx0 y0\nx5 y0", .want = {L(0, 0, 5, 0)}},
      {.text = "X0 Y0\nX 5", .want = {L(0, 0, 5, 0)}},
      {.text = "x0 y0\nx100 45", .want = {L(0, 0, 100, 100)}},
      {.text = "x0 y0\nx100 10 20", .want = {L(0, 0, 100, 25)}},
      {.text = "x0 y0\nx100 45 y7", .want = {L(0, 0, 100, 7)}},
      {.text = "x0 y0\ny10 45", .want = {L(0, 0, 10, 10)}},
      {.text = "x0 y0\nw10", .want = {L(0, 0, 0, 5)}},
      {.text = "x0 y0\niw10", .want = {L(0, 0, 0, 10)}},
      {.text = "v0 w0\nv-20\nw10 45", .want = {L(0, 0, -20, 0), L(-20, 0, -15, 5)}},
      {.text = "x0 y0\nix10\niy5\nix5 45\niy10 45",
       .want = {L(0, 0, 10, 0), L(10, 0, 10, 5), L(10, 5, 15, 10), L(15, 10, 25, 20)}},
      {.text = "x0 y0\nix1 iy2 ix3 iy4", .want = {L(0, 0, 4, 6)}},
      {.text = "x0 y0\niv2 20 10", .want = {L(0, 0, 2, 2)}},
      {.text = "x0 y0\nl10 90\nl10 0 l5 0", .want = {L(0, 0, 0, 10), L(0, 10, 15, 10)}},
      {.text = "x0 y0\nx10 l5 0 l1=2", .want = {L(0, 0, 10, 0)}},
      // An angle after X on the contour's first point is left out.
      {.text = "x10 45 y0\nx20", .want = {L(10, 0, 20, 0)}},
  });
}

TEST(ContourMoves, ConstructedPoints) {
  CheckTexts({
      {.text = "x0 y0\nll 0 0 45 10 0 135", .want = {L(0, 0, 5, 5)}},
      {.text = "x0 y0\nlc 0 0 0 5 0 1", .want = {L(0, 0, 4, 0)}},
      {.text = "x0 y0\nlc 0 0 0 5 0 1 2", .want = {L(0, 0, 6, 0)}},
      {.text = "x0 y0\ncc 0 0 10 10 0 10", .want = {L(0, 0, 5, -5 * r3)}},
      {.text = "x0 y0\ncc 0 0 10 10 0 10 2", .want = {L(0, 0, 5, 5 * r3)}},
      // A corner point from the direction here and the point of the next line.
      {.text = "x0 y0\na0 90\nx20 y10", .want = {L(0, 0, 20, 0), L(20, 0, 20, 10)}},
      {.text = "x0 y0\na90 0\nv-10 w30 ; comment", .want = {L(0, 0, 0, 15), L(0, 15, -10, 15)}},
  });
}

TEST(ContourMoves, ArcsThroughTwoPoints) {
  CheckTexts({
      {.text = "x0 y0\nx10 y0 b5", .want = {A(5, 0, 5, pi, 0)}},
      {.text = "x0 y0\nx10 y0 b10", .want = {A(5, 5 * r3, 10, 4 * pi / 3, 5 * pi / 3)}},
      {.text = "x0 y0\nx10 y0 b10 2", .want = {A(5, -5 * r3, 10, 2 * pi / 3, pi / 3)}},
      {.text = "x0 y0\nx10 y0 b-10", .want = {A(5, -5 * r3, -10, 2 * pi / 3, pi / 3)}},
      {.text = "x0 y0\nx10 y0 b-10 2", .want = {A(5, 5 * r3, -10, 4 * pi / 3, 5 * pi / 3)}},
      // Without a current point B is left out.
      {.text = "b5\nx0 y0\nx10 y0", .want = {L(0, 0, 10, 0)}},
  });
}

TEST(ContourMoves, TangentsOfBaseCircles) {
  const double c30 = std::cos(pi / 6);
  CheckTexts({
      // The tangent to the circle of radius 5 about (10, 0), then an arc
      // about it from where that tangent touched to where the next leaves.
      {.text = "x0 y0\nx10 y0 r5\nx10 y10",
       .want = {L(0, 0, 7.5, -5 * c30), A(10, 0, 5, -2 * pi / 3, pi / 6), L(10 + 5 * c30, 2.5, 10, 10)}},
      {.text = "x0 y0\nx10 y0 r-5\nx10 y10",
       .want = {L(0, 0, 7.5, 5 * c30), A(10, 0, -5, 2 * pi / 3, 5 * pi / 6), L(10 - 5 * c30, 2.5, 10, 10)}},
  });
}

TEST(ContourMoves, TangentConstructions) {
  CheckTexts({
      {.text = "x0 y0\nx100 y50 ar0 50", .want = {L(0, 0, 50, 0), A(50, 50, 50, 3 * pi / 2, 0)}},
      {.text = "x0 y0\nx100 y50 ar0 50 2", .want = {L(0, 0, 150, 0), A(150, 50, 50, 3 * pi / 2, pi)}},
      {.text = "x0 y0\nx100 y50 ra50 0", .want = {A(50, 0, -50, pi, pi / 2), L(50, 50, 100, 50)}},
      // The second solution touches the line behind the previous point's foot.
      {.text = "x0 y0\nx100 y50 ra50 0 2", .want = {A(-50, 0, -50, 0, pi / 2), L(-50, 50, 100, 50)}},
      {.text = "x0 y50\nx100 y0 ra50 0", .want = {A(50, 50, 50, pi, 3 * pi / 2), L(50, 0, 100, 0)}},
  });
}

TEST(ContourMoves, IsoMoves) {
  CheckTexts({
      {.text = "g1 x0 y0\nx10 y0\ng2 x20 y0 i5 j0\ng3 x30 y0 r5\ng91 g1 x5 y5",
       .want = {L(0, 0, 10, 0), A(15, 0, -5, pi, 0), A(25, 0, 5, pi, 0), L(30, 0, 35, 5)}},
      {.text = "g1 x0 y0\ng3 x10 y0 r-10", .want = {A(5, -5 * r3, 10, 2 * pi / 3, pi / 3)}},
      {.text = "g1 x0 y0\ng2 x10 y0 i5 j5", .want = {A(5, 5, -std::sqrt(50.0), 5 * pi / 4, 7 * pi / 4)}},
      // Centre offsets win over R.
      {.text = "g1 x0 y0\ng2 x10 y0 i5 j0 r-20", .want = {A(5, 0, -5, pi, 0)}},
      // The turning plane: Z along the axis, X on the diameter.
      {.text = "g0 x20 z0\nz-10\nx30 z-20\ng2 z-30 x30 k-5 i0",
       .want = {L(0, 10, -10, 10), L(-10, 10, -20, 15), A(-25, 15, -5, 0, pi)}},
      {.text = "g1 x0 y0\nx10 a45", .want = {L(0, 0, 10, 10)}},
      {.text = "g1 x0 y0\ny10 a0 45", .want = {L(0, 0, 10, 10)}},
      // G0 is no rapid move here.
      {.text = "g0 x0 y0\ng0 x10 y0", .want = {L(0, 0, 10, 0)}},
      // Until a line gives both coordinates the words are read as usual.
      {.text = "g1 x5\ny0\nx10 y0\nx20", .want = {L(5, 0, 10, 0), L(10, 0, 20, 0)}},
  });
}

TEST(ContourMoves, FeedsAndRapids) {
  CheckTexts({
      {.text = "f200\nx0 y0\nx10 y0\nf-50 y5", .want = {L(0, 0, 10, 0, 1, 0, 200), L(10, 0, 10, 5, 1, 0, 50)}},
      {.text = "f100\nx0 y0\nx10 y0 max\nx20 y0", .want = {L(0, 0, 10, 0, 1, 0, NoValue), L(10, 0, 20, 0, 1, 0, 100)}},
      {.text = "x0 y0\nx10 y0 b5 max\nx20 y0 max", .want = {A(5, 0, 5, pi, 0), L(10, 0, 20, 0, 1, 0, NoValue)}},
      // A start point makes no element: its MAX is not passed on to the cut
      // that follows.
      {.text = "f100\nx0 y0 max\nx10 y0\nx20 y0 max",
       .want = {L(0, 0, 10, 0, 1, 0, 100), L(10, 0, 20, 0, 1, 0, NoValue)}},
      {.text = "x0 y0\nx0 y0 max\nx10 y0", .want = {L(0, 0, 10, 0)}},
  });
  // MAX on a line whose first element is an arc about the previous point's
  // base circle leaves every element of the line at the normal feed.
  Fixture f;
  ASSERT_EQ(f.Compile("f100\nx0 y0\nx10 y0 r2\nx20 y0 max"), CompileStatus::Done);
  ASSERT_EQ(f.geom.ElementCount, 3);
  EXPECT_EQ(f.geom.Element(2)->ElementType, 2);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(f.geom.Element(i)->Feed, 100) << i;
}

TEST(ContourMoves, ErrorsNameTheContourAndTheLine) {
  struct Error {
    const char* text;
    std::string error;
  } cases[] = {
      {"x", "0   :   ( x )"},
      {"x0 y0\nx10 y0\nx20 b", "1   :   ( x20 b )"},
      {"x0 y0\nx10 y0 b0", "0   :   ( x10 y0 b0 )"},
      {"x0 y0\nll 0 0 0 10 0 0", "0   :   ( ll 0 0 0 10 0 0 )"},
      {"x0 y0\nll 0 0 0 10 0", "0   :   ( ll 0 0 0 10 0 )"},
      {"x0 y0\nlc 0 0 0 5 5 1", "0   :   ( lc 0 0 0 5 5 1 )"},
      {"x0 y0\nlc 0 0 0 5 0", "0   :   ( lc 0 0 0 5 0 )"},
      {"x0 y0\ncc 0 0 1 10 0 1", "0   :   ( cc 0 0 1 10 0 1 )"},
      {"x0 y0\nx10 0 5", "0   :   ( x10 0 5 )"},
      {"x0 y0\nx10 90", "0   :   ( x10 90 )"},
      {"x0 y0\ny10 0", "0   :   ( y10 0 )"},
      {"ix10", "0   :   ( ix10 )"},
      {"x0 y0\nix10 0", "0   :   ( ix10 0 )"},
      {"x0 y0\nix10 90", "0   :   ( ix10 90 )"},
      {"x0 y0\niy10 0", "0   :   ( iy10 0 )"},
      {"x0 y0\niy10 90", "0   :   ( iy10 90 )"},
      {"x0 y0\nix", "0   :   ( ix )"},
      {"x0 y0\nl10", "0   :   ( l10 )"},
      {"x0 y0\nx10 y10 ar0 3", "0   :   ( x10 y10 ar0 3 )"},
      {"x0 y0\nx10 y10 ar0", "0   :   ( x10 y10 ar0 )"},
      {"x0 y0\nx100 y50 ra0 0", "0   :   ( x100 y50 ra0 0 )"},
      {"x0 y0\nx10 y0\na0 90", "1   :   ( a0 90 )"},
      {"x0 y0\nx5 a0 90\nx20 y10", "0   :   ( x5 a0 90 )"},
      {"x0 y0\na0 90\ny10", "0   :   ( a0 90 )"},
      {"x0 y0\na0 90\nx10 w", "0   :   ( a0 90 )"},
      {"x0 y0\na0 0\nx20 y10", "0   :   ( a0 0 )"},
      {"x0 y0\na0\nx20 y10", "0   :   ( a0 )"},
      {"g1 x0 y0\ng2 x10 y0", "0   :   ( g2 x10 y0 )"},
      {"g1 x0 y0\ng1 x", "0   :   ( g1 x )"},
      {"g1 x0 y0\ny10 a45", "0   :   ( y10 a45 )"},
      {"g1 x0 y0\nx10 a90", "0   :   ( x10 a90 )"},
      {"g1 x0 y0\nx10 a", "0   :   ( x10 a )"},
      // A move that cannot leave where the last element ended.
      {"x0 y0\nx10 y0 r5\nx14 y0 b2", "1   :   ( x14 y0 b2 )"},
      {"x0 y0\nx4 y0 b2 r5\nx20 y0", "1   :   ( x20 y0 )"},
      // The base radius is carried to the next line only: after a line
      // without movement the move starts at the point, not on its circle.
      {"x0 y0\nx10 y0 r5\nf100\nx20 y0", "1   :   ( x20 y0 )"},
      {"x0 y0\nx10 y0\nr5\nx10 y10", "1   :   ( x10 y10 )"},
  };
  for (const auto& c : cases) {
    Fixture f;
    EXPECT_EQ(f.Compile(c.text), CompileStatus::Done) << c.text;
    EXPECT_EQ(f.error, c.error) << c.text;
    EXPECT_EQ(f.geom.Caption, c.error) << c.text;
  }
}

}  // namespace moves_test
