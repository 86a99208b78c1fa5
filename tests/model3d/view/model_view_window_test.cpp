// The model window's 3D view on the virtual X server (xcb): a loaded model drawn
// by the view's own context, and the view cleared when the model goes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QOpenGLWidget>
#include <QAction>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>

#include "core/form_commands.h"
#include "model3d/model_forms.h"
#include "model3d/model_window.h"
#include "support/modal_runs.h"
#include "ui/testing/test_platform.h"

namespace model_window_test {

// The model window shown at a size, a grey model on a dark blue ground.
struct Shown : modeltest::ModelForms {
  TFormaModelWindow window{model};
  Shown(int width, int height) {
    settings.ColorModel = 0x404040;
    settings.ColorModelBrush = 0x600000;
    window.resize(width, height);
    window.show();
    QApplication::processEvents();
  }
  // The box fixture, opened by its code as the file manager opens it.
  void OpenBox() {
    Application.HintText = std::string(ZARNO_TEST_DATA "/model3d/box_binary.stl");
    model.HandleFormCommand(CmdOpenStl);
    world.Platform.advance(500);
    QApplication::processEvents();
  }
};

TEST(ModelWindow, TheViewDrawsTheLoadedModelAndTheBackgroundWithoutOne) {
  Shown f(800, 480);
  TFormaModelWindow& window = f.window;
  ASSERT_NE(window.View(), nullptr) << "no OpenGL context: " << window.NoViewReason().toStdString();
  QOpenGLWidget* view = window.View();
  auto centre = [&] {
    QImage image = view->grabFramebuffer();
    QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
    c.setAlpha(255);
    return c;
  };
  EXPECT_EQ(centre(), QColor(0, 0, 0x60)) << "no model";

  f.OpenBox();
  ASSERT_GT(f.model.MeshFacetCount, 0);
  EXPECT_EQ(centre(), QColor(204, 204, 204)) << "the box's top, lit head-on";

  // Embedded, the window is made anew with its new flags at its next show
  // (a shown window is never re-flagged): the view draws on with the context
  // made for it then.
  f.model.SetModelEmbeddedMode();
  QApplication::processEvents();
  window.hide();
  f.model.Show();
  QApplication::processEvents();
  ASSERT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  ASSERT_TRUE(window.isVisible());
  view->update();
  QApplication::processEvents();
  EXPECT_EQ(centre(), QColor(204, 204, 204)) << "drawn again after the window was made anew";

  ASSERT_TRUE(f.model.ClearViewBuffers);
  f.model.ClearModel();
  EXPECT_EQ(centre(), QColor(0, 0, 0x60));
}

TEST(ModelWindow, RunByTheMainWindowItShowsMaximisedWithoutItsHelpMenu) {
  modeltest::ModelForms f;
  TFormaModelWindow window(f.model);
  f.model.Info.Tag = 1;
  bool maximised = false, helpShown = true, running = false;
  modaltest::ModalDeadline deadline("the model window's modal run to end when it is hidden");
  QTimer::singleShot(300, &window, [&] {
    running = window.isVisible();
    maximised = window.windowState() & Qt::WindowMaximized;
    helpShown = window.findChild<QAction*>("HelpAbout")->isVisible();
    window.hide();
  });
  window.runModal();
  EXPECT_TRUE(running) << "the modal run lasts until the window is hidden";
  EXPECT_TRUE(maximised);
  EXPECT_FALSE(helpShown);
  EXPECT_EQ(f.model.Info.Tag, 0);
  EXPECT_FALSE(f.model.Info.Visible);
}

// The rows of the view's middle column that show the model, not the
// background.
int ModelRows(const QImage& image, QColor background) {
  int rows = 0;
  for (int y = 0; y < image.height(); ++y) {
    QColor c = image.pixelColor(image.width() / 2, y);
    c.setAlpha(255);
    if (c != background) ++rows;
  }
  return rows;
}

// Grabs the whole window into the PNG that ZARNO_MODEL_PNG names (to look at).
void SavePng(QWidget& window, const char* suffix) {
  if (const char* path = std::getenv("ZARNO_MODEL_PNG")) {
    window.grab().save(QString(path) + suffix + ".png");
  }
}

TEST(ModelWindow, AnStlOpenedByItsCodeTurnsByThirtyDegreesWithAPlus) {
  Shown f(1000, 700);
  TFormaModelWindow& window = f.window;
  ASSERT_NE(window.View(), nullptr) << "no OpenGL context: " << window.NoViewReason().toStdString();
  f.OpenBox();
  QOpenGLWidget* view = window.View();
  const QColor background(0, 0, 0x60);
  const QImage before = view->grabFramebuffer();
  const int topRows = ModelRows(before, background);
  QColor centre = before.pixelColor(before.width() / 2, before.height() / 2);
  centre.setAlpha(255);
  EXPECT_EQ(centre, QColor(204, 204, 204)) << "the box's top, lit head-on";
  EXPECT_GT(topRows, 0);
  SavePng(window, "-top");

  auto* aPlus = window.findChild<QToolButton*>("SpeedButtonRotA");
  ASSERT_NE(aPlus, nullptr);
  ASSERT_TRUE(aPlus->isEnabled());
  aPlus->click();
  QApplication::processEvents();
  EXPECT_EQ(f.model.Edit.Text, "a30  b0  c0");
  const QImage after = view->grabFramebuffer();
  SavePng(window, "-a30");
  // Turned about X by 30°, the box 10 deep and 40 high shows 10·cos 30° +
  // 40·sin 30° of height where its top showed 10.
  const double ratio = double(ModelRows(after, background)) / topRows;
  EXPECT_NEAR(ratio, 2.866, 0.1);
  // Beyond the top's edge, the side now covers the background.
  QColor side = after.pixelColor(after.width() / 2, after.height() / 2 + topRows);
  side.setAlpha(255);
  EXPECT_NE(side, background);
  QColor outside = before.pixelColor(before.width() / 2, before.height() / 2 + topRows);
  outside.setAlpha(255);
  EXPECT_EQ(outside, background);

  // The rotation box opens over the view and shows the angles.
  window.findChild<QToolButton*>("SpeedButtonRot")->click();
  QApplication::processEvents();
  auto* box = window.findChild<QWidget*>("GroupBoxRot");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(window.findChild<QLineEdit*>("Edit")->text(), "a30  b0  c0");
  SavePng(window, "-box");
}

TEST(ModelWindow, AFixCommandPicksInTheViewAtOnce) {
  Shown f(800, 480);
  TFormaModelWindow& window = f.window;
  ASSERT_NE(window.View(), nullptr) << "no OpenGL context: " << window.NoViewReason().toStdString();
  f.OpenBox();
  ASSERT_GT(f.model.MeshFacetCount, 0);
  QOpenGLWidget* view = window.View();
  f.model.PickX = view->width() / 2;
  f.model.PickY = view->height() / 2;

  // "Плоскость" ("Plane") with nothing picked: the pick runs in the command, and the
  // facet under the centre, one of the top, is fixed.
  f.model.FixPlanClick();
  EXPECT_EQ(f.model.PickRequest, 0);
  EXPECT_TRUE(f.model.SelectPlan.Checked);
  ASSERT_GT(f.model.FixedPlaneFace, 0);
  EXPECT_EQ(f.model.FixedPlaneFace, f.model.PickedFace);
  EXPECT_GT(f.model.MeshFacets[static_cast<std::size_t>(f.model.PickedFace)].Normal.Z, 0.999);
  EXPECT_EQ(f.model.EditInfo.Text.substr(0, 5), "   x=") << f.model.EditInfo.Text;
  EXPECT_EQ(window.findChild<QLineEdit*>("EditInfo")->text().toStdString(), f.model.EditInfo.Text)
      << "the info line shows the pick";
}

}  // namespace model_window_test
