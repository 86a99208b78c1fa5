// The holes that the hole finder marks, seen in the 3D view: the plate of
// four holes from the top, its holes on the right marked by the position
// filter.
#include "model_paint_support.h"

namespace model_holes_paint_test {

using namespace model_paint_support;

// Yellow lit: red and green full, blue half.
bool Yellow(const QColor& c) { return c.red() > 200 && c.green() > 200 && c.blue() < 180; }

TEST(ModelHolesPaint, TheMarkedHolesShowAsYellowDisksUntilTheBoxCloses) {
  Forms f;
  TFormaModel& m = f.model;
  f.OpenStep("plate_4_holes.stp");
  m.CheckBoxAxes.Checked = false;
  View v(m);
  ASSERT_CONTEXT(v);
  // The plate's width on the middle row, between the holes, gives the scale.
  QImage image = v.Render();
  int left = 0, right = image.width() - 1;
  while (left < image.width() && At(image, left, 150) == Of(kBackground)) ++left;
  while (right > 0 && At(image, right, 150) == Of(kBackground)) --right;
  const double pixels = (right - left + 1) / 20.0;  // the plate is 20 wide
  ASSERT_GT(pixels, 2);
  const double d = 5 * pixels;  // from the middle to a hole's centre

  // The top face picked, the holes listed, "6" ticked for the holes at x = 5.
  m.SelectPlan.Checked = true;
  for (std::int32_t i = 1; i <= m.FaceCount; ++i)
    if (m.Faces[static_cast<std::size_t>(i)].Planar == 1 && m.Faces[static_cast<std::size_t>(i)].Normal.Z > 0.999)
      m.PickAndMeasure(i, m.Faces[static_cast<std::size_t>(i)].PlanePoints[0]);
  m.PDrillClick(&m.PDrill);
  ASSERT_EQ(m.CheckListBoxDrill.Items, std::vector<std::string>{"6"});
  m.EditDrill.Text = "x5";
  m.CheckListBoxDrill.Checked = {true};
  m.CheckListBoxDrillClick();
  image = v.Render();
  Save(image, "holes_marked");
  for (const double y : {150 - d, 150 + d}) {
    EXPECT_TRUE(Yellow(At(image, 200 + d, y))) << "a hole at x = 5: " << Text(At(image, 200 + d, y));
    EXPECT_FALSE(Yellow(At(image, 200 - d, y))) << "a hole at x = -5: " << Text(At(image, 200 - d, y));
  }
  EXPECT_FALSE(Yellow(At(image, 200, 150))) << "the plate between the holes";

  m.ButtonSelectDrillCloseClick();
  image = v.Render();
  for (const double y : {150 - d, 150 + d})
    EXPECT_FALSE(Yellow(At(image, 200 + d, y))) << "closed: " << Text(At(image, 200 + d, y));
}

}  // namespace model_holes_paint_test
