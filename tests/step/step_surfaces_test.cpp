// Curved faces drawn on their surfaces' own parameters: spheres whole, to
// their boundary or to a pole; the facets of every such face looking out of
// the solid, and lying on their surface within a torus's chord.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "step/step_curves.h"
#include "step_forms.h"

namespace step_surfaces_test {

using namespace steptest;
using Point = ModelArrays::PointT;
using Facet = ModelArrays::MeshFacetT;
constexpr double pi = std::numbers::pi;

Point Minus(Point a, Point b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
double Dot(Point a, Point b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
Point Cross(Point a, Point b) { return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X}; }
double Norm(Point a) { return std::sqrt(Dot(a, a)); }

int Corners(const Facet& f) { return f.Quad ? 4 : 3; }
Point Centroid(const Facet& f) {
  Point c{};
  for (int k = 0; k < Corners(f); ++k) c.X += f.Vertices[k].X, c.Y += f.Vertices[k].Y, c.Z += f.Vertices[k].Z;
  return {c.X / Corners(f), c.Y / Corners(f), c.Z / Corners(f)};
}
double Area(const Facet& f) {
  const auto& v = f.Vertices;
  double a = Norm(Cross(Minus(v[1], v[0]), Minus(v[2], v[0]))) / 2;
  if (f.Quad) a += Norm(Cross(Minus(v[2], v[0]), Minus(v[3], v[0]))) / 2;
  return a;
}

// One face on a sphere of radius 10 about the origin (#12, written by
// Sphere), bounded by a whole circle at height H about Z walked with
// Orientation, or by the vertex loop of its south pole alone (H beyond 10).
std::string SphereFace(const std::string& sphere, double h, const std::string& orientation,
                       const std::string& sense) {
  const auto number = [](double v) { return std::to_string(v); };
  const bool circle = std::fabs(h) < 10;
  const std::string bound =
      circle ? "#20=CARTESIAN_POINT('',(" + number(std::sqrt(100 - h * h)) + ",0.," + number(h) +
                   "));\n#21=VERTEX_POINT('',#20);\n#22=CARTESIAN_POINT('',(0.,0.," + number(h) +
                   "));\n#23=AXIS2_PLACEMENT_3D('',#22,#4,#5);\n#24=CIRCLE('',#23," + number(std::sqrt(100 - h * h)) +
                   ");\n#25=EDGE_CURVE('',#21,#21,#24,.T.);\n#26=ORIENTED_EDGE('',*,*,#25," + orientation +
                   ");\n#27=EDGE_LOOP('',(#26));\n#11=FACE_OUTER_BOUND('',#27,.T.);\n"
             : "#20=CARTESIAN_POINT('',(0.,0.,-10.));\n#21=VERTEX_POINT('',#20);\n#27=VERTEX_LOOP('',#21);\n"
               "#11=FACE_BOUND('',#27,.T.);\n";
  return "ISO-10303-21;\nDATA;\n#3=CARTESIAN_POINT('',(0.,0.,0.));\n#4=DIRECTION('',(0.,0.,1.));\n"
         "#5=DIRECTION('',(1.,0.,0.));\n#6=AXIS2_PLACEMENT_3D('',#3,#4,#5);\n" +
         bound + "#12=" + sphere + ";\n#13=ADVANCED_FACE('',(#11),#12," + sense +
         ");\n#14=CLOSED_SHELL('',(#13));\nENDSEC;\nEND-ISO-10303-21;\n";
}

TEST(StepSurfaces, ASphereIsCoveredWholeOrFromItsBoundaryToThePoleOnItsLeft) {
  const struct Case {
    const char* name;
    double height;  // of the bounding circle; 99: the south pole's vertex loop
    const char* orientation;
    const char* sense;
    double from, to;  // the heights the facets span
  } cases[] = {
      {"whole", 99, ".T.", ".T.", -10, 10},
      {"above the equator", 0, ".T.", ".T.", 0, 10},
      {"the circle walked the other way", 0, ".F.", ".T.", -10, 0},
      {"a small cap", 6, ".T.", ".T.", 6, 10},
      {"a hollow's wall", 6, ".T.", ".F.", -10, 6},
  };
  for (const auto& c : cases) {
    StepForms f;
    ASSERT_TRUE(f.step.LoadStepText(SphereFace("SPHERICAL_SURFACE('',#6,10.)", c.height, c.orientation, c.sense)))
        << c.name;
    const TFormaModel& m = f.model;
    EXPECT_TRUE(m.LoadErrors.empty()) << c.name;
    ASSERT_EQ(m.FaceCount, 1) << c.name;
    const auto& face = m.Faces[1];
    EXPECT_EQ(face.Spherical, 1) << c.name;
    EXPECT_EQ(face.Radius, 10) << c.name;
    EXPECT_EQ(face.Origin, Point(0, 0, 0)) << c.name;
    EXPECT_EQ(face.Shell, 14) << c.name;
    for (int i = 1; i <= m.LoopVertexCount; ++i) EXPECT_EQ(m.LoopVertices[i].Spherical, 1) << c.name;
    double area = 0, low = 1e300, high = -1e300;
    const double outward = std::string(c.sense) == ".T." ? 1 : -1;
    for (int i = 1; i <= m.MeshFacetCount; ++i) {
      const Facet& facet = m.MeshFacets[i];
      EXPECT_EQ(facet.Face, 13) << c.name;
      for (int k = 0; k < Corners(facet); ++k) {
        EXPECT_NEAR(Norm(facet.Vertices[k]), 10, 1e-9) << c.name;
        low = std::min(low, facet.Vertices[k].Z), high = std::max(high, facet.Vertices[k].Z);
      }
      EXPECT_GT(outward * Dot(facet.Normal, Centroid(facet)), 0) << c.name << " facet " << i;
      area += Area(facet);
    }
    // A zone of a sphere has 2 pi r times its height.
    const double exact = 2 * pi * 10 * (c.to - c.from);
    EXPECT_NEAR(area, exact, 0.002 * exact) << c.name;
    EXPECT_NEAR(low, c.from, 1e-9) << c.name;
    EXPECT_NEAR(high, c.to, 1e-9) << c.name;
  }
}

// A sphere that cannot be drawn ends the load at once with its face's one
// load-error line, and no face: past the passes, the load only looks at the
// face (two ticks) and walks neither its boundary nor a grid on it.
TEST(StepSurfaces, ASphereOfNoSizeIsToldAndMakesNoFace) {
  for (const char* sphere : {"SPHERICAL_SURFACE('',#6,0.)", "SPHERICAL_SURFACE('',#6,1.E-300)",
                             "SPHERICAL_SURFACE('',#6,-10.)", "SPHERICAL_SURFACE('',#6,0.0005)",
                             "SPHERICAL_SURFACE('',#99,10.)"}) {
    for (const double height : {99.0, 0.0}) {
      StepForms f;
      EXPECT_EQ(AssemblyTicks(f, SphereFace(sphere, height, ".T.", ".T.")), 2) << sphere << " " << height;
      EXPECT_EQ(f.model.FaceCount, 0) << sphere;
      EXPECT_EQ(f.model.MeshFacetCount, 0) << sphere;
      EXPECT_EQ(f.model.LoadErrors, std::vector<std::string>{"#13   \" Spherical_Surface \""}) << sphere;
    }
  }
}

// A number as a STEP file writes it.
std::string Real(double v) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 9).ptr;
  return std::string(text, end);
}

