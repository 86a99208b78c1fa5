#pragma once
// A capture window's form with a few source elements typed as its records,
// for the tests of its stores, snapping, view, painting and window.
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <string>

#include "contours/geom_form.h"
#include "core/data_text.h"
#include "core/daten_form.h"
#include "core/settings_form.h"
#include "dxf/viewer_form.h"
#include "support/world.h"
#include "ui/testing/test_platform.h"

namespace viewertest {

inline constexpr double kPi = std::numbers::pi;

struct ViewerWorld {
  World world;
  TFormaViewer& viewer = world.create<TFormaViewer>();
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  ui::testing::RecordingView view{viewer};
  TFormaViewer& form() { return viewer; }

  // A picture of 800 x 600 under a tool bar of 40 pixels; the view maps
  // drawing units 1:1 with the origin at pixel (400, 300).
  ViewerWorld() {
    world.Platform.advance(1000);
    viewer.BitmapWidth = 800;
    viewer.BitmapHeight = 600;
    viewer.ToolBarWindow.Height = 40;
    viewer.ResetCaptureWindow();
    viewer.ShowSaveButtons();
    OneToOne();
  }

  void OneToOne() {
    viewer.Scale = 1;
    viewer.ViewCentreX = viewer.ViewCentreY = 0;
    viewer.ScreenOriginX = 400;
    viewer.ScreenOriginY = 300;
  }

  TFormaViewer::SourceElementT& Line(double x1, double y1, double x2, double y2) {
    return Element(1, {x1, y1, x2, y2, 0});
  }
  TFormaViewer::SourceElementT& Arc(double cx, double cy, double r, double a1, double a2) {
    return Element(2, {cx, cy, r, a1, a2});
  }
  // A full circle as the feeding windows hand it over: two halves.
  void Circle(double cx, double cy, double r) {
    Arc(cx, cy, r, 0, kPi);
    Arc(cx, cy, r, kPi, 2 * kPi);
  }
  TFormaViewer::SourceElementT& Element(double type, std::array<double, 5> g) {
    if (!viewer.AddSourceElement()) throw std::logic_error("store full");
    viewer.CurrentSource->ElementType = type;
    viewer.CurrentSource->Geometry = g;
    return *viewer.CurrentSource;
  }
  void Point(double x, double y) {
    viewer.AddSpacePoint();
    viewer.CurrentSpacePoint->X = x;
    viewer.CurrentSpacePoint->Y = y;
  }

  // Moves the mouse (no button) to the pixel of a drawing point plus an
  // offset in pixels, and snaps.
  void MouseAt(double x, double y, double dx = 0, double dy = 0) {
    double sx = 0, sy = 0;
    viewer.CaptureToScreen(x, y, sx, sy);
    viewer.MouseX = static_cast<int>(std::lround(sx + dx));
    viewer.MouseY = static_cast<int>(std::lround(sy + dy));
    viewer.ScreenToCapture(viewer.MouseX, viewer.MouseY, viewer.CursorX, viewer.CursorY);
    viewer.SnapCursor();
  }
};

// An element as "L x1 y1 x2 y2" or "A cx cy r a1 a2" (angles in degrees),
// three decimals, with its Enabled when asked.
inline std::string Show(const TFormaViewer::SourceElementT& e, bool enabled = true) {
  auto n = [](double v) { return std::fabs(v) < 5e-4 ? 0.0 : v; };
  const auto& g = e.Geometry;
  char text[200];
  if (e.ElementType == 2)
    std::snprintf(text, sizeof text, "A %.3f %.3f %.3f %.1f %.1f", n(g[0]), n(g[1]), n(g[2]), n(g[3] * 180 / kPi),
                  n(g[4] * 180 / kPi));
  else
    std::snprintf(text, sizeof text, "L %.3f %.3f %.3f %.3f", n(g[0]), n(g[1]), n(g[2]), n(g[3]));
  return std::string(text) + (enabled ? " e" + std::to_string(e.Enabled) : "");
}

// The contour under construction, element by element.
inline std::string ShowContour(const TFormaViewer& v, bool enabled = true) {
  std::string out;
  for (std::int32_t i = 1; i <= v.ContourElementCount; ++i) {
    if (!out.empty()) out += " | ";
    const TFormaViewer::SourceElementT* e = v.ContourElements.at(i);
    out += e ? Show(*e, enabled) : "-";
  }
  return out;
}

// The source elements in store order, "L x1 y1 x2 y2 0;" or
// "A cx cy r a1 a2;" (radians), three decimals, as a feeding window left them.
inline std::string SourceList(const TFormaViewer& v) {
  std::string s;
  for (std::int32_t i = 1; i <= v.SourceCount; ++i)
    if (const TFormaViewer::SourceElementT* e = v.SourceElements.at(i)) {
      s += e->ElementType == 1 ? "L" : "A";
      for (double value : e->Geometry) s += " " + DataTextServices::FormatNumber(3, value);
      s += ";";
    }
  return s;
}

// The compiled contour store as "contour:elements ...".
inline std::string StoreCounts(const TFormaGeom& geom) {
  std::map<int, int> counts;
  for (std::int32_t i = 1; i <= geom.ElementCount; ++i)
    if (const TFormaGeom::GeomT* e = geom.ElementStore.at(i)) ++counts[e->Contour];
  std::string out;
  for (auto [n, count] : counts) out += std::to_string(n) + ":" + std::to_string(count) + " ";
  return out;
}

}  // namespace viewertest
