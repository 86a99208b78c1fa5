// Corner rounding and chamfers: RD, RDM, CF, CFM and C, and the rounding at
// the start of the AR and RA tangent moves.
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "compile_helpers.h"

namespace corners_test {

using namespace compiletest;

const double r2 = std::sqrt(2.0);

// The direction in which an element runs at its start or its end.
double Heading(const TFormaGeom::GeomT& e, bool atEnd) {
  const auto& g = e.Geometry;
  if (e.ElementType == 1) return std::atan2(g[3] - g[1], g[2] - g[0]);
  const double t = atEnd ? g[4] : g[3];
  return g[2] >= 0 ? t + pi / 2 : t - pi / 2;
}

// The elements form one chain, and each fillet (an arc of the given radius)
// leaves the element before it and enters the one after it tangentially.
::testing::AssertionResult SmoothFillets(const TFormaGeom& geom, double radius, int fillets) {
  std::vector<const TFormaGeom::GeomT*> list;
  for (int i = 1; i <= geom.ElementCount; ++i)
    if (const auto* e = geom.Element(i)) list.push_back(e);
  int found = 0;
  for (std::size_t k = 0; k + 1 < list.size(); ++k) {
    const auto &a = list[k]->Geometry, &b = list[k + 1]->Geometry;
    double ax = 0, ay = 0, bx = 0, by = 0;
    GeometryKernel::ElementEndPoint(list[k]->ElementType, a[0], a[1], a[2], a[3], a[4], ax, ay);
    GeometryKernel::ElementStartPoint(list[k + 1]->ElementType, b[0], b[1], b[2], b[3], b[4], bx, by);
    if (std::hypot(ax - bx, ay - by) > 1e-9)
      return ::testing::AssertionFailure() << "gap after element " << k + 1 << ":\n" << Describe(geom);
  }
  for (std::size_t k = 1; k + 1 < list.size(); ++k) {
    const auto& f = *list[k];
    if (f.ElementType != 2 || std::fabs(std::fabs(f.Geometry[2]) - radius) > 1e-12) continue;
    ++found;
    const double in = Heading(*list[k - 1], true) - Heading(f, false);
    const double out = Heading(f, true) - Heading(*list[k + 1], false);
    if (std::fabs(std::sin(in)) > 1e-9 || std::cos(in) < 0 || std::fabs(std::sin(out)) > 1e-9 || std::cos(out) < 0)
      return ::testing::AssertionFailure() << "fillet " << k + 1 << " is not tangent:\n" << Describe(geom);
  }
  if (found != fillets)
    return ::testing::AssertionFailure() << found << " fillets of radius " << radius << ":\n" << Describe(geom);
  return ::testing::AssertionSuccess();
}

TEST(ContourCorners, RoundingAndChamfersOfTwoLines) {
  const double leg = 10 / r2;
  CheckTexts({
      {.text = "x0 y0\nx100 y0 rd10\nx100 y100",
       .want = {L(0, 0, 90, 0), A(90, 10, 10, 3 * pi / 2, 0), L(100, 10, 100, 100)}},
      // A right turn is rounded clockwise.
      {.text = "x0 y0\nx100 y0 rd10\nx100 y-100",
       .want = {L(0, 0, 90, 0), A(90, -10, -10, pi / 2, 2 * pi), L(100, -10, 100, -100)}},
      {.text = "x0 y0\nx100 y0 cf10\nx100 y100", .want = {L(0, 0, 90, 0), L(90, 0, 100, 10), L(100, 10, 100, 100)}},
      // A negative chamfer is the length of the chamfer itself.
      {.text = "x0 y0\nx100 y0 cf-10\nx100 y100",
       .want = {L(0, 0, 100 - leg, 0), L(100 - leg, 0, 100, leg), L(100, leg, 100, 100)}},
      {.text = "x0 y0\nx100 y0 c10\nx100 y100",
       .want = {L(0, 0, 90, 0), A(90, 10, 10, 3 * pi / 2, 0), L(100, 10, 100, 100)}},
      {.text = "x0 y0\nx100 y0 c-10\nx100 y100",
       .want = {L(0, 0, 100 - leg, 0), L(100 - leg, 0, 100, leg), L(100, leg, 100, 100)}},
      {.text = "x0 y0\nx100 y0 c0\nx100 y100", .want = {L(0, 0, 100, 0), L(100, 0, 100, 100)}},
      // The words may stand anywhere on the line of the corner's point.
      {.text = "x0 y0\nrd10 x100 y0\nx100 y100",
       .want = {L(0, 0, 90, 0), A(90, 10, 10, 3 * pi / 2, 0), L(100, 10, 100, 100)}},
      // CC is not the word C: C is the C after it.
      {.text = "x0 y0\ncc 0 0 100 100 100 100 c10\nx100 y100",
       .want = {L(0, 0, 90, 0), A(90, 10, 10, 3 * pi / 2, 0), L(100, 10, 100, 100)}},
      // The trimmed first element keeps its feed and kind; the fillet and the
      // rest are elements of the line that made the corner.
      {.text = "x0 y0 f100\nx100 y0 rd10\nx100 y100 f20",
       .want = {L(0, 0, 90, 0, 1, 0, 100), A(90, 10, 10, 3 * pi / 2, 0, 1, 0, 20), L(100, 10, 100, 100, 1, 0, 20)}},
      {.text = "x0 y0\nx100 y0 cf10\ng42 x100 y100 max",
       .want = {L(0, 0, 90, 0), L(90, 0, 100, 10, 1, 2, NoValue), L(100, 10, 100, 100, 1, 2, NoValue)}},
  });
}

TEST(ContourCorners, TheCornerIsThatOfThePreviousMovingLine) {
  CheckTexts({
      // A line that only sets the feed is the previous moving line: the RD
      // before it is lost.
      {.text = "x0 y0\nx100 y0 rd10\nf100\nx100 y100", .want = {L(0, 0, 100, 0), L(100, 0, 100, 100, 1, 0, 100)}},
      // A repeated point carries its own corner words.
      {.text = "x0 y0\nx100 y0\nx100 y0 rd10\nx100 y100",
       .want = {L(0, 0, 90, 0), A(90, 10, 10, 3 * pi / 2, 0), L(100, 10, 100, 100)}},
      // A comment takes no part.
      {.text = "x0 y0\nx100 y0 ; rd10 c5\nx100 y100", .want = {L(0, 0, 100, 0), L(100, 0, 100, 100)}},
      // The first point of a piece has no corner, even with RD after a break.
      {.text = "x0 y0\nx10 y0\n|\nx20 y0 rd2\nx20 y10", .want = {L(0, 0, 10, 0), L(20, 0, 20, 10)}},
      {.text = "x0 y0 rd2\nx10 y0", .want = {L(0, 0, 10, 0)}},
      // Chamfers are for two lines only.
      {.text = "x0 y0\nx10 y0 b5 cf2\nx10 y10", .want = {A(5, 0, 5, pi, 0), L(10, 0, 10, 10)}},
  });
}

TEST(ContourCorners, ModalRoundingAndChamfer) {
  CheckTexts({
      {.text = "x0 y0 rdm5\nx100 y0\nx100 y100\nx0 y100",
       .want = {L(0, 0, 95, 0), A(95, 5, 5, 3 * pi / 2, 0), L(100, 5, 100, 95), A(95, 95, 5, 0, pi / 2), L(95, 100, 0, 100)}},
      // rd0 keeps one corner sharp under RDM.
      {.text = "x0 y0 rdm5\nx100 y0 rd0\nx100 y100\nx0 y100",
       .want = {L(0, 0, 100, 0), L(100, 0, 100, 95), A(95, 95, 5, 0, pi / 2), L(95, 100, 0, 100)}},
      // An explicit CF turns RDM off for the rest of the contour.
      {.text = "x0 y0 rdm5\nx100 y0 cf2\nx100 y100\nx0 y100\nx0 y50",
       .want = {L(0, 0, 98, 0), L(98, 0, 100, 2), L(100, 2, 100, 100), L(100, 100, 0, 100), L(0, 100, 0, 50)}},
      {.text = "x0 y0\ncfm2\nx100 y0\nx100 y100\nx0 y100",
       .want = {L(0, 0, 98, 0), L(98, 0, 100, 2), L(100, 2, 100, 98), L(100, 98, 98, 100), L(98, 100, 0, 100)}},
      // An explicit RD turns CFM off.
      {.text = "x0 y0 cfm2\nx100 y0\nx100 y100 rd5\nx0 y100\nx0 y0",
       .want = {L(0, 0, 98, 0), L(98, 0, 100, 2), L(100, 2, 100, 95), A(95, 95, 5, 0, pi / 2), L(95, 100, 0, 100),
        L(0, 100, 0, 0)}},
      // A later RDM replaces CFM, from the corner at its own point on; rdm0
      // switches rounding off from the corner before it.
      {.text = "x0 y0 cfm2\nx100 y0 rdm5\nx100 y100\nx0 y100 rdm0\nx0 y0",
       .want = {L(0, 0, 95, 0), A(95, 5, 5, 3 * pi / 2, 0), L(100, 5, 100, 100), L(100, 100, 0, 100), L(0, 100, 0, 0)}},
      // A chain break forgets the modal values.
      {.text = "x0 y0 rdm5\nx10 y0\n|\nx20 y0\nx30 y0\nx30 y10",
       .want = {L(0, 0, 10, 0), L(20, 0, 30, 0), L(30, 0, 30, 10)}},
  });
}

TEST(ContourCorners, AShortFilletIsLeftOut) {
  CheckTexts({
      {.text = "x0 y0\nx100 y0 rd0.0001\nx100 y100", .want = {L(0, 0, 99.9999, 0), L(100, 0.0001, 100, 100)}},
  });
}

TEST(ContourCorners, FilletsBetweenLinesAndArcs) {
  struct RoundCase {
    const char* text;
    double radius;
    int fillets;
    int elements;
  } cases[] = {
      {"x0 y0\nx10 y0 rd2\nx20 y10 b-10", 2, 1, 3},
      {"x0 y0\nx10 y0 rd2\nx20 y-10 b10", 2, 1, 3},
      {"x0 y0\nx10 y10 b-10 rd2\nx10 y20", 2, 1, 3},
      {"x0 y0\nx10 y10 b-10 rd2\nx10 y0", 2, 1, 3},
      {"x0 y0\nx10 y10 b-10 rd2\nx0 y20 b10", 2, 1, 3},
      {"x0 y0\nx10 y10 b10 rd1\nx20 y0 b10", 1, 1, 3},
      {"x0 y0 rdm1\nx20 y0\nx20 y20\nx0 y20 b15\nx0 y0", 1, 3, 7},
  };
  for (const auto& c : cases) {
    Fixture f;
    EXPECT_EQ(f.Compile(c.text), CompileStatus::Done) << c.text;
    EXPECT_EQ(f.error, "") << c.text;
    EXPECT_EQ(f.geom.ElementCount, c.elements) << c.text << "\n" << Describe(f.geom);
    EXPECT_TRUE(SmoothFillets(f.geom, c.radius, c.fillets)) << c.text;
  }
  // The fillet between the line y = 0 and the circle of radius 10 about
  // (20, 0) lies outside the circle: its centre is 12 from the circle's.
  Fixture f;
  ASSERT_EQ(f.Compile("x0 y0\nx10 y0 rd2\nx20 y10 b-10"), CompileStatus::Done);
  const double cx = 20 - std::sqrt(140.0);
  ASSERT_GE(f.geom.ElementCount, 2);
  const auto& fillet = f.geom.Element(2)->Geometry;
  EXPECT_NEAR(fillet[0], cx, 1e-9);
  EXPECT_NEAR(fillet[1], 2, 1e-9);
  EXPECT_NEAR(f.geom.Element(1)->Geometry[2], cx, 1e-9);
}

TEST(ContourCorners, RefusedTreatmentsAreErrorsOfTheLineThatMadeTheCorner) {
  CheckTexts({
      // The fillet would eat the whole first line, or touch beyond either line.
      {.text = "x0 y0\nx10 y0 rd10\nx10 y10",
       .want = {L(0, 0, 10, 0), L(10, 0, 10, 10)},
       .error = "1   :   ( x10 y10 )"},
      {.text = "x0 y0\nx10 y0 rd20\nx10 y100",
       .want = {L(0, 0, 10, 0), L(10, 0, 10, 100)},
       .error = "1   :   ( x10 y100 )"},
      {.text = "x0 y0\nx100 y0 rd20\nx100 y10",
       .want = {L(0, 0, 100, 0), L(100, 0, 100, 10)},
       .error = "1   :   ( x100 y10 )"},
      // A fillet larger than the arc that curls away from it.
      {.text = "x0 y0\nx100 y0 rd5\nx99 y1 b1",
       .want = {L(0, 0, 100, 0), A(99, 0, 1, 2 * pi, pi / 2)},
       .error = "1   :   ( x99 y1 b1 )"},
      // No corner, or a line that turns straight back.
      {.text = "x0 y0\nx10 y0 rd2\nx20 y0", .want = {L(0, 0, 10, 0), L(10, 0, 20, 0)}, .error = "1   :   ( x20 y0 )"},
      {.text = "x0 y0\nx10 y0 cf2\nx20 y0", .want = {L(0, 0, 10, 0), L(10, 0, 20, 0)}, .error = "1   :   ( x20 y0 )"},
      {.text = "x0 y0\nx10 y0 cf2\nx5 y0", .want = {L(0, 0, 10, 0), L(10, 0, 5, 0)}, .error = "1   :   ( x5 y0 )"},
      // A chamfer longer than a line.
      {.text = "x0 y0\nx10 y0 cf20\nx10 y100",
       .want = {L(0, 0, 10, 0), L(10, 0, 10, 100)},
       .error = "1   :   ( x10 y100 )"},
      {.text = "x0 y0\nx100 y0 cf20\nx100 y10",
       .want = {L(0, 0, 100, 0), L(100, 0, 100, 10)},
       .error = "1   :   ( x100 y10 )"},
      // Values are required.
      {.text = "x0 y0\nx10 y0 rd\nx10 y10", .want = {L(0, 0, 10, 0), L(10, 0, 10, 10)}, .error = "1   :   ( x10 y10 )"},
      {.text = "x0 y0\nx10 y0 cf\nx10 y10", .want = {L(0, 0, 10, 0), L(10, 0, 10, 10)}, .error = "1   :   ( x10 y10 )"},
      {.text = "x0 y0\nx10 y0 c\nx10 y10", .want = {L(0, 0, 10, 0), L(10, 0, 10, 10)}, .error = "1   :   ( x10 y10 )"},
      {.text = "x0 y0 rdm\nx10 y0", .want = {}, .error = "0   :   ( x0 y0 rdm )"},
      {.text = "x0 y0\nx10 y0\nx10 y10 cfm", .want = {L(0, 0, 10, 0)}, .error = "1   :   ( x10 y10 cfm )"},
  });
}

// A fillet that would touch an arc beyond its end does not fit either.
TEST(ContourCorners, FilletsTouchingBeyondAnArcAreRefused) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"x0 y0\nx100 y0 rd10\nx100.603074 y3.420201 b-10", "1   :   ( x100.603074 y3.420201 b-10 )"},
      {"x6.579799 y9.396926\nx10 y10 b-10 rd10\nx10 y30", "1   :   ( x10 y30 )"},
  };
  for (const auto& c : cases) {
    Fixture f;
    ASSERT_EQ(f.Compile(c.text), CompileStatus::Done) << c.text;
    EXPECT_EQ(f.error, c.error) << c.text;
    EXPECT_EQ(f.geom.ElementCount, 2) << c.text << "\n" << Describe(f.geom);
  }
  // With a longer arc the same fillet fits.
  Fixture f;
  ASSERT_EQ(f.Compile("x0 y0\nx100 y0 rd10\nx110 y10 b-10"), CompileStatus::Done);
  EXPECT_EQ(f.error, "");
  EXPECT_TRUE(SmoothFillets(f.geom, 10, 1));
}

