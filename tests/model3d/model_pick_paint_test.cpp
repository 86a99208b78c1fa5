// The pick read back from a rendered frame: the face under a known pixel of
// a STEP fixture, the point under it, and the pixels that name nothing.
#include "model_paint_support.h"

namespace model_pick_paint_test {

using namespace model_paint_support;

// box.stp is 10 by 20 by 30, centred: seen from the top at scale 7.5, a
// model unit is 3.75 pixels and the top face lies at z = 15.
constexpr double kPixels = 3.75;

struct PickedBox : Forms {
  std::int32_t top = 0;
  PickedBox() {
    OpenStep("box.stp");
    for (std::int32_t i = 1; i <= model.FaceCount; ++i) {
      const TFormaModel::FaceT& face = model.Faces[static_cast<std::size_t>(i)];
      if (face.Planar == 1 && face.Normal.Z > 0.999) top = i;
    }
  }
  void PickAt(View& v, int x, int y) {
    model.PickX = x;
    model.PickY = y;
    model.PickRequest = 1;
    v.Render();
  }
};

TEST(ModelPickPaint, TheFaceUnderAKnownPixelAndThePointUnderIt) {
  PickedBox f;
  ASSERT_NE(f.top, 0);
  View v(f.model);
  ASSERT_CONTEXT(v);
  f.model.SelectPlan.Checked = true;
  // Window row 300 - 114 - 1 = 185: y = (185 - 150) / 3.75; x = (216 - 200) / 3.75.
  f.PickAt(v, 216, 114);
  EXPECT_EQ(f.model.PickRequest, 0);
  EXPECT_EQ(f.model.PickedFace, f.top);
  EXPECT_NEAR(f.model.CursorPoint.X, 16 / kPixels, 1e-4);
  EXPECT_NEAR(f.model.CursorPoint.Y, 35 / kPixels, 1e-4);
  EXPECT_EQ(f.model.CursorPoint.Z, 15) << "on the level face exactly";
  EXPECT_EQ(f.model.PickedPoint, (TFormaModel::PointT{5, 10, 15})) << "the nearest corner";
  EXPECT_EQ(f.model.EditInfo.Text, "   x=5   y=10   z=15");
  EXPECT_EQ(f.model.PVisible.Tag, f.top);

  // The background, and points outside the client area, pick nothing and
  // change nothing.
  const std::string line = f.model.EditInfo.Text;
  const TFormaModel::PointT cursor = f.model.CursorPoint;
  for (const auto& [x, y] : {std::pair{5, 5}, {0, 150}, {400, 150}, {200, 0}, {200, 300}, {-3, 150}}) {
    f.PickAt(v, x, y);
    EXPECT_EQ(f.model.PickedFace, f.top) << x << ", " << y;
    EXPECT_EQ(f.model.CursorPoint, cursor) << x << ", " << y;
    EXPECT_EQ(f.model.EditInfo.Text, line) << x << ", " << y;
  }
}

TEST(ModelPickPaint, NeitherTheBlankNorTheSectionIsPicked) {
  PickedBox f;
  View v(f.model);
  ASSERT_CONTEXT(v);
  f.model.SelectLine.Checked = true;
  // A blank around the box: beside the box the pick finds nothing.
  f.model.BlankBox = {.MinX = -20, .MinY = -20, .MinZ = -20, .MaxX = 20, .MaxY = 20, .MaxZ = 20};
  f.PickAt(v, static_cast<int>(200 - 10 * kPixels), 150);
  EXPECT_EQ(f.model.PickedFace, 0);
  EXPECT_EQ(f.model.EditInfo.Text, "");
  // A section that cuts the top away (it keeps z <= 0): the top is still
  // the nearest surface to the pick.
  f.model.GroupBoxPlan.Visible = true;
  f.model.ResetSectionBars();
  f.model.SectionSetup(1);
  f.model.ScrollBarPlanZ.Position = 15;  // c = 15 - 15 = 0
  f.PickAt(v, 200, 150);
  EXPECT_EQ(f.model.SectionState, 2) << "the section was drawn";
  EXPECT_EQ(f.model.PickedFace, f.top);
  EXPECT_EQ(f.model.EditInfo.Text, "   z0") << "the section's info after the pick's";
}

}  // namespace model_pick_paint_test
