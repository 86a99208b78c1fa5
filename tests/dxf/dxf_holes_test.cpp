// The hole list's commands and the hand-over of the shown drawing to the
// contour capture window.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/form_commands.h"
#include "dxf/viewer_form.h"
#include "dxf_view_helpers.h"
#include "support/command_log.h"
#include "viewer_test_helpers.h"

namespace dxf_holes_test {

constexpr double kPi = std::numbers::pi;

struct HolesWorld : dxfviewtest::DxfWorld {
  TFormaViewer& viewer = world.create<TFormaViewer>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  CommandLog log;
  // What the capture window held, in order, each time it was shown.
  std::vector<std::string> shown;
  void ExpectCaptureRun() {
    world.Platform.expectModal([this](ui::Form& form) {
      EXPECT_EQ(&form, &viewer);
      EXPECT_FALSE(viewer.SpeedButtonSaveClose.Visible);
      shown.push_back(viewertest::SourceList(viewer));
      geom.ElementStore.Append();  // what a save there compiles
    });
  }
  std::string Marks() const {
    std::string s;
    for (std::int32_t i = 1; i <= dxf.ElementCount; ++i) s += std::to_string(dxf.Elements.at(i)->Mark) + " ";
    return s;
  }
};

TEST(DxfHoles, TheListShowsAndHidesAndAClickMarksTheCirclesOfItsDiameter) {
  HolesWorld w;
  w.Arc(0, 0, 5, 0, 0);                          // 1
  w.Arc(20, 0, -5.0002, 1, 1);                   // 2 clockwise, the same entry
  w.Arc(40, 0, 4, 0, 0);                         // 3
  w.Arc(60, 0, 5, 0, kPi);                       // 4 a half circle: no hole
  w.Arc(80, 0, 5, 0, 0).EllipseRatio = 0.5;      // 5 an ellipse: no hole
  w.Arc(0, 30, 5, 0, 0).Enabled = 0;             // 6 switched off
  w.Line(0, 0, 1, 1).Mark = 1;                   // 7 the main window's mark goes
  w.dxf.ActionSearchDiamExecute();
  EXPECT_TRUE(w.dxf.GroupBoxParam.Visible);
  EXPECT_TRUE(w.dxf.ActionSearchDiam.Checked);
  EXPECT_EQ(w.dxf.ListBox.Items, (std::vector<std::string>{"10", "8"}));

  struct Case {
    int item;
    std::string marks;
    std::string caption;
  } cases[] = {{0, "200 200 0 0 0 0 0 ", "2"}, {1, "0 0 200 0 0 0 0 ", "1"}, {5, "0 0 200 0 0 0 0 ", ""}};
  for (const Case& c : cases) {
    w.dxf.ListBox.ItemIndex = c.item;
    w.dxf.ListBoxClick();
    EXPECT_EQ(w.Marks(), c.marks) << c.item;
    EXPECT_EQ(w.dxf.SpeedButtonCaption.Caption, c.caption) << c.item;
  }
  // Switched off stays off: a click is no search.
  EXPECT_EQ(w.dxf.Elements.at(6)->Enabled, 0);

  w.dxf.ActionSearchDiamExecute();
  EXPECT_FALSE(w.dxf.GroupBoxParam.Visible);
  EXPECT_FALSE(w.dxf.ActionSearchDiam.Checked);
  w.dxf.ActionSearchDiamExecute();
  w.dxf.SpeedButtonParamCloseClick();
  EXPECT_FALSE(w.dxf.GroupBoxParam.Visible);
  EXPECT_FALSE(w.dxf.ActionSearchDiam.Checked);
}

TEST(DxfHoles, ACircleWhoseDiameterWritesAsZeroIsNoHole) {
  struct Case {
    std::vector<double> radii;
    std::vector<std::string> list;
  } cases[] = {
      {{0.0002}, {}},
      {{0.0004}, {"0.001"}},
      {{0.0002, 5, -0.0001}, {"10"}},
  };
  for (const Case& c : cases) {
    HolesWorld w;
    for (std::size_t i = 0; i < c.radii.size(); ++i) w.Arc(10.0 * static_cast<double>(i), 0, c.radii[i], 0, 0);
    w.dxf.FillDxfHoleList();
    EXPECT_EQ(w.dxf.ListBox.Items, c.list) << c.radii.front();
    EXPECT_EQ(w.dxf.ActionSearchDiam.Enabled, !c.list.empty()) << c.radii.front();
  }
}

TEST(DxfHandOver, TheShownLinesAndArcsGoToTheCaptureWindowOnceEach) {
  HolesWorld w;
  w.Line(0, 0, 10, 0);                                   // 1
  w.Line(10, 0, 0, 0);                                   // 2 1 reversed: left out
  w.Line(5, 5, 5, 5.0005);                               // 3 too short
  w.Arc(20, 0, 5, 0, kPi / 2);                           // 4
  w.Arc(20, 0, -5, kPi / 2, 0);                          // 5 4 run backwards: left out
  w.Arc(40, 0, -3, 1, 1);                                // 6 a full circle: two halves
  w.Arc(50, 0, 0.0005, 0, 1);                            // 7 too small
  w.Arc(60, 0, 5, 0, 1).EllipseRatio = 0.4;              // 8 an ellipse arc: left out
  w.Line(0, 20, 10, 20).Enabled = 0;                     // 9 switched off
  w.Line(0, 30, 10, 30);                                 // 10
  w.dxf.ActionEnabledLine.Checked = false;
  w.ExpectCaptureRun();
  w.dxf.PGeomCreateClick();
  ASSERT_EQ(w.shown.size(), 1u);
  EXPECT_EQ(w.shown[0],
            "L 0 0 10 0 0;A 20 0 5 0 1.571;A 40 0 -3 0 3.142;A 40 0 -3 3.142 6.283;L 0 30 10 30 0;");
  // Afterwards the capture window is empty, the contour store too, and the
  // main window is told to compile the project's contours again.
  EXPECT_EQ(w.viewer.SourceCount, 0);
  EXPECT_EQ(w.geom.ElementCount, 0);
  EXPECT_TRUE(w.viewer.SpeedButtonSaveClose.Visible);
  EXPECT_EQ(w.log.Codes, (std::vector<int>{CmdRedraw}));
}

// The hand-over offers no "Сохранить и закрыть": a contour saved there and
// never taken to the contour editor is not dropped without a question.
TEST(DxfHandOver, ClosingTheCaptureWindowAsksBeforeItDropsASavedContour) {
  HolesWorld w;
  w.Line(0, 0, 10, 0);
  w.Line(10, 0, 10, 5);
  bool keptOnNo = false;
  w.world.Platform.expectModal([&](ui::Form&) {
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 5.0}}) {
      w.viewer.SnapX = x, w.viewer.SnapY = y;
      w.viewer.ActionCreateGeomPointExecute();
    }
    w.viewer.SpeedButtonSaveClick();
    w.world.Platform.answerMessage(ui::idNo);
    w.viewer.SpeedButtonCloseClick();
    keptOnNo = w.viewer.Visible() && !w.viewer.SavedGeometry.empty();
    w.world.Platform.answerMessage(ui::idYes);
    w.viewer.SpeedButtonCloseClick();
  });
  w.viewer.Show();
  w.dxf.PGeomCreateClick();
  EXPECT_TRUE(keptOnNo);
  EXPECT_FALSE(w.viewer.Visible());
  ASSERT_EQ(w.world.Platform.AskedLog.size(), 2u);
  EXPECT_EQ(w.world.Platform.AskedLog[0].text, w.settings.Messages.CaptureContoursNotKept);
  // Closed, the capture window is empty again and asks nothing more.
  EXPECT_TRUE(w.viewer.SavedGeometry.empty());
  EXPECT_FALSE(w.viewer.SavedContoursPending);
}