// The RD of the line before AR or RA rounds the corner where their first
// element starts, and only that corner; RA also takes the modal rounding.
TEST(ContourCorners, RoundingAtTheStartOfTangentMoves) {
  CheckTexts({
      {.text = "x0 y-50\nx0 y0 rd10\nx100 y50 ar0 50\nx150 y50",
       .want = {L(0, -50, 0, -10), A(10, -10, -10, pi, pi / 2), L(10, 0, 50, 0), A(50, 50, 50, 3 * pi / 2, 0),
        L(100, 50, 150, 50)}},
      {.text = "x0 y-50\nx0 y0 rd\nx100 y50 ar0 50",
       .want = {L(0, -50, 0, 0), L(0, 0, 50, 0)},
       .error = "1   :   ( x100 y50 ar0 50 )"},
  });
  // AR does not take the modal rounding for its start; the next corner
  // takes it.
  {
    Fixture f;
    const char* text = "x0 y-50 rdm10\nx0 y0\nx100 y50 ar0 50\nx150 y50";
    ASSERT_EQ(f.Compile(text), CompileStatus::Done);
    EXPECT_EQ(f.error, "");
    ASSERT_EQ(f.geom.ElementCount, 5) << Describe(f.geom);
    EXPECT_EQ(f.geom.Element(1)->Geometry, (std::array<double, 5>{0, -50, 0, 0, 0}));
    EXPECT_EQ(f.geom.Element(2)->Geometry, (std::array<double, 5>{0, 0, 50, 0, 0}));
    EXPECT_TRUE(SmoothFillets(f.geom, 10, 1));
  }
  for (const char* text : {"x-50 y0\nx0 y0 rd10\nx100 y50 ra50 0\nx100 y100", "x-50 y0 rdm10\nx0 y0\nx100 y50 ra50 0"}) {
    Fixture f;
    EXPECT_EQ(f.Compile(text), CompileStatus::Done) << text;
    EXPECT_EQ(f.error, "") << text;
    EXPECT_TRUE(SmoothFillets(f.geom, 10, 1)) << text;
    EXPECT_EQ(f.geom.Element(1)->ElementType, 1) << text;
    EXPECT_EQ(f.geom.Element(2)->ElementType, 2) << text;
  }
}

