// Text tracing on hand-made bitmaps: the boundary scan, the chain order, the
// segments, the placement, the outlines and their numbers, cancelling, and
// the previous sketch that always comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "sketch/sketch_trace.h"
#include "sketch_forms.h"
#include "ui/keys.h"
#include "ui/testing/test_platform.h"

namespace sketch_trace_test {

using namespace sketchtest;
using sketch::TraceBitmap;
using sketch::TracePoint;

// A bitmap from rows of '#' (black) and '.' (white).
TraceBitmap Bitmap(const std::vector<std::string>& rows) {
  TraceBitmap b;
  // The width comes from the first row, so rows must be non-empty and each at least as long as the
  // first; a '#' becomes 1 and anything else 0.
  b.Resize(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
  // Pixels are stored row-major: pixel (x, y) is at index y * Width + x, the same layout that
  // Boxes fills.
  for (int y = 0; y < b.Height; ++y)
    for (int x = 0; x < b.Width; ++x)
      b.Pixels[static_cast<std::size_t>(y * b.Width + x)] = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#';
  return b;
}

// Filled rectangles (x1, y1, x2, y2 inclusive) on a white bitmap.
TraceBitmap Boxes(int width, int height, const std::vector<std::array<int, 4>>& boxes) {
  TraceBitmap b;
  b.Resize(width, height);
  // Corners are inclusive and unchecked, so {30, 8, 30, 8} sets the single pixel (30, 8), and
  // every box must lie inside the bitmap.
  for (const auto& r : boxes)
    for (int y = r[1]; y <= r[3]; ++y)
      for (int x = r[0]; x <= r[2]; ++x) b.Pixels[static_cast<std::size_t>(y * width + x)] = 1;
  return b;
}

// Small squares all over: many boundary points.
TraceBitmap Speckles(int width, int height) {
  std::vector<std::array<int, 4>> boxes;
  // Squares of 3 by 3 pixels sit every 6 pixels from 4 on; for 300 by 300 that is 49 per axis,
  // 2401 squares, and with 8 boundary pixels each about 19200 points.
  for (int y = 4; y + 3 < height; y += 6)
    for (int x = 4; x + 3 < width; x += 6) boxes.push_back({x, y, x + 2, y + 2});
  return Boxes(width, height, boxes);
}

// Each point is written as "x,y" and the points are joined by single spaces, with "" for none, so
// a whole ordering compares as one string and a mismatch prints readably.
std::string Points(const std::vector<TracePoint>& points) {
  std::string out;
  for (const TracePoint& p : points) out += (out.empty() ? "" : " ") + std::to_string(p.x) + "," + std::to_string(p.y);
  return out;
}

// The cases show that a boundary pixel is reported with y one more than its row: the lone pixel in
// row 1 comes out as 2,2, and the square in rows 1 to 3 comes out with y from 2 to 4.
TEST(SketchTraceScan, BoundaryPixelsRowByRow) {
  const struct {
    const char* name;
    std::vector<std::string> rows;
    const char* points;
  } cases[] = {
      {"a lone pixel", {".....", "..#..", ".....", "....."}, "2,2"},
      {"a filled square: its inner pixels are no boundary",
       {"......", ".###..", ".###..", ".###..", "......", "......"},
       "1,2 2,2 3,2 1,3 3,3 1,4 2,4 3,4"},
      {"the left edge counts as white", {"###..", "###..", "###..", "###.."}, "0,2 2,2 0,3 2,3"},
      {"the last column is never examined", {"...#", "...#", "...#", "...."}, ""},
      {"rows 0 and 1 are examined from row 2 on", {"#....", ".....", "....."}, ""},
  };
  for (const auto& c : cases) {
    const TraceBitmap b = Bitmap(c.rows);
    std::vector<TracePoint> points;
    // Every row index is passed in turn into one shared vector, so the expected strings list
    // points row by row and left to right within a row.
    for (int y = 0; y < b.Height; ++y) sketch::AppendRowBoundary(b, y, points);
    EXPECT_EQ(Points(points), c.points) << c.name;
  }
}

TEST(SketchTraceChain, TheGridGivesTheAllPairsOrderOnPointSetsWithManyTies) {
  // The fixed seed makes all 60 rounds repeat exactly, so a failing round number can be
  // reproduced.
  std::mt19937 random(68);
  for (int round = 0; round < 60; ++round) {
    // Few distinct distances: small spans, clusters far apart, repeated
    // points.
    const int count = 2 + static_cast<int>(random() % 600);
    // There are 2 to 601 points with spans of 1 to 40 in up to 4 clusters offset by 300 in x and
    // 70 in y; a span of 1 puts every point of a cluster on one spot, which gives exact duplicates
    // and equal distances.
    const int span = 1 + static_cast<int>(random() % 40);
    const int clusters = 1 + static_cast<int>(random() % 4);
    std::vector<TracePoint> points;
    for (int i = 0; i < count; ++i) {
      const int cluster = static_cast<int>(random() % static_cast<unsigned>(clusters));
      points.push_back({cluster * 300 + static_cast<int>(random() % static_cast<unsigned>(span)),
                        cluster * 70 + static_cast<int>(random() % static_cast<unsigned>(span))});
    }
    // Both orderings start from the identical sequence, so any difference comes from the ordering
    // alone.
    std::vector<TracePoint> expected = points, fast = points;
    sketch::ChainOrderAllPairs(expected);
    // Without a stop callback ChainOrder must run to the end and return true.
    ASSERT_TRUE(sketch::ChainOrder(fast));
    // ASSERT ends the test at the first round that differs, and the message carries the round,
    // count and span needed to rebuild it.
    ASSERT_EQ(Points(fast), Points(expected)) << "round " << round << ", " << count << " points in spans of " << span;
  }
  // The boundary of a real shape.
  const TraceBitmap b = Boxes(120, 60, {{5, 5, 40, 50}, {60, 10, 70, 55}, {80, 5, 110, 20}});
  std::vector<TracePoint> points;
  for (int y = 0; y < b.Height; ++y) sketch::AppendRowBoundary(b, y, points);
  std::vector<TracePoint> expected = points;
  sketch::ChainOrderAllPairs(expected);
  // The same equality is checked on the boundary of three separate boxes, where the chain has to
  // bridge gaps between shapes.
  ASSERT_TRUE(sketch::ChainOrder(points));
  EXPECT_EQ(Points(points), Points(expected));
}

TEST(SketchTraceChain, TheOrderingStopsWhenAskedTo) {
  std::vector<TracePoint> points;
  // The 10000 points fill a 100 by 100 grid, enough work for the ordering to consult the callback
  // more than once.
  for (int i = 0; i < 10000; ++i) points.push_back({i % 100, i / 100});
  int asked = 0;
  // The callback returns true on its first call (1 < 2) and false on its second, so ChainOrder
  // must give up and report false.
  EXPECT_FALSE(sketch::ChainOrder(points, [&] { return ++asked < 2; }));
  // Exactly two calls show the ordering stops at the first false answer and does not ask again.
  EXPECT_EQ(asked, 2);
}

// ---- The segments --------------------------------------------------------------

TEST(SketchTraceSegments, EachStepOnTheLastElement) {
  // Each case gives the elements already present, the step A to B as ax, ay, bx, by, and the
  // expected store; Show writes each element as contour, type, five geometry numbers, then "off"
  // when disabled, with elements separated by " | ".
  const struct {
    const char* name;
    std::vector<Geometry> before;
    std::array<double, 4> ab;
    const char* after;
  } cases[] = {
      {"the first segment", {}, {0, 0, 1, 0}, "1 1 0 0 1 0 0"},
      {"A = B", {{0, 0, 1, 0, 0}}, {3, 3, 3, 3}, "1 1 0 0 1 0 0"},
      {"one element: no merge", {{0, 0, 1, 0, 0}}, {1, 0, 2, 0}, "1 1 0 0 1 0 0 | 1 1 1 0 2 0 0"},
      {"a run on a row", {{9, 9, 9, 9, 0}, {0, 5, 3, 5, 0}}, {3, 5, 4, 5}, "1 1 9 9 9 9 0 | 1 1 0 5 4 5 0"},
      {"a run on a column", {{9, 9, 9, 9, 0}, {3, 0, 3, 3, 0}}, {3, 3, 3, 4}, "1 1 9 9 9 9 0 | 1 1 3 0 3 4 0"},
      {"a zigzag is smoothed", {{9, 9, 9, 9, 0}, {0, 0, 1, 1, 0}}, {1, 1, 2, 1.5},
       "1 1 9 9 9 9 0 | 1 1 0 0 1.5 1.25 0"},
      {"a longer step starts at the last end", {{9, 9, 9, 9, 0}, {0, 0, 10, 10, 0}}, {20, 20, 21, 22},
       "1 1 9 9 9 9 0 | 1 1 0 0 10 10 0 | 1 1 10 10 21 22 0"},
  };
  // A fresh fixture per case keeps elements and contour numbers from carrying over between cases.
  for (const auto& c : cases) {
    SketchForms f;
    for (const Geometry& g : c.before) f.Add(1, 1, g);
    // The cases trace these rules: A = B adds nothing, and a single existing element is never
    // merged into. A collinear run extends the last line, so (0,5)-(3,5) followed by (3,5)-(4,5)
    // becomes (0,5)-(4,5). In a zigzag the last end moves to the midpoint of the step, (1+2)/2 =
    // 1.5 and (1+1.5)/2 = 1.25. A longer step adds a line from the last end (10,10), not from A.
    EXPECT_TRUE(f.sketch.AppendTraceSegment(c.ab[0], c.ab[1], c.ab[2], c.ab[3])) << c.name;
    EXPECT_EQ(Show(f.sketch.Elements), c.after) << c.name;
  }
}

// In the first chain the step (3,0) to (30,5) stays in contour 1 as a disabled line, and the
// points after it start contour 2. In the second chain, a further jump to (60,5) stretches that
// disabled line to (3,0)-(60,5) and renumbers it 2, so the next outline is 3.
TEST(SketchTraceSegments, JumpsStartOutlinesAndASecondJumpUndoesTheFirst) {
  const struct {
    const char* name;
    std::vector<TracePoint> chain;
    const char* after;
  } cases[] = {
      {"a jump",
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {30, 5}, {31, 5}, {32, 5}, {33, 5}, {34, 5}, {35, 5}},
       "1 1 0 0 1 0 0 | 1 1 1 0 3 0 0 | 1 1 3 0 30 5 0 off | 2 1 30 5 33 5 0"},
      {"two jumps in a row",
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {30, 5}, {60, 5}, {61, 5}, {62, 5}, {63, 5}, {64, 5}, {65, 5}},
       "1 1 0 0 1 0 0 | 1 1 1 0 3 0 0 | 2 1 3 0 60 5 0 off | 3 1 60 5 63 5 0"},
      {"the last three points make no segment", {{0, 0}, {1, 0}, {2, 0}, {9, 9}}, "1 1 0 0 1 0 0"},
  };
  for (const auto& c : cases) {
    SketchForms f;
    // With ten points the last segment ends at the eighth point, (33,5), and with four points only
    // the first pair makes a line.
    EXPECT_TRUE(f.sketch.AppendTraceSegments(c.chain)) << c.name;
    EXPECT_EQ(Show(f.sketch.Elements), c.after) << c.name;
  }
}

