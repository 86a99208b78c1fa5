// The 3D view with a real OpenGL context (Mesa under the virtual X server):
// the context's set-up, the frame's matrix, the display lists, and chosen
// pixels of frames of the fixtures rendered offscreen. A test that gets no
// context fails.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <array>
#include <cstdlib>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "model_paint_support.h"

namespace model_paint_test {

using namespace model_paint_support;

TEST(ModelPaint, TheContextHasItsMaterialsLightsAndTheProjectionOfTheDesignSize) {
  Forms f;
  View v(f.model);
  ASSERT_CONTEXT(v);
  std::array<double, 16> projection{};
  glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
  const double w = kSize.width(), h = kSize.height();
  const std::array<double, 16> ortho{1 / w, 0, 0, 0, 0, 1 / h, 0, 0, 0, 0, -1 / (10 * w), 0, 0, 0, 0, 1};
  // OpenGL keeps its matrices in single precision.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(projection[i], ortho[i], 1e-7 * std::fabs(ortho[i])) << i;
  for (GLenum cap : {GL_LIGHTING, GL_DEPTH_TEST, GL_COLOR_MATERIAL, GL_LIGHT0, GL_LIGHT1, GL_LIGHT2, GL_LIGHT3,
                     GL_LIGHT4, GL_LIGHT5})
    EXPECT_TRUE(glIsEnabled(cap)) << std::hex << cap;
  EXPECT_FALSE(glIsEnabled(GL_LIGHT6));
  GLint twoSided = 0;
  glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &twoSided);
  EXPECT_EQ(twoSided, GL_TRUE);
  for (GLenum side : {GL_FRONT, GL_BACK}) {
    GLfloat shininess = 0, specular[4] = {};
    glGetMaterialfv(side, GL_SHININESS, &shininess);
    glGetMaterialfv(side, GL_SPECULAR, specular);
    EXPECT_EQ(shininess, 25);
    EXPECT_EQ(specular[0], 0.5f);
  }
  GLint red = 0, depth = 0, samples = -1;
  glGetIntegerv(GL_RED_BITS, &red);
  glGetIntegerv(GL_DEPTH_BITS, &depth);
  glGetIntegerv(GL_SAMPLES, &samples);
  EXPECT_EQ(red, 8);
  EXPECT_GE(depth, 24);
  EXPECT_EQ(samples, 0);
}

