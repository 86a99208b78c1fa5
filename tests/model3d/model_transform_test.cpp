// Placing the whole model: the rotation of a point, the transformation of
// every array, the reference copy, the box of the shown model and the
// centring after a load.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "model_forms.h"

namespace model_transform_test {

using modeltest::ModelForms;
using P = ModelArrays::PointT;
// Angles are in radians, so kPi / 2 is a quarter turn.
constexpr double kPi = std::numbers::pi;
constexpr P kNo{NoValue, NoValue, NoValue};

// Formats a point for failure messages. std::to_string prints six decimals.
std::string Show(const P& p) {
  return "(" + std::to_string(p.X) + ", " + std::to_string(p.Y) + ", " + std::to_string(p.Z) + ")";
}

// Compares each coordinate within an absolute 1e-12, which is enough for the unit-size points
// these tests turn.
void ExpectNear(const P& got, const P& expected, const std::string& what) {
  EXPECT_NEAR(got.X, expected.X, 1e-12) << what << ": " << Show(got) << " for " << Show(expected);
  EXPECT_NEAR(got.Y, expected.Y, 1e-12) << what << ": " << Show(got) << " for " << Show(expected);
  EXPECT_NEAR(got.Z, expected.Z, 1e-12) << what << ": " << Show(got) << " for " << Show(expected);
}

// Wraps RotatePointXYZ, which takes the three angles and the coordinates and writes the turned
// point through its last three arguments.
P Rotated(double a, double b, double c, const P& p) {
  P r;
  TFormaModel::RotatePointXYZ(a, b, c, p.X, p.Y, p.Z, r.X, r.Y, r.Z);
  return r;
}

TEST(ModelTransform, RotatePointTurnsAboutXThenYThenZ) {
  struct Case {
    double a, b, c;
    P in, out;
  } cases[] = {
      {kPi / 2, 0, 0, {0, 1, 0}, {0, 0, 1}},
      {0, kPi / 2, 0, {1, 0, 0}, {0, 0, -1}},
      {0, 0, kPi / 2, {1, 0, 0}, {0, 1, 0}},
      {kPi / 2, 0, 0, {0, 0, 1}, {0, -1, 0}},
      {0, 0, 0, {3, -4, 5}, {3, -4, 5}},
      {kPi, 0, 0, {1, 2, 3}, {1, -2, -3}},
      // X first: (0, 1, 0) goes to (0, 0, 1), then about Y to (1, 0, 0),
      // then about Z to (0, 1, 0).
      {kPi / 2, kPi / 2, kPi / 2, {0, 1, 0}, {0, 1, 0}},
      // In the other order it would end at (0, 0, 1).
      {kPi / 2, kPi / 2, kPi / 2, {1, 0, 0}, {0, 0, -1}},
  };
  // Each case turns one point and compares it with the expected result.
  for (const Case& c : cases) ExpectNear(Rotated(c.a, c.b, c.c, c.in), c.out, "rotation");
  // The outputs may be the inputs.
  double x = 0, y = 1, z = 0;
  // The same variables are passed as inputs and outputs, so every input must be read before any
  // output is written.
  TFormaModel::RotatePointXYZ(kPi / 2, 0, 0, x, y, z, x, y, z);
  ExpectNear({x, y, z}, {0, 0, 1}, "in place");
}

// A model with one element of each array, its positions and directions set.
void FillModel(TFormaModel& m) {
  ASSERT_TRUE(m.AppendLoopVertex() && m.AppendLoopVertex());
  // The comma operator sets the three coordinates in one statement.
  m.LoopVertices[1].X = 0, m.LoopVertices[1].Y = 0, m.LoopVertices[1].Z = 0;
  m.LoopVertices[2].X = 1, m.LoopVertices[2].Y = 2, m.LoopVertices[2].Z = 3;
  ASSERT_TRUE(m.AppendLineEdge());
  m.LineEdges[1].Start = {1, 0, 0};
  m.LineEdges[1].End = {3, 0, 0};  // Middle stays NoValue
  ASSERT_TRUE(m.AppendCircleEdge());
  // A half circle of radius 2 about the Z axis at height 5, from (2, 0, 5) through (0, 2, 5) to
  // (-2, 0, 5).
  auto& c = m.CircleEdges[1];
  c.Center = {0, 0, 5};
  c.Start = {2, 0, 5};
  c.End = {-2, 0, 5};
  c.Middle = {0, 2, 5};
  c.Axis = {0, 0, 1};
  c.Sweep = kPi;
  c.Radius = 2;
  ASSERT_TRUE(m.AppendMeshFacet());
  auto& f = m.MeshFacets[1];
  f.Normal = {0, 0, 1};
  // A triangle: its fourth vertex is the origin.
  f.Vertices = {P{0, 0, 0}, P{1, 0, 0}, P{0, 1, 0}, P{}};
  ASSERT_TRUE(m.AppendFaceTriangle());
  auto& t = m.FaceTriangles[1];
  t.Points = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}};
  // PointHigh is the highest index of the three points.
  t.PointHigh = 2;
  t.Normal = {1.002, 0, 0};  // not a direction
  ASSERT_TRUE(m.AppendFace());
  auto& face = m.Faces[1];
  face.Origin = {1, 1, 1};
  face.Normal = {0, 1, 0};
  // Eleven values. RotateModel treats indices 5 to 7 and 8 to 10 as positions and keeps the others
  // unchanged.
  face.SurfaceValues = {0, 7, 0, 2, 3, 1, 0, 0, 1, 0, 4};
  // The third plane point is not given.
  face.PlanePoints = {P{0, 0, 0}, P{1, 0, 0}, kNo};
  face.Radius = 2;
}

