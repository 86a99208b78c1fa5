// Cylinder and cone faces: meridian probes over the boundary points,
// stitched into quadrilaterals, tip triangles and bridging polygons. Every
// case also runs the plain meridian loop, which visits every boundary
// segment, and expects the same facets and polygons.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "step_forms.h"

namespace step_cone_cylinder_test {

using namespace steptest;
using Point = ModelArrays::PointT;
constexpr double pi = std::numbers::pi;

// One loop of boundary points.
struct Loop {
  std::vector<Point> points;
};

// A circle of radius r about Z at height z, closed: n + 1 points from
// angle `from` over `sweep`.
Loop Arc(double r, double z, double from, double sweep, int n) {
  Loop loop;
  for (int i = 0; i <= n; ++i) {
    const double t = from + sweep * i / n;
    loop.points.push_back({r * std::cos(t), r * std::sin(t), z});
  }
  return loop;
}

struct Made {
  bool result = false;
  std::vector<ModelArrays::MeshFacetT> facets;
  std::vector<ModelArrays::FaceTriangleT> polygons;
  std::array<double, 11> values{};
  int quads() const {
    int n = 0;
    for (const auto& f : facets) n += f.Quad;
    return n;
  }
};

// Runs the builder on the loops, on a surface about Z through the origin,
// with the plain meridian loop or the one that passes over segments.
Made Build(const std::vector<Loop>& loops, const std::string& sameSense, bool plain, double semiAngle = 0) {
  StepForms f;
  auto& w = f.step.WorkingState;
  w.FaceFirstVertex = 1;
  int loopId = 0;
  for (const Loop& loop : loops) {
    ++loopId;
    for (const Point& p : loop.points) {
      EXPECT_TRUE(f.model.AppendLoopVertex());
      auto& v = f.model.LoopVertices[f.model.LoopVertexCount];
      v.X = p.X, v.Y = p.Y, v.Z = p.Z;
      v.Loop = loopId;
    }
  }
  w.FaceLastVertex = f.model.LoopVertexCount;
  w.SurfaceOrigin = {0, 0, 0};
  w.SurfaceAxis = {0, 0, 1};
  w.ConeSemiAngle = semiAngle;
  TFormaStep::DirectionToAngles(0, 0, 1, w.SurfaceAngles[0], w.SurfaceAngles[1], w.SurfaceAngles[2]);
  TFormaStep::Advanced_FaceT face;
  face.SameSense = sameSense;
  f.step.AdvancedFaces.Current = &face;
  f.step.PlainMeridianLoop = plain;
  Made made;
  made.result = f.step.TessellateConeOrCylinder();
  for (int i = 1; i <= f.model.MeshFacetCount; ++i) made.facets.push_back(f.model.MeshFacets[i]);
  for (int i = 1; i <= f.model.FaceTriangleCount; ++i) made.polygons.push_back(f.model.FaceTriangles[i]);
  made.values = face.SurfaceValues;
  f.step.AdvancedFaces.Current = nullptr;
  return made;
}

bool SameFacets(const Made& a, const Made& b) {
  if (a.result != b.result || a.facets.size() != b.facets.size() || a.polygons.size() != b.polygons.size())
    return false;
  for (std::size_t i = 0; i < a.facets.size(); ++i) {
    const auto &p = a.facets[i], &q = b.facets[i];
    if (p.Quad != q.Quad || !(p.Normal == q.Normal) || p.Vertices != q.Vertices) return false;
  }
  for (std::size_t i = 0; i < a.polygons.size(); ++i)
    if (a.polygons[i].Points != b.polygons[i].Points || !(a.polygons[i].Normal == b.polygons[i].Normal))
      return false;
  return a.values == b.values;
}

double AxisDistance(Point p) { return std::hypot(p.X, p.Y); }

TEST(StepConeCylinder, FacesOfBoundaryPointsAreProbedAndStitched) {
  const Loop bottom = Arc(10, 0, 0, 2 * pi, 120), top = Arc(10, 50, 0, 2 * pi, 120);
  // Half a cylinder: one loop of a half circle, a straight edge up, the half
  // circle back and a straight edge down.
  Loop half = Arc(10, 0, 0, pi, 60);
  for (const Point& p : Arc(10, 50, pi, -pi, 60).points) half.points.push_back(p);
  half.points.push_back(half.points.front());
  // A cone from radius 10 at 0 to radius 5 at 20.
  const Loop coneBottom = Arc(10, 0, 0, 2 * pi, 120), coneTop = Arc(5, 20, 0, 2 * pi, 120);
  // A cone to its tip at 20: the circle and the tip as a loop of its own.
  const Loop tip{{{0, 0, 20}}};
  const struct Case {
    const char* name;
    std::vector<Loop> loops;
    std::string sameSense;
    bool result;
    int quads, triangles, polygons;
    double length, r1, r2;
  } cases[] = {
      {"a full cylinder", {bottom, top}, "T", true, 360, 0, 0, 50, 10, 10},
      {"the same, sense F", {bottom, top}, "F", true, 360, 0, 0, 50, 10, 10},
      {"a half cylinder", {half}, "T", true, 180, 0, 0, 50, 10, 10},
      {"a cone between two circles", {coneBottom, coneTop}, "T", true, 360, 0, 0, 20, 10, 5},
      {"a cone to its tip", {coneBottom, tip}, "T", true, 0, 0, 360, 20, 10, 0},
      {"all points at one level", {bottom}, "T", false, 0, 0, 0, 0, 0, 0},
      {"no points", {}, "T", false, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const Made made = Build(c.loops, c.sameSense, false);
    EXPECT_TRUE(SameFacets(made, Build(c.loops, c.sameSense, true))) << c.name;
    EXPECT_EQ(made.result, c.result) << c.name;
    EXPECT_EQ(made.quads(), c.quads) << c.name;
    EXPECT_EQ(static_cast<int>(made.facets.size()) - made.quads(), c.triangles) << c.name;
    EXPECT_EQ(static_cast<int>(made.polygons.size()), c.polygons) << c.name;
    EXPECT_NEAR(made.values[1], c.length, 1e-9) << c.name;
    EXPECT_NEAR(made.values[3], c.r1, 1e-9) << c.name;
    EXPECT_NEAR(made.values[4], c.r2, 1e-9) << c.name;
    EXPECT_EQ(made.values[2], 0) << c.name;
    if (c.result) {
      EXPECT_NEAR(made.values[7], 0, 1e-9) << c.name;
      EXPECT_NEAR(made.values[10], c.length, 1e-9) << c.name;
    }
    for (const auto& facet : made.facets) {
      for (int k = 0; k < 3 + facet.Quad; ++k) {
        const Point v = facet.Vertices[k];
        // On the surface: the radius runs linearly from r1 to r2.
        const double r = c.r1 + (c.r2 - c.r1) * v.Z / c.length;
        EXPECT_NEAR(AxisDistance(v), r, 1e-6) << c.name;
      }
      // The corner order turns the normal away from the axis for "T".
      const Point v = facet.Vertices[0];
      const double outward = facet.Normal.X * v.X + facet.Normal.Y * v.Y;
      EXPECT_TRUE(c.sameSense == "T" ? outward > 0 : outward < 0) << c.name;
    }
    for (const auto& polygon : made.polygons) {
      EXPECT_EQ(polygon.PointHigh + 1, static_cast<int>(polygon.Points.size())) << c.name;
      EXPECT_EQ(polygon.FaceIndex, 1) << c.name;
    }
  }
}

TEST(StepConeCylinder, AHalfCylindersEndMeridiansLieOnItsStraightEdges) {
  Loop half = Arc(10, 0, 0, pi, 60);
  for (const Point& p : Arc(10, 50, pi, -pi, 60).points) half.points.push_back(p);
  half.points.push_back(half.points.front());
  const Made made = Build({half}, "T", false);
  ASSERT_EQ(made.quads(), 180);
  // The first strip starts on the edge at x = 10, the last ends at x = −10.
  int onFirst = 0, onLast = 0;
  for (const auto& facet : made.facets)
    for (int k = 0; k < 4; ++k) {
      const Point v = facet.Vertices[k];
      onFirst += std::fabs(v.Y) < 1e-9 && std::fabs(v.X - 10) < 1e-9;
      onLast += std::fabs(v.Y) < 1e-9 && std::fabs(v.X + 10) < 1e-9;
    }
  EXPECT_EQ(onFirst, 2);
  EXPECT_EQ(onLast, 2);
}

}  // namespace step_cone_cylinder_test
