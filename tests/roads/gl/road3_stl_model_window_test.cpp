// Road 3: the model window from the main window's button: an STL part
// opened, a section moved through it, the part turned into place; the window
// closed, and the main window's view takes the wheel and a middle click; then
// File | Exit.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <string>

#include "app/all_forms.h"
#include "roads/road.h"
#include "roads/road_steps.h"

namespace road3_stl_model_window_test {

using roads::Road;
using roads::WindowOf;

TEST(Road3, StlOpenedSectionedAndPlacedInTheModelWindowThenTheMainViewTakesAClick) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "the model window's OpenGL view needs an X server";
  Road road;
  // A box 20 × 10 × 40.
  road.world.Platform.answerFile(std::string(ZARNO_TEST_DATA) + "/model3d/box_ascii.stl");
  int facets = 0, sectionAxis = 0;
  double sectionAt = 0;
  bool cut = false;
  TFormaModel::ModelBoxT before{};
  TFormaModel::AnglesT fixed{};
  bool nullShut = false;
  bool modelClosed = false;
  bool focused = false;
  double zoomed = 0, scale = 0, originX = 0, originY = 0, pickedX = 0, pickedY = 0;
  const int rc = road.run([&] {
    Road::WhenModal(*FormaModel, [&] {
      road.step("File | Open of the STL part");
      Road::Click(*FormaModel, "POpen");
      ASSERT_TRUE(roads::WaitUntil([] { return FormaModel->MeshFacetCount > 0; })) << "the part was not read";
      // The window places and fits the part a moment after the read.
      ASSERT_TRUE(roads::WaitUntil([] { return FormaModel->ModelBoxValid() && !FormaModel->TimerReferens.armed(); }))
          << "the part was not placed";
      Road::Pause(100);
      facets = FormaModel->MeshFacetCount;
      before = FormaModel->ModelBox;

      road.step("the section across X");
      Road::Click(*FormaModel, "SpeedButtonView");
      if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
      Road::Click(*FormaModel, "Plan");
      Road::Pause(50);
      Road::Click(*FormaModel, "SpeedButtonPlan1");  // the side of the X cut
      auto* bar = WindowOf(*FormaModel)->findChild<QScrollBar*>("ScrollBarPlanX");
      ASSERT_NE(bar, nullptr);
      bar->setValue(15);  // 15 past the box's lowest X
      Road::Pause(100);
      sectionAxis = FormaModel->Section.Axis;
      sectionAt = FormaModel->Section.Coordinate;
      const auto planes = FormaModel->SectionClipPlanes();
      cut = planes.SetPlane0;
      Road::Click(*FormaModel, "ButtonPlanClose");

      // A mesh has no faces to pick, so "Установить модель" ("Model positioned") stays shut for
      // it; the part is set up with the rotation box and fixed there.
      road.step("turning the part 90° about X with the rotation box");
      nullShut = !FormaModel->Null.Enabled;
      Road::Click(*FormaModel, "SpeedButtonRot");
      auto* angles = WindowOf(*FormaModel)->findChild<QLineEdit*>("Edit");
      ASSERT_NE(angles, nullptr);
      angles->setText("a90");
      Q_EMIT angles->textEdited("a90");
      road.step("Зафиксировать поворот");
      Road::Click(*FormaModel, "SpeedButtonRotFix");
      Road::Pause(100);
      fixed = FormaModel->FixedViewAngles;

      road.step("closing the model window");
      Road::Click(*FormaModel, "PClose");
    });
    road.step("opening the model window");
    Road::Click(*Forma, "SpeedButtonModel");
    modelClosed = !WindowOf(*FormaModel)->isVisible();

    road.step("the wheel and a middle click in the main window's view");
    QWidget* view = WindowOf(*Forma)->findChild<QWidget*>("View");
    ASSERT_NE(view, nullptr);
    // A click gives the view the input; the wheel zooms it in, and the
    // middle click centres it on the point picked at unit scale.
    const QPoint centre = view->rect().center();
    roads::ClickOn(view, centre, Qt::MiddleButton);
    focused = Forma->EditFocusFocused;
    roads::Wheel(view, centre, -120);
    zoomed = Forma->ViewScale;
    roads::ClickOn(view, centre + QPoint(60, 40), Qt::MiddleButton);
    Road::Pause(50);
    scale = Forma->ViewScale;
    originX = Forma->ViewOriginX;
    originY = Forma->ViewOriginY;
    pickedX = Forma->Picked.PointX;
    pickedY = Forma->Picked.PointY;

    road.step("the main window's File | Exit");
    Road::Click(*Forma, "FilesExit");
  });
  ASSERT_FALSE(road.stopped());
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(facets, 12) << "the box's twelve triangles";
  // The part is centred where it was read.
  EXPECT_NEAR(before.MinX, -10, 1e-6);
  EXPECT_NEAR(before.MaxZ, 20, 1e-6);
  EXPECT_EQ(sectionAxis, 1) << "the section runs across X";
  EXPECT_DOUBLE_EQ(sectionAt, 5);
  EXPECT_TRUE(cut) << "the view is cut at the section";
  EXPECT_TRUE(nullShut) << "no face of a mesh can be set horizontal";
  EXPECT_DOUBLE_EQ(fixed.A, 90) << "the part stays turned 90° about X";
  EXPECT_DOUBLE_EQ(fixed.B, 0);
  EXPECT_DOUBLE_EQ(fixed.C, 0);
  EXPECT_TRUE(modelClosed);
  EXPECT_TRUE(focused) << "a click in the view gives it the input";
  EXPECT_GT(zoomed, 1) << "the wheel zooms the view in";
  EXPECT_EQ(scale, 1) << "the middle click sets unit scale";
  EXPECT_DOUBLE_EQ(originX, pickedX) << "and centres the view on the picked point";
  EXPECT_DOUBLE_EQ(originY, pickedY);
  EXPECT_FALSE(Forma);
  road.world.Platform.expectAllUsed();
}

}  // namespace road3_stl_model_window_test
