#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "compile_helpers.h"
#include "core/geometry_kernel.h"
#include "core/tolerances.h"

// Contour texts at the edges of the compiler's constructions: arcs whose
// stored angles carry extra turns, points a hair off an arc's end, corners
// that belong to base radii, tangent arcs that cannot start at the current
// point, lines too short for a direction.
namespace compiler_edge_cases_test {

using namespace compiletest;

const TFormaGeom::GeomT* ArcAbout(const TFormaGeom& geom, double cx, double cy) {
  for (int i = 1; i <= geom.ElementCount; ++i) {
    const auto* e = geom.Element(i);
    if (e && e->ElementType == kArcType && kernel::PlainDistance({e->Geometry[0], e->Geometry[1]}, {cx, cy}) < 1e-9)
      return e;
  }
  return nullptr;
}

bool OnArc(const TFormaGeom::GeomT& arc, double angle, double radius) {
  const auto& g = arc.Geometry;
  return kernel::PointOnArc({g[0], g[1]}, g[2], g[3], g[4], kernel::Towards({g[0], g[1]}, radius, angle));
}

// The base arc about (10, 0) of this text is stored from about -2.09 to
// 9.14: more than a turn apart, sweeping about 4.95 counter-clockwise from
// 4.19 round to 2.86.
TEST(CompilerEdgeCases, AnArcWhoseStoredAnglesCarryATurnCoversOnlyItsSweep) {
  Fixture f;
  ASSERT_EQ(f.Compile("x0 y0\nx10 y0 r5\nx-20 y-20 b-30\nx0 y30"), CompileStatus::Done);
  ASSERT_EQ(f.error, "");
  const auto* arc = ArcAbout(f.geom, 10, 0);
  ASSERT_NE(arc, nullptr) << Describe(f.geom);
  ASSERT_GT(arc->Geometry[4] - arc->Geometry[3], 2 * pi) << Describe(*arc);
  struct Case {
    double angle;
    bool on;
  } cases[] = {
      {.angle = 0, .on = true},        {.angle = 1, .on = true},      {.angle = 2.5, .on = true},
      {.angle = 3.2, .on = false},     {.angle = 3.6, .on = false},   {.angle = 4.0, .on = false},
      {.angle = 4.5, .on = true},      {.angle = 6, .on = true},      {.angle = arc->Geometry[3], .on = true},
      {.angle = arc->Geometry[4], .on = true},
  };
  for (const Case& c : cases) EXPECT_EQ(OnArc(*arc, c.angle, 5), c.on) << "angle " << c.angle;
}

TEST(CompilerEdgeCases, OnlyWholeTurnsMakeAFullCircle) {
  struct Case {
    double start, end;
    bool full;
  } cases[] = {
      {.start = 0, .end = 2 * pi, .full = true},
      {.start = -2 * pi, .end = 2 * pi, .full = true},
      {.start = 1, .end = 1 + 6 * pi, .full = true},
      {.start = 1, .end = 1 + 2 * pi + 0.5, .full = false},
      {.start = -1.77, .end = 6.82, .full = false},
  };
  for (const Case& c : cases) {
    // A point half a turn from the middle of the real sweep lies on a full
    // circle only.
    const double sweep = kernel::ArcSweepAngle(5, c.start, c.end);
    const double away = c.start + sweep / 2 + pi;
    EXPECT_EQ(kernel::PointOnArc({0, 0}, 5, c.start, c.end, kernel::Towards({0, 0}, 5, away)), c.full)
        << c.start << " to " << c.end;
  }
}

// The compiled quarter arc about (0, 0) from (10, 0) to (0, 10), and points
// on its circle beyond and before its end.
TEST(CompilerEdgeCases, APointAHairBeyondAnArcsEndIsNotOnIt) {
  Fixture f;
  ASSERT_EQ(f.Compile("x10 y0\nx0 y10 b10"), CompileStatus::Done);
  const auto* arc = ArcAbout(f.geom, 0, 0);
  ASSERT_NE(arc, nullptr) << Describe(f.geom);
  struct Case {
    double beyond;  // along the circle past the end, negative before it
    bool on;
  } cases[] = {
      {.beyond = 1.1e-7, .on = false},
      {.beyond = 5e-7, .on = false},
      {.beyond = 0.5e-7, .on = true},
      {.beyond = -1.1e-7, .on = true},
      {.beyond = -1, .on = true},
  };
  for (const Case& c : cases) EXPECT_EQ(OnArc(*arc, pi / 2 + c.beyond / 10, 10), c.on) << c.beyond;
}

TEST(CompilerEdgeCases, ALineOrPlaneThroughOnePointIsThatPoint) {
  struct Case {
    kernel::Point3 a, b, c, p;
    double line, plane;
  } cases[] = {
      {.a = {1, 1, 1}, .b = {1, 1, 1}, .c = {1, 1, 1}, .p = {1e6 + 1, 1, 1}, .line = 1e6, .plane = 1e6},
      {.a = {0, 0, 0}, .b = {5e-8, 0, 0}, .c = {0, 5e-8, 0}, .p = {0, 3, 4}, .line = 5, .plane = 5},
      {.a = {0, 0, 0}, .b = {1, 0, 0}, .c = {0, 1, 0}, .p = {0, 3, 4}, .line = 5, .plane = 4},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(kernel::PointLineDistance3D(c.a, c.b, c.p), c.line, 1e-6);
    EXPECT_NEAR(kernel::PointPlaneDistance(c.a, c.b, c.c, c.p), c.plane, 1e-6);
  }
}

// The corner's first element keeps its own feed, rapid mark and kind when the
// line after the corner sets others.
TEST(CompilerEdgeCases, ATrimmedElementKeepsItsOwnFeedAndKind) {
  struct Case {
    const char* corner;
    bool rapid;
  } cases[] = {
      {.corner = "rd2", .rapid = false},  {.corner = "rdm2", .rapid = false}, {.corner = "cf2", .rapid = false},
      {.corner = "cfm2", .rapid = false}, {.corner = "c2", .rapid = false},   {.corner = "c-2", .rapid = false},
      {.corner = "rd2", .rapid = true},   {.corner = "cf2", .rapid = true},
  };
  for (const Case& c : cases) {
    Fixture f;
    const std::string text = std::string("x0 y0\nx10 y0 f100 ") + (c.rapid ? "max " : "") + c.corner +
                             "\ng42 x10 y10 f200\nx20 y10";
    ASSERT_EQ(f.Compile(text), CompileStatus::Done) << text;
    ASSERT_EQ(f.error, "") << text;
    ASSERT_GE(f.geom.ElementCount, 4) << text << "\n" << Describe(f.geom);
    const auto& first = *f.geom.Element(1);
    EXPECT_EQ(first.Feed, c.rapid ? NoValue : 100) << text;
    EXPECT_EQ(first.Kind, 0) << text;
    EXPECT_LT(first.Geometry[2], 10) << text << ": not trimmed";
    const auto& corner = *f.geom.Element(2);
    EXPECT_EQ(corner.Feed, 200) << text;
    EXPECT_EQ(corner.Kind, 2) << text;
  }
}

// However large the rounding or chamfer, a corner word on a point with a
// base radius is an error of that line.
TEST(CompilerEdgeCases, ACornerWordOnABaseRadiusIsAnError) {
  for (const char* word : {"rd", "rdm", "cf", "cfm", "c", "c-"}) {
    for (const char* size : {"0.001", "0.5", "2", "4.9", "5", "8", "50"}) {
      Fixture f;
      const std::string point = std::string("x10 y0 r5 ") + word + size;
      const std::string text = "%1\nx0 y0\n" + point + "\nx10 y10";
      ASSERT_EQ(f.Compile(text), CompileStatus::Done) << text;
      EXPECT_EQ(f.error, "1   :   ( " + point + " )") << text;
    }
  }
}

// A rounding that the kernel finds is kept where it touches both elements
// within their extent; one that would touch beyond an element is an error.
// (Where the elements already meet tangentially, the vanishing rounding is
// left out and they meet within the join gap.)
TEST(CompilerEdgeCases, ARoundingMustTouchBothElementsWithinThem) {
  struct Case {
    const char* text;
    bool kept;
  } cases[] = {
      {.text = "x0 y0\nx10 y0 rd2\nx20 y10 b10", .kept = true},
      {.text = "x0 y0\nx10 y0 rd2\nx20 y10 b-10", .kept = true},
      {.text = "x0 y0\nx10 y0 rd2\nx20 y-10 b10", .kept = true},
      {.text = "x0 y0\nx10 y0 rd30\nx20 y10 b10", .kept = false},
      {.text = "x0 y0\nx10 y10 b10 rd2\nx20 y0 b10", .kept = true},
      {.text = "x0 y0\nx10 y10 b10 rd40\nx20 y0 b10", .kept = false},
      {.text = "x0 y0\nx10 y10 b-10 rd1\nx0 y20", .kept = true},
      {.text = "x0 y0\nx10 y10 b-10 rd20\nx0 y20", .kept = false},
  };
  for (const Case& c : cases) {
    Fixture f;
    ASSERT_EQ(f.Compile(c.text), CompileStatus::Done) << c.text;
    EXPECT_EQ(f.error.empty(), c.kept) << c.text << "\n" << f.error << "\n" << Describe(f.geom);
    if (!c.kept) continue;
    // Every element touches its neighbours: the rounding lies between them.
    for (int i = 2; i <= f.geom.ElementCount; ++i) {
      const auto end = kernel::EndPoint(ElementGeometryOf(*f.geom.Element(i - 1)));
      const auto start = kernel::StartPoint(ElementGeometryOf(*f.geom.Element(i)));
      EXPECT_LT(kernel::PlainDistance(*end, *start), tolerance::kJoinGap) << c.text << "\n" << Describe(f.geom);
    }
  }
}

// RA and AR as the first move of a contour, or after a chain break, start at
// the current point or are an error.
TEST(CompilerEdgeCases, ATangentMoveStartsAtTheCurrentPoint) {
  struct Case {
    const char* text;
    bool compiles;
  } cases[] = {
      {.text = "x0 y0\nx100 y50 ra50 0", .compiles = true},
      {.text = "x0 y0\nx100 y50 ra-50 0", .compiles = false},
      {.text = "x0 y50\nx100 y0 ra-50 0", .compiles = false},
      {.text = "x0 y0\nx100 y50 ra-50 0 2", .compiles = false},
      {.text = "x-10 y0\nx0 y0\n|\nx0 y0\nx100 y50 ra-50 0", .compiles = false},
      {.text = "x-10 y0\nx0 y0\n|\nx0 y0\nx100 y50 ra50 0", .compiles = true},
      {.text = "x0 y0\nx100 y50 ar0 50", .compiles = true},
      {.text = "x0 y0\nx100 y50 ar0 -50", .compiles = false},
  };
  for (const Case& c : cases) {
    Fixture f;
    ASSERT_EQ(f.Compile(c.text), CompileStatus::Done) << c.text;
    EXPECT_EQ(f.error.empty(), c.compiles) << c.text << "\n" << f.error << "\n" << Describe(f.geom);
    // Whatever compiled starts each piece at a point of the text.
    for (int i = 1; i <= f.geom.ElementCount; ++i) {
      const auto start = kernel::StartPoint(ElementGeometryOf(*f.geom.Element(i)));
      if (i == 1 || (start->x == 0 && start->y == 0)) continue;
      const auto end = kernel::EndPoint(ElementGeometryOf(*f.geom.Element(i - 1)));
      EXPECT_LT(kernel::PlainDistance(*end, *start), 1e-9) << c.text << "\n" << Describe(f.geom);
    }
    if (f.geom.ElementCount > 0) {
      const auto first = kernel::StartPoint(ElementGeometryOf(*f.geom.Element(1)));
      EXPECT_LT(std::fabs(first->y) + std::fabs(first->x + (c.text[1] == '-' ? 10 : 0)), 1e-9)
          << c.text << "\n" << Describe(f.geom);
    }
  }
}

// A move whose tangent line would be shorter than the kernel's coincidence
// leaves it out; the contour goes on from the same point.
TEST(CompilerEdgeCases, NoLineShorterThanCoincidenceIsAppended) {
  const char* texts[] = {
      "x0 y0\nx5 y0 r5\nx5 y20",
      "x0 y0\nx3 y4 r5\nx20 y20",
      "x0 y0\nx0.00000005 y0\nx10 y0",
      "x0 y0\nx7 y7 r-9.899494936611665\nx20 y0",
  };
  for (const char* text : texts) {
    Fixture f;
    ASSERT_EQ(f.Compile(text), CompileStatus::Done) << text;
    EXPECT_EQ(f.error, "") << text;
    for (int i = 1; i <= f.geom.ElementCount; ++i) {
      const auto& e = *f.geom.Element(i);
      if (e.ElementType != kLineType) continue;
      const double length = kernel::PlainDistance({e.Geometry[0], e.Geometry[1]}, {e.Geometry[2], e.Geometry[3]});
      EXPECT_FALSE(length > 0 && length < tolerance::kCoincident) << text << "\n" << Describe(f.geom);
    }
    for (int i = 2; i <= f.geom.ElementCount; ++i) {
      const auto end = kernel::EndPoint(ElementGeometryOf(*f.geom.Element(i - 1)));
      const auto start = kernel::StartPoint(ElementGeometryOf(*f.geom.Element(i)));
      EXPECT_LT(kernel::PlainDistance(*end, *start), 1e-6) << text << "\n" << Describe(f.geom);
    }
  }
}

}  // namespace compiler_edge_cases_test
