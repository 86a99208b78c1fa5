#pragma once
// The sketch set up for its construction previews: a fixed view, a recording
// canvas, commands chosen by their codes, values typed, slots filled and
// clicks made as the operator makes them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "core/text.h"
#include "recording_canvas.h"
#include "sketch_forms.h"

namespace sketchtest {

// The sketch on an 800 × 600 bitmap, world (0, 0) at (400, 300), drawing into
// a recording canvas; colour 4 the enabled role, 7 the select role.
struct Preview : SketchForms {
  RecordingCanvas canvas;
  Preview(double scale = 1) {
    settings.ColorCursor = 1;
    settings.ColorEnabled = 4;
    settings.ColorSelect = 7;
    sketch.BackBuffer = {800, 600};
    sketch.Scale = scale;
    sketch.OffsetX = 400;
    sketch.OffsetY = 300;
  }
  // Chooses the command of the list item and types the values under their
  // headers.
  void Command(int item, const std::vector<std::pair<std::string, std::string>>& values = {}) {
    sketch.ComboBoxIndex.ItemIndex = item;
    sketch.ComboBoxIndexChange();
    for (const auto& [name, text] : values) Type(name, text);
  }
  // The same by the command's code: the item whose caption begins with its
  // number (201 is "2.1").
  void Code(int code, const std::vector<std::pair<std::string, std::string>>& values = {}) {
    const std::string number = std::to_string(code / 100) + "." + std::to_string(code % 100);
    const auto& items = sketch.ComboBoxIndex.Items;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].starts_with(number)) Command(static_cast<int>(i), values);
    EXPECT_EQ(sketch.CommandCode, code);
  }
  // Types under the header Name, compared without case.
  void Type(const std::string& name, const std::string& value) {
    for (auto& column : sketch.StringGrid.Cells)
      if (text::UpperText(column[0]) == text::UpperText(name)) {
        column[1] = value;
        return;
      }
    ADD_FAILURE() << "no column " << name;
  }
  // Fills pick slot Slot with the stored element at Index, as picked at
  // Point by grip Grip.
  void Pick(int slot, std::int32_t index, std::int32_t grip = 0, TFormaSketch::PointT point = {}) {
    TFormaSketch::ElementT* e = sketch.Elements.at(index);
    sketch.Picks[static_cast<std::size_t>(slot)] = {e, e->ElementType, e->Geometry, static_cast<double>(e->Contour),
                                                    grip, point};
  }
  // The preview with the cursor at (x, y), drawing.
  void At(double x, double y) {
    sketch.CursorPoint = {x, y};
    sketch.Canvas = &canvas;
    canvas.SetPen({9, 1, sketch::PenStyle::Solid});
    canvas.Calls.clear();
    canvas.Polylines.clear();
    sketch.MeasureText1.clear();
    sketch.MeasureText2.clear();
    sketch.PreviewConstruction();
    sketch.Canvas = nullptr;
  }
  // Moves the mouse to world (x, y), which must lie on a whole pixel; and
  // clicks there.
  TFormaSketch::PixelT MoveTo(double x, double y) {
    const TFormaSketch::PixelT p{static_cast<int>(std::lround(400 + x * sketch.Scale)),
                                 static_cast<int>(std::lround(300 - y * sketch.Scale))};
    sketch.FormMouseMove(0, p.x, p.y);
    return p;
  }
  void ClickAt(double x, double y) {
    const TFormaSketch::PixelT p = MoveTo(x, y);
    sketch.FormMouseDown(TFormaSketch::mbLeft, ui::ssLeft, p.x, p.y);
    sketch.FormMouseUp(TFormaSketch::mbLeft, 0, p.x, p.y);
  }
  const TFormaSketch::BoxElemT& Box() const { return sketch.Box; }
  bool Drew(const std::string& call) const {
    for (const auto& c : canvas.Calls)
      if (c == call) return true;
    return false;
  }
};

// Clicks as the operator makes them, on an 800 × 600 view at scale 1.
struct Clicks : Preview {
  Clicks() {
    sketch.FormMouseEnter();
    sketch.FormMouseMove(0, 1, 1);
  }
  std::string Store() const { return Show(sketch.Elements); }
};

inline void ExpectGeometry(const std::array<double, 5>& got, const std::array<double, 5>& want,
                           const std::string& what) {
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(got[i], want[i], 1e-4) << what << " value " << i;
}

// An arc's values, its angles compared as directions (2π and 0 alike).
inline void ExpectArc(const std::array<double, 5>& got, const std::array<double, 5>& want, const std::string& what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-4) << what << " value " << i;
  for (int i = 3; i < 5; ++i)
    EXPECT_NEAR(std::remainder(got[i] - want[i], 2 * std::numbers::pi), 0, 1e-4) << what << " angle " << i;
}

}  // namespace sketchtest
