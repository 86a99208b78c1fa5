#pragma once
// The 3D view under a real OpenGL context for the paint tests: the model
// window's forms with the STEP reader and test colours, an offscreen view
// that fails the test without a context, and pixel helpers.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/form_commands.h"
#include "model3d/model_paint.h"
#include "step/step_forms.h"
#include "ui/testing/test_platform.h"

namespace model_paint_support {

using P = TFormaModel::PointT;

constexpr QSize kSize{400, 300};
constexpr ui::Color kModel = 0x404040;       // lit from the front: 204 grey
constexpr ui::Color kBackground = 0x600000;  // dark blue
constexpr ui::Color kAdditional = ui::clPurple;

// The model window's forms with the STEP reader, test colours and a shown
// window.
struct Forms : steptest::StepForms {
  ui::testing::RecordingView view{model};
  Forms() {
    model.LoadStepFile = [this](const std::string& name) { return step.LoadStepFile(name); };
    model.Show();
    settings.ColorModel = kModel;
    settings.ColorModelBrush = kBackground;
    settings.ColorModelAdditional = kAdditional;
  }
  void Open(const std::string& path, int code) {
    Application.HintText = path;
    model.HandleFormCommand(code);
    world.Platform.advance(500);
    ASSERT_TRUE(model.FaceCount > 0 || model.MeshFacetCount > 0) << path;
  }
  void OpenStep(const std::string& name) { Open(steptest::Fixture(name), CmdOpenStp); }
  void OpenStl(const std::string& name) { Open(std::string(ZARNO_TEST_DATA "/model3d/") + name, CmdOpenStl); }
};

// A view with its context; the test fails when there is none.
struct View {
  OffscreenModelView view;
  explicit View(TFormaModel& m, QSize size = kSize) : view(m, size) {}
  QImage Render() { return view.Render(); }
};
#define ASSERT_CONTEXT(v) ASSERT_TRUE((v).view.Ready()) << "no OpenGL context: " << (v).view.Error()

// The colour of a pixel; the frame clears with alpha 0, which says nothing.
inline QColor At(const QImage& image, double x, double y) {
  QColor c = image.pixelColor(static_cast<int>(x), static_cast<int>(y));
  c.setAlpha(255);
  return c;
}
inline QColor Of(ui::Color c) {
  const ui::Rgb rgb = ui::ToRgb(c);
  return QColor(rgb.r, rgb.g, rgb.b);
}
// Face colour c lit head-on: ambient 0.2 and diffuse 1 of c, specular 0.5.
inline QColor Lit(ui::Color c) {
  const ui::Rgb rgb = ui::ToRgb(c);
  auto lit = [](int v) { return std::min(255, static_cast<int>(std::lround(1.2 * v + 127.5))); };
  return QColor(lit(rgb.r), lit(rgb.g), lit(rgb.b));
}
inline bool Near(const QColor& a, const QColor& b, int slack = 3) {
  return std::abs(a.red() - b.red()) <= slack && std::abs(a.green() - b.green()) <= slack &&
         std::abs(a.blue() - b.blue()) <= slack;
}
// With ZARNO_MODEL_PNG naming a folder, the pictures are kept there to be
// looked at.
inline void Save(const QImage& image, const std::string& name) {
  if (const char* folder = std::getenv("ZARNO_MODEL_PNG")) {
    QImage opaque(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) opaque.setPixelColor(x, y, At(image, x, y));
    opaque.save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
  }
}

inline std::string Text(const QColor& c) {
  return "(" + std::to_string(c.red()) + ", " + std::to_string(c.green()) + ", " + std::to_string(c.blue()) + ")";
}

}  // namespace model_paint_support