// The model-view matrix the frame sets up, multiplied out by hand.
struct Matrix {
  std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major
  Matrix& times(const std::array<double, 16>& b) {
    std::array<double, 16> r{};
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k) r[c * 4 + row] += m[k * 4 + row] * b[c * 4 + k];
    m = r;
    return *this;
  }
  Matrix& translate(double x, double y, double z) { return times({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}); }
  Matrix& scale(double x, double y, double z) { return times({x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1}); }
  Matrix& rotate(double degrees, int axis) {
    const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    if (axis == 0) return times({1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1});
    if (axis == 1) return times({c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1});
    return times({c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  }
};

TEST(ModelPaint, TheFrameMovesScalesTurnsAndCentresOnThePoleInThatOrder) {
  Forms f;
  f.OpenStl("box_binary.stl");  // 20 by 10: s = min(400 / 20, 300 / 10) × 0.5 = 10 at zoom 1
  View v(f.model);
  ASSERT_CONTEXT(v);
  std::array<double, 16> seen{};
  v.view.Renderer().Hooks.DrawBlank = [&] { glGetDoublev(GL_MODELVIEW_MATRIX, seen.data()); };
  const struct Case {
    const char* name;
    double panX, panY, zoom;
    int scaleX;
    TFormaModel::AnglesT view, fixed;
    P pole;
    Matrix expected;
  } cases[] = {
      {"plain", 0, 0, 1, 0, {}, {}, TFormaModel::NoPoint, Matrix().scale(1, 1, 1).scale(10, 10, 10)},
      {"pan, compression, zoom", 30, 20, 2, 50, {}, {}, TFormaModel::NoPoint,
       Matrix().translate(30, -20, 0).scale(0.5, 1, 1).scale(20, 20, 20)},
      {"angles add up, a missing one is 0", 0, 0, 1, 0, {10, NoValue, 30}, {5, 20, 0}, TFormaModel::NoPoint,
       Matrix().scale(10, 10, 10).rotate(15, 0).rotate(20, 1).rotate(30, 2)},
      {"the pole last", 5, 0, 1, 0, {0, 90, 0}, {}, P{1, 2, 3},
       Matrix().translate(5, 0, 0).scale(10, 10, 10).rotate(90, 1).translate(-1, -2, -3)},
  };
  for (const Case& c : cases) {
    f.model.PanX = c.panX;
    f.model.PanY = c.panY;
    f.model.Zoom = c.zoom;
    f.settings.ScaleX = c.scaleX;
    f.model.ViewAngles = c.view;
    f.model.FixedViewAngles = c.fixed;
    f.model.Pole = c.pole;
    seen.fill(0);
    v.Render();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(seen[i], c.expected.m[i], 1e-5) << c.name << " element " << i;
  }
  f.model.ViewAngles = {NoValue, 0, 0};
  v.Render();
  EXPECT_EQ(f.model.ViewAngles.A, 0) << "the missing angle is 0 in the state too";
}

// How far the background runs from (x, y) along a row and along a column:
// the width and height of the hole around it.
std::pair<int, int> HoleSize(const QImage& image, int x, int y) {
  const QColor background = Of(kBackground);
  auto run = [&](int dx, int dy) {
    int n = 0;
    while (At(image, x + (n + 1) * dx, y + (n + 1) * dy) == background) ++n;
    return n;
  };
  return {run(1, 0) + run(-1, 0) + 1, run(0, 1) + run(0, -1) + 1};
}

TEST(ModelPaint, ThePictureKeepsItsProportionsInAnyClientArea) {
  // The context was made for a square, the view is then twice as wide as
  // high, or twice as high as wide: a hole stays round.
  struct Case {
    QSize client;
    double pixelsPerMm;  // s = min(w / 20, h / 20) × 0.5 units, half a pixel a unit
  } cases[] = {{{400, 200}, 2.5}, {{200, 400}, 2.5}, {{400, 400}, 5}};
  for (const Case& c : cases) {
    Forms f;
    f.OpenStep("plate_4_holes.stp");  // holes of radius 3 at (±5, ±5)
    View v(f.model, c.client);
    ASSERT_CONTEXT(v);
    ModelRenderer& r = v.view.Renderer();
    r.ContextLost();
    r.InitContext(400, 400);
    const QImage image = v.Render();
    Save(image, "proportions-" + std::to_string(c.client.width()) + "x" + std::to_string(c.client.height()));
    std::array<double, 16> projection{};
    glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
    EXPECT_NEAR(projection[0], 1.0 / c.client.width(), 1e-9) << c.client.width();
    EXPECT_NEAR(projection[5], 1.0 / c.client.height(), 1e-9) << c.client.width();
    const int x = static_cast<int>(c.client.width() / 2 + 5 * c.pixelsPerMm);
    const int y = static_cast<int>(c.client.height() / 2 - 5 * c.pixelsPerMm);
    const auto [width, height] = HoleSize(image, x, y);
    EXPECT_NEAR(width, 6 * c.pixelsPerMm, 2) << c.client.width() << "x" << c.client.height();
    EXPECT_NEAR(height, width, 1) << c.client.width() << "x" << c.client.height() << ": a round hole";
  }
}

TEST(ModelPaint, APlateIsShadedWithItsHolesOpenAndAListedFaceInRed) {
  Forms f;
  f.OpenStep("plate_4_holes.stp");  // 20 by 20 by 10, holes of radius 3 at (±5, ±5), centred
  View v(f.model);
  ASSERT_CONTEXT(v);
  // s = 300 / 20 × 0.5 = 7.5 units, at half a pixel a unit: (x, y) lands at
  // (200 + 3.75 x, 150 − 3.75 y).
  auto px = [](double x) { return 200 + 3.75 * x; };
  auto py = [](double y) { return 150 - 3.75 * y; };
  QImage image = v.Render();
  Save(image, "plate");
  EXPECT_TRUE(Near(At(image, px(0), py(0)), Lit(kModel))) << "the top face: " << Text(At(image, px(0), py(0)));
  EXPECT_EQ(At(image, 2, 2), Of(kBackground)) << "a corner";
  EXPECT_EQ(At(image, px(5), py(5)), Of(kBackground)) << "through a hole";
  EXPECT_EQ(At(image, px(-5), py(-5)), Of(kBackground)) << "through a hole";
  EXPECT_EQ(f.model.TopFaceZ, 6) << "the top face at 5";

  // The face the face list names is red.
  std::int32_t top = 0;
  for (std::int32_t i = 1; i <= f.model.FaceCount; ++i)
    if (f.model.Faces[static_cast<std::size_t>(i)].Planar && f.model.Faces[static_cast<std::size_t>(i)].Normal.Z > 0.999)
      top = i;
  ASSERT_NE(top, 0);
  f.model.ListBoxFace.Tag = f.model.Faces[static_cast<std::size_t>(top)].FaceNumber;
  image = v.Render();
  Save(image, "plate_listed_face");
  EXPECT_TRUE(Near(At(image, px(0), py(0)), Lit(ui::clRed))) << Text(At(image, px(0), py(0)));
  f.model.ListBoxFace.Tag = 0;

  // Wire-frame: the faces are not filled, their loops are drawn (the axes'
  // marker at the origin, which the build switched on, would show through).
  f.model.CheckBoxAxes.Checked = false;
  f.model.Draht.Checked = true;
  image = v.Render();
  EXPECT_EQ(At(image, px(0), py(0)), Of(kBackground)) << "inside a wire-frame face";
  int drawn = 0;
  Save(image, "plate_wireframe");
  for (int x = static_cast<int>(px(-9)); x <= px(9); ++x)
    drawn += At(image, x, py(10) - 1) != Of(kBackground) || At(image, x, py(10)) != Of(kBackground);
  EXPECT_GT(drawn, 50) << "the plate's top edge";
  // Tilted, with the edges dashed: the hole walls are drawn from their facets.
  f.model.Draht.Checked = false;
  f.model.Line.Checked = true;
  f.model.ViewAngles = {-60, 0, 30};
  image = v.Render();
  Save(image, "plate_tilted_edges");
  EXPECT_NE(At(image, px(0), py(0)), Of(kBackground));
  f.model.Line.Checked = false;
  f.model.ViewAngles = {};
  // The face-kind filter takes the plane faces out.
  f.model.Draht.Checked = false;
  f.model.CheckBoxFacePlan.Checked = false;
  image = v.Render();
  EXPECT_EQ(At(image, px(0), py(0)), Of(kBackground)) << "plane faces filtered out";
}

TEST(ModelPaint, ListsAreBuiltOncePerLoadAndOnlyDrawnInTheirOwnContext) {
  Forms f;
  f.OpenStep("plate_1_hole.stp");
  TFormaModel& m = f.model;
  auto first = std::make_unique<View>(m);
  ASSERT_CONTEXT(*first);
  ModelRenderer& r = first->view.Renderer();
  first->Render();
  first->Render();
  EXPECT_EQ(r.FaceListBuilds, 1);
  EXPECT_EQ(r.EdgeListBuilds, 1);
  EXPECT_EQ(m.FaceListCount, m.FaceCount);
  EXPECT_EQ(m.EdgeListCount, m.FaceCount);
  EXPECT_EQ(m.PolygonListCount, m.FaceTriangleCount);
  auto lists = [&] {
    int n = 0;
    for (std::int32_t i = 0; i < m.FaceCount; ++i)
      n += glIsList(static_cast<GLuint>(m.FaceLists + i)) + glIsList(static_cast<GLuint>(m.EdgeLists + i));
    return n;
  };
  EXPECT_EQ(lists(), 2 * m.FaceCount);

  // Deleting hands the ranges to the next frame, which builds anew.
  m.DeleteDisplayLists();
  EXPECT_EQ(m.FaceLists, 0);
  first->Render();
  EXPECT_EQ(r.FaceListBuilds, 2);
  EXPECT_TRUE(m.DisplayListsToDelete.empty());
  EXPECT_EQ(lists(), 2 * m.FaceCount);

  // Another context builds its own lists and never draws the first one's.
  {
    View second(m);
    ASSERT_CONTEXT(second);
    const QImage picture = second.Render();
    EXPECT_EQ(second.view.Renderer().FaceListBuilds, 1);
    EXPECT_EQ(m.DisplayListsToDelete.size(), 3u - (m.PolygonListCount == 0)) << "the first context's, to delete there";
    // The plate is 10 wide with a hole of radius 3 in the middle: (4, 4) is
    // on its top face.
    EXPECT_TRUE(Near(At(picture, 200 + 7.5 * 4, 150 - 7.5 * 4), Lit(kModel)));
    Save(picture, "second_context");
  }
  // The second context is gone with its lists; the first builds again and
  // deletes its old ones.
  first->view.MakeCurrent();
  first->Render();
  EXPECT_EQ(r.FaceListBuilds, 3);
  EXPECT_TRUE(m.DisplayListsToDelete.empty());
  EXPECT_EQ(lists(), 2 * m.FaceCount);
}

// The wait cursor shows while a frame builds the face lists, and every frame
// that draws the model leaves the default cursor behind.
TEST(ModelPaint, TheWaitCursorShowsWhileTheListsAreBuiltAndTheFrameRestoresTheDefault) {
  Forms f;
  f.OpenStep("box.stp");
  View v(f.model);
  ASSERT_CONTEXT(v);
  std::vector<bool> cursors;
  f.model.ShowWaitCursor = [&cursors](bool wait) { cursors.push_back(wait); };
  v.Render();
  EXPECT_EQ(cursors, (std::vector<bool>{true, false})) << "first frame: lists built";
  cursors.clear();
  v.Render();
  EXPECT_EQ(cursors, std::vector<bool>{false}) << "second frame: lists kept";
  f.model.ShowWaitCursor = nullptr;
}

TEST(ModelPaint, ARecreatedContextSetsItselfUpAgainWithTheListsAtZero) {
  Forms f;
  f.OpenStep("box.stp");
  View v(f.model);
  ASSERT_CONTEXT(v);
  v.Render();
  ASSERT_NE(f.model.FaceLists, 0);
  ModelRenderer& r = v.view.Renderer();
  r.ContextLost();
  EXPECT_EQ(f.model.FaceLists + f.model.EdgeLists, 0);
  EXPECT_TRUE(f.model.DisplayListsToDelete.empty()) << "lists of a lost context are not deleted in another";
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  r.InitContext(kSize.width(), kSize.height());
  std::array<double, 16> projection{};
  glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
  EXPECT_NEAR(projection[0], 1.0 / kSize.width(), 1e-9);
  const QImage image = v.Render();
  EXPECT_EQ(r.FaceListBuilds, 2);
  EXPECT_NE(At(image, 200, 150), Of(kBackground));
}

TEST(ModelPaint, AFrameWithNothingToDrawShowsTheBackgroundAndOneEnteredTwiceNothing) {
  Forms f;
  View v(f.model);
  ASSERT_CONTEXT(v);
  ModelRenderer& r = v.view.Renderer();
  QImage image = v.Render();
  EXPECT_EQ(At(image, 200, 150), Of(kBackground)) << "no model";
  EXPECT_EQ(r.FramesDrawn, 0);

  f.OpenStl("box_ascii.stl");
  f.model.Drawing = 1;
  v.Render();
  EXPECT_EQ(r.FramesDrawn, 0) << "a frame already running: nothing";
  EXPECT_EQ(f.model.Drawing, 1) << "the running frame's flag stays";
  f.model.Drawing = 0;

  image = v.Render();
  EXPECT_TRUE(Near(At(image, 200, 150), Lit(kModel))) << Text(At(image, 200, 150));
  EXPECT_EQ(r.FramesDrawn, 1);
  EXPECT_EQ(Application.BusyFlag, 0);

  Application.BusyFlag = 1;
  v.Render();
  EXPECT_EQ(r.FramesDrawn, 1) << "busy: nothing";
  Application.BusyFlag = 0;

  f.model.ModelBox.MinZ = f.model.ModelBox.MaxZ + 1;
  image = v.Render();
  EXPECT_EQ(At(image, 200, 150), Of(kBackground)) << "an empty box";
  EXPECT_EQ(r.FramesDrawn, 1);
}

TEST(ModelPaint, AMeshIsDrawnAndPickedByItsFacetIndices) {
  Forms f;
  f.OpenStl("box_binary.stl");
  View v(f.model);
  ASSERT_CONTEXT(v);
  ModelRenderer& r = v.view.Renderer();
  f.model.SelectPlan.Checked = true;
  f.model.PickX = 200;
  f.model.PickY = 150;
  f.model.PickRequest = 1;
  const QImage image = v.Render();
  Save(image, "stl_after_pick");
  EXPECT_EQ(f.model.PickRequest, 0);
  const std::int32_t picked = f.model.PickedFace;
  ASSERT_GE(picked, 1);
  ASSERT_LE(picked, f.model.MeshFacetCount);
  EXPECT_GT(f.model.MeshFacets[static_cast<std::size_t>(picked)].Normal.Z, 0.999) << "a facet of the top";
  // The visible frame after the pick: the picked facet's plane in red.
  EXPECT_TRUE(Near(At(image, 200, 150), Lit(ui::clRed))) << Text(At(image, 200, 150));
  EXPECT_TRUE(Near(At(image, 230, 160), Lit(ui::clRed))) << Text(At(image, 230, 160));
  EXPECT_EQ(r.FramesDrawn, 1);
  // The background is no facet: the pick changes nothing.
  f.model.PickX = 1;
  f.model.PickY = 1;
  f.model.PickRequest = 1;
  v.Render();
  EXPECT_EQ(f.model.PickedFace, picked);

  EXPECT_EQ(f.model.PickedNormal, (P{0, 0, 1}));
  f.model.SelectPlan.Checked = false;
  f.model.PickedFace = 0;
  EXPECT_TRUE(Near(At(v.Render(), 200, 150), Lit(kModel))) << "nothing picked";
  // Wire-frame: only the facets' edges.
  f.model.Draht.Checked = true;
  EXPECT_EQ(At(v.Render(), 230, 160), Of(kBackground));
}

TEST(ModelPaint, TheContourOverlayLiesDashedOverTheTopFace) {
  Forms f;
  f.OpenStep("box.stp");  // 10 by 20 by 30, centred: the top at 15
  View v(f.model);
  ASSERT_CONTEXT(v);
  // A drilling line and a solid arc across the top face.
  TFormaGeom& g = f.geom;
  ASSERT_TRUE(g.NewElement());
  g.CurrentElement->ElementType = 1;
  g.CurrentElement->Geometry = {-4, 2, 4, 2, 0};
  g.CurrentElement->Kind = 3;
  g.CurrentElement->Feed = 100;
  g.CurrentElement->Contour = 1;
  ASSERT_TRUE(g.NewElement());
  g.CurrentElement->ElementType = 1;
  g.CurrentElement->Geometry = {-4, -4, 4, -4, 0};
  g.CurrentElement->Feed = 100;
  g.CurrentElement->Contour = 2;
  // s = 300 / 20 × 0.5 = 7.5: (x, y) at (200 + 3.75 x, 150 − 3.75 y).
  const QImage image = v.Render();
  EXPECT_EQ(f.model.TopFaceZ, 16);
  const QColor face = Lit(kModel);
  // Per column of the element's middle: whether the line shows in the rows
  // about its height.
  auto row = [&](double y) {
    int overlay = 0, plain = 0;
    const int r = static_cast<int>(std::lround(150 - 3.75 * y));
    for (int x = 200 - 13; x <= 200 + 13; ++x) {
      bool shown = false;
      for (int dy = -1; dy <= 1; ++dy) shown = shown || !Near(At(image, x, r + dy), face);
      (shown ? overlay : plain) += 1;
    }
    return std::pair{overlay, plain};
  };
  const auto [dashedOn, dashedOff] = row(2);
  EXPECT_GT(dashedOn, 5) << "the drilling line shows over the face";
  EXPECT_GT(dashedOff, 5) << "and is dashed";
  const auto [solidOn, solidOff] = row(-4);
  EXPECT_GE(solidOn, 25) << "the feed line is solid";
  EXPECT_EQ(solidOff, 0);

  // Hole diameters give circles at both ends of each element of their contour.
  g.HoleDiameters[2] = {4, 0};
  Save(image, "overlay");
  const QImage circles = v.Render();
  Save(circles, "overlay_circles");
  EXPECT_FALSE(Near(At(circles, std::lround(200 + 3.75 * 4), std::lround(150 - 3.75 * -2)), face))
      << "the circle of diameter 4 about (4, -4) passes (4, -2)";
  EXPECT_TRUE(Near(At(image, std::lround(200 + 3.75 * 4), std::lround(150 - 3.75 * -2)), face));
}

// 300 square plane faces side by side: a list build pumps three times a loop.
void AddSquares(TFormaModel& m) {
  for (int k = 0; k < 300; ++k) {
    m.AppendFace();
    TFormaModel::FaceT& face = m.Faces[static_cast<std::size_t>(m.FaceCount)];
    face.Planar = 1;
    face.Normal = {0, 0, 1};
    face.FaceId = face.FaceNumber = 1000 + k;
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
      m.AppendLoopVertex();
      auto& p = m.LoopVertices[static_cast<std::size_t>(m.LoopVertexCount)];
      p.X = k % 20 + x, p.Y = k / 20 + y, p.Face = face.FaceNumber, p.Loop = k + 1;
    }
  }
  m.ComputeModelBox();
  m.SetFaceKindBoxes(true);
}

