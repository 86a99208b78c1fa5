// "Создать контур" ("Create a contour") and "Изменить направление" ("Change direction"): source sets, the point the
// mouse picks at, and the contour the chaining leaves.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "viewer_test_helpers.h"

namespace viewer_chain_test {

using viewertest::kPi;
using viewertest::ShowContour;
using viewertest::ViewerWorld;

struct Case {
  const char* name;
  std::function<void(ViewerWorld&)> sources;
  double mouseX, mouseY;
  const char* contour;
};

// A rectangle of four lines, the third given the other way round.
void Rectangle(ViewerWorld& w) {
  w.Line(10, 10, 50, 10), w.Line(50, 10, 50, 40), w.Line(10, 40, 50, 40), w.Line(10, 40, 10, 10);
}
// A closed outline: the upper half of a circle about (30, 30) and two lines
// back along its diameter through the centre.
void HalfAndLines(ViewerWorld& w) {
  w.Arc(30, 30, 10, 0, kPi), w.Line(20, 30, 30, 30), w.Line(30, 30, 40, 30);
}

std::string Chained(const Case& c) {
  ViewerWorld w;
  c.sources(w);
  w.MouseAt(c.mouseX, c.mouseY);
  w.viewer.ActionCreateGeomBlockExecute();
  return ShowContour(w.viewer);
}

TEST(CaptureChaining, AContourIsChainedFromThePickedElement) {
  const std::vector<Case> cases = {
      {"a closed rectangle starts and ends where it was picked", Rectangle, 30, 10,
       "L 30.000 10.000 50.000 10.000 e1 | L 50.000 10.000 50.000 40.000 e1 | L 50.000 40.000 10.000 40.000 e1 | "
       "L 10.000 40.000 10.000 10.000 e1 | L 10.000 10.000 30.000 10.000 e1"},
      {"a rectangle picked at a corner is not split", Rectangle, 11, 10,
       "L 10.000 10.000 50.000 10.000 e1 | L 50.000 10.000 50.000 40.000 e1 | L 50.000 40.000 10.000 40.000 e1 | "
       "L 10.000 40.000 10.000 10.000 e1"},
      {"a rectangle picked at its first element's far end is not split into a point", Rectangle, 49, 10,
       "L 10.000 10.000 50.000 10.000 e1 | L 50.000 10.000 50.000 40.000 e1 | L 50.000 40.000 10.000 40.000 e1 | "
       "L 10.000 40.000 10.000 10.000 e1"},
      {"a circle of two halves closes on the second half",
       [](ViewerWorld& w) { w.Circle(30, 30, 10); }, 30, 40,
       "A 30.000 30.000 10.000 0.0 180.0 e1 | A 30.000 30.000 10.000 180.0 360.0 e1"},
      {"a closed outline picked at an arc's centre starts at its first element", HalfAndLines, 30, 30,
       "A 30.000 30.000 10.000 0.0 180.0 e1 | L 20.000 30.000 30.000 30.000 e1 | L 30.000 30.000 40.000 30.000 e1"},
      {"... and picked on the arc it starts there", HalfAndLines, 30, 40,
       "A 30.000 30.000 10.000 90.0 180.0 e1 | L 20.000 30.000 30.000 30.000 e1 | "
       "L 30.000 30.000 40.000 30.000 e1 | A 30.000 30.000 10.000 0.0 90.0 e1"},
      {"an open polyline picked inside runs from end to end in the picked direction",
       [](ViewerWorld& w) {
         w.Line(20, 10, 20, 20), w.Line(10, 10, 20, 10), w.Line(20, 20, 30, 20), w.Line(30, 20, 30, 30);
       },
       25, 20,
       "L 10.000 10.000 20.000 10.000 e1 | L 20.000 10.000 20.000 20.000 e1 | L 20.000 20.000 30.000 20.000 e1 | "
       "L 30.000 20.000 30.000 30.000 e1"},
      {"... picked against its direction it runs the other way",
       [](ViewerWorld& w) {
         w.Line(20, 10, 20, 20), w.Line(10, 10, 20, 10), w.Line(30, 20, 20, 20), w.Line(30, 20, 30, 30);
       },
       25, 20,
       "L 30.000 30.000 30.000 20.000 e1 | L 30.000 20.000 20.000 20.000 e1 | L 20.000 20.000 20.000 10.000 e1 | "
       "L 20.000 10.000 10.000 10.000 e1"},
      {"a neighbour at the picked element's start only: the element alone",
       [](ViewerWorld& w) { w.Line(10, 10, 30, 10), w.Line(10, 10, 10, 30); }, 20, 10,
       "L 10.000 10.000 30.000 10.000 e1"},
      {"two candidates at the free end: the earlier in the store",
       [](ViewerWorld& w) { w.Line(10, 10, 30, 10), w.Line(30, 10, 30, 30), w.Line(30, 10, 50, 10); }, 20, 10,
       "L 10.000 10.000 30.000 10.000 e1 | L 30.000 10.000 30.000 30.000 e1"},
      {"... in the other store order",
       [](ViewerWorld& w) { w.Line(10, 10, 30, 10), w.Line(30, 10, 50, 10), w.Line(30, 10, 30, 30); }, 20, 10,
       "L 10.000 10.000 30.000 10.000 e1 | L 30.000 10.000 50.000 10.000 e1"},
      {"a source element repeating one of the contour is passed over",
       [](ViewerWorld& w) { w.Line(10, 10, 30, 10), w.Line(30.0005, 10, 10, 10), w.Line(30, 10, 30, 30); }, 20, 10,
       "L 10.000 10.000 30.000 10.000 e1 | L 30.000 10.000 30.000 30.000 e1"},
      {"a point among the sources is passed over",
       [](ViewerWorld& w) { w.Line(10, 10, 30, 10), w.Line(30, 10, 30.0001, 10), w.Line(30, 10, 30, 30); }, 20, 10,
       "L 10.000 10.000 30.000 10.000 e1 | L 30.000 10.000 30.000 30.000 e1"},
      {"a hidden element ends the chain",
       [](ViewerWorld& w) {
         Rectangle(w);
         w.viewer.SourceElements.at(3)->Enabled = 0;
       },
       30, 10, "L 10.000 40.000 10.000 10.000 e1 | L 10.000 10.000 50.000 10.000 e1 | L 50.000 10.000 50.000 40.000 e1"},
      {"a hidden picked element gives nothing",
       [](ViewerWorld& w) {
         Rectangle(w);
         w.viewer.SourceElements.at(1)->Enabled = 0;
       },
       30, 10, ""},
      {"nothing picked (the origin is nearest) gives nothing", Rectangle, 0, 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Chained(c), c.contour) << c.name;
}

TEST(CaptureChaining, ChainingEmptiesTheContourOnlyWithSourcesAndClearsTheScratchStore) {
  ViewerWorld w;
  w.viewer.SnapX = 1, w.viewer.SnapY = 2;
  w.viewer.ActionCreateGeomPointExecute();
  w.viewer.ActionCreateGeomBlockExecute();
  EXPECT_EQ(w.viewer.ContourElementCount, 1) << "no source elements: nothing";
  w.Line(20, 10, 20, 20), w.Line(10, 10, 20, 10), w.Line(20, 20, 30, 20);
  w.MouseAt(15, 10);
  w.viewer.ActionCreateGeomBlockExecute();
  EXPECT_EQ(w.viewer.ContourElementCount, 3);
  EXPECT_EQ(w.viewer.ScratchCount, 0);
  // Taking back discards the whole chained contour.
  w.viewer.CancelStep();
  EXPECT_EQ(w.viewer.ContourElementCount, 0);
}

TEST(CaptureChaining, ReversingTwiceGivesTheContourBack) {
  ViewerWorld w;
  Rectangle(w);
  w.MouseAt(30, 10);
  w.viewer.ActionCreateGeomBlockExecute();
  w.viewer.ContourElements.at(2)->Enabled = 0;
  const std::string chained = ShowContour(w.viewer);
  w.viewer.ActionCreateGeomBlockDirectExecute();
  EXPECT_EQ(ShowContour(w.viewer),
            "L 30.000 10.000 10.000 10.000 e1 | L 10.000 10.000 10.000 40.000 e1 | L 10.000 40.000 50.000 40.000 e1 | "
            "L 50.000 40.000 50.000 10.000 e0 | L 50.000 10.000 30.000 10.000 e1");
  EXPECT_EQ(w.viewer.ScratchCount, 0);
  w.viewer.ActionCreateGeomBlockDirectExecute();
  EXPECT_EQ(ShowContour(w.viewer), chained);
  // Not while the contours of the store are shown.
  w.viewer.SpeedButtonViewEditor.Checked = true;
  w.viewer.ActionCreateGeomBlockDirectExecute();
  EXPECT_EQ(ShowContour(w.viewer), chained);
  // Arcs turn round too.
  ViewerWorld a;
  a.Circle(30, 30, 10);
  a.MouseAt(30, 40);
  a.viewer.ActionCreateGeomBlockExecute();
  a.viewer.ActionCreateGeomBlockDirectExecute();
  EXPECT_EQ(ShowContour(a.viewer), "A 30.000 30.000 -10.000 360.0 180.0 e1 | A 30.000 30.000 -10.000 180.0 0.0 e1");
}

// A closed square of 100,000 unit segments: the chain fills the store, and
// the closing split, which needs one element more, is left out rather than
// done by halves.
TEST(CaptureChaining, AChainStopsAtTheStoreLimit) {
  ViewerWorld w;
  constexpr int kSide = 25000;
  const int x0 = 10, y0 = 10;
  for (int i = 0; i < kSide; ++i) w.Line(x0 + i, y0, x0 + i + 1, y0);
  for (int i = 0; i < kSide; ++i) w.Line(x0 + kSide, y0 + i, x0 + kSide, y0 + i + 1);
  for (int i = 0; i < kSide; ++i) w.Line(x0 + kSide - i, y0 + kSide, x0 + kSide - i - 1, y0 + kSide);
  for (int i = 0; i < kSide; ++i) w.Line(x0, y0 + kSide - i, x0, y0 + kSide - i - 1);
  ASSERT_EQ(w.viewer.SourceCount, TFormaViewer::MaxStoreRecords);
  // The middle of the first segment, on a pixel of its own.
  w.viewer.ViewCentreX = 0.5;
  w.MouseAt(10.5, 10);
  ASSERT_EQ(w.viewer.SnapX, 10.5);
  w.viewer.ActionCreateGeomBlockExecute();
  ASSERT_EQ(w.viewer.ContourElementCount, TFormaViewer::MaxStoreRecords);
  EXPECT_EQ(viewertest::Show(*w.viewer.ContourElements.at(1)), "L 10.000 10.000 11.000 10.000 e1");
  EXPECT_EQ(viewertest::Show(*w.viewer.ContourElements.at(TFormaViewer::MaxStoreRecords)),
            "L 10.000 11.000 10.000 10.000 e1");
}

}  // namespace viewer_chain_test