TEST(ModelTransform, RotateModelShiftsThenTurnsEveryArray) {
  // Turned by a quarter about Z after a shift by (1, 0, 0).
  ModelForms fm;
  TFormaModel& m = fm.model;
  FillModel(m);
  // With tracking on, the track points move with the model.
  m.TrackPoints = {1, {1, 1, 1}, {0, 0, 0}};
  const double c = kPi / 2;
  // NoValue for the first two angles counts as no turn about X or Y, as the turned lambda shows by
  // passing 0. The shift (1, 0, 0) is applied before the turn.
  m.RotateModel(NoValue, NoValue, c, 1, 0, 0);
  // Shift first, then turn. For example, loop vertex (1, 2, 3) becomes (2, 2, 3) and then (-2, 2,
  // 3).
  auto turned = [c](const P& p) { return Rotated(0, 0, c, {p.X + 1, p.Y, p.Z}); };
  struct Case {
    const char* what;
    P got, expected;
  } cases[] = {
      {"track point 1", m.TrackPoints.TrackPoint1, turned({1, 1, 1})},
      {"track point 2", m.TrackPoints.TrackPoint2, {0, 1, 0}},
      {"loop vertex at the origin", {m.LoopVertices[1].X, m.LoopVertices[1].Y, m.LoopVertices[1].Z}, {0, 1, 0}},
      {"loop vertex", {m.LoopVertices[2].X, m.LoopVertices[2].Y, m.LoopVertices[2].Z}, {-2, 2, 3}},
      {"line start", m.LineEdges[1].Start, {0, 2, 0}},
      {"line end", m.LineEdges[1].End, {0, 4, 0}},
      {"line middle not given", m.LineEdges[1].Middle, kNo},
      {"circle centre", m.CircleEdges[1].Center, {0, 1, 5}},
      {"circle start", m.CircleEdges[1].Start, {0, 3, 5}},
      {"circle end", m.CircleEdges[1].End, {0, -1, 5}},
      {"circle middle", m.CircleEdges[1].Middle, {-2, 1, 5}},
      {"circle axis", m.CircleEdges[1].Axis, {0, 0, 1}},
      {"facet vertex 1", m.MeshFacets[1].Vertices[0], {0, 1, 0}},
      {"facet vertex 2", m.MeshFacets[1].Vertices[1], {0, 2, 0}},
      {"facet vertex 3", m.MeshFacets[1].Vertices[2], {-1, 1, 0}},
      {"facet vertex 4 of a triangle too", m.MeshFacets[1].Vertices[3], {0, 1, 0}},
      {"facet normal", m.MeshFacets[1].Normal, {0, 0, 1}},
      {"polygon point", m.FaceTriangles[1].Points[2], {-1, 2, 1}},
      {"polygon normal beyond 1.001", m.FaceTriangles[1].Normal, {1.002, 0, 0}},
      {"face origin", m.Faces[1].Origin, {-1, 2, 1}},
      {"face normal", m.Faces[1].Normal, {-1, 0, 0}},
      {"surface values 5 to 7", {m.Faces[1].SurfaceValues[5], m.Faces[1].SurfaceValues[6], m.Faces[1].SurfaceValues[7]},
       turned({1, 0, 0})},
      {"surface values 8 to 10", {m.Faces[1].SurfaceValues[8], m.Faces[1].SurfaceValues[9], m.Faces[1].SurfaceValues[10]},
       turned({1, 0, 4})},
      {"plane point", m.Faces[1].PlanePoints[1], {0, 2, 0}},
      {"plane point not given", m.Faces[1].PlanePoints[2], kNo},
  };
  // Positions are shifted and turned, while directions (axes and normals) are only turned. A
  // polygon normal longer than 1.001 is not treated as a direction and stays. The facet's fourth
  // vertex moves even though the facet is a triangle.
  for (const Case& k : cases) ExpectNear(k.got, k.expected, k.what);
  // Radii, sweeps and the other surface values stay.
  EXPECT_EQ(m.CircleEdges[1].Sweep, kPi);
  EXPECT_EQ(m.CircleEdges[1].Radius, 2);
  EXPECT_EQ(m.Faces[1].SurfaceValues[1], 7);
  EXPECT_EQ(m.Faces[1].SurfaceValues[4], 3);
  // The start angle follows the start point: centre (0, 1) to (0, 3).
  EXPECT_NEAR(m.CircleEdges[1].StartAngle, kPi / 2, 1e-12);
  // A real transformation enables the button that returns the model to its reference copy.
  EXPECT_TRUE(m.SpeedButtonTransRefer.Enabled);
}

