// Surfaces swept along a straight line: a prism whose sides are a line
// extruded, and a cylinder and a cone frustum whose side is a line turned
// about the axis. Each side is drawn, its facets cover its exact area and
// stay within the box of its boundary.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "step_forms.h"

namespace step_straight_sweeps_test {

using steptest::Fixture;
using steptest::StepForms;
using Point = ModelArrays::PointT;

// Prints up to 12 significant digits and appends "." when there is neither a point nor an
// exponent, so a STEP reader takes it as a real: 15 becomes "15.", while 0.5 and 1e-13 are left as
// they are.
std::string Number(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.12g", v);
  std::string s = text;
  if (s.find_first_of(".eE") == std::string::npos) s += ".";
  return s;
}

// Entity lines numbered as they are added.
struct Writer {
  // The entity lines written so far, each ending ";\n".
  std::string text;
  int next = 1;
  // Returns the reference "#n" of the line just written. Because callers build the argument from
  // nested calls, any entity a line refers to is written, with a lower number, before that line.
  std::string Add(const std::string& entity) {
    text += "#" + std::to_string(next) + "=" + entity + ";\n";
    return "#" + std::to_string(next++);
  }
  std::string PointAt(Point p) { return Add("CARTESIAN_POINT('',(" + Number(p.X) + "," + Number(p.Y) + "," + Number(p.Z) + "))"); }
  std::string Direction(Point d) {
    // Scales to unit length, e.g. (0,0,2) is written as (0.,0.,1.).
    const double l = std::hypot(d.X, d.Y, d.Z);
    return Add("DIRECTION('',(" + Number(d.X / l) + "," + Number(d.Y / l) + "," + Number(d.Z / l) + "))");
  }
  std::string Line(Point a, Point b) {
    const Point d{b.X - a.X, b.Y - a.Y, b.Z - a.Z};
    // The vector has magnitude 1 and points from a to b, so the line's parameter is the distance
    // from a.
    const std::string p = PointAt(a), v = Add("VECTOR('',"  + Direction(d) + ",1.)");
    return Add("LINE('',"  + p + "," + v + ")");
  }
};

// A prism of height h over a polygon in z = 0: each side a line extruded
// along Z, the ends plane.
std::string Prism(const std::vector<Point>& polygon, double h) {
  Writer w;
  const std::size_t n = polygon.size();
  const auto up = [h](Point p) { return Point{p.X, p.Y, h}; };
  // Edge i of bottom and top runs from polygon vertex i to vertex i+1. Rise[i] runs up from low[i]
  // to high[i].
  std::vector<std::string> bottom(n), top(n), rise(n), low(n), high(n);
  for (std::size_t i = 0; i < n; ++i) {
    low[i] = w.Add("VERTEX_POINT('',"  + w.PointAt(polygon[i]) + ")");
    high[i] = w.Add("VERTEX_POINT('',"  + w.PointAt(up(polygon[i])) + ")");
  }
  for (std::size_t i = 0; i < n; ++i) {
    // Wraps around, so the last edge closes back to vertex 0.
    const std::size_t j = (i + 1) % n;
    const Point a = polygon[i], b = polygon[j];
    bottom[i] = w.Add("EDGE_CURVE('',"  + low[i] + "," + low[j] + "," + w.Line(a, b) + ",.T.)");
    top[i] = w.Add("EDGE_CURVE('',"  + high[i] + "," + high[j] + "," + w.Line(up(a), up(b)) + ",.T.)");
    rise[i] = w.Add("EDGE_CURVE('',"  + low[i] + "," + high[i] + "," + w.Line(a, up(a)) + ",.T.)");
  }
  const auto oriented = [&w](const std::string& edge, bool along) {
    return w.Add("ORIENTED_EDGE('',*,*," + edge + (along ? ",.T.)" : ",.F.)"));
  };
  std::vector<std::string> faces;
  const auto face = [&](const std::string& loop, const std::string& surface) {
    const std::string bound = w.Add("FACE_OUTER_BOUND('',"  + w.Add("EDGE_LOOP('',(" + loop + "))") + ",.T.)");
    faces.push_back(w.Add("ADVANCED_FACE('',(" + bound + ")," + surface + ",.T.)"));
  };
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    // Walks the side quadrilateral low i, low j, high j, high i and back to low i. The two rises
    // are used in opposite senses, as are bottom and top.
    const std::string loop = oriented(bottom[i], true) + "," + oriented(rise[j], true) + "," +
                             oriented(top[i], false) + "," + oriented(rise[i], false);
    // The extrusion runs along +Z for the full height h.
    const std::string sweep = w.Add("VECTOR('',"  + w.Direction({0, 0, 1}) + "," + Number(h) + ")");
    face(loop, w.Add("SURFACE_OF_LINEAR_EXTRUSION('',"  + w.Line(polygon[i], polygon[j]) + "," + sweep + ")"));
  }
  for (const bool upper : {false, true}) {
    std::string loop;
    for (std::size_t i = 0; i < n; ++i)
      loop += (i ? "," : "") + (upper ? oriented(top[i], true) : oriented(bottom[n - 1 - i], false));
    const std::string axes = w.Add("AXIS2_PLACEMENT_3D('',"  + w.PointAt({0, 0, upper ? h : 0}) + "," +
                                   w.Direction({0, 0, upper ? 1.0 : -1.0}) + "," + w.Direction({1, 0, 0}) + ")");
    face(loop, w.Add("PLANE('',"  + axes + ")"));
  }
  std::string list;
  for (const std::string& f : faces) list += (list.empty() ? "" : ",") + f;
  // The shell holds n sides followed by the two ends.
  w.Add("MANIFOLD_SOLID_BREP('',"  + w.Add("CLOSED_SHELL('',(" + list + "))") + ")");
  return w.text;
}