// ---- The trace ---------------------------------------------------------------

// The sketch with a text hook that hands out a bitmap and counts its calls;
// the font height 500 keeps pixels and units alike.
struct Trace : SketchForms {
  ui::testing::RecordingView view{sketch};
  // The default bitmap is 80 by 40 with two boxes, 16 by 26 and 21 by 16 pixels, and tests may
  // replace it before scanning.
  TraceBitmap bitmap = Boxes(80, 40, {{5, 5, 20, 30}, {40, 10, 60, 25}});
  int renders = 0;
  Trace() {
    sketch.FontDialog.Height = -500;
    // The hook ignores the text and font and copies the bitmap member at call time, so a bitmap
    // assigned after construction is the one traced; it always reports success.
    sketch.RenderTraceText = [this](const std::string&, const ui::Font&, TraceBitmap& b) {
      ++renders;
      b = bitmap;
      return true;
    };
  }
  void Previous() {
    // Previous adds a line in contour 0, a disabled type 2 element in contour 2 and a line in
    // contour 1; the trace tests expect these three behind the traced outlines.
    Add(0, 1, {1, 2, 3, 4, 0});
    Add(2, 2, {5, 5, 1, 0, 0}, 0);
    Add(1, 1, {7, 7, 8, 8, 0});
  }
  static constexpr const char* kPrevious = "0 1 1 2 3 4 0 | 2 2 5 5 1 0 0 off | 1 1 7 7 8 8 0";
  // Tail copies the last count elements into a fresh list so that Show prints them alone; indices
  // are 1-based, so with 10 elements and count 3 it copies 8, 9 and 10.
  std::string Tail(std::int32_t count) const {
    SlotList<ElementT> tail;
    for (std::int32_t i = sketch.ElementCount - count + 1; i <= sketch.ElementCount; ++i) {
      tail.Append();
      *tail.Current = *sketch.Elements.at(i);
    }
    return Show(tail);
  }
};

