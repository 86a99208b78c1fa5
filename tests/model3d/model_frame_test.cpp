// The 3D view's arithmetic that needs no context: the frame's scale, the
// overlay height, the face filter and colours, the colour conversion, the
// turns onto a direction, the message pump and the hand-over of the lists.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "model3d/model_forms.h"
#include "model3d/view_geometry.h"

namespace model_frame_test {

using modeltest::ModelForms;
using P = TFormaModel::PointT;

// Sets only the X and Y extents; Z is always 0 to 1, a range that is not empty, so only X and Y
// change between cases.
void SetBox(TFormaModel& m, double minX, double maxX, double minY, double maxY) {
  m.ModelBox.MinX = minX;
  m.ModelBox.MaxX = maxX;
  m.ModelBox.MinY = minY;
  m.ModelBox.MaxY = maxY;
  m.ModelBox.MinZ = 0;
  m.ModelBox.MaxZ = 1;
}

// The expected scale is the smaller of clientWidth/width and clientHeight/height, halved, times
// Zoom, then held between ZoomMin and ZoomMax. For example, 800/100 = 8 and 480/50 = 9.6 give 8,
// and halving gives 4. The box of 1 by 4 still gets 0.5, the same as 1 by 0.5, so one extent above
// 1 does not leave the one-pixel-a-unit base. When ZoomMin (5000) is above ZoomMax (1000), the
// expected result is 1000.
TEST(ModelFrame, ScaleFromTheClientAreaTheBoxAndTheZoom) {
  ModelForms f;
  TFormaModel& m = f.model;
  const struct Case {
    const char* name;
    double width, height;  // the box's extents
    int clientWidth, clientHeight;
    double zoom, zoomMin, zoomMax;
    double scale;
  } cases[] = {
      {"100 wide in 800 pixels, Y less tight", 100, 50, 800, 480, 1, 0.001, 1000, 4},
      {"Y tighter", 100, 100, 800, 400, 1, 0.001, 1000, 2},
      {"zoom doubles", 100, 50, 800, 480, 2, 0.001, 1000, 8},
      {"extents up to 1 count as 1 pixel a unit", 1, 0.5, 800, 480, 1, 0.001, 1000, 0.5},
      {"one extent above 1", 1, 4, 800, 480, 1, 0.001, 1000, 0.5},
      {"below the least", 1e6, 1e6, 800, 480, 1, 0.001, 1000, 0.001},
      {"above the most", 1, 1, 800, 480, 5000, 0.001, 1000, 1000},
      {"least wins over most", 1, 1, 800, 480, 10, 5000, 1000, 1000},
  };
  // SetBox centres each box on the origin, so only the extents matter, not where the box lies.
  for (const Case& c : cases) {
    SetBox(m, -c.width / 2, c.width / 2, -c.height / 2, c.height / 2);
    m.Zoom = c.zoom;
    m.ZoomMin = c.zoomMin;
    m.ZoomMax = c.zoomMax;
    EXPECT_DOUBLE_EQ(m.FrameScale(c.clientWidth, c.clientHeight), c.scale) << c.name;
  }
}

// FrameHasModel needs at least one mesh facet or face, and a box where no minimum lies above its
// maximum.
TEST(ModelFrame, AFrameNeedsFacesOrFacetsInABoxThatIsNotEmpty) {
  ModelForms f;
  TFormaModel& m = f.model;
  SetBox(m, 0, 10, 0, 10);
  EXPECT_FALSE(m.FrameHasModel()) << "no faces, no facets";
  m.AppendMeshFacet();
  EXPECT_TRUE(m.FrameHasModel());
  // A pointer to member walks the three minima. SetBox resets the box first, so only one axis is
  // reversed at a time; 20 is above MaxX and MaxY of 10 and above MaxZ of 1.
  for (double TFormaModel::ModelBoxT::*min : {&TFormaModel::ModelBoxT::MinX, &TFormaModel::ModelBoxT::MinY,
                                              &TFormaModel::ModelBoxT::MinZ}) {
    SetBox(m, 0, 10, 0, 10);
    m.ModelBox.*min = 20;
    EXPECT_FALSE(m.FrameHasModel());
  }
}

// NoValue becomes 0 in both angle sets. 70000 in ViewAngles is cleared too, while -5 in
// FixedViewAngles stays.
TEST(ModelFrame, UnsetViewAnglesBecomeZeroInTheState) {
  ModelForms f;
  TFormaModel& m = f.model;
  m.ViewAngles = {NoValue, 30, 70000};
  m.FixedViewAngles = {10, NoValue, -5};
  m.ClearUnsetViewAngles();
  EXPECT_EQ(m.ViewAngles, (TFormaModel::AnglesT{0, 30, 0}));
  EXPECT_EQ(m.FixedViewAngles, (TFormaModel::AnglesT{10, 0, -5}));
}

// Appends a face of the given kind with its normal and origin.
TFormaModel::FaceT& AddFace(TFormaModel& m, std::uint8_t TFormaModel::FaceT::*kind, P normal, P origin = {}) {
  m.AppendFace();
  // After AppendFace, FaceCount is the new face's index, so faces here are numbered from 1.
  TFormaModel::FaceT& face = m.Faces[static_cast<std::size_t>(m.FaceCount)];
  // A null kind leaves every kind flag clear, which the tests use for a face of no kind.
  if (kind) face.*kind = 1;
  face.Normal = normal;
  face.Origin = origin;
  // Ids run 101, 102, …, so an id of 101 in the face list refers to face 1.
  face.FaceId = face.FaceNumber = 100 + m.FaceCount;
  return face;
}

// TopFaceZ is one above the highest origin Z among planar faces whose normal points up, and 0 when
// none qualifies. A normal with Z 0.9992 still counts as up.
TEST(ModelFrame, TheOverlayLiesOneAboveTheHighestUpwardPlaneFace) {
  using F = TFormaModel::FaceT;
  const struct Case {
    const char* name;
    std::vector<std::tuple<std::uint8_t F::*, P, double>> faces;  // kind, normal, origin Z
    double top;
  } cases[] = {
      {"no upward plane face", {{&F::Planar, {0, 0, -1}, 20}, {&F::Planar, {1, 0, 0}, 30}}, 0},
      {"the highest of two", {{&F::Planar, {0, 0, 1}, 20}, {&F::Planar, {0, 0, 1}, 5}}, 21},
      {"nearly up counts", {{&F::Planar, {0, 0.04, 0.9992}, 7}}, 8},
      {"a cylinder along Z is no plane", {{&F::Cylindrical, {0, 0, 1}, 50}, {&F::Planar, {0, 0, 1}, 20}}, 21},
      {"a face without a normal", {{&F::BSpline, {NoValue, NoValue, NoValue}, 50}}, 0},
      {"a plane whose normal is not given", {{&F::Planar, {NoValue, NoValue, NoValue}, 50}}, 0},
  };
  for (const Case& c : cases) {
    ModelForms f;
    TFormaModel& m = f.model;
    for (const auto& [kind, normal, z] : c.faces) AddFace(m, kind, normal, {0, 0, z});
    // Presetting 99 shows that a model with faces overwrites the height even when no face
    // qualifies.
    m.TopFaceZ = 99;
    m.ComputeTopFaceZ();
    EXPECT_EQ(m.TopFaceZ, c.top) << c.name;
  }
  // With no faces at all, ComputeTopFaceZ leaves the last height in place.
  ModelForms f;
  f.model.TopFaceZ = 12;
  f.model.ComputeTopFaceZ();
  EXPECT_EQ(f.model.TopFaceZ, 12) << "a model without faces keeps the last height";
}

// Each kind flag maps to one check box; extrusion faces share the spline box.
TEST(ModelFrame, TheFaceKindBoxesFilterTheFaces) {
  using F = TFormaModel::FaceT;
  using B = ui::CheckBox TFormaModel::*;
  const struct Case {
    std::uint8_t F::*kind;
    B box;
  } cases[] = {
      {&F::Planar, &TFormaModel::CheckBoxFacePlan},         {&F::Cylindrical, &TFormaModel::CheckBoxFaceCylindr},
      {&F::Conical, &TFormaModel::CheckBoxFaceConical},     {&F::Toroidal, &TFormaModel::CheckBoxFaceToroidal},
      {&F::Spherical, &TFormaModel::CheckBoxFaceSpherical}, {&F::BSpline, &TFormaModel::CheckBoxFaceSpline},
      {&F::Extrusion, &TFormaModel::CheckBoxFaceSpline},
  };
  for (const Case& c : cases) {
    ModelForms f;
    TFormaModel& m = f.model;
    // All boxes are checked first, so only the box cleared in each case can hide a face.
    m.SetFaceKindBoxes(true);
    AddFace(m, c.kind, {0, 0, 1});
    AddFace(m, &F::Revolution, {0, 0, 1});
    // Face 1 carries the case's kind and face 2 is a surface of revolution.
    EXPECT_TRUE(m.IsFaceShown(1));
    (m.*c.box).Checked = false;
    EXPECT_FALSE(m.IsFaceShown(1));
    EXPECT_TRUE(m.IsFaceShown(2)) << "a surface of revolution has no box";
    // Indexes 0 and 3 lie outside faces 1 to 2 and count as shown.
    EXPECT_TRUE(m.IsFaceShown(0));
    EXPECT_TRUE(m.IsFaceShown(3)) << "beyond the faces";
    (m.*c.box).Checked = true;
    // The box is checked again, so the face's own Visible flag alone hides it here.
    m.Faces[1].Visible = 0;
    EXPECT_FALSE(m.IsFaceShown(1)) << "a hidden face";
  }
}

// FaceLook returns a colour and width. A face listed by id in ListBoxFace.Tag is red with width 3,
// even in block mode. Block mode shows no pick. Line mode marks only the fixed plane. The fixed
// plane gets the additional colour with width 3. A tilted face with Effect gets the additional
// colour with width 1, over the pick. With SelectIdent, a face of equal radius or one coplanar
// with the picked plane is red with width 1.
TEST(ModelFrame, FaceColoursFollowTheirRulesInOrder) {
  using F = TFormaModel::FaceT;
  using Look = TFormaModel::FaceLookT;
  constexpr ui::Color model = 0x404040, additional = ui::clPurple;
  const Look plain{model, 1}, red3{ui::clRed, 3}, fixed{additional, 3}, tilted{additional, 1};
  const struct Case {
    const char* name;
    std::function<void(TFormaModel&)> set;
    std::int32_t face;
    Look look;
  } cases[] = {
      {"nothing chosen", [](TFormaModel&) {}, 1, plain},
      {"listed in the face list", [](TFormaModel& m) { m.ListBoxFace.Tag = 101; }, 1, red3},
      {"listed wins over a block", [](TFormaModel& m) { m.ListBoxFace.Tag = 101; m.SelectBlock.Checked = true; m.PickedFace = 1; }, 1, red3},
      {"a block shows no pick", [](TFormaModel& m) { m.SelectBlock.Checked = true; m.PickedFace = 1; }, 1, plain},
      {"outside the faces", [](TFormaModel& m) { m.PickedFace = 9; }, 9, plain},
      {"lines: only the fixed plane", [](TFormaModel& m) { m.SelectLine.Checked = true; m.PickedFace = 1; }, 1, plain},
      {"lines: the fixed plane", [](TFormaModel& m) { m.SelectLine.Checked = true; m.FixedPlaneFace = 1; }, 1, fixed},
      {"fixed plane", [](TFormaModel& m) { m.FixedPlaneFace = 1; m.PickedFace = 1; }, 1, fixed},
      {"tilted with Effect", [](TFormaModel& m) { m.Effect.Checked = true; }, 3, tilted},
      {"tilted without Effect", [](TFormaModel&) {}, 3, plain},
      {"tilted wins over the pick", [](TFormaModel& m) { m.Effect.Checked = true; m.PickedFace = 3; }, 3, tilted},
      {"up with Effect is not tilted", [](TFormaModel& m) { m.Effect.Checked = true; m.PickedFace = 1; }, 1, red3},
      {"picked", [](TFormaModel& m) { m.PickedFace = 2; }, 2, red3},
      {"similar radius", [](TFormaModel& m) { m.SelectIdent.Checked = true; m.PickedFace = 4; m.PickedRadius = 5; m.PickedConeAngle = 0; }, 5, {ui::clRed, 1}},
      {"other radius", [](TFormaModel& m) { m.SelectIdent.Checked = true; m.PickedFace = 4; m.PickedRadius = 6; }, 5, plain},
      {"radius without SelectIdent", [](TFormaModel& m) { m.PickedFace = 4; m.PickedRadius = 5; }, 5, plain},
      {"coplanar with the picked plane", [](TFormaModel& m) {
         m.SelectIdent.Checked = true; m.PickedFace = 1; m.PickedNormal = {0, 0, 1};
         m.PickedPlanePoints = {P{0, 0, 20}, P{1, 0, 20}, P{0, 1, 20}}; }, 6, {ui::clRed, 1}},
      {"parallel, another height", [](TFormaModel& m) {
         m.SelectIdent.Checked = true; m.PickedFace = 1; m.PickedNormal = {0, 0, 1};
         m.PickedPlanePoints = {P{0, 0, 21}, P{1, 0, 21}, P{0, 1, 21}}; }, 6, plain},
  };
  for (const Case& c : cases) {
    ModelForms f;
    f.settings.ColorModel = model;
    f.settings.ColorModelAdditional = additional;
    TFormaModel& m = f.model;
    // The trailing numbers are the face indexes the cases name.
    AddFace(m, &F::Planar, {0, 0, 1}, {0, 0, 20});                                // 1
    AddFace(m, &F::Planar, {1, 0, 0});                                            // 2
    AddFace(m, &F::Planar, {0, 0.6, 0.8});                                        // 3
    AddFace(m, &F::Cylindrical, {1, 0, 0}).Radius = 5;                            // 4
    AddFace(m, &F::Conical, {0, 1, 0}).Radius = 5;                                // 5
    // Face 6 shares face 1's normal and a plane point at Z 20, so it lies in a picked plane
    // through Z 20 but not in one through Z 21.
    AddFace(m, &F::Planar, {0, 0, 1}, {0, 0, 20}).PlanePoints[0] = {7, 7, 20};    // 6
    c.set(m);
    EXPECT_EQ(m.FaceLook(c.face), c.look) << c.name;
  }
}

// Facet 1 points up at Z 5, facet 2 is tilted, and facet 3 points up at Z 0. A picked facet is red
// by its index even when the picked plane lies elsewhere, and a later rule overrides an earlier
// one. For example, the fixed plane's colour replaces the picked plane's red on facet 3.
TEST(ModelFrame, MeshFacetColoursTheLaterRuleWinning) {
  constexpr ui::Color model = 0x404040, additional = ui::clPurple;
  const std::array<P, 3> floor{P{0, 0, 0}, P{1, 0, 0}, P{0, 1, 0}};
  const struct Case {
    const char* name;
    std::function<void(TFormaModel&)> set;
    std::int32_t facet;
    ui::Color color;
  } cases[] = {
      {"plain", [](TFormaModel&) {}, 1, model},
      {"picked", [](TFormaModel& m) { m.PickedFace = 1; m.PickedPlanePoints = {P{0, 0, 50}, P{1, 0, 50}, P{0, 1, 50}}; }, 1, ui::clRed},
      {"fixed wins over picked", [](TFormaModel& m) { m.PickedFace = 1; m.FixedPlaneFace = 1; }, 1, additional},
      {"tilted", [](TFormaModel& m) { m.Effect.Checked = true; }, 2, additional},
      {"in the picked plane", [&](TFormaModel& m) { m.PickedFace = 2; m.PickedNormal = {0, 0, 1}; m.PickedPlanePoints = floor; }, 3, ui::clRed},
      {"in the fixed plane after the picked one", [&](TFormaModel& m) {
         m.PickedFace = 2; m.PickedNormal = {0, 0, 1}; m.PickedPlanePoints = floor;
         m.FixedPlaneFace = 2; m.FixedPlaneNormal = {0, 0, 1}; m.FixedPlanePoints = floor; }, 3, additional},
      {"parallel, off the plane", [&](TFormaModel& m) { m.PickedFace = 2; m.PickedNormal = {0, 0, 1}; m.PickedPlanePoints = floor; }, 1, model},
  };
  for (const Case& c : cases) {
    ModelForms f;
    f.settings.ColorModel = model;
    f.settings.ColorModelAdditional = additional;
    TFormaModel& m = f.model;
    // Each pair gives the facet's normal and the Z of its three vertices.
    for (auto [normal, z] : {std::pair{P{0, 0, 1}, 5.0}, {P{0, 0.6, 0.8}, 0.0}, {P{0, 0, 1}, 0.0}}) {
      m.AppendMeshFacet();
      // As with faces, the new facet sits at index MeshFacetCount, counting from 1.
      auto& facet = m.MeshFacets[static_cast<std::size_t>(m.MeshFacetCount)];
      facet.Normal = normal;
      facet.Vertices = {P{3, 3, z}, P{4, 3, z}, P{3, 4, z}, P{}};
    }
    c.set(m);
    EXPECT_EQ(m.MeshFacetColor(c.facet), c.color) << c.name;
  }
}

// The low byte of a colour is red and the third byte is blue, so 0x336699 gives red 0x99/255. Any
// bits above the third byte, as in 0x01000000 or -1, give black.
TEST(ModelFrame, ColoursAreTheirBytesOver255) {
  using model_view::GlColour;
  const struct Case {
    ui::Color color;
    GlColour gl;
  } cases[] = {
      {ui::clRed, {1, 0, 0}},
      {0x00FF00, {0, 1, 0}},
      {0xFF0000, {0, 0, 1}},
      {0x336699, {0x99 / 255.0, 0x66 / 255.0, 0x33 / 255.0}},
      {0x01000000, {0, 0, 0}},
      {-1, {0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(model_view::ColourOf(c.color), c.gl) << std::hex << c.color;
}

// The rotation by the turns applied to a vector, outermost first as OpenGL
// multiplies them.
P Turned(const std::vector<model_view::Turn>& turns, P v) {
  // Walking from the last turn to the first applies the rotations in the order a vertex meets
  // them.
  for (auto t = turns.rbegin(); t != turns.rend(); ++t) {
    // The axis need not be unit length, so it is normalised first.
    const double length = std::sqrt(t->X * t->X + t->Y * t->Y + t->Z * t->Z);
    const double x = t->X / length, y = t->Y / length, z = t->Z / length;
    const double a = t->Degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    const double dot = x * v.X + y * v.Y + z * v.Z;
    // Rodrigues: v cos a + (k × v) sin a + k (k·v)(1 − cos a).
    v = {v.X * c + (y * v.Z - z * v.Y) * s + x * dot * (1 - c), v.Y * c + (z * v.X - x * v.Z) * s + y * dot * (1 - c),
         v.Z * c + (x * v.Y - y * v.X) * s + z * dot * (1 - c)};
  }
  return v;
}

// OrientationTurns must return the exact turn lists in the table, and for any unit direction the
// turns must carry (0,0,1) onto that direction. The second loop checks this for directions outside
// the table too, such as (0.48, 0.6, 0.64).
TEST(ModelFrame, OrientationTurnsTheLocalZAxisOntoTheDirection) {
  using T = model_view::Turn;
  const double r = std::sqrt(0.5);
  const struct Case {
    P direction;
    std::vector<T> turns;
  } cases[] = {
      {{0, 0, 1}, {}},
      {{0, 0, -1}, {{180, 1, 0, 0}}},
      {{1, 0, 0}, {{90, 0, 1, 0}}},
      {{-1, 0, 0}, {{90, 0, -1, 0}}},
      {{0, 1, 0}, {{90, -1, 0, 0}}},
      {{0, -1, 0}, {{90, 1, 0, 0}}},
      {{r, r, 0}, {{45, 0, 0, 1}, {90, 0, 1, 0}}},
      {{-r, r, 0}, {{-45, 0, 0, 1}, {90, 0, -1, 0}}},
      {{r, 0, r}, {{45, 0, 1, 0}}},
      {{r, 0, -r}, {{-45, 0, 1, 0}, {180, 0, 1, 0}}},
      {{0, r, r}, {{0, 0, 1, 0}, {45, -1, 0, 0}}},
      {{0, r, -r}, {{180, 1, 0, 0}, {-0.0, 0, 1, 0}, {-45, -1, 0, 0}}},
  };
  for (const Case& c : cases) {
    const auto turns = model_view::OrientationTurns(c.direction);
    ASSERT_EQ(turns.size(), c.turns.size()) << c.direction.X << " " << c.direction.Y << " " << c.direction.Z;
    for (std::size_t i = 0; i < turns.size(); ++i) {
      // Angles are compared within 1e-9 while axis components must match exactly; the -0.0 in the
      // last case still passes the near-comparison against 0.
      EXPECT_NEAR(turns[i].Degrees, c.turns[i].Degrees, 1e-9);
      EXPECT_EQ(turns[i].X, c.turns[i].X);
      EXPECT_EQ(turns[i].Y, c.turns[i].Y);
      EXPECT_EQ(turns[i].Z, c.turns[i].Z);
    }
  }
  // Each case puts the local Z axis onto its direction.
  for (P d : {P{0, 0, 1}, P{0, 0, -1}, P{1, 0, 0}, P{-1, 0, 0}, P{0, 1, 0}, P{0, -1, 0}, P{r, r, 0}, P{-r, -r, 0},
              P{r, 0, r}, P{-r, 0, -r}, P{0, r, r}, P{0, r, -r}, P{0.48, 0.6, 0.64}, P{-0.48, 0.6, -0.64}, P{0.6, -0.48, 0.64}}) {
    const P z = Turned(model_view::OrientationTurns(d), {0, 0, 1});
    EXPECT_NEAR(z.X, d.X, 1e-12) << d.X << " " << d.Y << " " << d.Z;
    EXPECT_NEAR(z.Y, d.Y, 1e-12) << d.X << " " << d.Y << " " << d.Z;
    EXPECT_NEAR(z.Z, d.Z, 1e-12) << d.X << " " << d.Y << " " << d.Z;
  }
}

// A positive radius sweeps counterclockwise and a negative one clockwise, so 0 to π/2 gives π/2
// for r = 5 and -3π/2 for r = -5. A whole turn gives ±2π, not 0. For example, -1.77 to 6.82 is
// 8.59, above 2π, so the expected sweep is 8.59 - 2π.
TEST(ModelFrame, OverlayArcsSweepTheirWayAndWholeTurnsAreCircles) {
  const double pi = std::numbers::pi;
  const struct Case {
    double r, start, end, sweep;
  } cases[] = {
      {5, 0, pi / 2, pi / 2},
      {-5, 0, pi / 2, -3 * pi / 2},
      {5, pi / 2, 0, 3 * pi / 2},
      {5, 0, 2 * pi, 2 * pi},
      {-5, 1, 1 - 4 * pi, -2 * pi},
      {5, -1.77, 6.82, 6.82 + 1.77 - 2 * pi},
  };
  // The tolerance of 1e-9 allows for rounding in the reduction by 2π.
  for (const Case& c : cases)
    EXPECT_NEAR(model_view::OverlayArcSweep(c.r, c.start, c.end), c.sweep, 1e-9) << c.r << " " << c.start << " " << c.end;
}

TEST(ModelFrame, ThePumpTurnsEveryHundredCallsAndGoesOnWhileBusy) {
  ModelForms f;
  TFormaModel& m = f.model;
  int pumps = 0;
  // The first pump only counts; the second also clears the busy flag, which ends the loop.
  f.world.Platform.onPump(1, [&] { ++pumps; });
  f.world.Platform.onPump(2, [&] {
    ++pumps;
    Application.BusyFlag = 0;
  });
  Application.BusyFlag = 1;
  m.FramePumpCounter = 0;
  // 199 calls reach the pump once, at call 100. Each call that goes on clears the four edge and
  // loop picks.
  for (int call = 1; call <= 199; ++call) {
    m.PickedCircleEdge = m.PickedLineEdge = m.PickedOrientedEdge = m.PickedLoop = 7;
    ASSERT_TRUE(m.PumpFrameMessages()) << call;
    EXPECT_EQ(m.PickedCircleEdge + m.PickedLineEdge + m.PickedOrientedEdge + m.PickedLoop, 0);
  }
  EXPECT_EQ(pumps, 1);
  m.PickedLoop = 7;
  // Call 200 pumps the second time. Since the busy flag is now clear, it returns false, leaves the
  // picks alone and resets the counter.
  EXPECT_FALSE(m.PumpFrameMessages()) << "the second turn cleared the busy flag";
  EXPECT_EQ(pumps, 2);
  EXPECT_EQ(m.PickedLoop, 7) << "a stop keeps the picks";
  EXPECT_EQ(m.FramePumpCounter, 0);
}

// DeleteDisplayLists queues each non-zero list base with its count and owner, then zeroes every
// list field and the pick request. PolygonLists of 0 adds no entry, hence two.
TEST(ModelFrame, DeletingTheListsHandsTheirRangesToTheirContext) {
  ModelForms f;
  TFormaModel& m = f.model;
  m.PickRequest = 1;
  m.DisplayListOwner = 3;
  m.EdgeLists = 1, m.EdgeListCount = 6;
  m.FaceLists = 7, m.FaceListCount = 6;
  m.PolygonLists = 0;
  m.DeleteDisplayLists();
  EXPECT_EQ(m.PickRequest, 0);
  EXPECT_EQ(m.EdgeLists + m.FaceLists + m.PolygonLists + m.EdgeListCount + m.FaceListCount, 0);
  ASSERT_EQ(m.DisplayListsToDelete.size(), 2u);
  EXPECT_EQ(m.DisplayListsToDelete[0].Base, 1);
  EXPECT_EQ(m.DisplayListsToDelete[1].Base, 7);
  EXPECT_EQ(m.DisplayListsToDelete[1].Count, 6);
  EXPECT_EQ(m.DisplayListsToDelete[1].Owner, 3u);
}

// SetPlanePoints takes the first three of a face's loop vertices that are apart from those already
// taken. (0.0005, 0, 0) is dropped near (0, 0, 0) and (10, 0.0009, 0) is dropped near (10, 0, 0),
// which leaves (0,0,0), (10,0,0) and (10,10,0).
TEST(ModelFrame, PlanePointsAreApartAndTheListBuildEnablesTheKindsMet) {
  ModelForms f;
  TFormaModel& m = f.model;
  using F = TFormaModel::FaceT;
  AddFace(m, &F::Planar, {0, 0, 1});
  AddFace(m, &F::Conical, {0, 0, 1});
  // Face 2 is hidden, yet EnableFaceControls below still enables the conical box and SelectRot for
  // it.
  m.Faces[2].Visible = 0;
  // Face 101's points among another face's, a repeat and a near repeat.
  const std::array<std::tuple<int, P>, 7> points{{{101, {0, 0, 0}},
                                                  {102, {5, 5, 5}},
                                                  {101, {0.0005, 0, 0}},
                                                  {101, {10, 0, 0}},
                                                  {101, {10, 0.0009, 0}},
                                                  {101, {10, 10, 0}},
                                                  {101, {0, 10, 0}}}};
  for (const auto& [face, p] : points) {
    m.AppendLoopVertex();
    auto& v = m.LoopVertices[static_cast<std::size_t>(m.LoopVertexCount)];
    v.Face = face;
    v.X = p.X, v.Y = p.Y, v.Z = p.Z;
  }
  // GroupByFace groups the loop vertices by face id; Of gives an empty range for an id with none,
  // such as 103.
  const auto groups = m.GroupByFace();
  m.SetPlanePoints(1, groups.Of(groups.LoopVertices, 101));
  EXPECT_EQ(m.Faces[1].PlanePoints, (std::array<P, 3>{P{0, 0, 0}, P{10, 0, 0}, P{10, 10, 0}}));
  EXPECT_EQ(groups.Of(groups.LoopVertices, 102).size(), 1u);
  EXPECT_TRUE(groups.Of(groups.LoopVertices, 103).empty());

  // Disabling first makes every enabled control below come from EnableFaceControls alone.
  m.DisableFaceKindControls();
  m.EnableFaceControls(m.Faces[1]);
  EXPECT_TRUE(m.CheckBoxFacePlan.Enabled);
  EXPECT_FALSE(m.CheckBoxFaceConical.Enabled);
  EXPECT_FALSE(m.SelectRot.Enabled);
  // A planar face also checks the axes box and enables the line controls, but not SelectRot.
  EXPECT_TRUE(m.CheckBoxAxes.Checked && m.CheckBoxAxes.Enabled && m.SelectLine.Enabled && m.SelectNext.Enabled &&
              m.Line.Enabled);
  m.EnableFaceControls(m.Faces[2]);
  EXPECT_TRUE(m.CheckBoxFaceConical.Enabled);
  EXPECT_TRUE(m.SelectRot.Enabled);
}

}  // namespace model_frame_test
