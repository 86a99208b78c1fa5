// The model window's repaint: its guard, the command-state table for the
// model's content and picks, showing, resizing, full screen, the step back
// of Esc, the pick resets, the fixed rotation and the embedded mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/form_commands.h"
#include "core/forms.h"
#include "model3d/model_forms.h"
#include "ui/testing/test_platform.h"

namespace model_states_test {

using modeltest::Fixture;
using P = ModelArrays::PointT;
using ui::testing::RecordingView;

struct Window : modeltest::ModelForms {
  RecordingView view{model};
  Window() { model.Show(); }

  void LoadStl() {
    Application.HintText = Fixture("box_binary.stl");
    model.HandleFormCommand(CmdOpenStl);
    world.Platform.advance(500);
  }
  // A face with its normal; a planar one when asked.
  TFormaModel::FaceT& AddFace(P normal, bool planar, int shell = 1) {
    model.AppendFace();
    TFormaModel::FaceT& face = model.Faces[static_cast<std::size_t>(model.FaceCount)];
    face.Planar = planar ? 1 : 0;
    face.Normal = normal;
    face.Shell = shell;
    face.FaceId = face.FaceNumber = 100 + model.FaceCount;
    return face;
  }
  void SetBox() { model.ModelBox = {10, 10, 10, -10, -10, -10}; }
};

// The controls the table sets, by name, as "name=enabled" ("name:hidden"
// for the visibility rows).
std::string States(TFormaModel& m) {
  const std::pair<const char*, const ui::Action*> actions[] = {
      {"ActionClear", &m.ActionClear},
      {"ActionReferens", &m.ActionReferens},
      {"FixPlan", &m.FixPlan},
      {"SpeedButtonPlus", &m.SpeedButtonPlus},
      {"FixPoint", &m.FixPoint},
      {"FixLine", &m.FixLine},
      {"PVisibleAll", &m.PVisibleAll},
      {"SelectBlock", &m.SelectBlock},
      {"FixElem", &m.FixElem},
      {"Null", &m.Null},
      {"NullAng", &m.NullAng},
      {"NullPlan", &m.NullPlan},
      {"NullPlanA0", &m.NullPlanA0},
      {"NullPlanB0", &m.NullPlanB0},
      {"PBlockSelectModelPlan", &m.PBlockSelectModelPlan},
      {"SpeedButtonRotA", &m.SpeedButtonRotA},
      {"SpeedButtonSelect", &m.SpeedButtonSelect},
      {"PDrill", &m.PDrill},
      {"SpeedButtonSelectFace", &m.SpeedButtonSelectFace},
      {"PScenePlan", &m.PScenePlan},
  };
  std::string out;
  for (const auto& [name, a] : actions)
    if (a->Enabled) out += std::string(name) + " ";
  out += m.ComboBoxBlock.Enabled ? "ComboBoxBlock " : "";
  out += m.PanelTransform.Visible ? "| PanelTransform" : "| -";
  return out;
}

TEST(ModelStates, TheTableFollowsTheModelAndThePicks) {
  const std::string none = "| -";
  const std::string stl =
      "ActionClear ActionReferens FixPlan SpeedButtonPlus FixElem SpeedButtonRotA SpeedButtonSelect | -";
  const std::string faces = "ActionClear ActionReferens FixPlan SpeedButtonPlus FixPoint FixLine PVisibleAll "
                            "SelectBlock FixElem Null NullAng SpeedButtonRotA SpeedButtonSelect ComboBoxBlock "
                            "| PanelTransform";
  const std::string horizontal = "ActionClear ActionReferens FixPlan SpeedButtonPlus FixPoint FixLine PVisibleAll "
                                 "SelectBlock FixElem Null NullAng PBlockSelectModelPlan SpeedButtonRotA "
                                 "SpeedButtonSelect PDrill PScenePlan ComboBoxBlock | PanelTransform";
  const std::string inclined = "ActionClear ActionReferens FixPlan SpeedButtonPlus FixPoint FixLine PVisibleAll "
                               "SelectBlock FixElem Null NullAng NullPlan NullPlanA0 SpeedButtonRotA "
                               "SpeedButtonSelect PDrill PScenePlan ComboBoxBlock | PanelTransform";
  const struct Case {
    const char* name;
    void (*prepare)(Window&);
    const std::string& expected;
  } cases[] = {
      {"no model", [](Window&) {}, none},
      {"an STL: a mesh and a box, no face", [](Window& w) { w.LoadStl(); }, stl},
      {"faces, nothing picked",
       [](Window& w) {
         w.AddFace({0, 0, 1}, true);
         w.SetBox();
       },
       faces},
      {"a horizontal plane picked",
       [](Window& w) {
         w.AddFace({0, 0, 1}, true);
         w.SetBox();
         w.model.PickedFace = 1;
         w.model.PickedNormal = {0, 0, 1};
       },
       horizontal},
      {"an inclined plane picked",
       [](Window& w) {
         w.AddFace({0, 0.6, 0.8}, true);
         w.SetBox();
         w.model.PickedFace = 1;
         w.model.PickedNormal = {0, 0.6, 0.8};
       },
       inclined},
      {"a slot selected: no placement",
       [](Window& w) {
         w.AddFace({0, 0.6, 0.8}, true);
         w.SetBox();
         w.model.PickedFace = 1;
         w.model.PickedNormal = {0, 0.6, 0.8};
         w.model.SelectedSlot = 3;
       },
       "ActionClear ActionReferens FixPlan SpeedButtonPlus FixPoint FixLine PVisibleAll SelectBlock FixElem "
       "SpeedButtonRotA SpeedButtonSelect PDrill PScenePlan ComboBoxBlock | PanelTransform"},
  };
  for (const Case& c : cases) {
    Window w;
    c.prepare(w);
    ASSERT_TRUE(w.model.FormPaint()) << c.name;
    EXPECT_EQ(States(w.model), c.expected) << c.name;
  }
}

TEST(ModelStates, TheRepaintDoesNothingWhileTheWindowMustNotDraw) {
  const struct Case {
    const char* name;
    void (*prepare)(Window&);
  } cases[] = {
      {"disabled", [](Window& w) { w.model.WindowEnabled = false; }},
      {"zoom 0", [](Window& w) { w.model.Zoom = 0; }},
      {"a load runs", [](Window& w) { w.model.PanelProgress.Visible = true; }},
      {"a load is being finished", [](Window& w) { w.model.TimerReferens.armOnce(); }},
  };
  for (const Case& c : cases) {
    Window w;
    w.LoadStl();
    w.model.ActionClear.Enabled = false;
    w.model.FixPoint.Checked = false;
    w.model.FixedPoint = {1, 2, 3};
    c.prepare(w);
    EXPECT_FALSE(w.model.FormPaint()) << c.name;
    EXPECT_FALSE(w.model.ActionClear.Enabled) << c.name;
    EXPECT_EQ(w.model.FixedPoint, (P{1, 2, 3})) << c.name;
  }
  // Without the data window there is nothing to draw with.
  World world;
  TFormaModel& alone = world.create<TFormaModel>();
  EXPECT_FALSE(alone.FormPaint());
}

TEST(ModelStates, FixedElementsGoWhenTheirItemIsUnchecked) {
  Window w;
  w.AddFace({0, 0, 1}, true);
  w.model.FixedPoint = {1, 2, 3};
  w.model.FixedLinePoint = {4, 5, 6};
  w.model.FixedLineDirection = {1, 0, 0};
  w.model.FixedPlaneFace = 1;
  w.model.FixPoint.Checked = true;
  w.model.FixLine.Checked = true;
  w.model.FixPlan.Checked = true;
  w.model.FormPaint();
  EXPECT_EQ(w.model.FixedPoint, (P{1, 2, 3}));
  EXPECT_TRUE(w.model.SpeedButtonSelectFace.Enabled);
  EXPECT_TRUE(w.model.FixDel.Enabled);

  w.model.FixPoint.Checked = false;
  w.model.FormPaint();
  EXPECT_EQ(w.model.FixedPoint, TFormaModel::NoPoint);
  EXPECT_EQ(w.model.FixedLinePoint, (P{4, 5, 6}));
  w.model.FixLine.Checked = false;
  w.model.FixPlan.Checked = false;
  w.model.FormPaint();
  EXPECT_EQ(w.model.FixedLinePoint, TFormaModel::NoPoint);
  EXPECT_EQ(w.model.FixedLineDirection, TFormaModel::NoPoint);
  EXPECT_EQ(w.model.FixedPlaneFace, 0);
  EXPECT_FALSE(w.model.SpeedButtonSelectFace.Enabled);
  EXPECT_FALSE(w.model.FixDel.Enabled);
}

TEST(ModelStates, ASlotPopupLeftOpenResetsTheSelectionOnlyOnceItClosed) {
  Window w;
  w.AddFace({0, 0, 1}, true);
  w.model.SelectedSlot = 4;
  w.model.ActiveSlot = 4;
  w.model.PopupMenuTransform.Tag = 1;
  w.model.PopupMenuTransformShowing = true;
  w.model.FormPaint();
  EXPECT_EQ(w.model.SelectedSlot, 4) << "a repaint while the popup shows";
  w.model.PopupMenuTransformShowing = false;
  w.model.FormPaint();
  EXPECT_EQ(w.model.SelectedSlot, -1);
  EXPECT_EQ(w.model.ActiveSlot, -1);
  EXPECT_EQ(w.model.PopupMenuTransform.Tag, 0);
}

TEST(ModelStates, EscTakesBackThePlacementPointsLastFirstThenResetsThePicks) {
  Window w;
  w.LoadStl();
  for (int k = 0; k < 2; ++k) w.model.PolyPoints[static_cast<std::size_t>(k)] = {double(k + 1), P{double(k), 0, 0}};
  w.model.PickedFace = 1;
  w.model.PickedPoint = {1, 1, 1};
  w.model.PickedNormal = {0, 0, 1};
  w.model.EditInfo.Text = "x 1";
  w.model.Edit.Text = "a30  b0  c0";
  w.model.ViewAngles = {30, 0, 0};
  w.model.SpeedButtonGrafRotAB.Checked = true;
  w.model.LastX = 7;
  w.model.LastY = 8;
  Application.BusyFlag = 1;

  w.model.StepBack();
  EXPECT_EQ(Application.BusyFlag, 0);
  EXPECT_EQ(w.model.PolyPoints[1].Point, TFormaModel::NoPoint) << "the second point goes first";
  EXPECT_EQ(w.model.PolyPoints[0].Point, (P{0, 0, 0}));
  EXPECT_EQ(w.model.PickedFace, 1) << "the picks stay while a point went back";
  w.model.StepBack();
  EXPECT_EQ(w.model.PolyPoints[0].Point, TFormaModel::NoPoint);
  EXPECT_EQ(w.model.PickedFace, 1);

  w.model.StepBack();
  EXPECT_EQ(w.model.PickedFace, 0);
  EXPECT_EQ(w.model.PickedPoint, TFormaModel::NoPoint);
  EXPECT_EQ(w.model.PickedNormal, P{});
  EXPECT_EQ(w.model.EditInfo.Text, "");
  EXPECT_EQ(w.model.Edit.Text, "");
  EXPECT_TRUE(w.model.Edit.Enabled);
  EXPECT_EQ(w.model.ViewAngles, (TFormaModel::AnglesT{30, 0, 0})) << "emptied while disabled: the view stays";
  EXPECT_FALSE(w.model.SpeedButtonGrafRotAB.Checked);
  EXPECT_EQ(w.model.DownX, 7);
  EXPECT_EQ(w.model.DownY, 8);

  // With nothing to undo, Esc changes nothing more.
  const int repaints = w.view.Repaints;
  w.model.StepBack();
  EXPECT_EQ(w.model.PickedFace, 0);
  EXPECT_EQ(w.view.Repaints, repaints + 1);
}

TEST(ModelStates, CancelAndSelectionModesResetThePicksTheyName) {
  Window w;
  w.AddFace({0, 0, 1}, true);
  auto pick = [&] {
    w.model.PickedFace = 1;
    w.model.PickedNormal = {0, 0, 1};
    w.model.FixedPlaneFace = 1;
    w.model.FixedPlaneNormal = {0, 0, 1};
    w.model.FixedPoint = {1, 2, 3};
    w.model.FixedLinePoint = {4, 5, 6};
    w.model.EditInfo.Text = "info";
    w.model.AppendExtractedElement();
  };
  pick();
  w.model.SelectLine.Checked = true;
  w.model.SelectModeClick<&TFormaModel::SelectRot>();
  EXPECT_TRUE(w.model.SelectRot.Checked);
  EXPECT_FALSE(w.model.SelectLine.Checked || w.model.SelectPlan.Checked || w.model.SelectBlock.Checked);
  EXPECT_EQ(w.model.PickedFace, 0);
  EXPECT_EQ(w.model.PickedNormal, P{});
  EXPECT_EQ(w.model.ExtractedElementCount, 0);
  EXPECT_EQ(w.model.EditInfo.Text, "");
  EXPECT_EQ(w.model.PickRequest, 1);
  EXPECT_EQ(w.model.FixedPlaneFace, 1) << "a fixed plane stays";
  EXPECT_EQ(w.model.FixedPlaneNormal, (P{0, 0, 1}));
  EXPECT_EQ(w.model.FixedPoint, (P{1, 2, 3}));
  EXPECT_EQ(w.model.FixedLinePoint, (P{4, 5, 6}));

  pick();
  w.model.PickRequest = 0;
  w.model.SpeedButtonSelectFaceClick();
  EXPECT_EQ(w.model.PickedFace, 0);
  EXPECT_EQ(w.model.FixedPlaneFace, 0);
  EXPECT_EQ(w.model.FixedPlaneNormal, P{});
  EXPECT_EQ(w.model.FixedPoint, TFormaModel::NoPoint);
  EXPECT_EQ(w.model.FixedLinePoint, TFormaModel::NoPoint);
  EXPECT_EQ(w.model.ExtractedElementCount, 0);
  EXPECT_EQ(w.model.EditInfo.Text, "info") << "Отменить keeps the info line";
  EXPECT_EQ(w.model.PickRequest, 0);
}

TEST(ModelStates, TheRotationIsFixedAndReturnedAndThePoleReset) {
  Window w;
  w.model.ViewAngles = {30, 60, 90};
  w.model.ScrollBarRotA.Position = 30;
  w.model.ScrollBarRotC.Position = 90;
  w.model.SpeedButtonRotFix.Enabled = true;
  w.model.SpeedButtonRotFixClick();
  EXPECT_EQ(w.model.FixedViewAngles, (TFormaModel::AnglesT{30, 60, 90}));
  EXPECT_EQ(w.model.ViewAngles, TFormaModel::AnglesT{});
  EXPECT_EQ(w.model.ScrollBarRotA.Position, 0);
  EXPECT_EQ(w.model.ScrollBarRotC.Position, 0);
  EXPECT_FALSE(w.model.SpeedButtonRotFix.Enabled);
  EXPECT_TRUE(w.model.SpeedButtonRotFixAbort.Enabled);
  w.model.SpeedButtonRotFixAbortClick();
  EXPECT_EQ(w.model.FixedViewAngles, TFormaModel::AnglesT{});
  EXPECT_FALSE(w.model.SpeedButtonRotFix.Enabled);
  EXPECT_FALSE(w.model.SpeedButtonRotFixAbort.Enabled);

  w.model.Pole = {1, 2, 3};
  w.model.PoleNormal = {0, 0, 1};
  w.model.FormPaint();
  EXPECT_TRUE(w.model.SpeedButtonPolus.Enabled);
  w.model.SpeedButtonPolusClick();
  EXPECT_EQ(w.model.Pole, TFormaModel::NoPoint);
  EXPECT_EQ(w.model.PoleNormal, TFormaModel::NoPoint);
  w.model.FormPaint();
  EXPECT_FALSE(w.model.SpeedButtonPolus.Enabled);
}

TEST(ModelStates, ShowResizeAndFullScreen) {
  Window w;
  w.settings.ColorModelBrush = 0x123456;
  w.model.FormShow();
  EXPECT_EQ(w.model.Color, 0x123456);
  EXPECT_FALSE(w.model.ReducedBorderIcons) << "a window of its own keeps its border";
  EXPECT_TRUE(w.model.Info.Visible);
  w.model.Info.Tag = 1;
  w.model.FormShow();
  EXPECT_EQ(w.model.Info.Tag, 0);
  EXPECT_TRUE(w.model.ReducedBorderIcons);
  EXPECT_TRUE(w.model.Maximized);
  EXPECT_FALSE(w.model.Info.Visible || w.model.HelpAbout.Visible || w.model.HelpPdf.Visible);

  w.model.ClientWidth = 800;
  w.model.ClientHeight = 600;
  w.model.GroupBoxRot.Width = 200;
  w.model.GroupBoxRot.Height = 101;
  w.model.GroupBoxSelectDrill.Width = 150;
  w.model.GroupBoxSelectDrill.Height = 90;
  w.model.PanelInfo.Width = 800;
  w.model.PanelInfo.Top = 580;
  w.model.EditInfoLeft = 4;
  w.model.EditInfoTop = 583;
  w.model.FormResize();
  EXPECT_EQ(w.model.GroupBoxRot.Left, 300);
  EXPECT_EQ(w.model.GroupBoxRot.Top, 250);
  EXPECT_EQ(w.model.GroupBoxSelectDrill.Left, 640);
  EXPECT_EQ(w.model.GroupBoxSelectDrill.Top, 480);
  EXPECT_EQ(w.model.EditFocus.Left, 4);
  EXPECT_EQ(w.model.EditFocus.Top, 583);

  w.model.Zoom = 3;
  w.model.PModus.Checked = true;
  w.model.PModusClick();
  EXPECT_TRUE(w.model.FullScreen);
  EXPECT_FALSE(w.model.MenuShown || w.model.PanelInfo.Visible || w.model.ToolBarWindow.Visible);
  EXPECT_TRUE(w.model.WindowEnabled);
  EXPECT_EQ(w.model.Zoom, 1) << "the view is reset";
  // Esc in the view leaves full screen.
  w.model.EditFocus.Focused = true;
  int key = ui::VK_ESCAPE;
  w.model.FormKeyDown(key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_FALSE(w.model.FullScreen);
  EXPECT_FALSE(w.model.PModus.Checked);
  EXPECT_TRUE(w.model.MenuShown && w.model.PanelInfo.Visible && w.model.ToolBarWindow.Visible);
  EXPECT_TRUE(w.model.WindowEnabled);
}

TEST(ModelStates, TheEmbeddedModeActsOnce) {
  Window w;
  w.AddFace({0, 0, 1}, true);
  w.model.SetModelEmbeddedMode();
  EXPECT_TRUE(w.model.StayOnTop);
  EXPECT_TRUE(w.model.ReducedBorderIcons);
  EXPECT_FALSE(w.model.Info.Visible || w.model.HelpAbout.Visible || w.model.HelpPdf.Visible);
  EXPECT_FALSE(w.model.PanelLang.Visible);
  EXPECT_TRUE(w.model.SpeedButtonParent.Visible);
  EXPECT_TRUE(w.model.SpeedButtonParent.Checked);
  w.model.FormPaint();
  EXPECT_FALSE(w.model.PTransform.Visible) << "embedded, the transformation menu stays hidden";
  EXPECT_TRUE(w.model.PanelTransform.Visible);

  // A second call finds Info hidden and changes nothing.
  w.model.SpeedButtonParent.Checked = false;
  w.model.PanelLang.Visible = true;
  w.model.SetModelEmbeddedMode();
  EXPECT_FALSE(w.model.SpeedButtonParent.Checked);
  EXPECT_TRUE(w.model.PanelLang.Visible);
}

}  // namespace model_states_test