TEST(DxfHandOver, NothingShownGivesNoCaptureWindow) {
  struct Case {
    const char* name;
    bool anything;
    bool switchedOff;
    bool loading;
  } cases[] = {{"empty drawing", false, false, false},
               {"only switched-off elements", true, true, false},
               {"during a read", true, false, true}};
  for (const Case& c : cases) {
    HolesWorld w;
    if (c.anything) w.Line(0, 0, 1, 0).Enabled = c.switchedOff ? 0 : 1;
    w.dxf.Loading = c.loading;
    w.dxf.PGeomCreateClick();  // a modal run would fail the test
    EXPECT_EQ(w.world.Platform.ModalRuns, 0) << c.name;
    EXPECT_TRUE(w.log.Codes.empty()) << c.name;
  }
}

TEST(DxfHandOver, ADuplicateIsFoundAlsoAfterTheCaptureStoreChangedElsewhere) {
  HolesWorld w;
  w.dxf.AddElementToCapture(1, 0, 0, 1, 1, 0);
  w.dxf.AddElementToCapture(1, 1, 1, 0, 0, 0);
  EXPECT_EQ(w.viewer.SourceCount, 1);
  w.viewer.ResetCaptureWindow();
  w.dxf.AddElementToCapture(1, 1, 1, 0, 0, 0);
  EXPECT_EQ(w.viewer.SourceCount, 1);
  // An element the capture window got another way is seen too.
  w.viewer.AddSourceElement();
  w.viewer.CurrentSource->ElementType = 2;
  w.viewer.CurrentSource->Geometry = {0, 0, 2, 1, 2};
  w.dxf.AddElementToCapture(2, 0, 0, -2, 2, 1);
  w.dxf.AddElementToCapture(2, 0, -0.0, 2, 1, 2);
  w.dxf.AddElementToCapture(2, 0, 0, 2, 2, 1);
  EXPECT_EQ(w.viewer.SourceCount, 3);
}

TEST(DxfHandOver, AHandOverBeyondTheCaptureStoreSaysHowManyWereLeftOut) {
  HolesWorld w;
  const std::int32_t n = TFormaViewer::MaxStoreRecords + 50000;
  for (std::int32_t i = 0; i < n; ++i) w.Line(i, 0, i, 1);
  w.world.Platform.answerMessage(ui::idOk);
  w.ExpectCaptureRun();
  w.dxf.PGeomCreateClick();
  ASSERT_EQ(w.world.Platform.AskedLog.size(), 1u);
  EXPECT_NE(w.world.Platform.AskedLog[0].text.find("50000"), std::string::npos);
  EXPECT_EQ(w.shown.size(), 1u);
}

}  // namespace dxf_holes_test
