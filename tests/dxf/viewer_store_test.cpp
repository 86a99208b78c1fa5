// The capture window's stores, the hand-over operations, the clean-up of
// duplicates, the reset, the save buttons, closing and the fit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "viewer_test_helpers.h"

namespace viewer_store_test {

using viewertest::kPi;
using viewertest::ViewerWorld;

// MaxStoreRecords-1 adds go in, then one more fills the store to its limit and the next is
// refused; the count stays at the limit. All four stores follow the same rule.
TEST(CaptureStores, EachStoreTakesItsHundredThousandthRecordAndRefusesTheNext) {
  struct Case {
    const char* store;
    std::function<bool(TFormaViewer&)> add;
    std::function<std::int32_t(const TFormaViewer&)> count;
  } cases[] = {
      {"source", [](TFormaViewer& v) { return v.AddSourceElement(); }, [](const TFormaViewer& v) { return v.SourceCount; }},
      {"contour", [](TFormaViewer& v) { return v.NewContourElement(); },
       [](const TFormaViewer& v) { return v.ContourElementCount; }},
      {"space points", [](TFormaViewer& v) { return v.AddSpacePoint(); },
       [](const TFormaViewer& v) { return v.SpacePointCount; }},
      {"scratch", [](TFormaViewer& v) { return v.NewScratchElement(); },
       [](const TFormaViewer& v) { return v.ScratchCount; }},
  };
  for (const Case& c : cases) {
    ViewerWorld w;
    // ASSERT ends this case at the first early refusal rather than logging one failure per
    // remaining record.
    for (int i = 1; i < TFormaViewer::MaxStoreRecords; ++i) ASSERT_TRUE(c.add(w.viewer)) << c.store << " " << i;
    EXPECT_TRUE(c.add(w.viewer)) << c.store << ": the 100,000th";
    EXPECT_FALSE(c.add(w.viewer)) << c.store << ": the 100,001st";
    EXPECT_EQ(c.count(w.viewer), TFormaViewer::MaxStoreRecords) << c.store;
  }
}

// A new source record starts enabled with type 0; new contour and scratch records start with
// Enabled 0, and a new space point starts at X 0.
TEST(CaptureStores, NewRecordsStartZeroWithTheirEnabledByte) {
  ViewerWorld w;
  ASSERT_TRUE(w.viewer.AddSourceElement());
  EXPECT_EQ(w.viewer.CurrentSource->Enabled, 1);
  EXPECT_EQ(w.viewer.CurrentSource->ElementType, 0);
  ASSERT_TRUE(w.viewer.NewContourElement());
  EXPECT_EQ(w.viewer.CurrentContourElement->Enabled, 0);
  ASSERT_TRUE(w.viewer.NewScratchElement());
  EXPECT_EQ(w.viewer.CurrentScratch->Enabled, 0);
  ASSERT_TRUE(w.viewer.AddSpacePoint());
  EXPECT_EQ(w.viewer.CurrentSpacePoint->X, 0);
}

// A contour element is created only while the save button is visible and the store's contours are
// not on show; a refusal leaves both option edits untouched.
TEST(CaptureStores, AContourElementIsRefusedWhileItCannotBeSaved) {
  struct Case {
    const char* state;
    std::function<void(TFormaViewer&)> set;
    bool accepted;
  } cases[] = {
      {"save button shown", [](TFormaViewer&) {}, true},
      {"save button hidden", [](TFormaViewer& v) { v.SpeedButtonSave.Visible = false; }, false},
      {"contours of the store shown", [](TFormaViewer& v) { v.SpeedButtonViewEditor.Checked = true; }, false},
  };
  for (const Case& c : cases) {
    ViewerWorld w;
    // Kind index 3, which the messages below call G81, decides which edits are enabled after
    // creation.
    w.viewer.ComboBoxTyp.ItemIndex = 3;
    w.viewer.EditBlockListCircle.Text = "10 20";
    w.viewer.EditAppr.Text = "fl 10 30";
    c.set(w.viewer);
    EXPECT_EQ(w.viewer.NewContourElement(), c.accepted) << c.state;
    EXPECT_EQ(w.viewer.ContourElementCount, c.accepted ? 1 : 0) << c.state;
    // Creating an element clears the option edits for the kind chosen.
    EXPECT_EQ(w.viewer.EditBlockListCircle.Text.empty(), c.accepted) << c.state;
    EXPECT_EQ(w.viewer.EditAppr.Text.empty(), c.accepted) << c.state;
    if (c.accepted) {
      EXPECT_TRUE(w.viewer.EditBlockListCircle.Enabled) << "G81 takes a circle list";
      EXPECT_FALSE(w.viewer.EditAppr.Enabled) << "G81 has no approach";
    }
  }
}

// One record more than the limit is handed over; the refused one is counted in
// SourceElementsLeftOut rather than dropped silently.
TEST(CaptureStores, HandingOverMoreThanTheStoreTakesSaysHowManyWereLeftOut) {
  ViewerWorld w;
  w.settings.Messages.CaptureStoreFull = "full:";
  for (int i = 0; i <= TFormaViewer::MaxStoreRecords; ++i)
    if (w.viewer.AddSourceElement()) {
      w.viewer.CurrentSource->ElementType = 1;
      // Record i is a unit line at X i, so slot k holds X k-1 and the last kept slot holds 99999.
      w.viewer.CurrentSource->Geometry = {double(i), 0, double(i), 1, 0};
    }
  EXPECT_EQ(w.viewer.SourceCount, TFormaViewer::MaxStoreRecords);
  EXPECT_EQ(w.viewer.SourceElementsLeftOut, 1);
  // The first 100,000 in hand-over order stay.
  EXPECT_EQ(w.viewer.SourceElements.at(TFormaViewer::MaxStoreRecords)->Geometry[0], 99999);
  w.viewer.TellLeftOutElements();
  ASSERT_EQ(w.world.Platform.AskedLog.size(), 1u);
  // The message is the text from settings, then a space, then the count.
  EXPECT_EQ(w.world.Platform.AskedLog[0].text, "full: 1");
  w.viewer.ResetCaptureWindow();
  w.viewer.TellLeftOutElements();
  EXPECT_EQ(w.world.Platform.AskedLog.size(), 1u) << "a reset forgets what was left out";
}

// Freeing the sources also clears the points in space and the pole, and raises the store's
// Generation.
TEST(CaptureStores, FreeingTheSourcesAlsoResetsThePoleAndThePointsInSpace) {
  ViewerWorld w;
  w.Line(0, 0, 1, 1);
  w.Point(5, 5);
  w.viewer.PoleX = 3;
  w.viewer.PoleY = 4;
  const auto generation = w.viewer.SourceElements.Generation;
  w.viewer.FreeSourceElements();
  EXPECT_EQ(w.viewer.SourceCount, 0);
  EXPECT_EQ(w.viewer.SpacePointCount, 0);
  EXPECT_EQ(w.viewer.PoleX, 0);
  EXPECT_EQ(w.viewer.PoleY, 0);
  EXPECT_GT(w.viewer.SourceElements.Generation, generation);
}

// Each set of source elements by its geometry, and what the clean-up keeps
// (by the first value of each survivor, in order).
TEST(CaptureDuplicates, RemoveDuplicateElementsKeepsEveryDistinctElementInOrder) {
  // Each case fills the sources and lists what survives. Near duplicates (differences of 0.0005
  // and 0.0009, ends in either order) leave only the later copy, at its own place; 0.001 apart is
  // already distinct. Zero-length lines and arcs of equal angles go, while a full 0..2π arc, both
  // halves of a circle, a line and an arc on one chord, and arcs on one chord about different
  // centres all stay. An arc and its copy with negated radius and swapped angles count as one.
  struct Case {
    const char* name;
    std::function<void(ViewerWorld&)> fill;
    std::vector<double> kept;  // Geometry[0] of each survivor; for arcs marked by the centre X
  } cases[] = {
      {"two distinct lines", [](ViewerWorld& w) { w.Line(1, 0, 2, 0), w.Line(3, 0, 4, 0); }, {1, 3}},
      {"zero-length line dropped", [](ViewerWorld& w) { w.Line(1, 0, 2, 0), w.Line(5, 5, 5, 5); }, {1}},
      {"near duplicate: the later survives",
       [](ViewerWorld& w) { w.Line(1, 0, 2, 0), w.Line(7, 7, 8, 8), w.Line(1.0005, 0, 2, 0.0009); }, {7, 1.0005}},
      {"reversed near duplicate", [](ViewerWorld& w) { w.Line(1, 0, 2, 0), w.Line(2, 0.0002, 1, 0); }, {2}},
      {"0.001 apart is distinct", [](ViewerWorld& w) { w.Line(0, 0, 2, 0), w.Line(0.001, 0, 2, 0); }, {0, 0.001}},
      {"two halves of one circle both stay", [](ViewerWorld& w) { w.Circle(10, 0, 5); }, {10, 10}},
      {"a line and an arc on one chord both stay",
       [](ViewerWorld& w) { w.Line(15, 0, 5, 0), w.Arc(10, 0, 5, 0, kPi); }, {15, 10}},
      {"the same arc run the other way",
       [](ViewerWorld& w) { w.Arc(20, 0, 5, 0, kPi / 2), w.Arc(20, 0, -5, kPi / 2, 0); }, {20}},
      {"arcs of one chord about different centres",
       [](ViewerWorld& w) { w.Arc(0, 0, 1, 0, kPi), w.Arc(0, -0.5, 1.118033988749895, 0.4636476090008061, kPi - 0.4636476090008061); }, {0, 0}},
      {"a full circle of 0..2π stays", [](ViewerWorld& w) { w.Arc(30, 0, 5, 0, 2 * kPi); }, {30}},
      {"an arc of equal angles goes", [](ViewerWorld& w) { w.Line(1, 0, 2, 0), w.Arc(30, 0, 5, 1, 1); }, {1}},
      {"an element far out stays", [](ViewerWorld& w) { w.Line(1e14, 0, 1e14 + 1, 0); }, {1e14}},
      {"a later point does not take a short line near it along",
       [](ViewerWorld& w) { w.Line(1, 0, 1.0005, 0), w.Line(1, 0, 1, 0); }, {1}},
      {"only zero-length lines leave nothing", [](ViewerWorld& w) { w.Line(1, 1, 1, 1), w.Line(2, 2, 2, 2); }, {}},
  };
  for (const Case& c : cases) {
    ViewerWorld w;
    c.fill(w);
    w.viewer.RemoveDuplicateElements();
    std::vector<double> kept;
    // Slots are numbered from 1, so the walk runs 1..SourceCount.
    for (std::int32_t i = 1; i <= w.viewer.SourceCount; ++i) kept.push_back(w.viewer.SourceElements.at(i)->Geometry[0]);
    EXPECT_EQ(kept, c.kept) << c.name;
    // Slot 0 is unused, so the compacted array holds exactly one more slot than there are
    // survivors.
    EXPECT_EQ(w.viewer.SourceElements.Slots.size(), kept.size() + 1) << c.name << ": the array shrinks";
  }
}

// A record left at type 0, a zero-length line and a point leave no line or arc, and then the
// points in space and the pole are cleared as well.
TEST(CaptureDuplicates, RecordsOfNoElementWithoutAnyLineOrArcFreeEverything) {
  ViewerWorld w;
  w.viewer.AddSourceElement();  // left without a type
  w.Line(1, 1, 1, 1);
  w.Point(3, 3);
  w.viewer.PoleX = 2;
  w.viewer.RemoveDuplicateElements();
  EXPECT_EQ(w.viewer.SourceCount, 0);
  EXPECT_EQ(w.viewer.SpacePointCount, 0);
  EXPECT_EQ(w.viewer.PoleX, 0);
}

// The end X rises by 1e-7 per line, so the whole run spans about 0.0001; every line is a near
// duplicate of the next, and only the last is kept.
TEST(CaptureDuplicates, ManyNearDuplicatesOfOneLineLeaveTheLast) {
  ViewerWorld w;
  for (int i = 0; i < 1000; ++i) w.Line(0, 0, 10 + i * 1e-7, 0);
  w.viewer.RemoveDuplicateElements();
  ASSERT_EQ(w.viewer.SourceCount, 1);
  EXPECT_DOUBLE_EQ(w.viewer.SourceElements.at(1)->Geometry[2], 10 + 999 * 1e-7);
}

// Nearly every piece of window state is dirtied first, so the reset must restore each one; only
// CircleRadius2 keeps its value.
TEST(CaptureReset, ResetReturnsTheWindowToItsEmptyStateButTheSecondCircle) {
  ViewerWorld w;
  w.Line(0, 0, 10, 10);
  w.viewer.NewContourElement();
  w.viewer.NewScratchElement();
  w.Point(1, 1);
  TFormaViewer& v = w.viewer;
  v.ActionDiametr.Checked = true;
  v.StatusPanels[2] = "l5";
  v.PickedType = 2;
  v.PickedRecord = v.SourceElements.at(1);
  v.SnapX = 4;
  v.Scale = 7;
  v.ScaleMax = 3;
  v.CursorX = 3;
  v.MouseX = 20;
  v.ReferenceType = 1;
  v.CircleRadius1 = 5;
  v.CircleRadius2 = 6;
  v.ZoomX2 = 1;
  v.SpeedButtonCenter.Checked = v.SpeedButtonScale.Checked = true;
  v.SavedGeometry = {"%1", "G1 X0"};
  v.NewContourText = {"G1"};
  // Press-and-hold of the plus button starts before the reset; afterwards Timer must not be armed.
  v.SpeedButtonPlusMouseDown();
  v.ResetCaptureWindow();
  EXPECT_FALSE(v.ActionDiametr.Checked);
  EXPECT_EQ(v.StatusPanels[2], "");
  EXPECT_EQ(v.SourceCount + v.ContourElementCount + v.ScratchCount + v.SpacePointCount, 0);
  EXPECT_EQ(v.PickedType, 0);
  EXPECT_EQ(v.PickedRecord, nullptr);
  EXPECT_EQ(v.PickedEnabled, 1);
  EXPECT_EQ(v.SnapX, 0);
  EXPECT_EQ(v.Scale, 1);
  EXPECT_EQ(v.ScaleMax, 10000);
  EXPECT_EQ(v.ScaleMin, 0.01);
  EXPECT_EQ(v.CursorX, 0);
  EXPECT_EQ(v.MouseX, 0);
  EXPECT_EQ(v.ReferenceType, 0);
  EXPECT_EQ(v.CircleRadius1, 0);
  EXPECT_EQ(v.CircleRadius2, 6) << "the second display circle is kept";
  EXPECT_EQ(v.ZoomX2, 0);
  EXPECT_FALSE(v.SpeedButtonCenter.Checked);
  EXPECT_FALSE(v.SpeedButtonScale.Checked);
  EXPECT_TRUE(v.SavedGeometry.empty());
  EXPECT_TRUE(v.NewContourText.empty());
  EXPECT_FALSE(v.Timer.armed());
  // The fit of no data leaves the origin at the picture's middle.
  EXPECT_EQ(v.ScreenOriginX, 400);
  EXPECT_EQ(v.ScreenOriginY, 310);
  EXPECT_EQ(v.ViewCentreX, 0);
}

// The bottom row is shown, Save and Save-and-close are visible but disabled, Close is visible and
// usable, the save tag is cleared, and both view toggles are unchecked.
TEST(CaptureReset, ShowSaveButtonsPreparesTheBottomRow) {
  ViewerWorld w;
  TFormaViewer& v = w.viewer;
  v.PanelBottom.Visible = v.PanelBottom.Enabled = false;
  v.SpeedButtonSave.Visible = false;
  v.SpeedButtonSave.Enabled = true;
  v.SpeedButtonClose.Visible = v.SpeedButtonClose.Enabled = false;
  v.SpeedButtonSaveClose.Visible = false;
  v.SpeedButtonSaveClose.Enabled = true;
  v.SpeedButtonSaveClose.Tag = 1;
  v.SpeedButtonViewEditor.Checked = v.SpeedButtonViewPoint.Checked = true;
  v.ShowSaveButtons();
  EXPECT_TRUE(v.PanelBottom.Visible && v.PanelBottom.Enabled);
  EXPECT_TRUE(v.SpeedButtonSave.Visible);
  EXPECT_FALSE(v.SpeedButtonSave.Enabled);
  EXPECT_TRUE(v.SpeedButtonClose.Visible && v.SpeedButtonClose.Enabled);
  EXPECT_TRUE(v.SpeedButtonSaveClose.Visible);
  EXPECT_FALSE(v.SpeedButtonSaveClose.Enabled);
  EXPECT_EQ(v.SpeedButtonSaveClose.Tag, 0);
  EXPECT_FALSE(v.SpeedButtonViewEditor.Checked);
  EXPECT_FALSE(v.SpeedButtonViewPoint.Checked);
}

// Both buttons hide the viewer and the settings window and stop the timer that the minus press
// started; only Save-and-close leaves Tag at 1.
TEST(CaptureReset, TheClosingButtonsCloseAndOnlySaveAndCloseSetsTheTag) {
  struct Case {
    const char* button;
    void (TFormaViewer::*click)();
    int tag;
  } cases[] = {
      {"Завершить", &TFormaViewer::SpeedButtonCloseClick, 0},
      {"Сохранить и закрыть", &TFormaViewer::SpeedButtonSaveCloseClick, 1},
  };
  for (const Case& c : cases) {
    ViewerWorld w;
    w.viewer.Show();
    w.settings.Show();
    w.viewer.SpeedButtonMinusMouseDown();
    (w.viewer.*c.click)();
    EXPECT_FALSE(w.viewer.Visible()) << c.button;
    EXPECT_FALSE(w.settings.Visible()) << c.button << ": closing hides the settings window";
    EXPECT_FALSE(w.viewer.Timer.armed()) << c.button;
    EXPECT_EQ(w.viewer.SpeedButtonSaveClose.Tag, c.tag) << c.button;
  }
}

// Scale is 0.75 times the smaller ratio of the 800 by 520 drawing area to the data extent, centred
// on the extent's middle. For the 100 by 50 line, 800/100=8 beats 520/50=10.4, giving 6. An
// equal-angle arc is sampled at seven points; their Y span of 2·10·sin(π/3)≈17.3 gives
// 520/17.3≈30, below 800/20=40. The source line spans X 0..10 and the contour line Y 0..52, so
// 520/52=10 gives 7.5. With no extent, or only a point, Scale stays 1 at centre 0.
TEST(CaptureFit, FitsTheSourcesAndTheContourUnderConstruction) {
  struct Case {
    const char* name;
    std::function<void(ViewerWorld&)> fill;
    double scale, centreX, centreY;
  } cases[] = {
      // Width 800 over 100; height (600 - 80) over 50.
      {"line", [](ViewerWorld& w) { w.Line(0, 0, 100, 50); }, 0.75 * 800 / 100.0, 50, 25},
      {"vertical line: horizontal 65535", [](ViewerWorld& w) { w.Line(0, 0, 0, 52); }, 0.75 * 520 / 52.0, 0, 26},
      {"full circle of equal angles: seven points of its turn", [](ViewerWorld& w) { w.Arc(10, 10, 10, 0, 0); },
       0.75 * 520 / (10 * std::sin(kPi / 3) * 2), 10, 10},
      {"quarter arc", [](ViewerWorld& w) { w.Arc(0, 0, 10, 0, kPi / 2); }, 0.75 * 520 / 10.0, 5, 5},
      {"switched-off element counts", [](ViewerWorld& w) { w.Line(0, 0, 100, 0).Enabled = 0, w.Line(0, 0, 0, 1e-9); },
       0.75 * 8, 50, 5e-10},
      {"contour under construction counts",
       [](ViewerWorld& w) {
         w.Line(0, 0, 10, 0);
         w.viewer.NewContourElement();
         w.viewer.CurrentContourElement->ElementType = 1;
         w.viewer.CurrentContourElement->Geometry = {0, 0, 0, 52, 0};
       },
       0.75 * 10, 5, 26},
      {"points in space do not count", [](ViewerWorld& w) { w.Point(100, 100); }, 1, 0, 0},
      {"nothing", [](ViewerWorld&) {}, 1, 0, 0},
      {"one point", [](ViewerWorld& w) { w.Line(3, 3, 3, 3); }, 1, 0, 0},
  };
  for (const Case& c : cases) {
    ViewerWorld w;
    c.fill(w);
    // A pick is set beforehand so the fit's reset of it can be seen; cases left at scale 1 do not
    // check it.
    w.viewer.PickedType = 1;
    w.viewer.ActionReferensExecute();
    EXPECT_NEAR(w.viewer.Scale, c.scale, 1e-9 * c.scale) << c.name;
    EXPECT_NEAR(w.viewer.ViewCentreX, c.centreX, 1e-9) << c.name;
    EXPECT_NEAR(w.viewer.ViewCentreY, c.centreY, 1e-9) << c.name;
    EXPECT_EQ(w.viewer.ScreenOriginX, 400) << c.name;
    EXPECT_EQ(w.viewer.ScreenOriginY, 310) << c.name;
    if (c.scale != 1) {
      EXPECT_EQ(w.viewer.PickedType, 0) << c.name << ": a fit resets the pick";
    }
  }
}

// With an odd width of 801, the origin X is still 400 by integer division. A line spanning 2e14
// must still give a positive, finite scale, and a window of zero size gives scale 0 and no
// painting.
TEST(CaptureFit, OddSizesAndFarElementsGiveAFiniteView) {
  ViewerWorld w;
  w.viewer.BitmapWidth = 801;
  w.Line(-1e14, 0, 1e14, 1);
  w.viewer.ActionReferensExecute();
  EXPECT_EQ(w.viewer.ScreenOriginX, 400) << "integer division of the width";
  EXPECT_GT(w.viewer.Scale, 0);
  EXPECT_TRUE(std::isfinite(w.viewer.Scale));
  w.viewer.BitmapWidth = w.viewer.BitmapHeight = 0;
  w.viewer.ToolBarWindow.Height = 0;
  w.viewer.ActionReferensExecute();
  EXPECT_EQ(w.viewer.Scale, 0) << "a window without pixels has no scale, and is not painted";
  EXPECT_FALSE(w.viewer.FormPaint());
}

}  // namespace viewer_store_test
