// Snapping in the capture window: which candidate the mouse picks, in
// normal, hole-centre and scan mode, and when the cursor jumps onto it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/forms.h"
#include "viewer_test_helpers.h"

namespace viewer_snap_test {

using viewertest::kPi;
using viewertest::ViewerWorld;

struct Expect {
  double type, snapX, snapY;
};

// Compares PickedType exactly and the snap point within 1e-9, so points built from cos and sin
// still match; the case name labels each failure.
void ExpectSnap(const ViewerWorld& w, const Expect& e, const char* name) {
  EXPECT_EQ(w.viewer.PickedType, e.type) << name;
  EXPECT_NEAR(w.viewer.SnapX, e.snapX, 1e-9) << name;
  EXPECT_NEAR(w.viewer.SnapY, e.snapY, 1e-9) << name;
}

// Each case adds elements to a fresh world and puts the mouse at a drawing point plus a pixel
// offset; in these cases type 0 with (0,0) means no element was picked, 1 a line or point and 2 an
// arc. The pole beats the origin when nearer, and a zero-length line snaps like a point. A
// disabled element still competes, and the last case gives an exact tie: the first added line is
// picked.
TEST(CaptureSnap, TheNearestCandidateInPixelsWins) {
  const double r = 100, a = 0.3;
  struct Case {
    const char* name;
    std::function<void(ViewerWorld&)> fill;
    double mouseX, mouseY, pxX, pxY;  // the drawing point the mouse is near, and its offset in pixels
    Expect expect;
  } cases[] = {
      {"no elements: the origin", [](ViewerWorld&) {}, 30, 30, 0, 0, {0, 0, 0}},
      {"the pole when nearer", [](ViewerWorld& w) { w.viewer.PoleX = w.viewer.PoleY = 50; }, 45, 45, 0, 0, {0, 50, 50}},
      {"line midpoint", [](ViewerWorld& w) { w.Line(100, 0, 200, 0); }, 150, 0, 2, 2, {1, 150, 0}},
      {"arc centre", [](ViewerWorld& w) { w.Arc(100, 100, 10, 0, kPi / 2); }, 100, 100, 1, 1, {2, 100, 100}},
      {"arc start, exactly", [](ViewerWorld& w) { w.Arc(100, 100, 10, 0, kPi / 2); }, 110, 100, 1, 0, {2, 110, 100}},
      {"arc end, exactly", [](ViewerWorld& w) { w.Arc(100, 100, 10, 0, kPi / 2); }, 100, 110, 0, -1, {2, 100, 110}},
      {"quadrant point off the arc", [](ViewerWorld& w) { w.Arc(100, 100, 10, 0, kPi / 2); }, 90, 100, 0, 0,
       {2, 90, 100}},
      {"middle of the arc on the bisector", [](ViewerWorld& w) { w.Arc(100, 100, 10, 0, kPi / 2); },
       100 + 10 * std::cos(kPi / 4), 100 + 10 * std::sin(kPi / 4), 0, 0,
       {2, 100 + 10 * std::cos(kPi / 4), 100 + 10 * std::sin(kPi / 4)}},
      {"ends closer than 0.18: the bisector of the diameter through the start",
       [=](ViewerWorld& w) { w.Arc(50, 50, r, a, a - 0.0001); }, 50 - r * std::sin(a), 50 + r * std::cos(a), 0, 0,
       {2, 50 - r * std::sin(a), 50 + r * std::cos(a)}},
      {"switched-off elements take part", [](ViewerWorld& w) { w.Line(100, 0, 200, 0).Enabled = 0; }, 150, 0, 0, 0,
       {1, 150, 0}},
      {"a point in space is a zero-length line", [](ViewerWorld& w) { w.Point(70, 70); }, 70, 70, 1, 1, {1, 70, 70}},
      {"hidden points in space are not offered",
       [](ViewerWorld& w) {
         // With the hide-points button checked, the lone point is not offered, so the snap falls
         // back to the origin with type 0.
         w.Point(70, 70);
         w.viewer.SpeedButtonViewPoint.Checked = true;
       },
       70, 70, 1, 1, {0, 0, 0}},
      {"a tie keeps the earlier candidate",
       [](ViewerWorld& w) { w.Line(100, 50, 200, 50), w.Line(100, 50, 200, 50).Enabled = 0; }, 150, 50, 0, 0,
       {1, 150, 50}},
  };
  // A new world per case keeps the pole, buttons and stores of one case out of the next.
  for (const Case& c : cases) {
    ViewerWorld w;
    c.fill(w);
    w.MouseAt(c.mouseX, c.mouseY, c.pxX, c.pxY);
    ExpectSnap(w, c.expect, c.name);
  }
}

// Both lines end at the corner (100,100), so the snap point ties and PickedGeometry[0] shows which
// line won: 100 for the vertical one, 0 for the horizontal one.
TEST(CaptureSnap, AtACornerTheLineWhoseBodyRunsTowardsTheMouseWins) {
  struct Case {
    const char* name;
    double pxX, pxY;
    double pickedX1;
  } cases[] = {
      {"mouse below the corner: the vertical line", 0, 1, 100},
      {"mouse left of the corner: the horizontal line", -1, 0, 0},
  };
  for (const Case& c : cases) {
    // Both insertion orders are run, so the winner cannot come from the order the lines were
    // added.
    for (bool verticalFirst : {false, true}) {
      ViewerWorld w;
      if (verticalFirst) w.Line(100, 100, 100, 0);
      w.Line(0, 100, 100, 100);
      if (!verticalFirst) w.Line(100, 100, 100, 0);
      w.MouseAt(100, 100, c.pxX, c.pxY);
      ExpectSnap(w, {1, 100, 100}, c.name);
      EXPECT_EQ(w.viewer.PickedGeometry[0], c.pickedX1) << c.name << (verticalFirst ? ", vertical first" : "");
    }
  }
}

// The mouse sits on the midpoint of the second, disabled line, so index 2 is picked, PickedEnabled
// copies its 0, and PickedGeometry[2] is that line's end X of 200.
TEST(CaptureSnap, TheSnapPicksItsElementWithItsStoreAndIndex) {
  ViewerWorld w;
  w.Line(0, 100, 10, 100);
  w.Line(100, 0, 200, 0).Enabled = 0;
  w.MouseAt(150, 0);
  EXPECT_EQ(w.viewer.PickedIndex, 2);
  EXPECT_EQ(w.viewer.PickedEnabled, 0);
  EXPECT_EQ(w.viewer.PickedSource(), w.viewer.SourceElements.at(2));
  EXPECT_EQ(w.viewer.PickedGeometry[2], 200);
  // The pick does not outlive a compaction of its store.
  w.viewer.RemoveDuplicateElements();
  // The compaction replaces the store, so the earlier pick no longer leads to a source record.
  EXPECT_EQ(w.viewer.PickedSource(), nullptr);
}

// With the centre button checked, the mouse at the circle's quadrant (60,50) snaps to its centre,
// the line's midpoint offers nothing, and the zero-length line at (70,70) is offered as a point.
TEST(CaptureSnap, TheHoleCentreSearchOffersPointsAndCentresOnly) {
  struct Case {
    const char* name;
    double mouseX, mouseY;
    Expect expect;
  } cases[] = {
      {"circle quadrant: its centre", 60, 50, {2, 50, 50}},
      {"line midpoint: nothing of the line", 15, 0, {0, 0, 0}},
      {"a point", 71, 70, {1, 70, 70}},
  };
  for (const Case& c : cases) {
    ViewerWorld w;
    w.Circle(50, 50, 10);
    w.Line(0, 0, 30, 0);
    w.Line(70, 70, 70, 70);
    w.viewer.SpeedButtonCenter.Checked = true;
    w.MouseAt(c.mouseX, c.mouseY);
    ExpectSnap(w, c.expect, c.name);
  }
}

// The mouse is dx, dy pixels from the line's start, and the snap is that end in every case. The
// cursor moves onto it only when both offsets are under ten pixels: (10,0) and (0,-10) stop at
// exactly ten, and (9.4,10) fails on Y alone.
TEST(CaptureSnap, TheCursorJumpsOntoASnapNearerThanTenPixelsInXAndY) {
  struct Case {
    double dx, dy;
    bool jumps;
  } cases[] = {{9, 9, true}, {-9, 9, true}, {10, 0, false}, {0, -10, false}, {9.4, 10, false}};
  for (const Case& c : cases) {
    ViewerWorld w;
    w.Line(100, 100, 200, 100);
    w.MouseAt(100, 100, c.dx, c.dy);
    ExpectSnap(w, {1, 100, 100}, "the end is snapped");
    // The cursor is compared exactly because a jump puts it on the snap point itself.
    const bool onSnap = w.viewer.CursorX == 100 && w.viewer.CursorY == 100;
    EXPECT_EQ(onSnap, c.jumps) << c.dx << ", " << c.dy;
  }
}

// The 29th of the 101 samples of a circle that starts at a quarter turn.
const double kSample28 = kPi / 2 + 2 * kPi / 100 * 28;

// In scan mode the line case snaps to (33,50), not to the perpendicular foot at X 33.3. An arc
// with equal angles is sampled as a whole circle, so a mouse 0.005 rad past sample 28 lands on
// that sample. In every case the cursor ends on the snap point.
TEST(CaptureSnap, ScanModeSamplesTheElementsAndLeavesTheCursorOnTheBest) {
  struct Case {
    const char* name;
    std::function<void(ViewerWorld&)> fill;
    bool request;
    double mouseX, mouseY;
    Expect expect;
  } cases[] = {
      {"line, by the button", [](ViewerWorld& w) { w.Line(0, 50, 100, 50); }, false, 33.3, 52, {1, 33, 50}},
      {"line, by a request", [](ViewerWorld& w) { w.Line(0, 50, 100, 50); }, true, 33.3, 52, {1, 33, 50}},
      {"arc of equal angles: the whole circle", [](ViewerWorld& w) { w.Arc(0, 0, 100, kPi / 2, kPi / 2); }, false,
       100 * std::cos(kSample28 + 0.005), 100 * std::sin(kSample28 + 0.005),
       {2, 100 * std::cos(kSample28), 100 * std::sin(kSample28)}},
  };
  for (const Case& c : cases) {
    ViewerWorld w;
    c.fill(w);
    // A Tag of 1 asks for one scan without the button; both routes must give the same snap.
    if (c.request)
      w.viewer.SpeedButtonScan.Tag = 1;
    else
      w.viewer.SpeedButtonScan.Checked = true;
    w.MouseAt(c.mouseX, c.mouseY);
    ExpectSnap(w, c.expect, c.name);
    EXPECT_NEAR(w.viewer.CursorX, c.expect.snapX, 1e-9) << c.name;
    EXPECT_NEAR(w.viewer.CursorY, c.expect.snapY, 1e-9) << c.name;
    EXPECT_EQ(w.viewer.SpeedButtonScan.Tag, 0) << c.name << ": the request lasts one search";
  }
}

// With the contour view checked, the search uses the geometry store, so the source line under the
// mouse at (50,50) is not offered. The store's line from (200,0) to (300,0) snaps at its midpoint
// and reports its contour number 7 and ContourStore; there is no source record behind it.
TEST(CaptureSnap, WithTheContoursShownTheContourStoreIsSearched) {
  ViewerWorld w;
  w.Line(0, 50, 100, 50);
  w.geom.ElementStore.Append();
  w.geom.CurrentElement->ElementType = 1;
  w.geom.CurrentElement->Geometry = {200, 0, 300, 0, 0};
  w.geom.CurrentElement->Contour = 7;
  w.viewer.SpeedButtonViewEditor.Checked = true;
  w.MouseAt(50, 50);
  EXPECT_EQ(w.viewer.PickedType, 0) << "the source elements are not offered";
  w.MouseAt(250, 1);
  ExpectSnap(w, {1, 250, 0}, "the store's element");
  EXPECT_EQ(w.viewer.PickedContour, 7);
  EXPECT_EQ(w.viewer.PickedIn, TFormaViewer::PickedStore::ContourStore);
  EXPECT_EQ(w.viewer.PickedSource(), nullptr);
}

// Application is shared by every test, so the busy flag is cleared straight after the call; the
// pick and snap must still be untouched.
TEST(CaptureSnap, NothingHappensWhileTheApplicationIsBusy) {
  ViewerWorld w;
  w.Line(0, 50, 100, 50);
  Application.BusyFlag = 1;
  w.MouseAt(50, 50);
  Application.BusyFlag = 0;
  EXPECT_EQ(w.viewer.PickedType, 0);
  EXPECT_EQ(w.viewer.SnapX, 0);
}

// The geometry is changed through the returned reference with no other call, and the next mouse
// move snaps to the new line at Y 80.
TEST(CaptureSnap, AnElementChangedInPlaceIsSnappedWhereItIsNow) {
  ViewerWorld w;
  TFormaViewer::SourceElementT& e = w.Line(0, 50, 100, 50);
  w.MouseAt(50, 50);
  ExpectSnap(w, {1, 50, 50}, "before");
  e.Geometry = {0, 80, 100, 80, 0};
  w.MouseAt(50, 80);
  ExpectSnap(w, {1, 50, 80}, "after");
}

}  // namespace viewer_snap_test
