#pragma once
// A DXF window's form with a small drawing typed as its records, for the
// tests of its view, painting and window.
#include <array>
#include <cmath>
#include <string>

#include "core/daten_form.h"
#include "core/settings_form.h"
#include "dxf/dxf_form.h"
#include "support/world.h"
#include "ui/testing/test_platform.h"

namespace dxfviewtest {

struct DxfWorld {
  World world;
  TFormaDxf& dxf = world.create<TFormaDxf>();
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  ui::testing::RecordingView view{dxf};
  TFormaDxf& form() { return dxf; }

  DxfWorld() {
    world.Platform.advance(1000);
    dxf.BitmapWidth = 800;
    dxf.BitmapHeight = 600;
    dxf.ClientWidth = 800;
    dxf.PanelLeft.Top = 40;
    dxf.PanelLeft.Height = 600;
  }

  TFormaDxf::GeomT& Line(double x1, double y1, double x2, double y2) {
    return Element(1, {x1, y1, x2, y2, 0});
  }
  TFormaDxf::GeomT& Arc(double cx, double cy, double r, double a1, double a2) { return Element(2, {cx, cy, r, a1, a2}); }
  TFormaDxf::GeomT& Element(double type, std::array<double, 5> g) {
    dxf.Elements.Append();
    TFormaDxf::GeomT& e = *dxf.CurrentElement;
    e.ElementType = type;
    e.Geometry = g;
    return e;
  }
  // The pointer on the pixel nearest to a drawing point.
  void Point(double x, double y) {
    double sx = 0, sy = 0;
    dxf.DxfToScreen(x, y, sx, sy);
    dxf.MouseX = static_cast<int>(std::lround(sx));
    dxf.MouseY = static_cast<int>(std::lround(sy));
  }
  // The element as the snapped one.
  void PickElement(std::int32_t index) {
    const TFormaDxf::GeomT& e = *dxf.Elements.at(index);
    dxf.Picked.Index = index;
    dxf.Picked.Kind = e.ElementType;
    dxf.Picked.Geometry = e.Geometry;
    dxf.Picked.Text.clear();
  }
  // Every element's Enabled, then "|" and every text's.
  std::string Enabled() const {
    std::string s;
    for (std::int32_t i = 1; i <= dxf.ElementCount; ++i) s += std::to_string(dxf.Elements.at(i)->Enabled);
    s += "|";
    for (std::int32_t i = 1; i <= dxf.TextCount; ++i) s += std::to_string(dxf.Texts.at(i)->Enabled);
    return s;
  }
  TFormaDxf::GeomTextT& Text(const std::string& text, double x, double y, double height) {
    dxf.Texts.Append();
    TFormaDxf::GeomTextT& t = *dxf.CurrentText;
    t.Text = text;
    t.X = x;
    t.Y = y;
    t.Height = t.StackHeight = height;
    return t;
  }
};

}  // namespace dxfviewtest