// Each of these points has one coordinate marked NoValue or -NoValue. RotateModel leaves the whole
// point as it was, its other coordinates included, even under a shift of (5, 5, 5).
TEST(ModelTransform, PointsMarkedNoValueAreNeverMoved) {
  ModelForms fm;
  TFormaModel& m = fm.model;
  ASSERT_TRUE(m.AppendLineEdge() && m.AppendMeshFacet());
  m.LineEdges[1].Start = {NoValue, 0, 0};
  m.LineEdges[1].End = {1, -NoValue, 0};
  m.MeshFacets[1].Normal = {0, 0, NoValue};
  m.RotateModel(0.3, 0.2, 0.1, 5, 5, 5);
  EXPECT_EQ(m.LineEdges[1].Start, (P{NoValue, 0, 0}));
  EXPECT_EQ(m.LineEdges[1].End, (P{1, -NoValue, 0}));
  EXPECT_EQ(m.LineEdges[1].Middle, kNo);
  EXPECT_EQ(m.MeshFacets[1].Normal, (P{0, 0, NoValue}));
}

TEST(ModelTransform, AShiftAloneMovesPositionsAndRecomputesStartAngles) {
  ModelForms fm;
  TFormaModel& m = fm.model;
  FillModel(m);
  m.CircleEdges[1].StartAngle = 1.0;  // whatever a reader left
  // Zero angles make this a pure shift by (0, 2, 0).
  m.RotateModel(0, 0, 0, 0, 2, 0);
  ExpectNear(m.CircleEdges[1].Center, {0, 2, 5}, "centre");
  ExpectNear(m.CircleEdges[1].Axis, {0, 0, 1}, "axis");
  // A shift leaves directions unchanged: the normal stays (0, 1, 0).
  ExpectNear(m.Faces[1].Normal, {0, 1, 0}, "normal");
  EXPECT_EQ(m.CircleEdges[1].StartAngle, 0);  // (0, 2) to (2, 2)
}

// Six zeros or six NoValues is no transformation at all: the button stays disabled,
// PBlockSelectModelRot and the start angle keep their values, and no point moves.
TEST(ModelTransform, NothingForSixZerosOrSixNoValues) {
  for (double v : {0.0, NoValue}) {
    ModelForms fm;
    TFormaModel& m = fm.model;
    FillModel(m);
    m.CircleEdges[1].StartAngle = 1.0;
    // Set to true so the test can show that it is not recomputed.
    m.PBlockSelectModelRot.Enabled = true;
    m.RotateModel(v, v, v, v, v, v);
    EXPECT_FALSE(m.SpeedButtonTransRefer.Enabled) << v;
    EXPECT_TRUE(m.PBlockSelectModelRot.Enabled) << v;
    EXPECT_EQ(m.CircleEdges[1].StartAngle, 1.0) << v;
    EXPECT_EQ(m.LoopVertices[2].X, 1) << v;
  }
  // Nor for an argument that no model value may be.
  for (double v : {std::nan(""), std::numeric_limits<double>::infinity(), 1e15}) {
    ModelForms fm;
    FillModel(fm.model);
    fm.model.RotateModel(0, 0, 0, v, 1, 0);
    EXPECT_EQ(fm.model.LoopVertices[2].Y, 2) << v;
    EXPECT_FALSE(fm.model.SpeedButtonTransRefer.Enabled) << v;
  }
}

// After a turn, PBlockSelectModelRot is enabled exactly when the circle's axis ends up along X, in
// either direction.
TEST(ModelTransform, TheTurningProfileNeedsACircleAboutX) {
  struct Case {
    P axis;
    double a, b, c;
    bool available;
  } cases[] = {
      {{0, 0, 1}, 0, kPi / 2, 0, true},    // Z turned onto X
      {{0, 0, 1}, kPi / 2, 0, 0, false},   // Z turned onto -Y
      {{1, 0, 0}, 0, 0, kPi / 2, false},   // X turned onto Y
      {{1, 0, 0}, 0.0005, 0, 0, true},     // still along X
      {{-1, 0, 0}, 1, 0, 0, true},
  };
  for (const Case& c : cases) {
    ModelForms fm;
    TFormaModel& m = fm.model;
    ASSERT_TRUE(m.AppendCircleEdge());
    m.CircleEdges[1].Axis = c.axis;
    // Set to the opposite of the expected result, so the test can only pass if RotateModel writes
    // it.
    m.PBlockSelectModelRot.Enabled = !c.available;
    m.RotateModel(c.a, c.b, c.c, 0, 0, 0);
    EXPECT_EQ(m.PBlockSelectModelRot.Enabled, c.available) << Show(c.axis) << " " << c.a << " " << c.b << " " << c.c;
  }
}

// While Tracking is 0 the track points stay put. Once it is 1, a shift by (1, 1, 1) takes (2, 2,
// 2) to (3, 3, 3).
TEST(ModelTransform, TrackPointsFollowOnlyWhileTracking) {
  ModelForms fm;
  TFormaModel& m = fm.model;
  m.TrackPoints = {0, {1, 1, 1}, {2, 2, 2}};
  m.RotateModel(0, 0, 0, 1, 1, 1);
  EXPECT_EQ(m.TrackPoints.TrackPoint1, (P{1, 1, 1}));
  m.TrackPoints.Tracking = 1;
  m.RotateModel(0, 0, 0, 1, 1, 1);
  EXPECT_EQ(m.TrackPoints.TrackPoint2, (P{3, 3, 3}));
}

