// Text tracing with a real font (DejaVu Sans), and the text's preview on
// the sketch.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "sketch/sketch_paint.h"
#include "sketch/sketch_trace_paint.h"
#include "sketch_forms.h"
#include "ui/keys.h"
#include "ui/qt/qt_colors.h"
#include "ui/testing/test_platform.h"

namespace sketch_trace_paint_test {

using namespace sketchtest;

// Colors the fixture sets for the brush, enabled and selected drawing; the preview test compares
// pixels against the last two.
constexpr ui::Color kBrush = 0x000000, kEnabled = 0x808080, kSelect = 0x00FFFF;

// A sketch with a recording view, the real text renderer and DejaVu Sans at size -33, holding a
// contour-1 line and a free line before any trace.
struct TracePaint : SketchForms {
  ui::testing::RecordingView view{sketch};
  TracePaint() {
    settings.ColorBrush = kBrush;
    settings.ColorEnabled = kEnabled;
    settings.ColorSelect = kSelect;
    sketch.Edit.Text = "";
    sketch.RenderTraceText = RenderTraceText;
    sketch.FontDialog = {"DejaVu Sans", -33};
    Add(1, 1, {-10, -10, 10, -10, 0});
    Add(0, 1, {3, 4, 5, 6, 0});
  }
  // Show's text of the two records the fixture adds.
  static constexpr const char* kPrevious = "1 1 -10 -10 10 -10 0 | 0 1 3 4 5 6 0";
  // The trace places its outlines ahead of the old records, so Previous copies the last two
  // records into a scratch list and shows those.
  std::string Previous() const {
    SlotList<ElementT> tail;
    for (std::int32_t i = sketch.ElementCount - 1; i <= sketch.ElementCount; ++i) {
      tail.Append();
      *tail.Current = *sketch.Elements.at(i);
    }
    return Show(tail);
  }
};

TEST(SketchTracePaint, TheRenderedTextIsBlackOnWhiteWithRoomAround) {
  sketch::TraceBitmap b;
  ASSERT_TRUE(RenderTraceText("12345", {"DejaVu Sans", -33}, b));
  // A size -33 font renders to more than 500 rows.
  ASSERT_GT(b.Height, 500);
  int black = 0, left = b.Width, bottom = 0;
  // Counts the black pixels and finds the leftmost column and the lowest row that hold one.
  for (int y = 0; y < b.Height; ++y)
    for (int x = 0; x < b.Width; ++x)
      if (b.Black(x, y)) ++black, left = std::min(left, x), bottom = std::max(bottom, y);
  EXPECT_GT(black, 10000);
  // At least five white columns stand left of the text.
  EXPECT_GE(left, 5);
  // Digits stand on the base line: the 50 added rows stay white.
  EXPECT_LT(bottom, b.Height - 50);
  // Empty text still renders, with no black pixel.
  sketch::TraceBitmap empty;
  ASSERT_TRUE(RenderTraceText("", {"DejaVu Sans", -33}, empty));
  EXPECT_EQ(std::count(empty.Pixels.begin(), empty.Pixels.end(), 1), 0);
}

TEST(SketchTracePaint, TwelveThreeFourFiveBecomesClosedOutlinesInTheBand) {
  TracePaint f;
  f.sketch.EditScan.Text = "12345";
  f.sketch.TextPosition = {0, 0};
  f.sketch.SpeedButtonTextScanClick();
  EXPECT_EQ(f.Previous(), TracePaint::kPrevious);
  // The traced records fill the slots before the two old ones.
  const std::int32_t traced = f.sketch.ElementCount - 2;
  ASSERT_GT(traced, 50);
  std::vector<int> numbers;
  double minX = 1e9;
  for (std::int32_t i = 1; i <= traced; ++i) {
    const ElementT& e = *f.sketch.Elements.at(i);
    EXPECT_EQ(e.ElementType, 1);
    for (int k : {0, 2}) {
      minX = std::min(minX, e.Geometry[k]);
      // Every end point lies between y = -33 and 0: a band as high as the font size, below the
      // text position (0, 0).
      EXPECT_LE(e.Geometry[k + 1], 0) << i;
      EXPECT_GE(e.Geometry[k + 1], -33) << i;
    }
    if (numbers.empty() || numbers.back() != e.Contour) numbers.push_back(e.Contour);
  }
  // The leftmost x lies between 0.33 and 0.33 + 16.5, half the font size further on.
  EXPECT_GE(minX, 0.33);
  EXPECT_LT(minX, 0.33 + 33 / 2.0);
  // One number an outline, from the first free one (2) on; each outline is
  // closed.
  ASSERT_GE(numbers.size(), 5u);
  // Contour 1 is the fixture's line, so the smallest free number is 2 and each later outline takes
  // the next one up.
  for (std::size_t k = 0; k < numbers.size(); ++k) EXPECT_EQ(numbers[k], 2 + static_cast<int>(k));
  for (int n : numbers) {
    const ElementT *first = nullptr, *last = nullptr;
    for (std::int32_t i = 1; i <= traced; ++i)
      if (const ElementT* e = f.sketch.Elements.at(i); e->Contour == n) {
        if (!first) first = e;
        last = e;
      }
    // Closed means the last line of an outline ends where its first line begins.
    EXPECT_EQ(last->Geometry[2], first->Geometry[0]) << n;
    EXPECT_EQ(last->Geometry[3], first->Geometry[1]) << n;
  }
  // A picture of the sketch is saved only when ZARNO_GRAB_DIR is set.
  if (const char* dir = std::getenv("ZARNO_GRAB_DIR")) {
    // The traced outlines, and the text placed once more above them.
    f.sketch.GroupBoxScan.Visible = true;
    f.sketch.TextPosition = {0, 40};
    f.sketch.BackBuffer = {800, 600};
    f.sketch.PanelLeft.Top = 0;
    f.sketch.PanelLeft.Height = 600;
    // EditChange applies the edit's four numbers as the visible window.
    f.sketch.Edit.Text = "-5 -40 110 45";
    f.sketch.EditChange();
    f.sketch.CursorPoint = {60, 60};
    QImage image(800, 600, QImage::Format_RGB32);
    PaintSketch(f.sketch, image);
    image.save(QString(dir) + "/sketch_trace.png");
  }
}

TEST(SketchTracePaint, ACancelAtAPumpLeavesThePreviousSketch) {
  sketch::TraceBitmap b;
  ASSERT_TRUE(RenderTraceText("12345", {"DejaVu Sans", -33}, b));
  // A pump of every row, then of the chain ordering.
  for (int pump : {2, 300, b.Height + 1}) {
    TracePaint f;
    f.sketch.EditScan.Text = "12345";
    f.sketch.Modified = false;
    // At the given pump the handler presses Escape, which cancels the trace.
    f.world.Platform.onPump(pump, [&] {
      int key = ui::VK_ESCAPE;
      f.sketch.FormKeyDown(key);
    });
    f.sketch.SpeedButtonTextScanClick();
    // The store is exactly as before the trace, and Modified stays false.
    EXPECT_EQ(Show(f.sketch.Elements), TracePaint::kPrevious) << pump;
    EXPECT_FALSE(f.sketch.Modified) << pump;
    // A pump count of at least pump shows the handler really ran.
    EXPECT_GE(f.world.Platform.PumpCount, pump);
  }
}

TEST(SketchTracePaint, ThePreviewShowsTheTextAtItsTracedSize) {
  const struct {
    const char* name;
    bool positioning;
    ui::Color text;
  } cases[] = {{"placed", false, kEnabled}, {"positioning", true, kSelect}};
  for (const auto& c : cases) {
    TracePaint f;
    f.sketch.ClearSketchElements();
    f.sketch.FormResize(800, 600);
    // Scale 2 and offset (400, 300) put text position (10, 20) at x = 400 + 2 * 10 = 420 and y =
    // 300 - 2 * 20 = 260, as the caption shows.
    f.sketch.Scale = 2;
    f.sketch.OffsetX = 400;
    f.sketch.OffsetY = 300;
    f.sketch.OriginX = f.sketch.OriginY = 0;
    // By the same rule the cursor maps to (100, 500), outside the text's box.
    f.sketch.CursorPoint = {-150, -100};
    f.sketch.GroupBoxScan.Visible = true;
    // Placed text is drawn in the enabled color, text being positioned in the select color.
    f.sketch.SpeedButtonTextPos.Checked = c.positioning;
    f.sketch.EditScan.Text = "12345";
    f.sketch.TextPosition = {10, 20};
    QImage image(800, 600, QImage::Format_RGB32), without(800, 600, QImage::Format_RGB32);
    PaintSketch(f.sketch, image);
    EXPECT_EQ(f.sketch.PanelParam.Caption, "x420 y260") << c.name;
    f.sketch.GroupBoxScan.Visible = false;
    PaintSketch(f.sketch, without);
    // The text's pixels lie right of and below (420, 260), within 66
    // pixels (33 units at scale 2).
    int text = 0, outside = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) {
        // A pixel counts only when the preview changed it and it has the text's color.
        if (image.pixel(x, y) == without.pixel(x, y) || ui::qt::FromQColor(image.pixelColor(x, y)) != c.text)
          continue;
        const bool inside = x >= 420 && y >= 260 && y < 260 + 66;
        inside ? ++text : ++outside;
      }
    EXPECT_GT(text, 200) << c.name;
    EXPECT_EQ(outside, 0) << c.name;
  }
}

}  // namespace sketch_trace_paint_test