TEST(SketchTracePanel, ScanTextTogglesThePanelAndCancelsTheCommand) {
  Trace f;
  f.sketch.Texts["ActionScanText"].Caption = "Scan text";
  f.sketch.ComboBoxIndex.ItemIndex = 1;
  // Selecting item 1 and typing 5 into the grid leaves a command with a typed value active, which
  // opening the scan panel has to cancel.
  f.sketch.ComboBoxIndexChange();
  f.sketch.StringGrid.Cells[0][1] = "5";
  // The panel takes its caption from the ActionScanText text entry.
  f.sketch.ActionScanTextExecute();
  // Two presses of the cancel button: the typed value, then the command.
  EXPECT_EQ(f.sketch.CommandCode, 0);
  EXPECT_TRUE(f.sketch.GroupBoxScan.Visible);
  EXPECT_EQ(f.sketch.GroupBoxScan.Caption, "Scan text");
  // A second execute hides the panel, so the action toggles it.
  f.sketch.ActionScanTextExecute();
  EXPECT_FALSE(f.sketch.GroupBoxScan.Visible);
  // The panel is reopened here, so that the close button can be shown to hide it as well.
  f.sketch.ActionScanTextExecute();
  f.sketch.SpeedButtonTexCloseClick();
  EXPECT_FALSE(f.sketch.GroupBoxScan.Visible);
}