// The part written by OpenCascade whose side is a spline from radius 10 at
// z = 0 to radius 6 at z = 20 turned about Z, with that side's spline (the
// seam's and the generatrix's) a straight line instead, to radius Top.
std::string TurnedLine(double top) {
  std::ifstream in(Fixture("revolved_spline_plain.stp"), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto replace = [&text](const std::string& from, const std::string& upTo, const std::string& instead) {
    // If from is missing, a is npos and the second find also gives npos. The expectation then
    // fails and the text is left unchanged. Otherwise the span from "from" up to, but not
    // including, "upTo" is replaced.
    const std::size_t a = text.find(from), b = text.find(upTo, a);
    EXPECT_NE(b, std::string::npos) << from;
    if (b != std::string::npos) text.replace(a, b - a, instead);
  };
  // Change in radius and slant length from (10,0,0) to (top,0,20). For top = 6: dx = −4 and length
  // = hypot(4,20) ≈ 20.396. For top = 10: dx = 0, length = 20, and the direction is (0,0,1).
  const double dx = top - 10, length = std::hypot(dx, 20.0);
  const auto line = [&](int p, int v, int d) {
    const auto id = [](int k) { return "#" + std::to_string(k); };
    // The vector's magnitude is the slant length, so the parameter range 0 to 1 runs from radius
    // 10 at z = 0 to radius top at z = 20. The replaced span reaches the next kept entity, and the
    // point, vector and direction are redefined under the given ids.
    return "LINE(''," + id(p) + "," + id(v) + ");\n" + id(p) + " = CARTESIAN_POINT('',(10.,0.,0.));\n" + id(v) +
           " = VECTOR(''," + id(d) + "," + Number(length) + ");\n" + id(d) + " = DIRECTION('',(" +
           Number(dx / length) + ",0.," + Number(20 / length) + "));\n";
  };
  replace("B_SPLINE_CURVE_WITH_KNOTS('',3,(#43", "#47 =", line(43, 44, 45));
  replace("B_SPLINE_CURVE_WITH_KNOTS('',3,(#57", "#61 =", line(57, 58, 59));
  // The span ends before "\n#42", so only the vertex point's own line changes.
  replace("CARTESIAN_POINT('',(6.,0.,20.));\n#42", "\n#42", "CARTESIAN_POINT('',(" + Number(top) + ",0.,20.));");
  replace("CIRCLE('',#50,6.)", ";", "CIRCLE('',#50," + Number(top) + ")");
  return text;
}

double TriangleArea(Point a, Point b, Point c) {
  const double ux = b.X - a.X, uy = b.Y - a.Y, uz = b.Z - a.Z, vx = c.X - a.X, vy = c.Y - a.Y, vz = c.Z - a.Z;
  // Half the length of the cross product of the two edges from a.
  return std::hypot(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx) / 2;
}

TEST(StepStraightSweeps, EachSideIsDrawnWithItsExactAreaWithinItsBoundary) {
  constexpr double pi = std::numbers::pi;
  const std::vector<Point> quad{{0, 0, 0}, {10, 0, 0}, {4, 7, 0}, {-3, 5, 0}};
  // The lengths of the quad's four edges, so its four sides together cover perimeter × 15.
  const double perimeter = 10 + std::hypot(6, 7) + std::hypot(7, 2) + std::hypot(3, 5);
  const struct Case {
    const char* name;
    std::string text;
    int sides;     // faces swept along a line
    double exact;  // their area
  } cases[] = {
      {"a prism over a quadrilateral", Prism(quad, 15), 4, perimeter * 15},
      {"a cylinder", TurnedLine(10), 1, 2 * pi * 10 * 20},
      {"a cone frustum", TurnedLine(6), 1, pi * (10 + 6) * std::hypot(4, 20)},
  };
  for (const Case& c : cases) {
    StepForms f;
    ASSERT_TRUE(f.step.LoadStepText(c.text)) << c.name;
    const TFormaModel& m = f.model;
    EXPECT_TRUE(m.LoadErrors.empty()) << c.name << ": " << (m.LoadErrors.empty() ? "" : m.LoadErrors.front());
    int sides = 0;
    double area = 0;
    for (int i = 1; i <= m.FaceCount; ++i) {
      const auto& face = m.Faces[i];
      // Plane faces, such as the prism's ends, are neither counted nor checked.
      if (!face.Extrusion && !face.Revolution) continue;
      ++sides;
      // Bounding box of this face's loop vertices, which every facet corner must stay inside.
      double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
      for (int k = 1; k <= m.LoopVertexCount; ++k) {
        const auto& v = m.LoopVertices[k];
        if (v.Face != face.FaceId) continue;
        const double p[3] = {v.X, v.Y, v.Z};
        for (int d = 0; d < 3; ++d) lo[d] = std::min(lo[d], p[d]), hi[d] = std::max(hi[d], p[d]);
      }
      int facets = 0;
      for (int k = 1; k <= m.MeshFacetCount; ++k) {
        const auto& facet = m.MeshFacets[k];
        if (facet.Face != face.FaceId) continue;
        ++facets;
        const auto& v = facet.Vertices;
        // A quad is split along its diagonal v0–v2.
        area += TriangleArea(v[0], v[1], v[2]) + (facet.Quad ? TriangleArea(v[0], v[2], v[3]) : 0);
        // The bool Quad counts as 1, so all four corners of a quad are checked.
        for (int q = 0; q < 3 + facet.Quad; ++q) {
          const double p[3] = {v[q].X, v[q].Y, v[q].Z};
          for (int d = 0; d < 3; ++d) {
            // A tolerance of 1e-9 allows for rounding on corners that lie exactly on the box.
            EXPECT_GE(p[d], lo[d] - 1e-9) << c.name << " face #" << face.FaceId;
            EXPECT_LE(p[d], hi[d] + 1e-9) << c.name << " face #" << face.FaceId;
          }
        }
      }
      EXPECT_GT(facets, 0) << c.name << " face #" << face.FaceId;
    }
    EXPECT_EQ(sides, c.sides) << c.name;
    // 1% of the exact area, e.g. within about 12.6 of the cylinder's 2π·10·20 ≈ 1256.6.
    EXPECT_NEAR(area, c.exact, 0.01 * c.exact) << c.name;
  }
}

}  // namespace step_straight_sweeps_test