// Every position and direction of the model, in array order.
std::vector<double> Placement(const TFormaModel& m) {
  std::vector<double> v;
  auto add = [&v](const P& p) { v.insert(v.end(), {p.X, p.Y, p.Z}); };
  for (int i = 1; i <= m.LoopVertexCount; ++i) add({m.LoopVertices[i].X, m.LoopVertices[i].Y, m.LoopVertices[i].Z});
  for (int i = 1; i <= m.LineEdgeCount; ++i)
    for (const P& p : {m.LineEdges[i].Start, m.LineEdges[i].End, m.LineEdges[i].Middle}) add(p);
  for (int i = 1; i <= m.CircleEdgeCount; ++i) {
    const auto& c = m.CircleEdges[i];
    for (const P& p : {c.Center, c.Start, c.End, c.Middle, c.Axis}) add(p);
    v.insert(v.end(), {c.Sweep, c.StartAngle});
  }
  for (int i = 1; i <= m.MeshFacetCount; ++i) {
    // All four facet vertices are included, the fourth as well.
    for (const P& p : m.MeshFacets[i].Vertices) add(p);
    add(m.MeshFacets[i].Normal);
  }
  for (int i = 1; i <= m.FaceTriangleCount; ++i) {
    for (const P& p : m.FaceTriangles[i].Points) add(p);
    add(m.FaceTriangles[i].Normal);
  }
  for (int i = 1; i <= m.FaceCount; ++i) {
    const auto& f = m.Faces[i];
    for (const P& p : {f.Origin, f.Normal, f.PlanePoints[0], f.PlanePoints[1], f.PlanePoints[2]}) add(p);
    v.insert(v.end(), f.SurfaceValues.begin(), f.SurfaceValues.end());
  }
  return v;
}

// Twenty random turns and shifts with a fixed seed, so every run goes through the same chain.
TEST(ModelTransform, TheReferenceCopyComesBackExactlyAfterAnyChain) {
  ModelForms fm;
  TFormaModel& m = fm.model;
  FillModel(m);
  // The box is computed before the copy is saved, so restoring can bring back the box of this
  // placement.
  m.ComputeModelBox();
  m.SaveReferenceCopy();
  const std::vector<double> reference = Placement(m);
  std::mt19937 random(77);
  std::uniform_real_distribution<double> angle(-kPi, kPi), shift(-100, 100);
  for (int i = 0; i < 20; ++i) m.RotateModel(angle(random), angle(random), angle(random), shift(random), 0, shift(random));
  m.CenterModel();
  // The chain must change something; otherwise the equality after the restore would prove nothing.
  ASSERT_NE(Placement(m), reference);
  // An extracted element added after the copy was taken; restoring must drop it.
  ASSERT_TRUE(m.AppendExtractedElement());
  m.RestoreReferenceCopy();
  // The exact equality shows that restoring brings back the saved values, not the result of
  // inverse turns.
  EXPECT_EQ(Placement(m), reference);
  EXPECT_FALSE(m.SpeedButtonTransRefer.Enabled);
  EXPECT_EQ(m.ExtractedElementCount, 0);
  EXPECT_EQ(m.ModelBox.MinX, 0);  // the box again, of the reference placement
  EXPECT_EQ(m.ModelBox.MaxY, 2);
  EXPECT_EQ(m.ModelBox.MaxZ, 3);
  // The face triangle's twin kept all three of its points.
  EXPECT_EQ(m.ReferenceCopies().FaceTriangles[1].Points.size(), 3u);
}

// The reference copy of a mesh that is only looked at is the mesh itself:
// its facets' twins take no memory until a facet moves, and then hold the
// placement the copy was taken in. Facets appended afterwards get twins of
// their defaults.
TEST(ModelTransform, AMeshOnlyLookedAtHoldsNoSecondCopyOfItsFacets) {
  ModelForms fm;
  TFormaModel& m = fm.model;
  // A binary STL of 500 facets read from bytes. The read writes no twins.
  ASSERT_TRUE(m.ReadStlBinaryBytes(modeltest::BinaryStl(500, modeltest::Records(500))));
  EXPECT_FALSE(m.MeshFacetTwinsHeld()) << "a read writes no twin";
  // Centring after the load, and then the copy is taken, still with no twins held.
  m.PlaceLoadedModel();
  m.SaveReferenceCopy();
  const std::vector<double> reference = Placement(m);
  EXPECT_FALSE(m.MeshFacetTwinsHeld()) << "the copy taken after a load";
  m.RestoreReferenceCopy();
  EXPECT_EQ(Placement(m), reference);
  EXPECT_FALSE(m.MeshFacetTwinsHeld()) << "a restore of the placement the mesh is in";

  // A true return means the model moved. Before moving, the facets write their current placement
  // into their twins.
  ASSERT_TRUE(m.RotateModel(0.3, 0.2, 0.1, 5, 6, 7));
  EXPECT_TRUE(m.MeshFacetTwinsHeld()) << "a turn writes the copy out first";
  ASSERT_NE(Placement(m), reference);
  m.RestoreReferenceCopy();
  EXPECT_EQ(Placement(m), reference);

  // Taken again, then the box's centre moved, then a facet appended.
  ASSERT_TRUE(m.RotateModel(0, 0, 0, 1, 0, 0));
  m.SaveReferenceCopy();
  const std::vector<double> shifted = Placement(m);
  EXPECT_FALSE(m.MeshFacetTwinsHeld());
  m.ComputeModelBox();
  m.CenterModel();
  ASSERT_TRUE(m.AppendMeshFacet());
  const auto& copies = m.ReferenceCopies().MeshFacets;
  // The appended facet 501 has a twin too, so the twin array stays as long as the facet array.
  ASSERT_EQ(copies.size(), m.MeshFacets.size());
  EXPECT_EQ(copies[501].Vertices[0], P{});
  // Facet 501 is moved by hand; restoring sets it back to its twin's default.
  m.MeshFacets[501].Vertices[0] = {9, 9, 9};
  m.RestoreReferenceCopy();
  EXPECT_EQ(m.MeshFacets[501].Vertices[0], P{});
  // Removing facet 501 leaves exactly the placement of the second copy, so the centring was undone
  // as well.
  m.TruncateMeshFacets(500);
  EXPECT_EQ(Placement(m), shifted);
}

