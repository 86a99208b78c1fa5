// Picking and measuring without a context: the index a pick pass's pixel
// names, the measurement of an injected index and cursor point in every
// selection mode with fixed elements and a pole, the angles, and the
// commands that fix a point, an edge or a plane.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "model_forms.h"

namespace model_pick_test {

using P = TFormaModel::PointT;
using modeltest::ModelForms;

constexpr double kPi = std::numbers::pi;

// A small model of faces, built by hand so that every number is known:
//   1  the top plane z = 10 (id 101) with two straight edges along its
//      corner (0, 0, 10) and a spline point at (3, 3, 10);
//   2  a plane with normal (0, 0.6, 0.8) through the origin (id 102), no edges;
//   3  a cylinder of radius 5 about (20, 0, z), 30 long (id 103), with a
//      circle at each end;
//   4  an invisible plane (id 104);
//   5  the plane z = 0 (id 105) with an edge from (3, 4, 0) and one from
//      (-10, -10, 0) to (-7, -6, 5);
//   6  a cylinder without edges (id 106);
//   7  a sphere of radius 8 about (0, 50, 0) (id 107), a corner patch with
//      an arc of radius 4 about (0, 50, 6.9282) among its edges.
struct Model : ModelForms {
  TFormaModel& m = model;
  Model() {
    auto face = [this](std::int32_t id, P normal, P origin) -> TFormaModel::FaceT& {
      m.AppendFace();
      TFormaModel::FaceT& f = m.Faces[static_cast<std::size_t>(m.FaceCount)];
      f.FaceId = f.FaceNumber = id;
      f.Normal = normal;
      f.Origin = origin;
      return f;
    };
    auto plane = [&](std::int32_t id, P normal, P origin, std::array<P, 3> points) {
      TFormaModel::FaceT& f = face(id, normal, origin);
      f.Planar = 1;
      f.PlanePoints = points;
      return &f;
    };
    plane(101, {0, 0, 1}, {0, 0, 10}, {P{0, 0, 10}, P{10, 0, 10}, P{10, 10, 10}});
    plane(102, {0, 0.6, 0.8}, {0, 0, 0}, {P{0, 0, 0}, P{1, 0, 0}, P{0, 0.8, -0.6}});
    TFormaModel::FaceT& cylinder = face(103, {0, 0, 1}, {20, 0, 0});
    cylinder.Cylindrical = 1;
    cylinder.Radius = 5;
    cylinder.SurfaceValues[1] = 30;
    plane(104, {0, 0, 1}, {0, 0, 50}, {P{0, 0, 50}, P{1, 0, 50}, P{1, 1, 50}})->Visible = 0;
    plane(105, {0, 0, 1}, {0, 0, 0}, {P{0, 0, 0}, P{1, 0, 0}, P{1, 1, 0}});
    face(106, {0, 0, 1}, {40, 0, 0}).Cylindrical = 1;
    TFormaModel::FaceT& sphere = face(107, {0, 0, 1}, {0, 50, 0});
    sphere.Spherical = 1;
    sphere.Radius = 8;

    auto line = [this](std::int32_t face, P start, P end, std::int32_t edge, std::int32_t loop) {
      m.AppendLineEdge();
      TFormaModel::LineEdgeT& e = m.LineEdges[static_cast<std::size_t>(m.LineEdgeCount)];
      e.Face = face;
      e.Start = start;
      e.End = end;
      e.Middle = {(start.X + end.X) / 2, (start.Y + end.Y) / 2, (start.Z + end.Z) / 2};
      e.OrientedEdge = edge;
      e.Loop = loop;
    };
    line(101, {0, 0, 10}, {10, 0, 10}, 1001, 1);
    line(101, {10, 0, 10}, {10, 10, 10}, 1002, 1);
    line(105, {3, 4, 0}, {13, 4, 0}, 1003, 5);
    line(105, {-10, -10, 0}, {-7, -6, 5}, 1004, 5);
    auto circle = [this](P centre, std::int32_t edge, std::int32_t loop) {
      m.AppendCircleEdge();
      TFormaModel::CircleEdgeT& e = m.CircleEdges[static_cast<std::size_t>(m.CircleEdgeCount)];
      e.Face = 103;
      e.Center = centre;
      e.Radius = 5;
      e.Axis = {0, 0, 1};
      e.Start = e.End = {centre.X + 5, centre.Y, centre.Z};
      e.Middle = {centre.X - 5, centre.Y, centre.Z};
      e.StartAngle = 0;
      e.Sweep = 2 * kPi;
      e.OrientedEdge = edge;
      e.Loop = loop;
    };
    circle({20, 0, 0}, 2001, 2);
    circle({20, 0, 30}, 2002, 3);
    circle({0, 50, std::sqrt(48.0)}, 2003, 6);
    m.CircleEdges[static_cast<std::size_t>(m.CircleEdgeCount)].Face = 107;
    m.CircleEdges[static_cast<std::size_t>(m.CircleEdgeCount)].Radius = 4;
    m.AppendLoopVertex();
    TFormaModel::LoopVertexT& spline = m.LoopVertices[1];
    spline.X = spline.Y = 3;
    spline.Z = 10;
    spline.PointKind = 3;
    spline.Face = 101;
    spline.OrientedEdge = 3001;
    spline.Loop = 4;
  }
  void Mode(ui::Action TFormaModel::*mode) {
    for (ui::Action* item : {&m.SelectPlan, &m.SelectRot, &m.SelectBlock, &m.SelectLine}) item->Checked = false;
    (m.*mode).Checked = true;
  }
};

// A mesh of two facets: one in z = 0, one with normal (0, 0.6, 0.8).
struct Mesh : ModelForms {
  TFormaModel& m = model;
  Mesh() {
    auto facet = [this](P normal, P a, P b, P c) {
      m.AppendMeshFacet();
      TFormaModel::MeshFacetT& f = m.MeshFacets[static_cast<std::size_t>(m.MeshFacetCount)];
      f.Normal = normal;
      f.Vertices = {a, b, c, a};
    };
    facet({0, 0, 1}, {0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    facet({0, 0.6, 0.8}, {20, 0, 0}, {21, 0, 0}, {20, 0.8, -0.6});
  }
};

TEST(ModelPick, ThePixelValueNamesAShownFaceOrAFacetOrNothing) {
  Model faces;
  Mesh mesh;
  const struct Case {
    const char* name;
    TFormaModel& model;
    std::uint32_t value;
    std::int32_t expected;
  } cases[] = {
      {"the background", faces.m, 0, 0},
      {"a face", faces.m, 3, 3},
      {"the last face", faces.m, 7, 7},
      {"beyond the faces", faces.m, 8, 0},
      {"an invisible face", faces.m, 4, 0},
      {"beyond three bytes' 65535", faces.m, 65536, 0},
      {"a colour with blue", faces.m, 0x010203, 0},
      {"a facet", mesh.m, 2, 2},
      {"beyond the facets", mesh.m, 3, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.model.PickedIndexOf(c.value), c.expected) << c.name;
}

TEST(ModelPick, AnglesOfNormalsAndDirections) {
  const double none = NoValue;
  const struct Case {
    int mode;
    P v;
    double normal, vector;  // degrees, or none
  } cases[] = {
      {1, {0, 0.6, 0.8}, -36.869897645844, 53.130102354156},
      {1, {0, 0, 1}, none, none},            // about X: no y
      {1, {0, 1, 0}, none, none},            // an axis direction is no tilt
      {1, {0, 0.0005, 1}, none, none},       // below 0.001
      {2, {0.6, 0, 0.8}, 36.869897645844, -53.130102354156},
      {2, {-0.6, 0, 0.8}, -36.869897645844, 53.130102354156},
      {2, {0, 0, 1}, none, none},
      {3, {0.6, 0.8, 0}, 53.130102354156 + 90, 53.130102354156},
      {3, {0.6, -0.8, 0}, 90 - 53.130102354156, 360 - 53.130102354156},
      {3, {-0.6, 0.8, 0}, 53.130102354156 + 180, 180 - 53.130102354156},
      {3, {-0.6, -0.8, 0}, 53.130102354156 + 270, 180 + 53.130102354156},
      {3, {0.6, 0.8, 0.01}, none, 53.130102354156},  // not in the XY plane
      {3, {1, 0, 0}, none, none},
      {3, {0, 0, 0}, none, none},
      {4, {0.6, 0.8, 0}, none, none},
  };
  auto degrees = [](double r) { return r == NoValue ? r : r * 180 / kPi; };
  for (const Case& c : cases) {
    const std::string name = "mode " + std::to_string(c.mode) + " (" + std::to_string(c.v.X) + ", " +
                             std::to_string(c.v.Y) + ", " + std::to_string(c.v.Z) + ")";
    EXPECT_NEAR(degrees(TFormaModel::NormalAngle(c.mode, c.v)), c.normal, 1e-9) << "normal " << name;
    EXPECT_NEAR(degrees(TFormaModel::VectorAngle(c.mode, c.v)), c.vector, 1e-9) << "vector " << name;
  }
}

TEST(ModelPick, TheInfoLineIsBuiltFromLabelsAndFinishedInLowerCase) {
  ModelForms f;
  TFormaModel& m = f.model;
  m.AppendInfoValue("X=", 1.23456);
  m.AppendInfoValue("Lp=", -0.5);
  m.AppendInfoValue("A=", std::nan(""));  // left out, label and all
  m.AppendInfoValue("Rc=", 1e30 * 1e300);
  EXPECT_EQ(m.EditInfo.Text, "X=1.2346   Lp=-0.5   ");
  m.FinishInfoLine();
  EXPECT_EQ(m.EditInfo.Text, "   x=1.2346   lp=-0.5");
  m.FinishInfoLine();
  EXPECT_EQ(m.EditInfo.Text, "   x=1.2346   lp=-0.5") << "finishing twice changes nothing";
  f.daten.DisplayDecimals = 2;
  m.AppendInfoValue("", 0);
  m.AppendInfoValue("Dc=", 2.0 / 3);
  EXPECT_EQ(m.EditInfo.Text, "Dc=0.67   ");

  const struct {
    double value, expected;
  } snaps[] = {{5, 5}, {0.001, 0.001}, {0.0009, 0}, {-3, 0}, {65534.9, 65534.9}, {65535, 0}, {-70000, 0}};
  for (const auto& s : snaps) EXPECT_EQ(TFormaModel::ZeroSmallOrMissing(s.value), s.expected) << s.value;
}

// One pick: the model's state before it, the index and cursor injected, and
// what the pick leaves.
struct PickCase {
  const char* name;
  ui::Action TFormaModel::*mode;
  std::function<void(TFormaModel&)> before;
  std::int32_t index;
  P cursor;
  std::string line;  // the info line afterwards
  std::int32_t face;
  P point;
  std::int32_t lineEdge, circleEdge;
  std::uint8_t circleFound;
};

void Check(TFormaModel& m, const PickCase& c) {
  EXPECT_EQ(m.EditInfo.Text, c.line) << c.name;
  EXPECT_EQ(m.PickedFace, c.face) << c.name;
  EXPECT_NEAR(m.PickedPoint.X, c.point.X, 1e-12) << c.name;
  EXPECT_NEAR(m.PickedPoint.Y, c.point.Y, 1e-12) << c.name;
  EXPECT_NEAR(m.PickedPoint.Z, c.point.Z, 1e-12) << c.name;
  EXPECT_EQ(m.PickedLineEdge, c.lineEdge) << c.name;
  EXPECT_EQ(m.PickedCircleEdge, c.circleEdge) << c.name;
  EXPECT_EQ(m.CircleFound, c.circleFound) << c.name;
}

TEST(ModelPick, PicksSnapAndMeasureInEverySelectionMode) {
  const P none = TFormaModel::NoPoint;
  auto nothing = [](TFormaModel&) {};
  const std::string old = "   earlier";
  const PickCase cases[] = {
      {"a plane snaps from its edge's inset end to the corner; a level plane has no angle",
       &TFormaModel::SelectPlan, nothing, 1, {0.2, 0.1, 10.3}, "   x=0   y=0   z=10", 1, {0, 0, 10}, 1, 0, 0},
      {"a plane's origin when it has no edges, with the angle about X", &TFormaModel::SelectPlan, nothing, 2,
       {0.5, 0.1, -0.1}, "   x=0   y=0   z=0   a=-36.8699", 2, {0, 0, 0}, 0, 0, 0},
      {"a fixed point and a picked one: the distance only", &TFormaModel::SelectLine,
       [](TFormaModel& m) { m.FixedPoint = {0, 0, 0}; }, 5, {3.2, 4.1, 0}, "   lp=5", 5, {3, 4, 0}, 3, 0, 0},
      {"an edge's end, its vector and its angles", &TFormaModel::SelectLine, nothing, 5, {-7.1, -6, 5},
       "   x=-7   y=-6   z=5      /   lx=3   ly=4   lz=5   l=7.0711   a=51.3402   b=-59.0362   c=53.1301", 5,
       {-7, -6, 5}, 4, 0, 0},
      {"an edge along an axis has no angles", &TFormaModel::SelectLine, nothing, 1, {9, 0.1, 10},
       "   x=10   y=0   z=10      /   lx=10   ly=0   lz=0   l=10", 1, {10, 0, 10}, 1, 0, 0},
      {"a circle's point with its centre, radius and angles", &TFormaModel::SelectLine, nothing, 3, {25.1, 0, 0.2},
       "   x=25   y=0   z=0      /   xc=20   yc=0   zc=0   rc=5   dc=10   a1=0   a2=360", 3, {25, 0, 0}, 0, 1, 0},
      {"the nearest circle centre of a cylinder, with its length", &TFormaModel::SelectRot, nothing, 3, {24, 0, 1},
       "   xc=20   yc=0   zc=0   rc=5   dc=10   lc=30", 3, {20, 0, 0}, 0, 1, 1},
      {"a spline point", &TFormaModel::SelectLine, [](TFormaModel& m) { m.SelectSpline.Checked = true; }, 1,
       {3.1, 3, 10}, "   x=3   y=3   z=10", 1, {3, 3, 10}, 0, 0, 0},
      {"the distance from a fixed edge and the angle to the picked one", &TFormaModel::SelectLine,
       [](TFormaModel& m) {
         m.FixedLineDirection = {1, 0, 0};
         m.FixedLinePoint = {0, 0, 0};
       },
       5, {-7.1, -6, 5}, "   lp=7.8102   a=64.8959", 5, {-7, -6, 5}, 4, 0, 0},
      {"an edge parallel to the fixed one has no angle", &TFormaModel::SelectLine,
       [](TFormaModel& m) {
         m.FixedLineDirection = {-1, 0, 0};
         m.FixedLinePoint = {0, 0, 0};
       },
       1, {9, 0.1, 10}, "   lp=10", 1, {10, 0, 10}, 1, 0, 0},
      {"the distance from a fixed plane and the angle between the planes", &TFormaModel::SelectPlan,
       [](TFormaModel& m) { m.FixedPlaneFace = 1; }, 2, {0.5, 0.1, -0.1}, "   lp=10   a=36.8699", 2, {0, 0, 0},
       0, 0, 0},
      {"with a pole, the vector from it", &TFormaModel::SelectPlan, [](TFormaModel& m) { m.Pole = {1, 1, 1}; }, 1,
       {0.2, 0.1, 10.3}, "   x=-1   y=-1   z=9   l=9.1104   a=96.3402   b=96.3402   c=225", 1, {0, 0, 10}, 1, 0, 0},
      {"a cylinder in mode planes is refused, the line kept", &TFormaModel::SelectPlan, nothing, 3, {24, 0, 1}, old,
       0, none, 0, 0, 0},
      {"a plane in mode cylinder is refused, a pole changes nothing", &TFormaModel::SelectRot,
       [](TFormaModel& m) { m.Pole = {1, 1, 1}; }, 1, {0.2, 0.1, 10}, old, 0, none, 0, 0, 0},
      {"a cylinder without circles finds no centre, the line kept", &TFormaModel::SelectRot, nothing, 6,
       {40, 5, 0}, old, 6, none, 0, 0, 0},
      {"a sphere measures its centre and radius, not its arcs'", &TFormaModel::SelectRot, nothing, 7,
       {0, 52, 7.5}, "   xc=0   yc=50   zc=0   rc=8   dc=16", 7, {0, 50, 0}, 0, 0, 0},
      {"a sphere in mode planes is refused, the line kept", &TFormaModel::SelectPlan, nothing, 7, {0, 52, 7.5},
       old, 0, none, 0, 0, 0},
      {"a sphere's point and arc in mode edges", &TFormaModel::SelectLine, nothing, 7, {0, 50.1, 6.9},
       "   x=0   y=50   z=6.9282      /   xc=0   yc=50   zc=6.9282   rc=4   dc=8   a1=0   a2=360", 7,
       {0, 50, std::sqrt(48.0)}, 0, 3, 0},
  };
  for (const PickCase& c : cases) {
    Model f;
    f.Mode(c.mode);
    f.m.EditInfo.Text = old;
    c.before(f.m);
    f.m.PickAndMeasure(c.index, c.cursor);
    Check(f.m, c);
  }
}

TEST(ModelPick, ThePickOfAFaceSetsItsMenuItemsNormalsAndTheFixedPlane) {
  Model f;
  TFormaModel& m = f.m;
  f.Mode(&TFormaModel::SelectPlan);
  m.SelectIdent.Checked = true;
  m.FixedPlaneFace = 2;
  m.PVisible.Enabled = m.PPVisible.Enabled = m.PEnabled.Enabled = m.PVisibleAll.Enabled = false;
  m.PickAndMeasure(1, {0.2, 0.1, 10.3});
  EXPECT_EQ(m.PVisible.Tag, 1);
  for (const ui::Action* item : {&m.PVisible, &m.PPVisible, &m.PEnabled, &m.PVisibleAll}) EXPECT_TRUE(item->Enabled);
  EXPECT_EQ(m.PickedNormal, (P{0, 0, 1}));
  EXPECT_EQ(m.PickedPlanePoints[1], (P{10, 0, 10}));
  EXPECT_EQ(m.FixedPlaneNormal, (P{0, 0.6, 0.8}));
  EXPECT_EQ(m.FixedPlanePoints[2], (P{0, 0.8, -0.6}));
  EXPECT_EQ(m.CursorPoint, (P{0.2, 0.1, 10})) << "the cursor lies on the level plane";
  EXPECT_EQ(m.PickedOrientedEdge, 1001);
  EXPECT_EQ(m.PickedLoop, 1);

  // "Подобные радиусы" ("Similar radiuses") takes the radius of a picked cylinder.
  f.Mode(&TFormaModel::SelectRot);
  m.PickAndMeasure(3, {24, 0, 1});
  EXPECT_EQ(m.PickedRadius, 5);
  EXPECT_EQ(m.PickedConeAngle, 0);
  EXPECT_EQ(m.PickedNormal, (P{})) << "no plane in mode cylinder";

  // The background changes nothing at all.
  const std::string line = m.EditInfo.Text;
  const P cursor = m.CursorPoint;
  m.PickAndMeasure(0, {1, 2, 3});
  EXPECT_EQ(m.EditInfo.Text, line);
  EXPECT_EQ(m.CursorPoint, cursor);
  EXPECT_EQ(m.PickedFace, 3);
  EXPECT_EQ(m.CircleFound, 1);
}

TEST(ModelPick, AMeshMeasuresFromItsNearestVertex) {
  Mesh f;
  TFormaModel& m = f.m;
  m.SelectPlan.Checked = true;
  m.PickAndMeasure(1, {9, 1, 0.3});
  EXPECT_EQ(m.EditInfo.Text, "   x=10   y=0   z=0");
  EXPECT_EQ(m.PickedNormal, (P{0, 0, 1}));
  EXPECT_EQ(m.PickedPlanePoints[2], (P{0, 10, 0}));
  EXPECT_EQ(m.PVisible.Tag, 0) << "a mesh has no face to hide";

  m.PickAndMeasure(2, {20.9, 0.1, 0});
  EXPECT_EQ(m.EditInfo.Text, "   x=21   y=0   z=0   a=-36.8699");

  // A fixed facet: the distance of the nearest vertex from its plane.
  m.FixedPlaneFace = 1;
  m.PickAndMeasure(2, {20.9, 0.1, 0});
  EXPECT_EQ(m.EditInfo.Text, "   lp=0   a=36.8699") << "the vertex lies in the fixed plane";
  // With a pole, the vector from it to the nearest vertex.
  m.FixedPlaneFace = 0;
  m.Pole = {0, 0, 0};
  m.PickAndMeasure(1, {9, 1, 0.3});
  EXPECT_EQ(m.EditInfo.Text, "   x=10   y=0   z=0   l=10");
}

TEST(ModelPick, FixingAPointAnEdgeAndAPlane) {
  Model f;
  TFormaModel& m = f.m;
  // The view's frame: the pick pass finds the given face under the given
  // point.
  int frames = 0;
  std::int32_t under = 5;
  P cursor{3.2, 4.1, 0};
  m.DrawFrameNow = [&] {
    ++frames;
    if (m.PickRequest == 1) m.PickAndMeasure(under, cursor);
    m.PickRequest = 0;
  };

  // "Точка" ("Point") with nothing picked picks in mode "Точки, кромки" ("Points, edges") and fixes.
  f.Mode(&TFormaModel::SelectPlan);
  m.FixPointClick();
  EXPECT_EQ(frames, 1);
  EXPECT_TRUE(m.SelectLine.Checked);
  EXPECT_FALSE(m.SelectPlan.Checked);
  EXPECT_EQ(m.FixedPoint, (P{3, 4, 0}));
  EXPECT_TRUE(m.FixPoint.Checked);
  // Again: released, no pick.
  m.FixPointClick();
  EXPECT_EQ(m.FixedPoint, TFormaModel::NoPoint);
  EXPECT_FALSE(m.FixPoint.Checked);
  EXPECT_EQ(frames, 1);
  // Nothing under the cursor: nothing fixed.
  m.PickedPoint = TFormaModel::NoPoint;
  under = 0;
  m.FixPointClick();
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(m.FixedPoint, TFormaModel::NoPoint);
  EXPECT_FALSE(m.FixPoint.Checked);

  // "Отрезок / ось" ("Line / axis"): a straight edge gives its direction and middle.
  under = 5;
  cursor = {-7.1, -6, 5};
  m.PickedLineEdge = m.PickedCircleEdge = 0;
  m.FixLineClick();
  EXPECT_EQ(frames, 3);
  const double l = std::sqrt(50.0);
  EXPECT_NEAR(m.FixedLineDirection.X, 3 / l, 1e-15);
  EXPECT_NEAR(m.FixedLineDirection.Z, 5 / l, 1e-15);
  EXPECT_EQ(m.FixedLinePoint, (P{-8.5, -8, 2.5}));
  EXPECT_TRUE(m.FixLine.Checked);
  m.FixLineClick();
  EXPECT_EQ(m.FixedLinePoint, TFormaModel::NoPoint);
  EXPECT_EQ(m.FixedLineDirection, TFormaModel::NoPoint);
  // A circle gives its axis through its centre; no pick is needed.
  m.PickedLineEdge = 0;
  m.PickedCircleEdge = 2;
  m.FixLineClick();
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(m.FixedLineDirection, (P{0, 0, 1}));
  EXPECT_EQ(m.FixedLinePoint, (P{20, 0, 30}));
  m.FixLineClick();
  // Nothing to pick: all stays not given.
  m.PickedCircleEdge = 0;
  under = 0;
  m.FixLineClick();
  EXPECT_EQ(m.FixedLinePoint, TFormaModel::NoPoint);
  EXPECT_FALSE(m.FixLine.Checked);

  // "Плоскость" ("Plane"): picks in mode "Плоскости" ("Plane"), the same face again releases.
  m.PickedFace = 0;
  m.PickedNormal = {};
  under = 2;
  cursor = {0.5, 0.1, -0.1};
  m.FixPlanClick();
  EXPECT_TRUE(m.SelectPlan.Checked);
  EXPECT_EQ(m.FixedPlaneFace, 2);
  EXPECT_TRUE(m.FixPlan.Checked);
  m.FixPlanClick();
  EXPECT_EQ(m.FixedPlaneFace, 0);
  EXPECT_FALSE(m.FixPlan.Checked);
  // A cylinder is no plane.
  m.PickedFace = 3;
  m.PickedNormal = {};
  m.FixPlanClick();
  EXPECT_EQ(m.FixedPlaneFace, 0);

  // "Удалить" ("Delete") resets the picks and the fixed elements.
  m.FixedPoint = {1, 1, 1};
  m.FixedPlaneFace = 1;
  m.FixPoint.Checked = m.FixPlan.Checked = true;
  m.FixDelClick();
  EXPECT_EQ(m.FixedPoint, TFormaModel::NoPoint);
  EXPECT_EQ(m.FixedPlaneFace, 0);
  EXPECT_EQ(m.PickedFace, 0);
  EXPECT_FALSE(m.FixPoint.Checked || m.FixPlan.Checked);
}

TEST(ModelPick, WithoutAViewTheFixCommandsFindNothingToFix) {
  Model f;
  TFormaModel& m = f.m;
  m.FixPointClick();
  m.FixLineClick();
  m.FixPlanClick();
  EXPECT_EQ(m.FixedPoint, TFormaModel::NoPoint);
  EXPECT_EQ(m.FixedLinePoint, TFormaModel::NoPoint);
  EXPECT_EQ(m.FixedPlaneFace, 0);
  EXPECT_EQ(m.PickRequest, 1) << "the next frame picks";
}

}  // namespace model_pick_test
