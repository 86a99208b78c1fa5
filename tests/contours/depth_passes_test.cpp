#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "compile_helpers.h"

namespace depth_passes_test {

using namespace compiletest;

using GeomT = TFormaGeom::GeomT;

constexpr double rapid = NoValue;

// An element of a 3D path: type, the five values, Extra, feed, kind.
struct Step {
  double type;
  double v[5];
  double extra;
  double feed;
  int kind;
};

// A line from (x1, y1) at Z z1 to (x2, y2) at Z z2.
Step ZL(double x1, double y1, double x2, double y2, double z1, double z2, double feed, int kind = 0) {
  return {1, {x1, y1, x2, y2, z1}, z2, feed, kind};
}
Step ZA(double cx, double cy, double r, double a1, double a2, double z, double feed, int kind = 0) {
  return {2, {cx, cy, r, a1, a2}, z, feed, kind};
}

std::string Describe(const TFormaGeom& geom, int contour) {
  std::ostringstream s;
  s.precision(12);
  for (int i = 1; i <= geom.ElementCount; ++i) {
    const auto* e = geom.Element(i);
    if (!e || e->Contour != contour) continue;
    const auto& g = e->Geometry;
    s << "  " << (e->ElementType == 1 ? "L" : "A") << "(" << g[0] << ", " << g[1] << ", " << g[2] << ", " << g[3]
      << ", " << g[4] << ") z" << e->Extra << " f" << e->Feed << " k" << int(e->Kind) << "\n";
  }
  return s.str();
}

// The elements numbered contour are exactly these, in this order.
::testing::AssertionResult SamePath(const TFormaGeom& geom, int contour, const std::vector<Step>& want) {
  std::vector<const GeomT*> got;
  for (int i = 1; i <= geom.ElementCount; ++i)
    if (const auto* e = geom.Element(i); e && e->Contour == contour) got.push_back(e);
  if (got.size() != want.size())
    return ::testing::AssertionFailure() << "got " << got.size() << " elements, want " << want.size() << ":\n"
                                         << Describe(geom, contour);
  for (std::size_t k = 0; k < want.size(); ++k) {
    const GeomT& e = *got[k];
    const Step& w = want[k];
    bool same = e.ElementType == w.type && e.Feed == w.feed && e.Kind == w.kind && std::fabs(e.Extra - w.extra) <= 1e-9;
    for (int j = 0; j < 5; ++j) same = same && std::fabs(e.Geometry[j] - w.v[j]) <= 1e-9;
    if (!same) return ::testing::AssertionFailure() << "element " << k + 1 << " differs; got:\n" << Describe(geom, contour);
  }
  return ::testing::AssertionSuccess();
}

TEST(DepthPasses, PathsOfPieces) {
  const std::vector<Elem> square{L(0, 0, 10, 0, 1, 2), L(10, 0, 10, 10, 1, 2), L(10, 10, 0, 10, 1, 2),
                                 L(0, 10, 0, 0, 1, 2)};
  struct Case {
    const char* name;
    std::vector<Elem> source;
    double start, final, clearance, step;
    std::vector<Step> want;
  } cases[] = {
      {"an open piece is cut back and forth; the last pass is raised to the final depth",
       {L(0, 0, 10, 0, 1, 0)},
       2, -5, 10, 3,
       {ZL(0, 0, 0, 0, 10, 2, rapid), ZL(0, 0, 0, 0, 2, -1, 50), ZL(0, 0, 10, 0, -1, -1, 200),
        ZL(10, 0, 10, 0, -1, -4, 50), ZL(10, 0, 0, 0, -4, -4, 200), ZL(0, 0, 0, 0, -4, -5, 50),
        ZL(0, 0, 10, 0, -5, -5, 200), ZL(10, 0, 10, 0, -5, 10, rapid)}},
      {"a compensated open piece is cut the way it was drawn in every pass, back to its start above the part",
       {L(0, 0, 10, 0, 1, 1)},
       2, -5, 10, 3,
       {ZL(0, 0, 0, 0, 10, 2, rapid), ZL(0, 0, 0, 0, 2, -1, 50), ZL(0, 0, 10, 0, -1, -1, 200, 1),
        ZL(10, 0, 10, 0, -1, 2, rapid), ZL(10, 0, 0, 0, 2, 2, rapid), ZL(0, 0, 0, 0, 2, -4, 50),
        ZL(0, 0, 10, 0, -4, -4, 200, 1), ZL(10, 0, 10, 0, -4, 2, rapid), ZL(10, 0, 0, 0, 2, 2, rapid),
        ZL(0, 0, 0, 0, 2, -5, 50), ZL(0, 0, 10, 0, -5, -5, 200, 1), ZL(10, 0, 10, 0, -5, 10, rapid)}},
      {"a closed piece is always cut forwards",
       square,
       0, -4, 5, 2,
       {ZL(0, 0, 0, 0, 5, 0, rapid), ZL(0, 0, 0, 0, 0, -2, 50), ZL(0, 0, 10, 0, -2, -2, 200, 2),
        ZL(10, 0, 10, 10, -2, -2, 200, 2), ZL(10, 10, 0, 10, -2, -2, 200, 2), ZL(0, 10, 0, 0, -2, -2, 200, 2),
        ZL(0, 0, 0, 0, -2, -4, 50), ZL(0, 0, 10, 0, -4, -4, 200, 2), ZL(10, 0, 10, 10, -4, -4, 200, 2),
        ZL(10, 10, 0, 10, -4, -4, 200, 2), ZL(0, 10, 0, 0, -4, -4, 200, 2), ZL(0, 0, 0, 0, -4, 5, rapid)}},
      {"start and final depth equal: only the descent and the retract",
       {L(0, 0, 10, 0, 1, 1)},
       -3, -3, 10, 1,
       {ZL(0, 0, 0, 0, 10, -3, rapid), ZL(0, 0, 0, 0, -3, 10, rapid)}},
      {"the next piece is reached at clearance height from the last retract",
       {L(0, 0, 10, 0, 1, 1), L(20, 0, 30, 0, 1, 1)},
       0, -1, 5, 5,
       {ZL(0, 0, 0, 0, 5, 0, rapid), ZL(0, 0, 0, 0, 0, -1, 50), ZL(0, 0, 10, 0, -1, -1, 200, 1),
        ZL(10, 0, 10, 0, -1, 5, rapid), ZL(10, 0, 20, 0, 5, 5, rapid), ZL(20, 0, 20, 0, 5, 0, rapid),
        ZL(20, 0, 20, 0, 0, -1, 50), ZL(20, 0, 30, 0, -1, -1, 200, 1), ZL(30, 0, 30, 0, -1, 5, rapid)}},
      {"arcs carry their Z in Extra and are reversed on the way back",
       {A(0, 0, 5, 0, pi / 2, 1, 0), L(0, 5, -10, 5, 1, 0)},
       0, -2, 3, 1,
       {ZL(5, 0, 5, 0, 3, 0, rapid), ZL(5, 0, 5, 0, 0, -1, 50), ZA(0, 0, 5, 0, pi / 2, -1, 200),
        ZL(0, 5, -10, 5, -1, -1, 200), ZL(-10, 5, -10, 5, -1, -2, 50), ZL(-10, 5, 0, 5, -2, -2, 200),
        ZA(0, 0, -5, pi / 2, 0, -2, 200), ZL(5, 0, 5, 0, -2, 3, rapid)}},
      {"a final depth above the start is reached in one pass",
       {L(0, 0, 10, 0, 1, 1)},
       -2, 0, 5, 3,
       {ZL(0, 0, 0, 0, 5, -2, rapid), ZL(0, 0, 0, 0, -2, 0, 50), ZL(0, 0, 10, 0, 0, 0, 200, 1),
        ZL(10, 0, 10, 0, 0, 5, rapid)}},
  };
  for (const auto& c : cases) {
    Fixture f;
    PutElement(f.geom, L(50, 50, 60, 60, 2));
    for (const Elem& e : c.source) PutElement(f.geom, e);
    // The source's sign does not count.
    EXPECT_TRUE(f.geom.BuildContourDepthPasses(-1, 1001, c.start, c.final, c.clearance, c.step, 50, 200)) << c.name;
    EXPECT_TRUE(SamePath(f.geom, 1001, c.want)) << c.name;
    EXPECT_FALSE(f.geom.ContourExists(1002)) << c.name;
    EXPECT_EQ(f.geom.SecondElementCount, 0) << c.name;
  }
}

TEST(DepthPasses, RefusalsBuildNothing) {
  struct Case {
    const char* name;
    double source, target, step;
  } cases[] = {
      {"the target exists", 1, 2, 1},
      {"the source is missing", 3, 1003, 1},
      {"a step of 0 would never reach the final depth", 1, 1001, 0},
      {"a negative step", 1, 1001, -1},
  };
  for (const auto& c : cases) {
    Fixture f;
    PutElement(f.geom, L(0, 0, 10, 0, 1, 1));
    PutElement(f.geom, L(0, 0, 5, 5, 2));
    EXPECT_FALSE(f.geom.BuildContourDepthPasses(c.source, c.target, 0, -5, 5, c.step, 50, 200)) << c.name;
    EXPECT_EQ(f.geom.ElementCount, 2) << c.name;
  }
  // A second call for the same contour finds its target.
  Fixture f;
  PutElement(f.geom, L(0, 0, 10, 0, 1, 1));
  ASSERT_TRUE(f.geom.BuildContourDepthPasses(1, 1001, 0, -5, 5, 5, 50, 200));
  const std::int32_t count = f.geom.ElementCount;
  EXPECT_FALSE(f.geom.BuildContourDepthPasses(1, 1001, 0, -5, 5, 5, 50, 200));
  EXPECT_EQ(f.geom.ElementCount, count);
}

TEST(DepthPasses, AFullStoreFailsAndLeavesNoPartOfThePath) {
  Fixture f;
  PutElement(f.geom, L(0, 0, 10, 0, 1, 1));
  EXPECT_FALSE(f.geom.BuildContourDepthPasses(1, 1001, 0, -1e9, 5, 1, 50, 200));
  EXPECT_FALSE(f.geom.ContourExists(1001));
  EXPECT_EQ(f.geom.ElementCount, 1);
  EXPECT_EQ(f.geom.SecondElementCount, 0);
}

TEST(RepeatAlongVector, CopiesAlongThe3DVector) {
  const double third = 10.0 / 3;
  struct Case {
    const char* text;
    std::vector<Step> want;
  } cases[] = {
      {"x0 y0\nx10 y0\nfrepz 0 0 -10 2",
       {ZL(0, 0, 10, 0, 0, 0, 0), ZL(0, 0, 10, 0, -2, -2, 0), ZL(0, 0, 10, 0, -4, -4, 0), ZL(0, 0, 10, 0, -6, -6, 0),
        ZL(0, 0, 10, 0, -8, -8, 0), ZL(0, 0, 10, 0, -10, -10, 0)}},
      // Steps of about 3: the vector is cut into three equal parts.
      {"x0 y0\nx10 y0\nfrepz 0 0 10 -3",
       {ZL(0, 0, 10, 0, 0, 0, 0), ZL(0, 0, 10, 0, third, third, 0), ZL(0, 0, 10, 0, 2 * third, 2 * third, 0),
        ZL(0, 0, 10, 0, 10, 10, 0)}},
      // Arcs keep their angles; the copies take the contour's kind and no feed.
      {"g41\nx0 y0 f100\nx10 y0 b5\nfrepz 10 0 0 5",
       {ZA(5, 0, 5, pi, 0, 0, 0, 1), ZA(10, 0, 5, pi, 0, 0, 0, 1), ZA(15, 0, 5, pi, 0, 0, 0, 1)}},
      // Only the contour's own elements; missing values are 0.
      {"%1\nx5 y5\nx6 y6\n%2\nx0 y0\nx0 y10\nfrepz 0 3 -4 5",
       {ZL(0, 0, 0, 10, 0, 0, 0), ZL(0, 3, 0, 13, -4, -4, 0)}},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.Compile(c.text);
    const int derived = std::string(c.text).find("%2") != std::string::npos ? 1002 : 1001;
    EXPECT_EQ(f.error, "") << c.text;
    EXPECT_TRUE(SamePath(f.geom, derived, c.want)) << c.text;
  }
}

TEST(RepeatAlongVector, Refusals) {
  const std::vector<Elem> line{L(0, 0, 10, 0)};
  struct Case {
    const char* text;
    std::string error;
  } cases[] = {
      {"x0 y0\nx10 y0\nfrepz 0 0 -10 0.05", "1   :   ( frepz 0 0 -10 0.05 )"},
      {"x0 y0\nx10 y0\nfrepz 0 0 -1 2", "1   :   ( frepz 0 0 -1 2 )"},
      {"x0 y0\nx10 y0\nfrepz 0 0 0 1", "1   :   ( frepz 0 0 0 1 )"},
      {"x0 y0\nx10 y0\nfrepz", "1   :   ( frepz )"},
      {"x0 y0\nx10 y0\nfrepz 0 0 -1", "1   :   ( frepz 0 0 -1 )"},
      {"%3\nfrepz 0 0 -10 2", "3   :   ( frepz 0 0 -10 2 )"},
      // So many copies that the store fills: none of them stays.
      {"x0 y0\nx10 y0\nfrepz 0 0 100000 0.1", "1   :   ( frepz 0 0 100000 0.1 )"},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.Compile(c.text);
    EXPECT_EQ(f.error, c.error) << c.text;
    const bool none = std::string(c.text).find("%3") != std::string::npos;
    EXPECT_TRUE(SameElements(f.geom, none ? std::vector<Elem>{} : line)) << c.text;
  }
}

}  // namespace depth_passes_test
