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

}  // namespace model_window_test
