// The section's clip planes as OpenGL keeps them, a rendered section with
// its red band, the blank and the markers' size on screen.
#include <array>
#include <cmath>

#include "model_paint_support.h"

namespace model_markers_paint_test {

using namespace model_paint_support;

constexpr double kPixels = 3.75;  // box.stp from the top: pixels a model unit

// box.stp seen from the top, the axes' marker out of the way.
struct Box : Forms {
  TFormaModel& m = model;
  Box() {
    OpenStep("box.stp");
    model.CheckBoxAxes.Checked = false;
  }
};

std::array<double, 4> Unit(const std::array<double, 4>& p) {
  const double n = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
  return {p[0] / n, p[1] / n, p[2] / n, p[3] / n};
}

TEST(ModelMarkersPaint, TheClipPlanesOfEachBarState) {
  Forms f;
  View v(f.model);
  ASSERT_CONTEXT(v);
  TFormaModel& m = f.model;
  ModelRenderer& r = v.view.Renderer();
  using Plane = std::array<double, 4>;
  const double s60 = std::sqrt(3.0) / 2;
  const struct Case {
    const char* name;
    int axis, side, tilt, state;
    bool on0, on1;
    Plane plane0, plane1;
  } cases[] = {
      {"x slice", 1, 1, 0, 1, true, true, {-1, 0, 0, 12}, {1, 0, 0, -8}},
      {"x cut over it: plane 1 as the slice left it", 1, 1, 0, 2, true, true, {1, 0, 0, -10}, {1, 0, 0, -8}},
      {"z cut, -1", 3, -1, 0, 2, true, false, {0, 0, 1, -10}, {}},
      {"y slice, -1", 2, -1, 0, 1, true, true, {0, 1, 0, 12}, {0, -1, 0, -8}},
      {"x cut tilted", 1, 1, 30, 2, true, false, {s60, 0, -0.5, -10}, {}},
      {"a side of 0", 1, 0, 0, 1, false, false, {}, {}},
  };
  for (const Case& c : cases) {
    if (c.state == 1 || !c.on1) {
      glDisable(GL_CLIP_PLANE0);
      glDisable(GL_CLIP_PLANE1);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    m.Section = {.Offset = {}, .Axis = c.axis, .Coordinate = 10, .HalfWidth = 2};
    for (ui::Action* side : {&m.SpeedButtonPlan1, &m.SpeedButtonPlan2, &m.SpeedButtonPlan3}) side->Tag = c.side;
    m.ScrollBarPlanA.Position = c.tilt;
    m.SectionState = static_cast<std::uint8_t>(c.state);
    r.DrawSectionPlanes();
    EXPECT_EQ(glIsEnabled(GL_CLIP_PLANE0) == GL_TRUE, c.on0) << c.name;
    EXPECT_EQ(glIsEnabled(GL_CLIP_PLANE1) == GL_TRUE, c.on1) << c.name;
    Plane planes[2] = {};
    glGetClipPlane(GL_CLIP_PLANE0, planes[0].data());
    glGetClipPlane(GL_CLIP_PLANE1, planes[1].data());
    for (int k = 0; k < 4; ++k) {
      if (c.on0) {
        EXPECT_NEAR(Unit(planes[0])[k], c.plane0[k], 1e-6) << c.name << " plane 0, value " << k;
      }
      if (c.on1) {
        EXPECT_NEAR(Unit(planes[1])[k], c.plane1[k], 1e-6) << c.name << " plane 1, value " << k;
      }
    }
  }
}

TEST(ModelMarkersPaint, ASectionShowsItsRedBandWhereTheCutMeetsTheModel) {
  Box f;
  TFormaModel& m = f.m;
  View v(m);
  ASSERT_CONTEXT(v);
  m.GroupBoxPlan.Visible = true;
  m.ResetSectionBars();
  m.SectionSetup(1);
  m.ScrollBarPlanX.Position = 7;  // offset -5: x = 2
  QImage image = v.Render();
  Save(image, "section_x");
  EXPECT_EQ(m.EditInfo.Text, "   x2");
  const int band = static_cast<int>(200 + 2 * kPixels);
  for (double y : {-8.0, 0.0, 8.0}) {
    const int row = static_cast<int>(150 - y * kPixels);
    int red = 0;
    for (int x = band - 3; x <= band + 3; ++x) red += Near(At(image, x, row), Lit(ui::clRed));
    EXPECT_GT(red, 0) << "the band on row " << row;
    EXPECT_EQ(At(image, band - 10, row), Of(kBackground)) << "cut away, row " << row;
    EXPECT_TRUE(Near(At(image, band + 8, row), Lit(kModel))) << "kept, row " << row;
  }
  // The other side: the cut keeps x <= -2, the band lies at x = -2.
  m.SpeedButtonPlan1.Tag = -1;
  image = v.Render();
  Save(image, "section_x_flipped");
  const int flipped = static_cast<int>(200 - 2 * kPixels);
  EXPECT_TRUE(Near(At(image, flipped - 8, 150), Lit(kModel)));
  EXPECT_EQ(At(image, flipped + 10, 150), Of(kBackground));
  // Closed: the whole box again.
  m.GroupBoxPlan.Visible = false;
  image = v.Render();
  EXPECT_TRUE(Near(At(image, flipped + 10, 150), Lit(kModel)));
}

TEST(ModelMarkersPaint, TheBlankIsSeenThroughOrAsAWireFrameOnly) {
  Box f;
  TFormaModel& m = f.m;
  View v(m);
  ASSERT_CONTEXT(v);
  f.settings.ColorModelTransparent = 0x00FF00;
  m.BlankBox = {.MinX = -20, .MinY = -20, .MinZ = -20, .MaxX = 20, .MaxY = 20, .MaxZ = 20};
  const QPoint beside(static_cast<int>(200 - 10 * kPixels), 150);  // inside the blank, beside the box
  QImage image = v.Render();
  Save(image, "blank_box");
  const QColor seen = At(image, beside.x(), beside.y());
  EXPECT_GT(seen.green(), 60) << "the translucent blank: " << Text(seen);
  EXPECT_NE(seen, Of(kBackground));
  EXPECT_TRUE(Near(At(image, 200, 130), Lit(kModel))) << "the box, drawn over the blank";
  // The wire-frame goes round the blank's outline.
  const int edge = static_cast<int>(200 - 20 * kPixels);
  int wire = 0;
  for (int x = edge - 1; x <= edge + 1; ++x) wire += At(image, x, 150) != Of(kBackground);
  EXPECT_GT(wire, 0);

  m.ScrollBarTransparent.Position = 0;
  image = v.Render();
  EXPECT_EQ(At(image, beside.x(), beside.y()), Of(kBackground)) << "a translucency of 0: only the wire-frame";
  wire = 0;
  for (int x = edge - 1; x <= edge + 1; ++x) wire += At(image, x, 150) != Of(kBackground);
  EXPECT_GT(wire, 0);

  // A blank of revolution about X, 8 in radius, from x = -15 over 30.
  m.BlankBox = {};
  m.BlankRadius = 8;
  m.BlankLength = 30;
  m.BlankStart = {-15, 0, 0};
  m.BlankAxis = {1, 0, 0};
  m.ScrollBarTransparent.Position = 50;
  image = v.Render();
  Save(image, "blank_cylinder");
  EXPECT_GT(At(image, static_cast<int>(200 - 10 * kPixels), 150).green(), 60) << "inside the cylinder's outline";
  EXPECT_EQ(At(image, static_cast<int>(200 - 10 * kPixels), static_cast<int>(150 - 12 * kPixels)), Of(kBackground))
      << "beyond its radius";
}

// The width in pixels of the run of non-background pixels on a row around x.
int RunWidth(const QImage& image, int x, int row, const QColor& background) {
  int left = x, right = x;
  while (left > 0 && At(image, left - 1, row) != background) --left;
  while (right + 1 < image.width() && At(image, right + 1, row) != background) ++right;
  return right - left + 1;
}

TEST(ModelMarkersPaint, MarkersKeepTheirSizeOnScreenWhenZooming) {
  Box f;
  TFormaModel& m = f.m;
  View v(m);
  ASSERT_CONTEXT(v);
  m.SelectLine.Checked = true;
  m.FixedPoint = {-20, 0, 0};  // a magenta sphere of size 8 beside the box
  int widths[2] = {};
  for (int k = 0; k < 2; ++k) {
    m.Zoom = k == 0 ? 1 : 1.5;
    const double pixels = kPixels * m.Zoom;
    const QImage image = v.Render();
    const int x = static_cast<int>(200 - 20 * pixels);
    const QColor centre = At(image, x, 150);
    EXPECT_TRUE(centre.red() > 200 && centre.blue() > 200 && centre.green() < centre.red() - 60)
        << "magenta: " << Text(centre);
    widths[k] = RunWidth(image, x, 150, Of(kBackground));
  }
  // Radius 8 projection units: 4 pixels at 0.5 pixels a unit.
  EXPECT_NEAR(widths[0], 8, 1);
  EXPECT_NEAR(widths[1], widths[0], 1);
  // Without a selection mode the fixed point is not shown.
  m.SelectLine.Checked = false;
  EXPECT_EQ(At(v.Render(), static_cast<int>(200 - 20 * kPixels * m.Zoom), 150), Of(kBackground));
}

}  // namespace model_markers_paint_test
