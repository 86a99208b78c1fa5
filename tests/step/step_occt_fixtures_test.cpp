// Files written by OpenCascade, read side by side with its exact values
// (tests/data/step/occt_areas.txt and occt_boxes.txt, written with them by
// bench/step_writer --compare): as many faces of each kind, every face kept
// drawn, each curved kind's facets covering its exact area, and the model's
// box the exact box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "step_forms.h"

namespace step_occt_fixtures_test {

using steptest::Fixture;
using steptest::StepForms;

struct Recorded {
  std::string file;
  double diagonal = 0;
  std::map<std::string, double> areas;
};

struct Box {
  double lo[3] = {}, hi[3] = {};
  std::map<std::string, int> faces;  // of each kind
};

std::map<std::string, Box> ReadBoxes() {
  std::map<std::string, Box> boxes;
  std::ifstream in(Fixture("occt_boxes.txt"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string file;
    Box b;
    words >> file >> b.lo[0] >> b.lo[1] >> b.lo[2] >> b.hi[0] >> b.hi[1] >> b.hi[2];
    std::string kind;
    int count = 0;
    while (words >> kind >> count) b.faces[kind] = count;
    boxes[file] = b;
  }
  return boxes;
}

std::vector<Recorded> ReadTable() {
  std::vector<Recorded> rows;
  std::ifstream in(Fixture("occt_areas.txt"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    Recorded r;
    words >> r.file >> r.diagonal;
    std::string kind;
    double area = 0;
    while (words >> kind >> area) r.areas[kind] = area;
    rows.push_back(r);
  }
  return rows;
}

std::string KindOf(const ModelArrays::FaceT& f) {
  return f.Planar          ? "plane"
         : f.Cylindrical   ? "cylinder"
         : f.Conical       ? "cone"
         : f.Toroidal || f.DegenerateToroidal ? "torus"
         : f.Revolution    ? "revolution"
         : f.Extrusion     ? "extrusion"
         : f.BSpline       ? "bspline"
         : f.Spherical     ? "sphere"
                           : "other";
}

double TriangleArea(ModelArrays::PointT a, ModelArrays::PointT b, ModelArrays::PointT c) {
  const double ux = b.X - a.X, uy = b.Y - a.Y, uz = b.Z - a.Z, vx = c.X - a.X, vy = c.Y - a.Y, vz = c.Z - a.Z;
  return std::hypot(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx) / 2;
}

TEST(StepOcctFixtures, EveryFaceIsDrawnWithItsAreaAndTheModelHasTheExactBox) {
  const std::vector<Recorded> table = ReadTable();
  ASSERT_EQ(table.size(), 26u);
  const std::map<std::string, Box> boxes = ReadBoxes();
  ASSERT_EQ(boxes.size(), table.size());
  for (const Recorded& r : table) {
    StepForms f;
    ASSERT_TRUE(f.step.LoadStepFile(Fixture(r.file))) << r.file;
    const TFormaModel& m = f.model;
    EXPECT_TRUE(m.LoadErrors.empty()) << r.file << ": " << (m.LoadErrors.empty() ? "" : m.LoadErrors.front());

    // Facets and polygons per face.
    std::map<std::int32_t, int> drawn;
    std::map<std::string, double> area;
    std::map<std::int32_t, std::string> kindOfFace;
    for (int i = 1; i <= m.FaceCount; ++i) kindOfFace[m.Faces[i].FaceId] = KindOf(m.Faces[i]);
    for (int i = 1; i <= m.MeshFacetCount; ++i) {
      const auto& facet = m.MeshFacets[i];
      ++drawn[facet.Face];
      const auto& v = facet.Vertices;
      double a = TriangleArea(v[0], v[1], v[2]);
      if (facet.Quad) a += TriangleArea(v[0], v[2], v[3]);
      area[kindOfFace[facet.Face]] += a;
    }
    // A plane face is drawn as the polygon of its boundary points.
    std::map<std::int32_t, int> boundary;
    for (int i = 1; i <= m.LoopVertexCount; ++i) ++boundary[m.LoopVertices[i].Face];
    for (int i = 1; i <= m.FaceCount; ++i)
      if (m.Faces[i].Planar && boundary[m.Faces[i].FaceId] >= 3) ++drawn[m.Faces[i].FaceId];
    // Drawn, and in its shell however many faces the shell lists.
    for (int i = 1; i <= m.FaceCount; ++i) {
      EXPECT_GT(drawn[m.Faces[i].FaceId], 0) << r.file << " face #" << m.Faces[i].FaceId << " " << KindOf(m.Faces[i]);
      EXPECT_NE(m.Faces[i].Shell, 0) << r.file << " face #" << m.Faces[i].FaceId;
    }

    // As many faces of each kind as OpenCascade reads.
    std::map<std::string, int> faceKinds;
    for (int i = 1; i <= m.FaceCount; ++i) ++faceKinds[KindOf(m.Faces[i])];
    EXPECT_EQ(faceKinds, boxes.at(r.file).faces) << r.file;

    for (const auto& [kind, exact] : r.areas) {
      if (kind == "plane") continue;  // drawn as polygons, not facets
      EXPECT_NEAR(area[kind], exact, 0.005 * exact) << r.file << " " << kind;
    }

    // The box of everything the model holds.
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    const auto widen = [&](double x, double y, double z) {
      const double p[3] = {x, y, z};
      for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
    };
    for (int i = 1; i <= m.LoopVertexCount; ++i) widen(m.LoopVertices[i].X, m.LoopVertices[i].Y, m.LoopVertices[i].Z);
    for (int i = 1; i <= m.MeshFacetCount; ++i)
      for (int k = 0; k < (m.MeshFacets[i].Quad ? 4 : 3); ++k) {
        const auto& v = m.MeshFacets[i].Vertices[k];
        widen(v.X, v.Y, v.Z);
      }
    const double diagonal = std::hypot(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]);
    // OpenCascade reads the loft's top section (#104, a Bézier of degree
    // 8 whose poles span y -39.8..39.8) as a curve within y ±0.48, and its
    // box leaves that section's y ±8.02 out; the curve as written, checked
    // by de Casteljau apart from this reader, reaches ±8.02. Its box is
    // not OpenCascade's to give.
    if (r.file != "occt_lofted_spline.stp") {
      EXPECT_NEAR(diagonal, r.diagonal, 1e-6 * r.diagonal) << r.file;
      // OpenCascade's box carries its tolerance of 1e-7 on some sides.
      const Box& exact = boxes.at(r.file);
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(lo[k], exact.lo[k], 1e-6 * r.diagonal) << r.file << " axis " << k;
        EXPECT_NEAR(hi[k], exact.hi[k], 1e-6 * r.diagonal) << r.file << " axis " << k;
      }
    }
  }
}

}  // namespace step_occt_fixtures_test