TEST(ModelTransform, TheBoxCountsWhatIsShown) {
  // Face 10 shown, face 20 hidden; a face id 30 that no face has counts as
  // shown; the first face of an id decides.
  ModelForms fm;
  TFormaModel& m = fm.model;
  // Appends a face with the given id and visibility at the end of Faces.
  auto face = [&m](int id, std::uint8_t visible) {
    ASSERT_TRUE(m.AppendFace());
    m.Faces[static_cast<std::size_t>(m.FaceCount)].FaceId = id;
    m.Faces[static_cast<std::size_t>(m.FaceCount)].Visible = visible;
  };
  face(10, 1);
  face(20, 0);
  // The second face with id 20 is shown, but the first one decides, so id 20 counts as hidden.
  face(20, 1);
  auto vertex = [&m](int faceId, P p, std::uint8_t visible = 1) {
    ASSERT_TRUE(m.AppendLoopVertex());
    auto& v = m.LoopVertices[static_cast<std::size_t>(m.LoopVertexCount)];
    v.X = p.X, v.Y = p.Y, v.Z = p.Z, v.Face = faceId, v.Visible = visible;
  };
  auto facet = [&m](int faceId, std::array<P, 4> corners, std::uint8_t visible = 1) {
    ASSERT_TRUE(m.AppendMeshFacet());
    auto& f = m.MeshFacets[static_cast<std::size_t>(m.MeshFacetCount)];
    f.Face = faceId, f.Vertices = corners, f.Visible = visible;
  };
  // Counted: (0, 0, 0), (1, 2, 3), (0, -4, 0), and the first three corners of the first facet.
  // Left out: hidden faces, hidden vertices and facets, and points not given. That gives (0, -4,
  // -5) to (1, 2, 3).
  vertex(10, {0, 0, 0});
  vertex(10, {1, 2, 3});
  vertex(20, {100, 100, 100});               // hidden face
  vertex(10, {-50, 0, 0}, 0);                // hidden vertex
  vertex(30, {0, -4, 0});                    // a face id no face has
  vertex(10, {NoValue, -1000, 0});           // not given
  facet(10, {P{0, 0, -5}, P{1, 1, 1}, P{1, 1, 1}, P{500, 500, 500}});  // the fourth vertex does not count
  facet(20, {P{-100, 0, 0}, P{}, P{}, P{}});
  facet(10, {P{0, 0, 0}, P{0, 0, 90}, P{}, P{}}, 0);
  ASSERT_TRUE(m.ComputeModelBox());
  EXPECT_EQ(m.ModelBox.MinX, 0);
  EXPECT_EQ(m.ModelBox.MinY, -4);
  EXPECT_EQ(m.ModelBox.MinZ, -5);
  EXPECT_EQ(m.ModelBox.MaxX, 1);
  EXPECT_EQ(m.ModelBox.MaxY, 2);
  EXPECT_EQ(m.ModelBox.MaxZ, 3);

  // Without faces every shown facet counts; with nothing shown there is no box.
  ModelForms stl;
  ASSERT_TRUE(stl.model.AppendMeshFacet());
  // A face id that no face has, in a store without faces.
  stl.model.MeshFacets[1].Face = 99;
  stl.model.MeshFacets[1].Vertices = {P{1, 2, 3}, P{4, 5, 6}, P{7, 8, 9}, P{}};
  ASSERT_TRUE(stl.model.ComputeModelBox());
  EXPECT_EQ(stl.model.ModelBox.MaxZ, 9);
  stl.model.MeshFacets[1].Visible = 0;
  // With nothing shown, ComputeModelBox returns false and leaves the empty box, NoValue to
  // -NoValue.
  EXPECT_FALSE(stl.model.ComputeModelBox());
  EXPECT_EQ(stl.model.ModelBox.MinX, NoValue);
  EXPECT_EQ(stl.model.ModelBox.MaxX, -NoValue);
}

