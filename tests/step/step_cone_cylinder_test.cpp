// Cylinder and cone faces: meridian probes over the boundary points,
// stitched into quadrilaterals, tip triangles and bridging polygons. Every
// case also runs the plain meridian loop, which visits every boundary
// segment, and expects the same facets and polygons.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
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

// Runs the builder on the loops, on a surface about AXIS (Z unless given)
// through the origin, with the plain meridian loop or the one that passes
// over segments.
Made Build(const std::vector<Loop>& loops, const std::string& sameSense, bool plain, double semiAngle = 0,
           Point axis = {0, 0, 1}) {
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
  w.SurfaceAxis = axis;
  w.ConeSemiAngle = semiAngle;
  TFormaStep::DirectionToAngles(axis.X, axis.Y, axis.Z, w.SurfaceAngles[0], w.SurfaceAngles[1], w.SurfaceAngles[2]);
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
    double semiAngle = 0;
  } cases[] = {
      {"a full cylinder", {bottom, top}, "T", true, 360, 0, 0, 50, 10, 10},
      {"the same, sense F", {bottom, top}, "F", true, 360, 0, 0, 50, 10, 10},
      {"a half cylinder", {half}, "T", true, 180, 0, 0, 50, 10, 10},
      {"a cone between two circles", {coneBottom, coneTop}, "T", true, 360, 0, 0, 20, 10, 5},
      {"a cone to its tip", {coneBottom, tip}, "T", true, 0, 0, 360, 20, 10, 0},
      {"all points at one level", {bottom}, "T", false, 0, 0, 0, 0, 0, 0},
      // Without a circle record of its last edge the cone gains no tip.
      {"a cone of one circle", {bottom}, "T", false, 0, 0, 0, 0, 0, 0, 0.5},
      {"no points", {}, "T", false, 0, 0, 0, 0, 0, 0},
      // Its points lie so near the axis that both end radii measure 0.
      {"a cylinder of radius 1e-5", {Arc(1e-5, 0, 0, 2 * pi, 120), Arc(1e-5, 50, 0, 2 * pi, 120)}, "T", false, 0,
       0, 0, 0, 0, 0},
      // Radii found, but every crossing lies within 0.001 of the axis: true,
      // nothing made and no values written.
      {"a cylinder of radius 5e-4", {Arc(5e-4, 0, 0, 2 * pi, 120), Arc(5e-4, 50, 0, 2 * pi, 120)}, "T", true, 0,
       0, 0, 0, 0, 0},
      {"circles of 50,000 segments", {Arc(10, 0, 0, 2 * pi, 50'000), Arc(10, 50, 0, 2 * pi, 50'000)}, "T", true,
       360, 0, 0, 50, 10, 10},
  };
  for (const auto& c : cases) {
    const Made made = Build(c.loops, c.sameSense, false, c.semiAngle);
    EXPECT_TRUE(SameFacets(made, Build(c.loops, c.sameSense, true, c.semiAngle))) << c.name;
    EXPECT_EQ(made.result, c.result) << c.name;
    EXPECT_EQ(made.quads(), c.quads) << c.name;
    EXPECT_EQ(static_cast<int>(made.facets.size()) - made.quads(), c.triangles) << c.name;
    EXPECT_EQ(static_cast<int>(made.polygons.size()), c.polygons) << c.name;
    EXPECT_NEAR(made.values[1], c.length, 1e-9) << c.name;
    EXPECT_NEAR(made.values[3], c.r1, 1e-9) << c.name;
    EXPECT_NEAR(made.values[4], c.r2, 1e-9) << c.name;
    EXPECT_EQ(made.values[2], 0) << c.name;
    if (c.length > 0) {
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

// The loops turned so that Z goes to the unit AXIS.
std::vector<Loop> AboutAxis(std::vector<Loop> loops, Point axis) {
  // Any unit vector square to the axis, and the third one square to both.
  Point u = std::fabs(axis.Z) < 0.9 ? Point{-axis.Y, axis.X, 0} : Point{0, -axis.Z, axis.Y};
  const double ul = std::hypot(u.X, u.Y, u.Z);
  u = {u.X / ul, u.Y / ul, u.Z / ul};
  const Point v{axis.Y * u.Z - axis.Z * u.Y, axis.Z * u.X - axis.X * u.Z, axis.X * u.Y - axis.Y * u.X};
  for (Loop& loop : loops)
    for (Point& p : loop.points)
      p = {p.X * u.X + p.Y * v.X + p.Z * axis.X, p.X * u.Y + p.Y * v.Y + p.Z * axis.Y,
           p.X * u.Z + p.Y * v.Z + p.Z * axis.Z};
  return loops;
}

// Faces about axes that are not Z, whose meridian frame is turned against
// the boundary points, and radii on either side of where segments are
// probed by every meridian: the same facets as the plain loop.
TEST(StepConeCylinder, TiltedAxesAndThinFacesProbeAsThePlainLoop) {
  const double r = 1 / std::sqrt(3.0);
  const Point axes[] = {{1, 0, 0}, {0, -1, 0}, {r, r, r}, {0, std::sin(0.001), std::cos(0.001)}};
  Loop half = Arc(10, 0, 0.3, pi, 61);
  for (const Point& p : Arc(10, 50, 0.3 + pi, -pi, 61).points) half.points.push_back(p);
  half.points.push_back(half.points.front());
  const struct Case {
    const char* name;
    std::vector<Loop> loops;
    double semiAngle;
  } cases[] = {
      {"a cylinder", {Arc(10, 0, 0, 2 * pi, 120), Arc(10, 50, 0, 2 * pi, 120)}, 0},
      {"a cone", {Arc(10, 0, 0, 2 * pi, 97), Arc(5, 20, 0.1, 2 * pi, 53)}, 0},
      {"half a cylinder turned off the meridians", {half}, 0},
      {"a cylinder of radius 0.2", {Arc(0.2, 0, 0, 2 * pi, 90), Arc(0.2, 5, 0, 2 * pi, 90)}, 0},
      {"a cylinder of radius 0.05", {Arc(0.05, 0, 0, 2 * pi, 90), Arc(0.05, 5, 0, 2 * pi, 90)}, 0},
      {"a coarse cylinder of 7 segments", {Arc(10, 0, 0, 2 * pi, 7), Arc(10, 50, 0, 2 * pi, 7)}, 0},
      // So thin that a crossing taken just beyond a segment's end lies
      // several degrees past it.
      {"a coarse cylinder of radius 0.005", {Arc(0.005, 0, 0, 2 * pi, 7), Arc(0.005, 0.5, 0, 2 * pi, 7)}, 0},
  };
  for (const Point& axis : axes)
    for (const auto& c : cases) {
      const std::vector<Loop> loops = AboutAxis(c.loops, axis);
      const Made made = Build(loops, "T", false, c.semiAngle, axis);
      EXPECT_TRUE(made.result) << c.name << " about " << axis.X << " " << axis.Y << " " << axis.Z;
      EXPECT_FALSE(made.facets.empty() && made.polygons.empty()) << c.name;
      EXPECT_TRUE(SameFacets(made, Build(loops, "T", true, c.semiAngle, axis)))
          << c.name << " about " << axis.X << " " << axis.Y << " " << axis.Z;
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

// A cylinder of radius 10 from 0 to 50 pierced by a cross hole of radius 5
// along X at height 25: the meridians through the hole gain an interval.
TEST(StepConeCylinder, ACrossHoleIsBridgedByEightPointPolygons) {
  std::vector<Loop> loops{Arc(10, 0, 0, 2 * pi, 120), Arc(10, 50, 0, 2 * pi, 120)};
  for (double side : {1.0, -1.0}) {
    Loop hole;
    for (int i = 0; i <= 120; ++i) {
      const double t = 2 * pi * i / 120, y = 5 * std::sin(t);
      hole.points.push_back({side * std::sqrt(100 - y * y), y, 25 + 5 * std::cos(t)});
    }
    loops.push_back(hole);
  }
  const Made made = Build(loops, "T", false);
  EXPECT_TRUE(SameFacets(made, Build(loops, "T", true)));
  ASSERT_TRUE(made.result);
  int bridges = 0;
  for (const auto& polygon : made.polygons) {
    bridges += polygon.Points.size() == 8;
    EXPECT_EQ(polygon.Points.front(), polygon.Points.back());
    // The polygon's normal points away from the axis for "T".
    const Point p = polygon.Points.front();
    EXPECT_GT(polygon.Normal.X * p.X + polygon.Normal.Y * p.Y, 0);
  }
  // Each side of the hole spans 59 meridians (−29° to 29°): 58 strips of
  // two quadrilaterals each, a bridge where the hole begins and one where it
  // ends; the other 240 strips one quadrilateral each.
  EXPECT_EQ(bridges, 4);
  EXPECT_EQ(made.polygons.size(), 4u);
  EXPECT_EQ(made.quads(), 240 + 2 * 58 * 2);
}

// Loops that cross each other, and crossings beyond the number limit: what
// can be made is made, every value finite, the same by both loops.
TEST(StepConeCylinder, CrossingLoopsAndHugeNumbersLeaveOnlyFiniteValues) {
  Loop tilted;
  for (int i = 0; i <= 120; ++i) {
    const double t = 2 * pi * i / 120;
    tilted.points.push_back({10 * std::cos(t), 10 * std::sin(t), 10 * std::cos(t)});
  }
  const struct Case {
    const char* name;
    std::vector<Loop> loops;
    bool result;
  } cases[] = {
      {"crossing loops", {Arc(10, 0, 0, 2 * pi, 120), tilted, Arc(10, 50, 0, 2 * pi, 120)}, true},
      // The radii measured from an axis 9e14 long are lost in rounding.
      {"a cylinder 9e14 long", {Arc(10, 0, 0, 2 * pi, 120), Arc(10, 9e14, 0, 2 * pi, 120)}, false},
  };
  for (const auto& [name, loops, result] : cases) {
    const Made made = Build(loops, "T", false);
    EXPECT_TRUE(SameFacets(made, Build(loops, "T", true))) << name;
    EXPECT_EQ(made.result, result) << name;
    const auto finite = [](Point p) {
      return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z) &&
             std::fmax(std::fabs(p.X), std::fmax(std::fabs(p.Y), std::fabs(p.Z))) < 1e15;
    };
    for (const auto& facet : made.facets)
      for (int k = 0; k < 3 + facet.Quad; ++k) EXPECT_TRUE(finite(facet.Vertices[k]));
    for (const auto& polygon : made.polygons)
      for (const Point& p : polygon.Points) EXPECT_TRUE(finite(p));
    for (double v : made.values) EXPECT_TRUE(std::isfinite(v) && std::fabs(v) < 1e15);
  }
}

namespace files {

struct Loaded {
  std::vector<ModelArrays::MeshFacetT> facets;
  std::vector<ModelArrays::FaceTriangleT> polygons;
  std::vector<std::array<double, 11>> values;
  std::vector<std::string> errors;
  int curved = 0, uncovered = 0, badValues = 0;
};

// Loads in a world of its own (one world's forms are current at a time).
Loaded Load(bool plain, const std::string& file, const std::string& text) {
  StepForms f;
  f.step.PlainMeridianLoop = plain;
  EXPECT_TRUE(text.empty() ? f.step.LoadStepFile(Fixture(file)) : f.step.LoadStepText(text)) << file;
  Loaded l;
  for (int i = 1; i <= f.model.MeshFacetCount; ++i) l.facets.push_back(f.model.MeshFacets[i]);
  for (int i = 1; i <= f.model.FaceTriangleCount; ++i) l.polygons.push_back(f.model.FaceTriangles[i]);
  for (int i = 1; i <= f.model.FaceCount; ++i) l.values.push_back(f.model.Faces[i].SurfaceValues);
  l.errors = f.model.LoadErrors;
  const auto& m = f.model;
  for (int i = 1; i <= m.FaceCount; ++i) {
    const auto& face = m.Faces[i];
    if (!face.Cylindrical && !face.Conical) continue;
    ++l.curved;
    int covering = 0;
    for (int k = 1; k <= m.MeshFacetCount; ++k) covering += m.MeshFacets[k].Face == face.FaceId;
    for (int k = 1; k <= m.FaceTriangleCount; ++k) covering += m.FaceTriangles[k].FaceIndex == i;
    l.uncovered += covering == 0;
    l.badValues += !(face.SurfaceValues[1] >= 0.001);
    for (double v : face.SurfaceValues) l.badValues += !std::isfinite(v);
  }
  return l;
}

// A face bounded by one closed circle of radius 10 about Z on a cone whose
// semi-angle is 0.5.
const char* kSingleCircleCone =
    "ISO-10303-21;\nDATA;\n"
    "#1=CARTESIAN_POINT('',(10.,0.,0.));\n#2=VERTEX_POINT('',#1);\n#3=CARTESIAN_POINT('',(0.,0.,0.));\n"
    "#4=DIRECTION('',(0.,0.,1.));\n#5=DIRECTION('',(1.,0.,0.));\n#6=AXIS2_PLACEMENT_3D('',#3,#4,#5);\n"
    "#7=CIRCLE('',#6,10.);\n#8=EDGE_CURVE('',#2,#2,#7,.T.);\n#9=ORIENTED_EDGE('',*,*,#8,.T.);\n"
    "#10=EDGE_LOOP('',(#9));\n#11=FACE_OUTER_BOUND('',#10,.T.);\n#12=CONICAL_SURFACE('',#6,10.,0.5);\n"
    "#13=ADVANCED_FACE('',(#11),#12,.T.);\n#14=CLOSED_SHELL('',(#13));\nENDSEC;\nEND-ISO-10303-21;\n";

TEST(StepConeCylinder, FilesHaveEveryCylinderAndConeFaceCovered) {
  const struct Case {
    const char* file;
    const char* text;
    int curvedFaces;
  } cases[] = {
      {"cylinder.stp", "", 1},       {"cylinder_plain.stp", "", 1},     {"cone.stp", "", 1},
      {"cone_plain.stp", "", 1},     {"cone_tip.stp", "", 1},           {"cone_tip_plain.stp", "", 1},
      {"plate_1_hole.stp", "", 1},   {"plate_1_hole_plain.stp", "", 1}, {"plate_4_holes.stp", "", 4},
      // The benchmark's plate, 6 x 6: three diameters, every third hole
      // countersunk (a cylinder and a cone a hole).
      {"plate_mixed_36.stp", "", 36 + 12},
      {"single circle cone", kSingleCircleCone, 1},
  };
  for (const auto& c : cases) {
    const Loaded made = Load(false, c.file, c.text);
    const Loaded reference = Load(true, c.file, c.text);
    EXPECT_TRUE(made.errors.empty()) << c.file;
    ASSERT_EQ(made.facets.size(), reference.facets.size()) << c.file;
    for (std::size_t i = 0; i < made.facets.size(); ++i)
      EXPECT_TRUE(made.facets[i].Vertices == reference.facets[i].Vertices) << c.file << " facet " << i;
    ASSERT_EQ(made.polygons.size(), reference.polygons.size()) << c.file;
    for (std::size_t i = 0; i < made.polygons.size(); ++i)
      EXPECT_TRUE(made.polygons[i].Points == reference.polygons[i].Points) << c.file << " polygon " << i;
    EXPECT_TRUE(made.values == reference.values) << c.file;
    EXPECT_EQ(made.curved, c.curvedFaces) << c.file;
    EXPECT_EQ(made.uncovered, 0) << c.file;
    EXPECT_EQ(made.badValues, 0) << c.file;
  }
}

// A cone bounded by a single circle gains its tip on the axis, at the
// height that half the semi-angle's tangent gives, and is covered by tip
// triangles only.
TEST(StepConeCylinder, AConeBoundedByOneCircleGainsItsTipPoint) {
  StepForms f;
  ASSERT_TRUE(f.step.LoadStepText(kSingleCircleCone));
  const auto& m = f.model;
  ASSERT_EQ(m.LoopVertexCount, 122);
  const auto& tip = m.LoopVertices[122];
  EXPECT_EQ(tip.PointKind, 3);
  EXPECT_NEAR(tip.X, 0, 1e-12);
  EXPECT_NEAR(tip.Y, 0, 1e-12);
  EXPECT_NEAR(tip.Z, -10 * std::tan(0.5 * pi / 360), 1e-12);
  EXPECT_TRUE(m.LoadErrors.empty());
  EXPECT_EQ(m.MeshFacetCount, 0);
  EXPECT_GT(m.FaceTriangleCount, 0);
  ASSERT_EQ(m.FaceCount, 1);
  EXPECT_EQ(m.Faces[1].Conical, 1);
  EXPECT_EQ(m.Faces[1].SemiAngle, 0.5);
  // The tip lies below the circle: End1 is the tip.
  EXPECT_NEAR(m.Faces[1].SurfaceValues[3], 0, 1e-12);
  EXPECT_NEAR(m.Faces[1].SurfaceValues[4], 10, 1e-9);
  EXPECT_EQ(f.step.WorkingState.SegmentCount, 360);
}

}  // namespace files

namespace oblique {

using P = ModelArrays::PointT;
P Sum(P a, P b, double s = 1) { return {a.X + s * b.X, a.Y + s * b.Y, a.Z + s * b.Z}; }
P Minus(P a, P b) { return Sum(a, b, -1); }
double Dot(P a, P b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
P Cross(P a, P b) { return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X}; }
P Unit(P a) {
  const double l = std::sqrt(Dot(a, a));
  return {a.X / l, a.Y / l, a.Z / l};
}
std::string Text(P p) {
  char s[200];
  std::snprintf(s, sizeof s, "(%.15g,%.15g,%.15g)", p.X, p.Y, p.Z);
  return s;
}

// A cone frustum face as OpenCascade writes one: radius 15 at Origin to 6
// at 25 along Axis, its surface placed at the wide end about the axis
// reversed, bounded by its two circles and its seam line, which lie where
// Reference points.
std::string Frustum(P origin, P axis, P reference) {
  const P top = Sum(origin, axis, 25);
  const P low = Sum(origin, reference, 15), high = Sum(top, reference, 6);
  const P seam = Unit(Minus(high, low));
  const P down{-axis.X, -axis.Y, -axis.Z};
  return "ISO-10303-21;\nDATA;\n"
         "#1=CARTESIAN_POINT(''," + Text(high) + ");\n#2=VERTEX_POINT('',#1);\n"
         "#3=CARTESIAN_POINT(''," + Text(low) + ");\n#4=VERTEX_POINT('',#3);\n"
         "#5=CARTESIAN_POINT(''," + Text(top) + ");\n#6=DIRECTION(''," + Text(axis) + ");\n"
         "#7=DIRECTION(''," + Text(reference) + ");\n#8=AXIS2_PLACEMENT_3D('',#5,#6,#7);\n"
         "#9=CIRCLE('',#8,6.);\n#10=EDGE_CURVE('',#2,#2,#9,.T.);\n#11=ORIENTED_EDGE('',*,*,#10,.F.);\n"
         "#12=DIRECTION(''," + Text(seam) + ");\n#13=VECTOR('',#12,1.);\n#14=LINE('',#3,#13);\n"
         "#15=EDGE_CURVE('',#4,#2,#14,.T.);\n#16=ORIENTED_EDGE('',*,*,#15,.F.);\n"
         "#17=CARTESIAN_POINT(''," + Text(origin) + ");\n#18=AXIS2_PLACEMENT_3D('',#17,#6,#7);\n"
         "#19=CIRCLE('',#18,15.);\n#20=EDGE_CURVE('',#4,#4,#19,.T.);\n#21=ORIENTED_EDGE('',*,*,#20,.T.);\n"
         "#22=ORIENTED_EDGE('',*,*,#15,.T.);\n#23=EDGE_LOOP('',(#11,#16,#21,#22));\n"
         "#24=FACE_BOUND('',#23,.T.);\n#25=DIRECTION(''," + Text(down) + ");\n"
         "#26=AXIS2_PLACEMENT_3D('',#17,#25,#7);\n#27=CONICAL_SURFACE('',#26,15.,0.345555580582);\n"
         "#28=ADVANCED_FACE('',(#24),#27,.T.);\n#29=CLOSED_SHELL('',(#28));\nENDSEC;\nEND-ISO-10303-21;\n";
}

double Area(const std::vector<P>& polygon) {
  P n{};
  for (std::size_t k = 0; k < polygon.size(); ++k) n = Sum(n, Cross(polygon[k], polygon[(k + 1) % polygon.size()]));
  return std::sqrt(Dot(n, n)) / 2;
}

// A frustum about a random axis folds nowhere along its seam: every facet
// and polygon looks away from the axis, and together they cover the exact
// frustum's side.
TEST(StepConeCylinder, AFrustumAboutAnyAxisIsCoveredWithoutAFold) {
  std::mt19937 random(106);
  std::normal_distribution<double> normal;
  std::uniform_real_distribution<double> place(-50, 50);
  const double exact = std::numbers::pi * (15 + 6) * std::hypot(25, 15 - 6);
  // The axis (1, 2, 2) / 3 first, then fifty of any direction.
  std::vector<P> axes{{1. / 3, 2. / 3, 2. / 3}};
  for (int k = 0; k < 50; ++k) axes.push_back(Unit({normal(random), normal(random), normal(random)}));
  for (std::size_t k = 0; k < axes.size(); ++k) {
    const P axis = axes[k];
    const P reference = Unit(Cross(axis, Unit({normal(random), normal(random), normal(random)})));
    const P origin{place(random), place(random), place(random)};
    StepForms f;
    ASSERT_TRUE(f.step.LoadStepText(Frustum(origin, axis, reference))) << k;
    const auto& m = f.model;
    ASSERT_EQ(m.FaceCount, 1) << k;
    EXPECT_TRUE(m.LoadErrors.empty()) << k;
    // Away from the axis: the facet's middle less its foot on the axis.
    const auto outward = [&](P middle) {
      const P d = Minus(middle, origin);
      return Minus(d, P{axis.X * Dot(d, axis), axis.Y * Dot(d, axis), axis.Z * Dot(d, axis)});
    };
    double area = 0;
    int reversed = 0;
    for (int i = 1; i <= m.MeshFacetCount; ++i) {
      const auto& facet = m.MeshFacets[i];
      std::vector<P> corners(facet.Vertices.begin(), facet.Vertices.begin() + (facet.Quad ? 4 : 3));
      P middle{};
      for (const P& c : corners) middle = Sum(middle, c, 1.0 / static_cast<double>(corners.size()));
      reversed += Dot(facet.Normal, outward(middle)) <= 0;
      area += Area(corners);
    }
    for (int i = 1; i <= m.FaceTriangleCount; ++i) {
      const auto& polygon = m.FaceTriangles[i];
      P middle{};
      for (const P& c : polygon.Points) middle = Sum(middle, c, 1.0 / static_cast<double>(polygon.Points.size()));
      reversed += Dot(polygon.Normal, outward(middle)) <= 0;
      area += Area(polygon.Points);
    }
    EXPECT_EQ(reversed, 0) << "axis " << k << ": " << Text(axis);
    EXPECT_NEAR(area, exact, 0.002 * exact) << "axis " << k << ": " << Text(axis);
  }
}

}  // namespace oblique

}  // namespace step_cone_cylinder_test