TEST(SketchTrace, ClosedOutlinesAtThePositionFollowedByThePreviousSketch) {
  Trace f;
  f.Previous();
  f.sketch.TextPosition = {100, 50};
  // Modified is cleared so that the test can see the trace set it.
  f.sketch.Modified = false;
  f.sketch.SpeedButtonTextScanClick();
  // Traced elements come first in the store, and the three previous ones stay last.
  const std::int32_t traced = f.sketch.ElementCount - 3;
  ASSERT_GT(traced, 4);
  EXPECT_EQ(f.Tail(3), Trace::kPrevious);
  EXPECT_TRUE(f.sketch.Modified);
  EXPECT_FALSE(f.sketch.Painting);
  EXPECT_FALSE(f.sketch.TraceRunning());
  EXPECT_FALSE(f.sketch.ProgressBar.Visible);
  // The progress maximum equals the bitmap's 40 rows.
  EXPECT_EQ(f.sketch.ProgressBar.Max, 40);
  // Both counters are back at zero once the trace is over.
  EXPECT_EQ(f.sketch.TraceCount, 0);
  EXPECT_EQ(f.sketch.WorkCount, 0);
  EXPECT_EQ(f.sketch.ScanBuffer.Width, 80);
  // Two boxes, two closed outlines; the numbers follow the first free one
  // (3), each outline's lines joined end to start.
  std::vector<int> numbers;
  // Bitmap pixel (x, y) lands near (100 + x, 50 − y): y grows upward in the sketch. The bounds
  // allow one pixel beyond the boxes' last column (60) and two beyond their last row (30), so y
  // stays at or above 50 − 32.
  for (std::int32_t i = 1; i <= traced; ++i) {
    const ElementT& e = *f.sketch.Elements.at(i);
    // Every traced element must be an enabled line, so no disabled jump line is left in the
    // finished trace.
    EXPECT_EQ(e.ElementType, 1);
    EXPECT_EQ(e.Enabled, 1);
    for (int k : {0, 2}) {
      EXPECT_GE(e.Geometry[k], 100 + 5);
      EXPECT_LE(e.Geometry[k], 100 + 61);
      EXPECT_LE(e.Geometry[k + 1], 50 - 5);
      EXPECT_GE(e.Geometry[k + 1], 50 - 32);
    }
    // A number is recorded each time the contour changes from the element before, which gives the
    // outline numbers in store order.
    if (numbers.empty() || numbers.back() != e.Contour) numbers.push_back(e.Contour);
    const ElementT& next = *f.sketch.Elements.at(i + 1);
    // Element i + 1 past the traced range is a previous element, so the join check applies only
    // while i < traced.
    if (i < traced && next.Contour == e.Contour) {
      EXPECT_EQ(next.Geometry[0], e.Geometry[2]) << i;
      EXPECT_EQ(next.Geometry[1], e.Geometry[3]) << i;
    }
  }
  EXPECT_EQ(numbers, (std::vector<int>{3, 4}));
  // Each outline must be closed: its last line ends where its first line starts.
  for (int n : {3, 4}) {
    const ElementT *first = nullptr, *last = nullptr;
    for (std::int32_t i = 1; i <= traced; ++i)
      if (const ElementT* e = f.sketch.Elements.at(i); e->Contour == n) {
        if (!first) first = e;
        last = e;
      }
    ASSERT_TRUE(first && last);
    EXPECT_EQ(last->Geometry[2], first->Geometry[0]) << n;
    EXPECT_EQ(last->Geometry[3], first->Geometry[1]) << n;
  }
}

