// The model window's 3D view on the virtual X server (xcb): a loaded model drawn
// by the view's own context, and the view cleared when the model goes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QOpenGLWidget>

#include "core/form_commands.h"
#include "model3d/model_forms.h"
#include "model3d/model_window.h"
#include "ui/testing/test_platform.h"

namespace model_window_test {

TEST(ModelWindow, TheViewDrawsTheLoadedModelAndTheBackgroundWithoutOne) {
  modeltest::ModelForms f;
  f.settings.ColorModel = 0x404040;
  f.settings.ColorModelBrush = 0x600000;
  TFormaModelWindow window(f.model);
  ASSERT_NE(window.View(), nullptr) << "no OpenGL context: " << window.NoViewReason().toStdString();
  window.resize(800, 480);
  window.show();
  QApplication::processEvents();
  QOpenGLWidget* view = window.View();
  auto centre = [&] {
    QImage image = view->grabFramebuffer();
    QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
    c.setAlpha(255);
    return c;
  };
  EXPECT_EQ(centre(), QColor(0, 0, 0x60)) << "no model";

  Application.HintText = std::string(ZARNO_TEST_DATA "/model3d/box_binary.stl");
  f.model.HandleFormCommand(CmdOpenStl);
  f.world.Platform.advance(500);
  ASSERT_GT(f.model.MeshFacetCount, 0);
  EXPECT_EQ(centre(), QColor(204, 204, 204)) << "the box's top, lit head-on";

  ASSERT_TRUE(f.model.ClearViewBuffers);
  f.model.ClearModel();
  EXPECT_EQ(centre(), QColor(0, 0, 0x60));
}

TEST(ModelWindow, AFixCommandPicksInTheViewAtOnce) {
  modeltest::ModelForms f;
  TFormaModelWindow window(f.model);
  ASSERT_NE(window.View(), nullptr) << "no OpenGL context: " << window.NoViewReason().toStdString();
  window.resize(800, 480);
  window.show();
  QApplication::processEvents();
  Application.HintText = std::string(ZARNO_TEST_DATA "/model3d/box_binary.stl");
  f.model.HandleFormCommand(CmdOpenStl);
  f.world.Platform.advance(500);
  ASSERT_GT(f.model.MeshFacetCount, 0);
  QOpenGLWidget* view = window.View();
  f.model.PickX = view->width() / 2;
  f.model.PickY = view->height() / 2;

  // "Плоскость" with nothing picked: the pick runs in the command, and the
  // facet under the centre, one of the top, is fixed.
  f.model.FixPlanClick();
  EXPECT_EQ(f.model.PickRequest, 0);
  EXPECT_TRUE(f.model.SelectPlan.Checked);
  ASSERT_GT(f.model.FixedPlaneFace, 0);
  EXPECT_EQ(f.model.FixedPlaneFace, f.model.PickedFace);
  EXPECT_GT(f.model.MeshFacets[static_cast<std::size_t>(f.model.PickedFace)].Normal.Z, 0.999);
  EXPECT_EQ(f.model.EditInfo.Text.substr(0, 5), "   x=") << f.model.EditInfo.Text;
}

}  // namespace model_window_test