// A sphere of Radius about the origin (Z its axis, X its reference) as one
// face bounded by holes: a circle at angle Hole from each of Directions,
// written with its axis out of the sphere and the oriented edge reversed
// for the even ones, with its axis into the sphere and the edge as it is
// for the odd ones (counted from First); both walk the hole clockwise
// seen from outside. With the bounds reversed (Bound ".F."), the face is
// the cap inside the one circle instead.
std::string HoledSphere(double radius, const std::vector<Point>& directions, double hole, int first = 0,
                        const std::string& bound = ".T.") {
  std::string text = "ISO-10303-21;\nDATA;\n#1=CARTESIAN_POINT('',(0.,0.,0.));\n#2=DIRECTION('',(0.,0.,1.));\n"
                     "#3=DIRECTION('',(1.,0.,0.));\n#4=AXIS2_PLACEMENT_3D('',#1,#2,#3);\n"
                     "#5=SPHERICAL_SURFACE('',#4," + Real(radius) + ");\n";
  const auto point = [](Point p) { return "(" + Real(p.X) + "," + Real(p.Y) + "," + Real(p.Z) + ")"; };
  std::string bounds;
  int id = 10;
  for (std::size_t k = 0; k < directions.size(); ++k) {
    const Point d = directions[k];
    // A reference direction square to d.
    const Point across = std::fabs(d.Z) < 0.9 ? Cross(d, Point{0, 0, 1}) : Cross(d, Point{1, 0, 0});
    const Point x{across.X / Norm(across), across.Y / Norm(across), across.Z / Norm(across)};
    const double along = radius * std::cos(hole), wide = radius * std::sin(hole);
    const bool out = (k + first) % 2 == 0;
    const Point axis = out ? d : Point{-d.X, -d.Y, -d.Z};
    const auto ref = [&](int n) { return "#" + std::to_string(id + n); };
    text += ref(0) + "=CARTESIAN_POINT(''," + point({along * d.X, along * d.Y, along * d.Z}) + ");\n" + ref(1) +
            "=DIRECTION(''," + point(axis) + ");\n" + ref(2) + "=DIRECTION(''," + point(x) + ");\n" + ref(3) +
            "=AXIS2_PLACEMENT_3D(''," + ref(0) + "," + ref(1) + "," + ref(2) + ");\n" + ref(4) + "=CIRCLE(''," +
            ref(3) + "," + Real(wide) + ");\n" + ref(5) + "=CARTESIAN_POINT(''," +
            point({along * d.X + wide * x.X, along * d.Y + wide * x.Y, along * d.Z + wide * x.Z}) + ");\n" + ref(6) +
            "=VERTEX_POINT(''," + ref(5) + ");\n" + ref(7) + "=EDGE_CURVE(''," + ref(6) + "," + ref(6) + "," + ref(4) +
            ",.T.);\n" + ref(8) + "=ORIENTED_EDGE('',*,*," + ref(7) + (out ? ",.F.);\n" : ",.T.);\n") + ref(9) +
            "=EDGE_LOOP('',(" + ref(8) + "));\n" + ref(10) + "=FACE_BOUND(''," + ref(9) + "," + bound + ");\n";
    bounds += (bounds.empty() ? "" : ",") + ref(10);
    id += 20;
  }
  const std::string face = "#" + std::to_string(id), shell = "#" + std::to_string(id + 1);
  return text + face + "=ADVANCED_FACE('',(" + bounds + "),#5,.T.);\n" + shell + "=CLOSED_SHELL('',(" + face +
         "));\nENDSEC;\nEND-ISO-10303-21;\n";
}

