// The capture window's remaining handlers: every control's command, the
// broadcast refresh, the colour editor, the element scroll bar, the keys and
// the toggles that exclude each other.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/window_texts.h"
#include "viewer_test_helpers.h"

namespace viewer_commands_test {

using viewertest::ViewerWorld;

// Sub-menus, the zoom buttons that act while held, and the edits whose
// text is read when saving.
const std::set<std::string> kNoHandler = {"PReferens",       "PGeom",          "CreateGeomPoint0", "CreateGeomElement",
                                          "CreateGeomBlock", "EnabledElement0", "SpeedButtonPlus",  "SpeedButtonMinus",
                                          "EditBlockName",   "EditBlockListCircle"};

TEST(CaptureCommands, EveryControlOfTheMapHasItsCommand) {
  std::set<std::string> handled;
  for (const auto& [name, handler] : TFormaViewer::Handlers()) handled.insert(name);
  int controls = 0;
  for (const WindowText& t : WindowTextMap()) {
    if (t.Window != "TFormaViewer") continue;
    ++controls;
    EXPECT_TRUE(handled.contains(t.Control) || kNoHandler.contains(t.Control)) << t.Control << " has no command";
  }
  EXPECT_GT(controls, 40);
}

TEST(CaptureCommands, ABroadcastRefreshTakesTheBackgroundAndEveryCodeRepaints) {
  ViewerWorld w;
  w.settings.ColorBrush = ui::clRed;
  ASSERT_FALSE(w.viewer.Visible());
  int repaints = w.view.Repaints;
  w.viewer.HandleFormCommand(7);
  EXPECT_EQ(w.view.Repaints, repaints + 1) << "also while hidden";
  EXPECT_EQ(w.viewer.BackgroundColor, ui::clBlack);
  EXPECT_FALSE(w.world.Platform.timerArmed(w.viewer.TimerApplStart));
  w.viewer.HandleFormCommand(0);
  EXPECT_EQ(w.view.Repaints, repaints + 2);
  EXPECT_EQ(w.viewer.BackgroundColor, ui::clRed);
  EXPECT_FALSE(w.viewer.Visible()) << "not shown by a refresh";
  EXPECT_TRUE(w.world.Platform.timerArmed(w.viewer.TimerApplStart));
  repaints = w.view.Repaints;
  w.world.Platform.advance(100);
  EXPECT_FALSE(w.world.Platform.timerArmed(w.viewer.TimerApplStart));
  EXPECT_EQ(w.view.Repaints, repaints) << "the tick only stops the timer";
  // Shown: the background of the settings.
  w.settings.ColorBrush = ui::clBlue;
  w.viewer.FormShow();
  EXPECT_EQ(w.viewer.BackgroundColor, ui::clBlue);
}

TEST(CaptureCommands, TheColourEditorSetsSixColoursAndResetsEachToItsOwn) {
  ViewerWorld w;
  TFormaViewer& v = w.viewer;
  v.SpeedButtonColorClick();
  EXPECT_TRUE(v.GroupBoxColor.Visible);
  EXPECT_TRUE(v.ColorBoxToFront);
  struct Role {
    ui::Color TFormaSettings::*setting;
    ui::Color reset;
  };
  const Role roles[] = {{&TFormaSettings::ColorCursor, ui::clRed},    {&TFormaSettings::ColorBrush, ui::clBlack},
                        {&TFormaSettings::ColorDefault, ui::clWhite}, {&TFormaSettings::ColorSelect, ui::clYellow},
                        {&TFormaSettings::ColorEnabled, ui::clGray},  {&TFormaSettings::ColorTextMessage, ui::clYellow}};
  for (int i = 0; i < 6; ++i) {
    v.ComboBoxColor.ItemIndex = i;
    v.ComboBoxColorSelect();
    EXPECT_EQ(v.PanelColor.Color, w.settings.*roles[i].setting) << i;
    v.ScrollBarColorR.Position = 255;
    v.ScrollBarColorG.Position = 1;
    v.ScrollBarColorB.Position = 2;
    const int repaints = w.view.Repaints;
    v.ScrollBarColorRScroll();
    EXPECT_EQ(w.settings.*roles[i].setting, 255 + 256 + 2 * 65536) << i;
    EXPECT_GT(w.view.Repaints, repaints);
    v.SpeedButtonColorResetClick();
    EXPECT_EQ(w.settings.*roles[i].setting, roles[i].reset) << i;
    EXPECT_EQ(v.PanelColor.Color, roles[i].reset) << i;
    EXPECT_EQ(v.ScrollBarColorR.Position + v.ScrollBarColorG.Position + v.ScrollBarColorB.Position, 0) << i;
  }
  // Dragging moves the box by the mouse movement since the press.
  const int left = v.GroupBoxColor.Left, top = v.GroupBoxColor.Top;
  v.GroupBoxColorMouseDown(10, 10);
  v.GroupBoxColorMouseMove(ui::ssLeft, 25, 5);
  EXPECT_EQ(v.GroupBoxColor.Left, left + 15);
  EXPECT_EQ(v.GroupBoxColor.Top, top - 5);
  v.GroupBoxColorMouseMove(0, 100, 100);
  EXPECT_EQ(v.GroupBoxColor.Left, left + 15);
  v.SpeedButtonColorCloseClick();
  EXPECT_FALSE(v.GroupBoxColor.Visible);
}

TEST(CaptureCommands, TheElementScrollBarCountsOnEntryAndKeepsItsPlaceWhileTheCountStays) {
  ViewerWorld w;
  TFormaViewer& v = w.viewer;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 5.0}}) {
    v.SnapX = x, v.SnapY = y;
    v.ActionCreateGeomPointExecute();
  }
  v.ScrollBarGeomElemEnter();
  EXPECT_EQ(v.ScrollBarGeomElem.Max, 3);
  EXPECT_EQ(v.ScrollBarGeomElem.Position, 0);
  v.ScrollBarGeomElem.Position = 2;
  v.ScrollBarGeomElem.Visible = true;
  const int repaints = w.view.Repaints;
  v.ScrollBarGeomElemScroll();
  EXPECT_EQ(w.view.Repaints, repaints + 1);
  EXPECT_EQ(v.CaptureStatusTexts()[0], "x1=10") << "the element's ends in the status bar";
  v.ScrollBarGeomElemEnter();
  EXPECT_EQ(v.ScrollBarGeomElem.Position, 2) << "same count: the place stays";
  // With the store's contours shown, the store's elements count.
  ASSERT_TRUE(w.geom.NewElement());
  v.SpeedButtonViewEditor.Checked = true;
  v.SpeedButtonViewEditorClick();
  EXPECT_EQ(v.ScrollBarGeomElem.Position, 0);
  v.ScrollBarGeomElem.Position = 1;
  v.ScrollBarGeomElemEnter();
  EXPECT_EQ(v.ScrollBarGeomElem.Max, 2);
  EXPECT_EQ(v.ScrollBarGeomElem.Position, 0);
}

TEST(CaptureCommands, KeysToggleExclusionAndEscWithNothingToTakeBack) {
  ViewerWorld w;
  TFormaViewer& v = w.viewer;
  int key = 'A';
  v.FormKeyDown(key, ui::ssShift);
  EXPECT_EQ(v.LastKey, 'A');
  EXPECT_EQ(v.LastShift, ui::ssShift);
  v.FormKeyUp('A', 0);
  EXPECT_EQ(v.LastKey, 0);
  EXPECT_EQ(v.LastShift, 0);
  const int repaints = w.view.Repaints;
  key = ui::VK_ESCAPE;
  v.FormKeyDown(key, 0);
  EXPECT_EQ(w.view.Repaints, repaints + 1);
  EXPECT_EQ(v.ContourElementCount, 0);
  v.SpeedButtonCenter.Checked = true;
  v.SpeedButtonScan.Checked = true;
  v.SpeedButtonScanClick();
  EXPECT_FALSE(v.SpeedButtonCenter.Checked);
  v.SpeedButtonCenter.Checked = true;
  v.SpeedButtonCenterClick();
  EXPECT_FALSE(v.SpeedButtonScan.Checked);
}

}  // namespace viewer_commands_test