TEST(ModelTransform, CentringMovesTheBoxCentreToTheOrigin) {
  // A box from 10 to 30 in X, -5 to 5 in Y and 0 to 40 in Z is shifted by
  // (-20, 0, -20).
  ModelForms fm;
  TFormaModel& m = fm.model;
  ASSERT_TRUE(m.AppendMeshFacet());
  m.MeshFacets[1].Vertices = {P{10, -5, 0}, P{30, 5, 40}, P{20, 0, 20}, P{}};
  ASSERT_TRUE(m.AppendLineEdge());
  // This start keeps its Y mark while the centring shifts its X and Z.
  m.LineEdges[1].Start = {20, NoValue, 20};
  ASSERT_TRUE(m.AppendCircleEdge());
  m.CircleEdges[1].Center = {20, 0, 20};
  m.CircleEdges[1].Axis = {1, 0, 0};
  ASSERT_TRUE(m.AppendFace());
  m.Faces[1].Origin = {20, 0, 20};
  // Indices 5 to 7 and 8 to 10 are shifted as points, and the NoValue at index 7 keeps its mark.
  m.Faces[1].SurfaceValues = {1, 1, 1, 1, 1, 20, 0, NoValue, 20, 0, 20};
  m.Faces[1].PlanePoints = {P{20, 0, 20}, P{20, 0, 20}, P{20, 0, 20}};
  ASSERT_TRUE(m.AppendFaceTriangle());
  m.FaceTriangles[1].Points = {{20, 0, 20}, {30, 5, 40}};
  // PointHigh is 0 here, yet both points are shifted.
  m.FaceTriangles[1].PointHigh = 0;  // every point is shifted

  // The box centre is (20, 0, 20), so every shown position moves by (-20, 0, -20) and the box
  // becomes -10 to 10, -5 to 5 and -20 to 20.
  m.PlaceLoadedModel();
  EXPECT_EQ(m.ModelBox.MinX, -10);
  EXPECT_EQ(m.ModelBox.MaxX, 10);
  EXPECT_EQ(m.ModelBox.MinY, -5);
  EXPECT_EQ(m.ModelBox.MaxZ, 20);
  EXPECT_EQ(m.MeshFacets[1].Vertices[2], (P{0, 0, 0}));
  // The facet's fourth vertex is shifted too, even though the box does not count it.
  EXPECT_EQ(m.MeshFacets[1].Vertices[3], (P{-20, 0, -20}));
  EXPECT_EQ(m.LineEdges[1].Start, (P{0, NoValue, 0}));
  EXPECT_EQ(m.LineEdges[1].Middle, kNo);
  EXPECT_EQ(m.CircleEdges[1].Center, (P{0, 0, 0}));
  EXPECT_EQ(m.CircleEdges[1].Middle, kNo);
  EXPECT_EQ(m.Faces[1].Origin, (P{0, 0, 0}));
  EXPECT_EQ(m.Faces[1].SurfaceValues, (std::array<double, 11>{1, 1, 1, 1, 1, 0, 0, NoValue, 0, 0, 0}));
  EXPECT_EQ(m.Faces[1].PlanePoints[0], (P{20, 0, 20}));  // plane points are not shifted
  EXPECT_EQ(m.FaceTriangles[1].Points[1], (P{10, 5, 20}));
  // The circle's axis lies along X, so the turning profile becomes available.
  EXPECT_TRUE(m.PBlockSelectModelRot.Enabled);
  EXPECT_TRUE(m.GroupBoxRot.Enabled && m.GroupBoxPlan.Enabled && m.GroupBoxView.Enabled && m.Edit.Enabled);

  // The simulation's stock keeps its place; the controls still follow.
  ModelForms stock;
  ASSERT_TRUE(stock.model.AppendMeshFacet());
  stock.model.MeshFacets[1].Vertices = {P{10, -5, 0}, P{30, 5, 40}, P{20, 0, 20}, P{}};
  // With CentreOnLoad at 0, placing leaves the model where it is, but the box and the controls are
  // still updated.
  stock.model.CentreOnLoad = 0;
  stock.model.PBlockSelectModelRot.Enabled = true;
  stock.model.PlaceLoadedModel();
  EXPECT_EQ(stock.model.MeshFacets[1].Vertices[0], (P{10, -5, 0}));
  EXPECT_EQ(stock.model.ModelBox.MinX, 10);
  // The stock model has no circle about X, so the block is disabled.
  EXPECT_FALSE(stock.model.PBlockSelectModelRot.Enabled);
  EXPECT_TRUE(stock.model.GroupBoxRot.Enabled);

  // Nothing shown: no box, no centring, nothing enabled.
  ModelForms empty;
  // With nothing shown there is no box, so nothing is centred or enabled.
  empty.model.PlaceLoadedModel();
  EXPECT_FALSE(empty.model.GroupBoxRot.Enabled);
  EXPECT_FALSE(empty.model.Edit.Enabled);
}