TEST(ModelPaint, AfterEveryPumpTheFrameDrawsIntoItsOwnContextAgain) {
  Forms f;
  AddSquares(f.model);
  View v(f.model);
  ASSERT_CONTEXT(v);
  // A pumped event makes another context current.
  QOffscreenSurface surface;
  surface.create();
  QOpenGLContext other;
  ASSERT_TRUE(other.create());
  int pumps = 0, madeCurrent = 0;
  for (int pump : {1, 2, 3, 4, 5, 6, 7, 8, 9})
    f.world.Platform.onPump(pump, [&] {
      ++pumps;
      other.makeCurrent(&surface);
    });
  ModelRenderer& r = v.view.Renderer();
  auto makeCurrent = r.MakeCurrent;
  r.MakeCurrent = [&] {
    ++madeCurrent;
    makeCurrent();
  };
  const QImage image = v.Render();
  Save(image, "squares");
  EXPECT_EQ(pumps, 9) << "three loops of 300 faces";
  EXPECT_EQ(madeCurrent, pumps);
  int lists = 0;
  for (std::int32_t i = 0; i < f.model.FaceCount; ++i) lists += glIsList(static_cast<GLuint>(f.model.FaceLists + i));
  EXPECT_EQ(lists, f.model.FaceCount) << "every list compiled in the view's context";
  EXPECT_TRUE(Near(At(image, 250, 110), Lit(kModel))) << "the squares from (200, 150) to (300, 75)";
}

TEST(ModelPaint, ACancelDuringTheListBuildEndsTheFrameAndLeavesTheListsAsTheyAre) {
  Forms f;
  TFormaModel& m = f.model;
  AddSquares(m);
  View v(m);
  ASSERT_CONTEXT(v);
  f.world.Platform.onPump(2, [] { Application.BusyFlag = 0; });
  v.Render();
  EXPECT_EQ(Application.BusyFlag, 0);
  EXPECT_EQ(m.Drawing, 0);
  EXPECT_EQ(v.view.Renderer().FaceListBuilds, 1);
  EXPECT_NE(m.FaceLists, 0) << "the lists cut short stay until they are deleted";
  v.Render();
  EXPECT_EQ(v.view.Renderer().FaceListBuilds, 1);
  EXPECT_EQ(Application.BusyFlag, 0);
}

}  // namespace model_paint_test