TEST(SketchTrace, CancelledOrFruitlessTracesLeaveTheSketchAsItWas) {
  const struct {
    const char* name;
    TraceBitmap bitmap;
    // This is the count of platform event pumps at which the callback cancels.
    int cancelAtPump;  // 0: none
    bool escape;       // cancel by Escape, else by a click
  } cases[] = {
      {"Escape during the scan", Boxes(80, 40, {{5, 5, 20, 30}}), 10, true},
      {"a click during the scan", Boxes(80, 40, {{5, 5, 20, 30}}), 3, false},
      {"Escape in the chain", Speckles(300, 300), 301, true},
      {"an empty text: no boundary", Boxes(80, 40, {}), 0, true},
      {"fewer than 11 points", Boxes(80, 40, {{5, 5, 6, 6}}), 0, true},
  };
  // The cases are, in order: Escape at pump 10, a click at pump 3, Escape at pump 301 on speckles
  // whose thousands of points keep the chain ordering busy, a blank bitmap, and a 2 by 2 box with
  // only 4 boundary points.
  for (const auto& c : cases) {
    Trace f;
    f.bitmap = c.bitmap;
    f.Previous();
    f.sketch.Modified = false;
    if (c.cancelAtPump > 0)
      f.world.Platform.onPump(c.cancelAtPump, [&] {
        // At the moment of cancelling, the trace must be running and its progress bar must be
        // showing.
        EXPECT_TRUE(f.sketch.TraceRunning()) << c.name;
        EXPECT_TRUE(f.sketch.ProgressBar.Visible) << c.name;
        if (c.escape) {
          int key = ui::VK_ESCAPE;
          f.sketch.FormKeyDown(key);
        } else {
          // The left mouse release has to report that it handled the event.
          EXPECT_TRUE(f.sketch.FormMouseUp(TFormaSketch::mbLeft, 0, 10, 10)) << c.name;
        }
      });
    f.sketch.SpeedButtonTextScanClick();
    // Whatever the cause, the store must hold exactly the three previous elements, and the flags
    // and counters must be back at rest.
    EXPECT_EQ(Show(f.sketch.Elements), Trace::kPrevious) << c.name;
    EXPECT_FALSE(f.sketch.Modified) << c.name;
    EXPECT_FALSE(f.sketch.ProgressBar.Visible) << c.name;
    EXPECT_FALSE(f.sketch.Painting) << c.name;
    EXPECT_FALSE(f.sketch.TraceRunning()) << c.name;
    EXPECT_EQ(f.sketch.TraceCount, 0) << c.name;
  }
}

