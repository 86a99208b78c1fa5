// The reader's tables: defaults and Kind texts, limits, clearing, and the
// search that links a reference to the first record of its number.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "step_forms.h"

namespace step_tables_test {

using namespace steptest;

TEST(StepTables, EachTableMakesRecordsOfItsKindWithTheirDefaults) {
  StepForms f;
  TFormaStep& s = f.step;
  // Every append, through its own operation, in the order of the names.
  const std::map<std::string, bool (TFormaStep::*)()> appends = {
      {"Advanced_Face", &TFormaStep::NewAdvancedFace},
      {"Axis2_Placement_3D", &TFormaStep::NewAxis2Placement},
      {"B_Spline_Curve_With_Knots", &TFormaStep::NewBSpline},
      {"Cartesian_Point", &TFormaStep::NewCartesianPoint},
      {"Circle", &TFormaStep::NewCircle},
      {"Closed_Shell", &TFormaStep::NewClosedShell},
      {"Conical_Surface", &TFormaStep::NewConicalSurface},
      {"Cylindrical_Surface", &TFormaStep::NewCylindricalSurface},
      {"Degenerate_Toroidal_Surface", &TFormaStep::NewDegenerateToroidalSurface},
      {"Direction", &TFormaStep::NewDirection},
      {"Edge_Curve", &TFormaStep::NewEdgeCurve},
      {"Edge_Loop", &TFormaStep::NewEdgeLoop},
      {"Ellipse", &TFormaStep::NewEllipse},
      {"Face_Bound", &TFormaStep::NewFaceBound},
      {"Face_Outer_Bound", &TFormaStep::NewFaceOuterBound},
      {"Line", &TFormaStep::NewLine},
      {"Oriented_Edge", &TFormaStep::NewOrientedEdge},
      {"Plane", &TFormaStep::NewPlane},
      {"Revolution_Surface", &TFormaStep::NewRevolutionSurface},
      {"Spherical_Surface", &TFormaStep::NewSphericalSurface},
      {"Surface_Curve", &TFormaStep::NewSurfaceCurve},
      {"Surface_of_Linear_Extrusion", &TFormaStep::NewExtrusion},
      {"Toroidal_Surface", &TFormaStep::NewToroidalSurface},
      {"Vector", &TFormaStep::NewVector},
      {"Vertex_Loop", &TFormaStep::NewVertexLoop},
      {"Vertex_Point", &TFormaStep::NewVertexPoint},
  };
  for (const auto& [kind, append] : appends) EXPECT_TRUE((s.*append)()) << kind;
  int tables = 0;
  s.ForEachTable([&](auto& table) {
    ++tables;
    const std::string kind(table.Kind());
    EXPECT_TRUE(appends.count(kind)) << kind;
    ASSERT_EQ(table.Count, 1) << kind;
    ASSERT_NE(table.Current, nullptr) << kind;
    EXPECT_EQ(table.Current, table.at(1)) << kind;
    EXPECT_EQ(table.Current->Id, 0) << kind;
    EXPECT_EQ(table.Current->Kind, kind);
  });
  EXPECT_EQ(tables, 26);

  const auto& spline = *s.BSplines.Current;
  EXPECT_EQ(spline.ControlPointHigh, -1);
  EXPECT_TRUE(spline.ControlPoints.empty());
  EXPECT_EQ(spline.Closed, 0);
  EXPECT_EQ(s.OrientedEdges.Current->Orientation, "*");
  EXPECT_EQ(s.OrientedEdges.Current->EdgeCurve, nullptr);
  EXPECT_EQ(s.FaceBounds.Current->Orientation, "*");
  EXPECT_EQ(s.FaceOuterBounds.Current->Orientation, "*");
  EXPECT_EQ(s.EdgeCurves.Current->SameSense, "");
  const auto& edge = *s.EdgeCurves.Current;
  EXPECT_TRUE(!edge.CircleGeometry && !edge.EllipseGeometry && !edge.LineGeometry && !edge.BSplineGeometry &&
              !edge.StartVertex && !edge.EndVertex);
  const auto& face = *s.AdvancedFaces.Current;
  EXPECT_EQ(face.SameSense, "");
  EXPECT_TRUE(!face.FirstBound && !face.FirstOuterBound && !face.BSplineSurface && !face.ConeSurface &&
              !face.CylinderSurface && !face.PlaneSurface && !face.RevolutionSurface && !face.ExtrusionSurface &&
              !face.TorusSurface && !face.DegenerateTorusSurface);
  EXPECT_EQ(face.BoundCount, 0);
  EXPECT_EQ(face.OuterBoundCount, 0);
  for (double v : face.SurfaceValues) EXPECT_EQ(v, 0);
  EXPECT_EQ(s.EdgeLoops.Current->EdgeCount, 0);
  EXPECT_EQ(s.ClosedShells.Current->FaceIdCount, 0);
  const auto& axis = *s.Axis2Placements.Current;
  EXPECT_TRUE(!axis.Location && !axis.Axis && !axis.RefDirection);
  const auto& point = *s.CartesianPoints.Current;
  EXPECT_TRUE(point.X == 0 && point.Y == 0 && point.Z == 0);

  std::map<std::string, std::uint64_t> generations;
  s.ForEachTable([&](auto& table) { generations[std::string(table.Kind())] = table.Generation; });
  s.ClearStepTables();
  s.ForEachTable([&](auto& table) {
    EXPECT_EQ(table.Count, 0) << table.Kind();
    EXPECT_EQ(table.Current, nullptr) << table.Kind();
    EXPECT_EQ(table.Slots.size(), 1u) << table.Kind();
    EXPECT_EQ(table.Generation, generations[std::string(table.Kind())] + 1) << table.Kind();
  });
}

TEST(StepTables, WideTablesHoldOneRecordMoreThanNarrowOnes) {
  StepForms f;
  const std::map<std::string, int> narrow = {{"B_Spline_Curve_With_Knots", 0}, {"Edge_Curve", 0}, {"Edge_Loop", 0},
                                             {"Ellipse", 0},  {"Line", 0},       {"Vertex_Loop", 0},
                                             {"Vertex_Point", 0}};
  f.step.ForEachTable([&](auto& table) {
    const int limit = narrow.count(std::string(table.Kind())) ? 100'000 : 100'001;
    while (table.Append()) table.Current->Id = table.Count;
    EXPECT_EQ(table.Count, limit) << table.Kind();
    // The refused append changed nothing.
    EXPECT_EQ(table.Current, table.at(limit)) << table.Kind();
    EXPECT_EQ(table.Slots.size(), static_cast<std::size_t>(limit) + 1) << table.Kind();
    table.Clear();
    EXPECT_TRUE(table.Append()) << table.Kind();
    table.Clear();
  });
}

TEST(StepTables, ASearchFindsTheFirstRecordOfItsNumber) {
  StepForms f;
  auto& points = f.step.CartesianPoints;
  // Numbers 7, 3, 7, 0, -4, 65535: the second 7 is never found.
  for (const int id : {7, 3, 7, 0, -4, 65535}) {
    ASSERT_TRUE(f.step.NewCartesianPoint());
    points.Current->Id = id;
  }
  const struct {
    double value;
    int slot;  // 0: none
  } cases[] = {{7, 1},      {3, 2},       {0, 4},  {-4, 5},  {7.0000001, 0}, {6.5, 0},
               {8, 0},      {65535, 6},   {1e10, 0}, {-1e10, 0}, {std::nan(""), 0}, {-0.0, 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(points.Find(c.value), points.at(c.slot)) << c.value;
    // A search leaves the record it found current, or else the last one.
    EXPECT_EQ(points.Current, points.at(c.slot ? c.slot : points.Count)) << c.value;
  }
  // Records appended after a search are found too.
  ASSERT_TRUE(f.step.NewCartesianPoint());
  points.Current->Id = 8;
  EXPECT_EQ(points.Find(8), points.at(7));

  // A disposed record leaves its slot empty: the next of its number answers.
  const auto generation = points.Generation;
  points.Dispose(1);
  EXPECT_EQ(points.at(1), nullptr);
  EXPECT_EQ(points.Count, 7);
  EXPECT_GT(points.Generation, generation);
  EXPECT_EQ(points.Find(7), points.at(3));
  points.Dispose(3);
  EXPECT_EQ(points.Find(7), nullptr);

  points.Clear();
  EXPECT_EQ(points.Find(3), nullptr);
  ASSERT_TRUE(f.step.NewCartesianPoint());
  points.Current->Id = 3;
  EXPECT_EQ(points.Find(3), points.at(1));
}

// The index answers as the search from record 1 does, also for thousands of
// records whose numbers come in strides, repeat, are negative or large, and
// for a table searched while it grows.
TEST(StepTables, TheIndexAnswersAsASearchFromTheFirstRecord) {
  StepForms f;
  auto& edges = f.step.EdgeCurves;
  auto firstOf = [&edges](int id) -> TFormaStep::Edge_CurveT* {
    for (int i = 1; i <= edges.Count; ++i)
      if (edges.at(i) && edges.at(i)->Id == id) return edges.at(i);
    return nullptr;
  };
  const struct {
    const char* name;
    int first, stride, count;
  } runs[] = {{"one by one", 1, 1, 3000},     {"every 33rd", 17, 33, 2000},     {"even only", 0, 2, 2500},
              {"every 1024th", 0, 1024, 900}, {"repeats", 1, 1, 1500},          {"negative", -1, -7, 700},
              {"large", 999'999, -4096, 200}};
  for (const auto& run : runs) {
    for (int n = 0; n < run.count; ++n) {
      ASSERT_TRUE(f.step.NewEdgeCurve());
      edges.Current->Id = run.first + n * run.stride;
    }
    for (const int id : {run.first, run.first + run.stride, run.first + (run.count - 1) * run.stride,
                         run.first + run.count * run.stride, run.first + 1, 3, 0, -1, 999'999, 1'000'000})
      EXPECT_EQ(edges.Find(id), firstOf(id)) << run.name << ", number " << id;
  }
  for (int i = 1; i <= edges.Count; i += 97) edges.Dispose(i);
  for (const int id : {1, 98, 17, 0, 2048, -8, 999'999})
    EXPECT_EQ(edges.Find(id), firstOf(id)) << "after disposals, number " << id;
}

}  // namespace step_tables_test

namespace step_tables_test {

TEST(StepTables, TheReaderPlacesThroughThePlacementFunctions) {
  double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
  TFormaStep::PlacePoint(2, 3, 0.1, 0.2, 0.3, 4, 5, 6, x1, y1, z1);
  placement::PlacePoint(2, 3, 0.1, 0.2, 0.3, 4, 5, 6, x2, y2, z2);
  EXPECT_TRUE(x1 == x2 && y1 == y2 && z1 == z2);
  double a1 = 0, b1 = 0, c1 = 1, a2 = 0, b2 = 0, c2 = 1;
  TFormaStep::DirectionToAngles(0.48, 0.6, -0.64, a1, b1, c1);
  placement::DirectionToAngles(0.48, 0.6, -0.64, a2, b2, c2);
  EXPECT_TRUE(a1 == a2 && b1 == b2 && c1 == c2);
  double p[2][9] = {};
  TFormaStep::PlacementPlanePoints(0.1, 0.2, 0.3, 4, 5, 6, p[0][0], p[0][1], p[0][2], p[0][3], p[0][4], p[0][5],
                                   p[0][6], p[0][7], p[0][8]);
  placement::PlacementPlanePoints(0.1, 0.2, 0.3, 4, 5, 6, p[1][0], p[1][1], p[1][2], p[1][3], p[1][4], p[1][5],
                                  p[1][6], p[1][7], p[1][8]);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(p[0][k], p[1][k]) << k;
}

}  // namespace step_tables_test