// Where the elements already meet tangentially the fillet vanishes: the
// contour stays as it was, within the chain's tolerance.
TEST(ContourCorners, TangentJointsStayAsTheyAre) {
  struct Pair {
    std::string rounded, sharp;
  } pairs[] = {
      {"rdm1\nx0 y0\nx20 y0\nx30 y10 b10\nx30 y30\nx20 y40 b10\nx0 y40",
       "x0 y0\nx20 y0\nx30 y10 b10\nx30 y30\nx20 y40 b10\nx0 y40"},
      {"rdm1\nx0 y0\nx20 y0\nx30 y-10 b-10\nx40 y-20 b10\nx50 y-20",
       "x0 y0\nx20 y0\nx30 y-10 b-10\nx40 y-20 b10\nx50 y-20"},
      // The arc about a point with a base radius meets its lines tangentially
      // (a corner word on that point is an error of its line).
      {"rdm2\nx0 y0\nx10 y0 r5\nx10 y10", "x0 y0\nx10 y0 r5\nx10 y10"},
  };
  for (const auto& c : pairs) {
    Fixture sharp, rounded;
    ASSERT_EQ(sharp.Compile(c.sharp), CompileStatus::Done);
    ASSERT_EQ(rounded.Compile(c.rounded), CompileStatus::Done);
    EXPECT_EQ(rounded.error, "") << c.rounded;
    ASSERT_EQ(rounded.geom.ElementCount, sharp.geom.ElementCount) << c.rounded << "\n" << Describe(rounded.geom);
    for (int i = 1; i <= sharp.geom.ElementCount; ++i) {
      const auto& a = *sharp.geom.Element(i);
      const auto& b = *rounded.geom.Element(i);
      double p[4], q[4];
      GeometryKernel::ElementEndPoints(a.ElementType, a.Geometry[0], a.Geometry[1], a.Geometry[2], a.Geometry[3],
                                       a.Geometry[4], p[0], p[1], p[2], p[3]);
      GeometryKernel::ElementEndPoints(b.ElementType, b.Geometry[0], b.Geometry[1], b.Geometry[2], b.Geometry[3],
                                       b.Geometry[4], q[0], q[1], q[2], q[3]);
      EXPECT_EQ(a.ElementType, b.ElementType) << c.rounded << " element " << i;
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(p[k], q[k], 0.001) << c.rounded << " element " << i;
    }
  }
}

}  // namespace corners_test
