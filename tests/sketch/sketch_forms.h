#pragma once
// The forms the sketch reaches, created in the program's order, with the
// interface in English; and small helpers to fill and show its store.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/settings_form.h"
#include "sketch/sketch_form.h"
#include "support/world.h"

namespace sketchtest {

using ElementT = TFormaSketch::ElementT;
using Geometry = std::array<double, 5>;

struct SketchForms {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaSketch& sketch = world.create<TFormaSketch>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  TempFolder temp;

  SketchForms() { settings.SetLanguage(1); }

  // Appends an element to the store.
  ElementT& Add(std::int32_t contour, double type, Geometry g, std::uint8_t enabled = 1) {
    sketch.AddSketchElement();
    ElementT& e = *sketch.CurrentElement;
    e.Contour = contour;
    e.ElementType = type;
    e.Geometry = g;
    e.Enabled = enabled;
    return e;
  }
  // The last message or question asked, "" when none.
  std::string Asked() const {
    return world.Platform.AskedLog.empty() ? std::string() : world.Platform.AskedLog.back().text;
  }
};

// The view at scale 1 on an 800 × 600 bitmap with world (0, 0) at pixel
// (400, 300), and no fit window: only elements are snapped to.
inline void PlainView(TFormaSketch& s) {
  s.BackBuffer = {800, 600};
  s.Edit.Text = "";
  s.EditChange();
  s.Scale = 1;
  s.OffsetX = 400;
  s.OffsetY = 300;
}
// The mouse stands over world (x, y) of that view.
inline void MouseOver(TFormaSketch& s, double x, double y) {
  s.MousePixel = {static_cast<int>(std::lround(400 + x)), static_cast<int>(std::lround(300 - y))};
}

// A list's filled slots as "contour type g1 g2 g3 g4 g5 [off]" in slot order,
// joined by " | ".
inline std::string Show(const SlotList<ElementT>& list) {
  std::string out;
  for (std::int32_t i = 1; i <= list.Count; ++i) {
    const ElementT* e = list.at(i);
    if (!e) continue;
    if (!out.empty()) out += " | ";
    out += DataTextServices::FormatNumber(0, e->Contour) + " " + DataTextServices::FormatNumber(0, e->ElementType);
    for (double v : e->Geometry) out += " " + DataTextServices::FormatNumber(9, v);
    if (e->Enabled == 0) out += " off";
  }
  return out;
}

}  // namespace sketchtest