// Stray pixels and hairlines beside the letters leave no outline of two
// points or one smaller than a pixel of the trace (1 mm here).
TEST(SketchTrace, NoStragglerOutlines) {
  // The fixed seed keeps the random specks the same on every run.
  std::mt19937 random(97);
  const std::vector<std::pair<const char*, TraceBitmap>> bitmaps = [&] {
    std::vector<std::pair<const char*, TraceBitmap>> out;
    out.emplace_back("single pixels beside a box",
                     Boxes(80, 40, {{5, 5, 20, 30}, {30, 8, 30, 8}, {40, 20, 40, 20}, {60, 30, 61, 30}}));
    out.emplace_back("a hairline and a dot", Boxes(80, 40, {{5, 5, 20, 30}, {30, 5, 30, 30}, {50, 12, 50, 12}}));
    for (int k = 0; k < 6; ++k) {
      std::vector<std::array<int, 4>> boxes{{5, 5, 25, 30}};
      // Specks are 1 to 3 pixels on a side, at x from 28 to 152 and y from 3 to 57, so they stay
      // inside the 160 by 60 bitmap and to the right of the box, which ends at column 25.
      std::uniform_int_distribution<int> x(28, 150), y(3, 55), size(0, 2);
      for (int i = 0; i < 30; ++i) {
        const int x1 = x(random), y1 = y(random);
        boxes.push_back({x1, y1, x1 + size(random), y1 + size(random)});
      }
      out.emplace_back("random specks", Boxes(160, 60, boxes));
    }
    return out;
  }();
  for (const auto& [name, bitmap] : bitmaps) {
    Trace f;
    f.bitmap = bitmap;
    f.sketch.SpeedButtonTextScanClick();
    // Elements are grouped by contour number, so each group is one outline.
    std::map<int, std::vector<const ElementT*>> outlines;
    for (std::int32_t i = 1; i <= f.sketch.ElementCount; ++i)
      if (const ElementT* e = f.sketch.Elements.at(i)) outlines[e->Contour].push_back(e);
    ASSERT_FALSE(outlines.empty()) << name;
    for (const auto& [number, lines] : outlines) {
      // Each outline needs at least three lines.
      EXPECT_GE(lines.size(), 3u) << name << ", contour " << number;
      double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
      for (const ElementT* e : lines)
        for (int k : {0, 2}) {
          x1 = std::min(x1, e->Geometry[k]), x2 = std::max(x2, e->Geometry[k]);
          y1 = std::min(y1, e->Geometry[k + 1]), y2 = std::max(y2, e->Geometry[k + 1]);
        }
      EXPECT_GE(std::max(x2 - x1, y2 - y1), 1.0) << name << ", contour " << number;
    }
  }
}