// Count directions spread evenly over the sphere, on a golden-angle
// spiral. The reader places a circle whose axis lies within 2.6 degrees of
// a coordinate axis, or within 0.06 degrees of a coordinate plane, as
// though it lay on it; none does.
std::vector<Point> Spread(int count) {
  std::vector<Point> directions;
  const double golden = pi * (3 - std::sqrt(5.0));
  const int n = count + count / 50;
  for (int k = 0; k < n && static_cast<int>(directions.size()) < count; ++k) {
    const double z = 1 - (2.0 * k + 1) / n, ring = std::sqrt(1 - z * z);
    const Point d{ring * std::cos(k * golden), ring * std::sin(k * golden), z};
    const double largest = std::max({std::fabs(d.X), std::fabs(d.Y), std::fabs(d.Z)});
    const double least = std::min({std::fabs(d.X), std::fabs(d.Y), std::fabs(d.Z)});
    if (largest < 0.998 && least > 0.002) directions.push_back(d);
  }
  return directions;
}

// A sphere face with holes, however its hole circles are written, is drawn
// round every hole and nowhere inside one: from a hole across the seam to a
// thousand holes; a cap across the seam is drawn inside its circle alone.
TEST(StepSurfaces, ASphereFaceIsDrawnRoundItsHoles) {
  const struct Case {
    const char* name;
    double radius;
    std::vector<Point> holes;
    double hole;       // angle
    int first = 0;     // the first circle's writing
    bool cap = false;  // the face is the one circle's inside
  } cases[] = {
      {"one hole across the seam", 25, {{1, 0, 0}}, 0.2},
      {"one hole across the seam, its circle's axis into the sphere", 25, {{1, 0, 0}}, 0.2, 1},
      {"a cap across the seam", 25, {{1, 0, 0}}, 0.2, 0, true},
      {"a cap across the seam, its circle's axis into the sphere", 25, {{1, 0, 0}}, 0.2, 1, true},
      {"two holes along an oblique axis", 25, {{1 / 3.0, 2 / 3.0, 2 / 3.0}, {-1 / 3.0, -2 / 3.0, -2 / 3.0}}, 0.2},
      {"a hole round the north pole", 25, {{0, 0, 1}}, 0.3},
      {"1,000 holes", 100, Spread(1'000), 0.03},
      {"a hole in the largest sphere read", 999'999, {{0, 1, 0}}, 0.5},
  };
  ASSERT_EQ(cases[6].holes.size(), 1'000u);
  for (const Case& c : cases) {
    StepForms f;
    ASSERT_TRUE(f.step.LoadStepText(HoledSphere(c.radius, c.holes, c.hole, c.first, c.cap ? ".F." : ".T."))) << c.name;
    const TFormaModel& m = f.model;
    EXPECT_TRUE(m.LoadErrors.empty()) << c.name << ": " << (m.LoadErrors.empty() ? "" : m.LoadErrors.front());
    ASSERT_EQ(m.FaceCount, 1) << c.name;
    ASSERT_EQ(m.Faces[1].Spherical, 1) << c.name;
    // The holes by height, to find those near a point.
    std::vector<Point> holes = c.holes;
    std::sort(holes.begin(), holes.end(), [](Point a, Point b) { return a.Z < b.Z; });
    const double rim = c.radius * std::cos(c.hole), near = 2 * c.hole;
    double area = 0;
    int inHole = 0;
    for (int i = 1; i <= m.MeshFacetCount; ++i) {
      const Facet& facet = m.MeshFacets[i];
      area += Area(facet);
      for (int k = 0; k < Corners(facet); ++k) {
        const Point p = facet.Vertices[k];
        const double z = p.Z / c.radius;
        const auto from = std::lower_bound(holes.begin(), holes.end(), z - near,
                                           [](Point h, double v) { return h.Z < v; });
        for (auto h = from; h != holes.end() && h->Z <= z + near; ++h)
          if (c.cap ? Dot(p, *h) < rim - 1e-9 * c.radius : Dot(p, *h) > rim + 1e-9 * c.radius) ++inHole;
      }
    }
    const double whole = 4 * pi * c.radius * c.radius, cap = 2 * pi * c.radius * c.radius * (1 - std::cos(c.hole));
    const double exact = c.cap ? cap : whole - c.holes.size() * cap;
    EXPECT_NEAR(area, exact, 0.005 * exact) << c.name;
    EXPECT_EQ(inHole, 0) << c.name << (c.cap ? ": facet corners outside the cap" : ": facet corners inside a hole");
  }
}

// A sphere too small to draw or too large to read is told with its face's
// one load-error line, and makes no face.
TEST(StepSurfaces, ASphereTooSmallOrTooLargeIsTold) {
  for (const double radius : {1e-9, 1e6}) {
    StepForms f;
    EXPECT_FALSE(f.step.LoadStepText(HoledSphere(radius, {{0, 0, 1}}, 0.5))) << radius;
    EXPECT_EQ(f.model.FaceCount, 0) << radius;
    EXPECT_EQ(f.model.MeshFacetCount, 0) << radius;
    ASSERT_EQ(f.model.LoadErrors.size(), 1u) << radius;
    EXPECT_NE(f.model.LoadErrors.front().find("Spherical_Surface"), std::string::npos) << f.model.LoadErrors.front();
  }
}

// What a facet's outward direction is, at a point of its face.
using Outward = std::function<Point(const ModelArrays::FaceT&, Point)>;

Point Radial(Point p) { return {p.X, p.Y, 0}; }

struct Solid {
  const char* file;
  Outward outward;  // of its curved faces
};

// Files of OpenCascade's: the facets of each curved face, whatever its
// surface's sense and its kind, look out of the solid.
TEST(StepSurfaces, TheFacetsOfCurvedFacesLookOutOfTheSolid) {
  const Solid solids[] = {
      // The torus of radius 20 and tube 5 about Z: away from the tube's
      // middle circle.
      {"occt_torus.stp",
       [](const ModelArrays::FaceT&, Point p) {
         const double r = std::hypot(p.X, p.Y);
         return Minus(p, Point{20 * p.X / r, 20 * p.Y / r, 0});
       }},
      {"occt_half_torus.stp",
       [](const ModelArrays::FaceT&, Point p) {
         const double r = std::hypot(p.X, p.Y);
         return Minus(p, Point{20 * p.X / r, 20 * p.Y / r, 0});
       }},
      // Turned about Z, or lofted along it, and convex across it: away from
      // the axis.
      {"occt_revolved_quadratic.stp", [](const ModelArrays::FaceT&, Point p) { return Radial(p); }},
      {"occt_revolved_270.stp", [](const ModelArrays::FaceT&, Point p) { return Radial(p); }},
      {"occt_lofted_smooth.stp", [](const ModelArrays::FaceT&, Point p) { return Radial(p); }},
      {"occt_extruded_spline.stp", [](const ModelArrays::FaceT&, Point p) { return Radial(p); }},
      // Spheres and the corners of the rounded block: away from the centre.
      {"occt_sphere.stp", [](const ModelArrays::FaceT& f, Point p) { return Minus(p, f.Origin); }},
      {"occt_filleted_block.stp", [](const ModelArrays::FaceT& f, Point p) { return Minus(p, f.Origin); }},
      {"occt_ball_hole_x.stp", [](const ModelArrays::FaceT& f, Point p) { return Minus(p, f.Origin); }},
      {"occt_ball_hole_off_centre.stp", [](const ModelArrays::FaceT& f, Point p) { return Minus(p, f.Origin); }},
      {"occt_ball_blind_z.stp", [](const ModelArrays::FaceT& f, Point p) { return Minus(p, f.Origin); }},
      {"occt_ball_cut_bottom.stp", [](const ModelArrays::FaceT& f, Point p) { return Minus(p, f.Origin); }},
      {"occt_ball_cap_seam.stp", [](const ModelArrays::FaceT& f, Point p) { return Minus(p, f.Origin); }},
  };
  for (const Solid& s : solids) {
    StepForms f;
    ASSERT_TRUE(f.step.LoadStepFile(Fixture(s.file))) << s.file;
    const TFormaModel& m = f.model;
    int looked = 0;
    for (int i = 1; i <= m.MeshFacetCount; ++i) {
      const Facet& facet = m.MeshFacets[i];
      const ModelArrays::FaceT* face = nullptr;
      for (int k = 1; k <= m.FaceCount; ++k)
        if (m.Faces[k].FaceId == facet.Face) face = &m.Faces[k];
      ASSERT_NE(face, nullptr) << s.file;
      if (face->Cylindrical || face->Conical) continue;
      const Point c = Centroid(facet);
      EXPECT_GT(Dot(facet.Normal, s.outward(*face, c)), 0) << s.file << " facet " << i << " at " << c.X << " " << c.Y << " " << c.Z << " n " << facet.Normal.X << " " << facet.Normal.Y << " " << facet.Normal.Z << " quad " << int(facet.Quad) << " of " << m.MeshFacetCount;
      ++looked;
    }
    EXPECT_GT(looked, 100) << s.file;
  }
}

// The least of a function of one parameter over [A, B]: the best of the
// values at N even steps (Sampled, given), refined between its neighbours.
double Least(const std::function<double(double)>& f, const std::vector<double>& sampled, double a, double b) {
  const int n = static_cast<int>(sampled.size()) - 1;
  const int best = static_cast<int>(std::min_element(sampled.begin(), sampled.end()) - sampled.begin());
  double lo = a + (b - a) * std::max(best - 1, 0) / n, hi = a + (b - a) * std::min(best + 1, n) / n;
  const double g = (std::sqrt(5.0) - 1) / 2;
  for (int i = 0; i < 60; ++i) {
    const double m1 = hi - g * (hi - lo), m2 = lo + g * (hi - lo);
    if (f(m1) < f(m2))
      hi = m2;
    else
      lo = m1;
  }
  return f((lo + hi) / 2);
}

// A B-spline curve or surface of the file as the tables held it.
struct Spline {
  int degree = 0, degreeV = 0, columns = 0;
  std::vector<double> knots, knotsV;
  std::vector<std::array<double, 4>> poles;  // weighted
  Point At(double u) const {
    const auto h = step_curves::DeBoor(degree, knots, poles, u);
    return {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
  }
  Point At(double u, double v) const {
    std::vector<std::array<double, 4>> column;
    for (std::size_t row = 0; row < poles.size() / columns; ++row) {
      const std::vector<std::array<double, 4>> line(poles.begin() + row * columns,
                                                    poles.begin() + (row + 1) * columns);
      column.push_back(step_curves::DeBoor(degreeV, knotsV, line, v));
    }
    const auto h = step_curves::DeBoor(degree, knots, column, u);
    return {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
  }
  double U0() const { return knots[degree]; }
  double U1() const { return knots[knots.size() - degree - 1]; }
  double V0() const { return knotsV[degreeV]; }
  double V1() const { return knotsV[knotsV.size() - degreeV - 1]; }
};

Spline TakeSpline(const TFormaStep::B_Spline_Curve_With_KnotsT& s) {
  Spline out{s.Degree, s.DegreeV, s.Columns, s.Knots, s.KnotsV, {}};
  for (std::size_t k = 0; k < s.Grid.size(); ++k) {
    const double w = s.Weights.empty() ? 1 : s.Weights[k];
    out.poles.push_back({s.Grid[k]->X * w, s.Grid[k]->Y * w, s.Grid[k]->Z * w, w});
  }
  if (out.columns == 0) out.columns = 1;
  return out;
}

// The largest distance of a curved facet's middle from its surface, of the
// faces of one kind in a file.
double LargestDeviation(const std::string& file, const std::function<double(Point)>& distance,
                        const char* kind, const std::function<void(TFormaStep&)>& inspect = {}) {
  StepForms f;
  double largest = 0;
  f.step.BeforeTablesCleared = [&] {
    if (inspect) inspect(f.step);
  };
  EXPECT_TRUE(f.step.LoadStepFile(Fixture(file))) << file;
  f.step.BeforeTablesCleared = nullptr;
  const TFormaModel& m = f.model;
  int facets = 0;
  for (int i = 1; i <= m.MeshFacetCount; ++i) {
    const Facet& facet = m.MeshFacets[i];
    for (int k = 1; k <= m.FaceCount; ++k) {
      const auto& face = m.Faces[k];
      if (face.FaceId != facet.Face) continue;
      const bool ofKind = (std::string(kind) == "torus" && face.Toroidal) ||
                          (std::string(kind) == "revolution" && face.Revolution) ||
                          (std::string(kind) == "bspline" && face.BSpline);
      if (!ofKind) continue;
      largest = std::max(largest, distance(Centroid(facet)));
      ++facets;
    }
  }
  EXPECT_GT(facets, 100) << file;
  return largest;
}

// The facets of a surface of revolution and of a lofted B-spline face keep
// as close to their surface as a torus's do.
TEST(StepSurfaces, FacetsKeepToTheirSurfaceAsATorusDoes) {
  const double torus = LargestDeviation(
      "occt_torus.stp", [](Point p) { return std::fabs(std::hypot(std::hypot(p.X, p.Y) - 20, p.Z) - 5); }, "torus");

  // Turned about Z through the origin: the distance, in the plane through
  // the axis, from the generatrix.
  const auto revolved = [](const char* file) {
    Spline generatrix;
    std::vector<Point> meridian;  // of the generatrix: distance from the axis and height
    return LargestDeviation(
        file,
        [&](Point p) {
          constexpr int kSteps = 2000;
          const double t0 = generatrix.U0(), t1 = generatrix.U1();
          if (meridian.empty())
            for (int k = 0; k <= kSteps; ++k) {
              const Point c = generatrix.At(t0 + (t1 - t0) * k / kSteps);
              meridian.push_back({std::hypot(c.X, c.Y), c.Z, 0});
            }
          const double r = std::hypot(p.X, p.Y);
          std::vector<double> sampled;
          for (const Point& m : meridian) sampled.push_back(std::hypot(m.X - r, m.Y - p.Z));
          return Least(
              [&](double t) {
                const Point c = generatrix.At(t);
                return std::hypot(std::hypot(c.X, c.Y) - r, c.Z - p.Z);
              },
              sampled, t0, t1);
        },
        "revolution",
        [&](TFormaStep& step) {
          ASSERT_EQ(step.RevolutionSurfaces.Count, 1);
          generatrix = TakeSpline(*step.RevolutionSurfaces.at(1)->Generatrix.BSpline);
        });
  };
  const double quadratic = revolved("occt_revolved_quadratic.stp"), cubic = revolved("revolved_spline_plain.stp");

  // The loft's side: the nearest point of its surface, from the nearest of
  // a grid by steps down the slope; round its seam, which it closes along u.
  Spline side;
  std::vector<Point> grid;
  const double loft = LargestDeviation(
      "occt_lofted_smooth.stp",
      [&](Point p) {
        constexpr int kU = 200, kV = 10;
        if (grid.empty())
          for (int i = 0; i <= kU; ++i)
            for (int j = 0; j <= kV; ++j)
              grid.push_back(side.At(side.U0() + (side.U1() - side.U0()) * i / kU,
                                     side.V0() + (side.V1() - side.V0()) * j / kV));
        double bu = side.U0(), bv = side.V0(), best = 1e300;
        for (int i = 0; i <= kU; ++i)
          for (int j = 0; j <= kV; ++j)
            if (const double d = Norm(Minus(grid[i * (kV + 1) + j], p)); d < best)
              best = d, bu = side.U0() + (side.U1() - side.U0()) * i / kU, bv = side.V0() + (side.V1() - side.V0()) * j / kV;
        // Gauss-Newton on the squared distance, u taken round the seam.
        const double period = side.U1() - side.U0(), h = 1e-7;
        for (int round = 0; round < 20; ++round) {
          const Point s0 = side.At(bu, bv);
          const double uh = bu + h <= side.U1() ? h : -h, vh = bv + h <= side.V1() ? h : -h;
          const Point su = Minus(side.At(bu + uh, bv), s0), sv = Minus(side.At(bu, bv + vh), s0);
          const Point su1{su.X / uh, su.Y / uh, su.Z / uh}, sv1{sv.X / vh, sv.Y / vh, sv.Z / vh};
          const Point e = Minus(p, s0);
          const double a = Dot(su1, su1), b = Dot(su1, sv1), c = Dot(sv1, sv1), det = a * c - b * b;
          if (!(std::fabs(det) > 1e-300)) break;
          const double du = (c * Dot(su1, e) - b * Dot(sv1, e)) / det, dv = (a * Dot(sv1, e) - b * Dot(su1, e)) / det;
          bu += du, bv = std::clamp(bv + dv, side.V0(), side.V1());
          if (bu < side.U0()) bu += period;
          if (bu > side.U1()) bu -= period;
          best = std::min(best, Norm(Minus(side.At(bu, bv), p)));
          if (std::fabs(du) < 1e-13 && std::fabs(dv) < 1e-13) break;
        }
        return best;
      },
      "bspline",
      [&](TFormaStep& step) {
        for (int i = 1; i <= step.BSplines.Count; ++i)
          if (step.BSplines.at(i)->DegreeV > 0) side = TakeSpline(*step.BSplines.at(i));
        ASSERT_GT(side.degreeV, 0);
      });

  // The torus's own: its chord on both of its circles.
  EXPECT_GT(torus, 0.005);
  EXPECT_LT(torus, 0.025);
  EXPECT_LE(quadratic, torus) << "torus " << torus;
  EXPECT_LE(cubic, torus) << "torus " << torus;
  EXPECT_LE(loft, torus) << "torus " << torus;
}

}  // namespace step_surfaces_test