TEST(ModelTransform, TheBoxOfAModelBeyondTheMarkIsItsOwn) {
  // Micrometres, machine coordinates: every point beyond 65,535, on either
  // side, or one point alone.
  struct Case {
    const char* name;
    std::vector<P> points;
    P low, high;
  } cases[] = {
      {"above the mark", {{70000, 80000, 1e6}, {70010, 80020, 1e6 + 5}, {70005, 80010, 1e6}},
       {70000, 80000, 1e6}, {70010, 80020, 1e6 + 5}},
      {"below minus the mark", {{-70010, -1e9, -65536}, {-70000, -1e9 + 2, -65540}, {-70000, -1e9, -65540}},
       {-70010, -1e9, -65540}, {-70000, -1e9 + 2, -65536}},
      {"one point", {{1e14, -1e14, 65536}, {1e14, -1e14, 65536}, {1e14, -1e14, 65536}},
       {1e14, -1e14, 65536}, {1e14, -1e14, 65536}},
  };
  // Each case has one facet with three given corners. The exact equalities need the box, the
  // centring shift and the recomputed box to lose nothing at these magnitudes.
  for (const Case& c : cases) {
    ModelForms fm;
    TFormaModel& m = fm.model;
    ASSERT_TRUE(m.AppendMeshFacet());
    m.MeshFacets[1].Vertices = {c.points[0], c.points[1], c.points[2], P{}};
    ASSERT_TRUE(m.ComputeModelBox()) << c.name;
    EXPECT_EQ((P{m.ModelBox.MinX, m.ModelBox.MinY, m.ModelBox.MinZ}), c.low) << c.name;
    EXPECT_EQ((P{m.ModelBox.MaxX, m.ModelBox.MaxY, m.ModelBox.MaxZ}), c.high) << c.name;
    // Centred about the origin, and the box is that of the centred model.
    m.PlaceLoadedModel();
    // Half the box's extent. For example, the first case gives (5, 10, 2.5), and after centring
    // the box must run from minus half to plus half.
    const P half{(c.high.X - c.low.X) / 2, (c.high.Y - c.low.Y) / 2, (c.high.Z - c.low.Z) / 2};
    EXPECT_EQ((P{m.ModelBox.MaxX, m.ModelBox.MaxY, m.ModelBox.MaxZ}), half) << c.name;
    EXPECT_EQ((P{-m.ModelBox.MinX, -m.ModelBox.MinY, -m.ModelBox.MinZ}), half) << c.name;
    const TFormaModel::ModelBoxT centred = m.ModelBox;
    // Computing the box again from the centred points gives the same box that the centring left.
    ASSERT_TRUE(m.ComputeModelBox());
    EXPECT_EQ(m.ModelBox.MinX, centred.MinX) << c.name;
    EXPECT_EQ(m.ModelBox.MaxZ, centred.MaxZ) << c.name;
  }
}

TEST(ModelTransform, CentringAndTurningKeepTheMarksOfMissingCoordinates) {
  ModelForms fm;
  TFormaModel& m = fm.model;
  ASSERT_TRUE(m.AppendMeshFacet());
  m.MeshFacets[1].Vertices = {P{10, -5, 0}, P{30, 5, 40}, P{20, 0, 20}, P{}};
  auto vertex = [&m](P p) {
    ASSERT_TRUE(m.AppendLoopVertex());
    auto& v = m.LoopVertices[static_cast<std::size_t>(m.LoopVertexCount)];
    v.X = p.X, v.Y = p.Y, v.Z = p.Z;
  };
  vertex({20, 0, 20});
  vertex({20, 0, NoValue});  // a point without its Z
  vertex({-NoValue, 3, 4});
  ASSERT_TRUE(m.AppendCircleEdge());
  m.CircleEdges[1].Center = {20, NoValue, 20};
  ASSERT_TRUE(m.AppendFace());
  m.Faces[1].Origin = {NoValue, 0, 0};
  ASSERT_TRUE(m.AppendFaceTriangle());
  m.FaceTriangles[1].Points = {{20, 0, 20}, {1, 2, -NoValue}};
  m.FaceTriangles[1].PointHigh = 1;

  // Points with a coordinate marked NoValue or -NoValue (the second and third loop vertices, the
  // circle centre, the face origin and the second polygon point) keep all their coordinates. The
  // other points move by (-20, 0, -20).
  m.PlaceLoadedModel();  // shifted by (-20, 0, -20)
  EXPECT_EQ(m.LoopVertices[1].X, 0);
  EXPECT_EQ((P{m.LoopVertices[2].X, m.LoopVertices[2].Y, m.LoopVertices[2].Z}), (P{20, 0, NoValue}));
  EXPECT_EQ((P{m.LoopVertices[3].X, m.LoopVertices[3].Y, m.LoopVertices[3].Z}), (P{-NoValue, 3, 4}));
  EXPECT_EQ(m.CircleEdges[1].Center, (P{20, NoValue, 20}));
  EXPECT_EQ(m.Faces[1].Origin, (P{NoValue, 0, 0}));
  EXPECT_EQ(m.FaceTriangles[1].Points[0], (P{0, 0, 0}));
  EXPECT_EQ(m.FaceTriangles[1].Points[1], (P{1, 2, -NoValue}));
  // A turn afterwards leaves them marked: no phantom point appears.
  m.RotateModel(kPi / 2, 0, 0, 0, 0, 0);
  EXPECT_EQ((P{m.LoopVertices[2].X, m.LoopVertices[2].Y, m.LoopVertices[2].Z}), (P{20, 0, NoValue}));
  // A turn about X leaves X unchanged, so MaxX stays at 30 - 20 = 10. MaxZ stays small, which
  // shows that no marked coordinate entered the box.
  ASSERT_TRUE(m.ComputeModelBox());
  EXPECT_EQ(m.ModelBox.MaxX, 10);
  EXPECT_LT(m.ModelBox.MaxZ, 100);
}