TEST(SketchTrace, NothingStartsWithoutANumberOrForASmallTextOrTwice) {
  {
    Trace f;
    // Contour numbers 1 to 254 are taken here.
    for (int n = 1; n <= 254; ++n) f.Add(n, 1, {0, 0, 1, 1, 0});
    f.sketch.SpeedButtonTextScanClick();
    EXPECT_EQ(f.sketch.ElementCount, 254);
    // With every number taken the trace never starts: nothing is added and no events are pumped.
    EXPECT_EQ(f.world.Platform.PumpCount, 0);
  }
  {
    Trace f;
    f.Previous();
    // A bitmap only 9 pixels wide also stops the trace before any pump.
    f.bitmap = Boxes(9, 40, {{1, 1, 5, 30}});
    f.sketch.SpeedButtonTextScanClick();
    EXPECT_EQ(Show(f.sketch.Elements), Trace::kPrevious);
    EXPECT_EQ(f.world.Platform.PumpCount, 0);
    EXPECT_FALSE(f.sketch.ProgressBar.Visible);
  }
  Trace f;
  f.Previous();
  // A second "Сканировать" ("Scan"), and any other key or mouse event, during the
  // trace do nothing.
  f.world.Platform.onPump(5, [&] {
    // While the trace is running this nested scan click is ignored, which the single render below
    // confirms.
    f.sketch.SpeedButtonTextScanClick();
    int key = 'A';
    f.sketch.FormKeyDown(key);
    f.sketch.FormMouseDown(TFormaSketch::mbLeft, ui::ssLeft, 5, 5);
    f.sketch.FormMouseMove(ui::ssLeft, 50, 50);
    // The key press is consumed: FormKeyDown sets it to 0.
    EXPECT_EQ(key, 0);
  });
  f.sketch.SpeedButtonTextScanClick();
  // Exactly one render shows the nested click started no second trace.
  EXPECT_EQ(f.renders, 1);
  EXPECT_EQ(f.Tail(3), Trace::kPrevious);
  EXPECT_GT(f.sketch.ElementCount, 3);
}

TEST(SketchTrace, AFullStoreStopsTheTraceAndKeepsEveryPreviousElement) {
  Trace f;
  f.bitmap = Boxes(300, 100, {{5, 5, 100, 90}, {150, 5, 290, 60}});
  f.Previous();
  while (f.sketch.ElementCount < TFormaSketch::MaxElements - 40) f.Add(0, 1, {0, 0, 1, 1, 0});
  // The store is filled up to 40 below MaxElements, which is fewer lines than the two large boxes
  // need.
  const std::int32_t previous = f.sketch.ElementCount;
  f.sketch.SpeedButtonTextScanClick();
  // The trace stops at the limit but keeps the lines it made before reaching it.
  EXPECT_LE(f.sketch.ElementCount, TFormaSketch::MaxElements);
  EXPECT_GT(f.sketch.ElementCount, previous);
  // The first previous element sits right after the traced ones, and the last filler ends the
  // store, so no previous element is lost.
  EXPECT_EQ(f.sketch.Elements.at(f.sketch.ElementCount - previous + 1)->Geometry, (Geometry{1, 2, 3, 4, 0}));
  EXPECT_EQ(f.sketch.Elements.at(f.sketch.ElementCount)->Geometry, (Geometry{0, 0, 1, 1, 0}));
}

TEST(SketchTrace, OutlinesBeyondTheLastFreeNumberKeepIt) {
  Trace f;
  f.bitmap = Boxes(120, 40, {{5, 5, 20, 30}, {40, 5, 60, 30}, {80, 5, 100, 30}});
  // Numbers 1 to 252 are taken, leaving 253 and 254 free for three outlines.
  for (int n = 1; n <= 252; ++n) f.Add(n, 1, {0, 0, 1, 1, 0});
  f.sketch.SpeedButtonTextScanClick();
  std::vector<int> numbers;
  for (std::int32_t i = 1; i <= f.sketch.ElementCount - 252; ++i)
    if (numbers.empty() || numbers.back() != f.sketch.Elements.at(i)->Contour)
      numbers.push_back(f.sketch.Elements.at(i)->Contour);
  // The third outline stays in 254, so the list of numbers in store order ends there.
  EXPECT_EQ(numbers, (std::vector<int>{253, 254}));
}

}  // namespace sketch_trace_test