TEST(ModelTransform, ATransformationBeyondTheBoundIsRefusedWholeAndTold) {
  // Every coordinate must stay strictly inside plus or minus this bound.
  constexpr double kBound = 1e15;
  struct Case {
    const char* name;
    P point;  // a loop vertex beside the origin's
    double a, b, c, dx, dy, dz;
    bool moved;
  } cases[] = {
      // The model's other points lie within 3 of the origin.
      {"a shift to 1e15 - 1", {3, 0, 0}, 0, 0, 0, kBound - 4, 0, 0, true},
      {"a shift to 1e15", {4, 0, 0}, 0, 0, 0, kBound - 4, 0, 0, false},
      {"a shift beyond on the negative side", {0, -6e14, 0}, 0, 0, 0, 0, -6e14, 0, false},
      {"a turn that puts a coordinate at sqrt(2) times", {9e14, 9e14, 0}, 0, 0, kPi / 4, 0, 0, 0, false},
      {"a turn that keeps every coordinate", {9e14, 0, 0}, 0, 0, kPi / 2, 0, 0, 0, true},
      {"a shift beyond that the turn brings back: the turned point counts", {6e14, 0, 0}, 0, 0, kPi / 4, 6e14, 0, 0,
       true},
  };
  for (const Case& c : cases) {
    ModelForms fm;
    TFormaModel& m = fm.model;
    FillModel(m);
    // The case's point replaces the second loop vertex.
    m.LoopVertices[2].X = c.point.X, m.LoopVertices[2].Y = c.point.Y, m.LoopVertices[2].Z = c.point.Z;
    const double before = m.CircleEdges[1].Center.Z;
    // The bound applies to the final point. In the last case, 6e14 shifted to 1.2e15 is beyond the
    // bound, but turning it by an eighth of a turn brings both coordinates to about 8.5e14, so the
    // transformation passes.
    EXPECT_EQ(m.RotateModel(c.a, c.b, c.c, c.dx, c.dy, c.dz), c.moved) << c.name;
    EXPECT_EQ(m.SpeedButtonTransRefer.Enabled, c.moved) << c.name;
    // Whether accepted or refused, no loop-vertex coordinate reaches the bound.
    for (int i = 1; i <= 2; ++i)
      for (double v : {m.LoopVertices[i].X, m.LoopVertices[i].Y, m.LoopVertices[i].Z})
        EXPECT_LT(std::fabs(v), kBound) << c.name;
    if (!c.moved) {
      // Nothing moved, not even what would have fitted.
      EXPECT_EQ((P{m.LoopVertices[2].X, m.LoopVertices[2].Y, m.LoopVertices[2].Z}), c.point) << c.name;
      EXPECT_EQ(m.CircleEdges[1].Center.Z, before) << c.name;
      EXPECT_EQ(m.LineEdges[1].Start, (P{1, 0, 0})) << c.name;
      // A refusal shows exactly one message through the platform, with this text.
      ASSERT_EQ(fm.world.Platform.AskedLog.size(), 1u) << c.name;
      EXPECT_EQ(fm.world.Platform.AskedLog[0].text,
                "The transformation was refused: a coordinate of the model would leave the range it can hold.")
          << c.name;
    } else {
      EXPECT_TRUE(fm.world.Platform.AskedLog.empty()) << c.name;
    }
  }
}

TEST(ModelTransform, TheRefreshForgetsWhatTheOldPlacementHad) {
  ModelForms fm;
  TFormaModel& m = fm.model;
  FillModel(m);
  // Seven lists at base 7. The refresh hands them to DisplayListsToDelete and sets EdgeLists to 0.
  m.EdgeLists = 7;
  m.EdgeListCount = 2;
  m.PanelProgress.Visible = true;
  m.BlankRadius = 5;
  m.PickedFace = 1;
  m.PickedNormal = {0, 0, 1};
  m.ScrollBarPlanZ.Position = 40;
  m.ViewAngles = {10, 0, 0};
  m.ScrollBarRotA.Position = 10;
  // After a transformation, the refresh hides the progress panel, forgets the blank radius and the
  // picks, resets the plan Z bar to its Min, resets the view angles and the rotation bar, and
  // computes the box again from the new placement.
  m.RefreshAfterTransform();
  EXPECT_FALSE(m.PanelProgress.Visible);
  EXPECT_EQ(m.BlankRadius, NoValue);
  EXPECT_EQ(m.PickedFace, 0);
  EXPECT_EQ(m.PickedNormal, P{});
  EXPECT_EQ(m.ScrollBarPlanZ.Position, m.ScrollBarPlanZ.Min);
  EXPECT_EQ(m.EdgeLists, 0);
  EXPECT_EQ(m.DisplayListsToDelete.size(), 1u);
  EXPECT_EQ(m.ViewAngles, TFormaModel::AnglesT{});
  EXPECT_EQ(m.ScrollBarRotA.Position, 0);
  // MaxZ comes from loop vertex (1, 2, 3).
  EXPECT_EQ(m.ModelBox.MaxZ, 3);  // computed again
}

}  // namespace model_transform_test
