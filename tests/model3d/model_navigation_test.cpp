// The model window's view control by its handlers: the mouse pans, zooms and
// turns, the wheel and the keys act while the view's edit has the focus, the
// window events keep the caption, the close asks when stand-alone, the
// scroll bars and the scenes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/forms.h"
#include "model3d/model_forms.h"
#include "ui/keys.h"
#include "ui/testing/test_platform.h"

namespace model_navigation_test {

using P = ModelArrays::PointT;
using ui::testing::RecordingView;

struct Window : modeltest::ModelForms {
  // The recording view stands in for the window's paint target; Window is built before each test
  // so every case starts shown, with a box and focus.
  RecordingView view{model};
  Window() {
    model.Show();
    // A loaded model: its box, the boxes enabled, the angle text usable.
    model.ModelBox = {10, 10, 10, -10, -10, -10};
    model.GroupBoxPlan.Enabled = model.GroupBoxRot.Enabled = model.GroupBoxView.Enabled = true;
    model.Edit.Enabled = true;
    // The wheel, the keys and the hover pick all act only while this is focused, as the unfocused
    // checks show.
    model.EditFocus.Focused = true;
  }
};

TEST(ModelNavigation, TheLeftButtonPansTheMiddleButtonZoomsAndCtrlOrAltTurn) {
  Window w;
  TFormaModel& m = w.model;
  m.PanelProgress.Visible = true;
  m.FormMouseDown(ui::ssLeft, 100, 100);
  EXPECT_FALSE(m.PanelProgress.Visible) << "a press cancels a running load";
  EXPECT_EQ(m.DownX, 100);
  EXPECT_EQ(m.LastY, 100);
  // The pan is the offset from the press at (100, 100): (130, 90) gives 30 and -10.
  m.FormMouseMove(ui::ssLeft, 130, 90);
  EXPECT_EQ(m.PanX, 30);
  EXPECT_EQ(m.PanY, -10);
  EXPECT_EQ(m.PickX, 130);

  // Middle drag: right zooms in, left out, by 1.125.
  m.DownX = 100;
  // Each middle move steps the zoom once by the sign of its motion, not its length: 10 right gives
  // 1.125, then 20 left divides back to 1, and DownX follows the mouse to 90.
  m.FormMouseMove(ui::ssMiddle, 110, 100);
  EXPECT_DOUBLE_EQ(m.Zoom, 1.125);
  m.FormMouseMove(ui::ssMiddle, 90, 100);
  EXPECT_DOUBLE_EQ(m.Zoom, 1);
  EXPECT_EQ(m.DownX, 90);

  // Ctrl and left turn about X and Y by one degree a pixel; 400 pixels down
  // stop at 360.
  m.PickX = 200;
  m.PickY = 200;
  // From (200, 200) to (210, 600): 400 pixels down would give 400 degrees about A but it stops at
  // 360, and 10 pixels right give 10 about B.
  m.FormMouseMove(ui::ssCtrl | ui::ssLeft, 210, 600);
  EXPECT_EQ(m.ScrollBarRotA.Position, 360);
  EXPECT_EQ(m.ScrollBarRotB.Position, 10);
  EXPECT_EQ(m.Edit.Text, "a360  b10  c0");
  EXPECT_EQ(m.ViewAngles, (TFormaModel::AnglesT{360, 10, 0}));
  // Alt turns about C instead: from x 210 to 190 is -20.
  m.FormMouseMove(ui::ssAlt | ui::ssLeft, 190, 600);
  EXPECT_EQ(m.ScrollBarRotC.Position, -20);
  // The rotation buttons make the left button turn.
  m.SpeedButtonGrafRotC.Checked = true;
  // From 190 to 195 turns C to -15, and the pan stays as it was.
  m.FormMouseMove(ui::ssLeft, 195, 600);
  EXPECT_EQ(m.ScrollBarRotC.Position, -15);
  EXPECT_EQ(m.PanX, 30) << "no pan while turning";
  // Releasing the button unchecks the rotation button and sets DownX to the release x.
  m.FormMouseUp(195, 600);
  EXPECT_FALSE(m.SpeedButtonGrafRotC.Checked);
  EXPECT_EQ(m.DownX, 195);

  // Without a model box Ctrl and left only keep the position.
  m.ModelBox = {};
  // Only the pick position follows the mouse; both bars keep their angles.
  m.FormMouseMove(ui::ssCtrl | ui::ssLeft, 300, 300);
  EXPECT_EQ(m.PickX, 300);
  EXPECT_EQ(m.ScrollBarRotC.Position, -15);
  EXPECT_EQ(m.ScrollBarRotA.Position, 360);
}

TEST(ModelNavigation, TheHoverPickAsksOnlyWithTheFocusAndNoButtonOrModifier) {
  const struct Case {
    const char* name;
    bool select, focused;
    ui::ShiftState shift;
    int request;
  } cases[] = {
      {"plain hover in a selection mode", true, true, 0, 1},
      {"no selection mode", false, true, 0, 0},
      {"the view's edit without focus", true, false, 0, 0},
      {"Shift held", true, true, ui::ssShift, 0},
      {"Ctrl alone", true, true, ui::ssCtrl, 0},
      {"right button", true, true, ui::ssRight, 0},
  };
  for (const Case& c : cases) {
    Window w;
    TFormaModel& m = w.model;
    m.SelectLine.Checked = c.select;
    m.EditFocus.Focused = c.focused;
    // The first move after activation never asks for a pick, whatever the case; the second asks
    // only with a selection mode, the focus and no button or modifier.
    m.FormMouseMove(c.shift, 5, 5);  // the first move since activation
    EXPECT_EQ(m.PickRequest, 0) << c.name;
    m.FormMouseMove(c.shift, 40, 50);
    EXPECT_EQ(m.PickRequest, c.request) << c.name;
    if (c.request) { EXPECT_EQ(m.PickX, 40) << c.name; }
  }
}

TEST(ModelNavigation, WheelAndKeysActWhileTheViewHasTheFocus) {
  Window w;
  TFormaModel& m = w.model;
  // Each notch toward the user multiplies the zoom by 1.125; 200 more notches stop it at 1000, and
  // one notch back divides by 1.125.
  for (int k = 0; k < 10; ++k) m.FormMouseWheel(0, -120);
  EXPECT_NEAR(m.Zoom, std::pow(1.125, 10), 1e-12);
  for (int k = 0; k < 200; ++k) m.FormMouseWheel(0, -120);
  EXPECT_EQ(m.Zoom, 1000);
  m.FormMouseWheel(0, 120);
  EXPECT_DOUBLE_EQ(m.Zoom, 1000 / 1.125);

  // Ctrl and the wheel change the font size of the text controls instead.
  const double zoom = m.Zoom;
  // Twenty Ctrl notches reach a font size of 30, one back lowers it by 2 to 28, and the zoom is
  // left alone.
  for (int k = 0; k < 20; ++k) m.FormMouseWheel(ui::ssCtrl, -120);
  EXPECT_EQ(m.TextFontSize, 30);
  m.FormMouseWheel(ui::ssCtrl, 120);
  EXPECT_EQ(m.TextFontSize, 28);
  EXPECT_EQ(m.Zoom, zoom);

  const struct Case {
    int key;
    ui::ShiftState shift;
    double panX, panY, zoom;
    bool taken;
  } cases[] = {
      {ui::VK_LEFT, 0, -50, 0, 1, true},      {ui::VK_RIGHT, 0, 50, 0, 1, true},
      {ui::VK_UP, 0, 0, -50, 1, true},        {ui::VK_DOWN, 0, 0, 50, 1, true},
      {ui::VK_ADD, 0, 0, 0, 1.25, true},      {ui::VK_SUBTRACT, 0, 0, 0, 0.75, true},
      {ui::VK_LEFT, ui::ssShift, 0, 0, 1, false}, {ui::VK_A, 0, 0, 0, 1, false},
  };
  // Arrows pan by 50, plus and minus scale a zoom of 1 to 1.25 and 0.75; a key the view takes is
  // set to 0, while Shift and arrow or the letter A pass through untouched; LastKey holds the key
  // until the key is released.
  for (const Case& c : cases) {
    Window k;
    k.model.Zoom = 1;
    int key = c.key;
    k.model.FormKeyDown(key, c.shift);
    EXPECT_EQ(k.model.PanX, c.panX) << c.key;
    EXPECT_EQ(k.model.PanY, c.panY) << c.key;
    EXPECT_DOUBLE_EQ(k.model.Zoom, c.zoom) << c.key;
    EXPECT_EQ(key == 0, c.taken) << c.key;
    EXPECT_EQ(k.model.LastKey, c.key);
    k.model.FormKeyUp();
    EXPECT_EQ(k.model.LastKey, 0);
  }

  // Without the focus the wheel and the arrows leave the view.
  Window unfocused;
  unfocused.model.EditFocus.Focused = false;
  unfocused.model.FormMouseWheel(0, -120);
  int key = ui::VK_LEFT;
  unfocused.model.FormKeyDown(key, 0);
  EXPECT_EQ(unfocused.model.Zoom, 1);
  EXPECT_EQ(unfocused.model.PanX, 0);
  EXPECT_EQ(key, ui::VK_LEFT);
}

TEST(ModelNavigation, EscStepsBackAndEnterAndEscAreConsumed) {
  Window w;
  TFormaModel& m = w.model;
  m.PickedFace = 1;
  int key = ui::VK_ESCAPE;
  // Esc drops the picked face and is consumed.
  m.FormKeyDown(key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(m.PickedFace, 0);
  for (int pressed : {ui::VK_RETURN, ui::VK_ESCAPE}) {
    key = pressed;
    // Enter and Esc are swallowed on key press as well, while other keys pass through.
    m.FormKeyPress(key);
    EXPECT_EQ(key, 0);
  }
  key = ui::VK_A;
  m.FormKeyPress(key);
  EXPECT_EQ(key, ui::VK_A);
}

TEST(ModelNavigation, SpaceWithTheMiddleDragAndCtrlWithADoubleClickSetThePole) {
  Window w;
  TFormaModel& m = w.model;
  m.PickedPoint = {1, 2, 3};
  m.PickedNormal = {0, 0, 1};
  int key = ui::VK_SPACE;
  // Space held during a middle drag makes the picked point and its normal the pole.
  m.FormKeyDown(key, 0);
  m.FormMouseMove(ui::ssMiddle, 10, 0);
  EXPECT_EQ(m.Pole, (P{1, 2, 3}));
  EXPECT_EQ(m.PoleNormal, (P{0, 0, 1}));

  m.ResetPole();
  Application.BusyFlag = 1;
  key = ui::VK_CONTROL;
  m.FormKeyDown(key, ui::ssCtrl);
  // A double click with Ctrl held also sets the pole from the picked point, and clears the busy
  // flag.
  m.FormDblClick();
  EXPECT_EQ(Application.BusyFlag, 0);
  EXPECT_EQ(m.Pole, (P{1, 2, 3}));
  // Without a picked point there is no pole.
  m.ResetPole();
  m.PickedPoint = TFormaModel::NoPoint;
  // With no picked point the pole stays unset.
  m.PScenePolClick();
  EXPECT_EQ(m.Pole, TFormaModel::NoPoint);
}

TEST(ModelNavigation, WindowEventsKeepTheCaptionAndTheCloseAsksOnlyStandAlone) {
  Window w;
  TFormaModel& m = w.model;
  Application.Title = "Zarno";
  m.DownX = m.LastX = 5;
  // Activation clears the press and last positions and resets the caption to the application's
  // title.
  m.FormActivate();
  EXPECT_EQ(m.DownX, 0);
  EXPECT_EQ(m.LastX, 0);
  EXPECT_EQ(m.Caption, "Zarno");
  m.OpenDialog.FileName = "/parts/flange.stl";
  // A click joins the title and the opened file's name, with a bar between; a mouse activation
  // shows only the file name.
  m.FormClick();
  EXPECT_EQ(m.Caption, "Zarno | /parts/flange.stl");
  EXPECT_TRUE(m.FocusEditFocus);
  m.FormMouseActivate();
  EXPECT_EQ(m.Caption, "/parts/flange.stl");

  const struct Case {
    const char* name;
    bool standAlone, changed;
    std::optional<ui::Answer> answer;
    bool canClose;
  } cases[] = {
      {"stand-alone, unchanged", true, false, std::nullopt, true},
      {"stand-alone, changed, Yes", true, true, ui::idYes, true},
      {"stand-alone, changed, No", true, true, ui::idNo, false},
      {"embedded, changed", false, true, std::nullopt, true},
  };
  for (const Case& c : cases) {
    Window q;
    q.model.Info.Visible = c.standAlone;
    q.model.SpeedButtonTransRefer.Enabled = c.changed;
    // The queued answer is given only when the message is asked; a case with no answer expects no
    // question at all.
    if (c.answer) q.world.Platform.answerMessage(*c.answer);
    Application.BusyFlag = 1;
    bool canClose = true;
    // Only a stand-alone window with a change asks, and only No keeps it open; the busy flag is
    // cleared in each case.
    q.model.FormCloseQuery(canClose);
    EXPECT_EQ(canClose, c.canClose) << c.name;
    EXPECT_EQ(Application.BusyFlag, 0) << c.name;
    const bool asked = !q.world.Platform.AskedLog.empty();
    EXPECT_EQ(asked, c.answer.has_value()) << c.name;
    if (asked) { EXPECT_EQ(q.world.Platform.AskedLog.back().text, q.settings.Messages.ProjectChangedQuit) << c.name; }
  }

  // Closing during a load cancels it and closes once it has ended.
  Window loading;
  TempFolder folder;
  const std::string path = folder.path("big.stl");
  WriteFile(path, modeltest::BinaryStl(50'000, modeltest::Records(50'000)));
  bool canClose = true, shownAfterQuery = false;
  // The close query runs from inside the load's second pump, while the window is still shown.
  loading.world.Platform.onPump(2, [&] {
    loading.model.FormCloseQuery(canClose);
    shownAfterQuery = loading.view.Shown;
  });
  Application.HintText = path;
  loading.model.HandleFormCommand(CmdOpenStl);
  EXPECT_FALSE(canClose);
  EXPECT_TRUE(shownAfterQuery) << "the window waits for the load";
  EXPECT_EQ(loading.model.MeshFacetCount, 19'999) << "the load stopped at its next check";
  EXPECT_FALSE(loading.view.Shown);
  EXPECT_FALSE(loading.model.CloseAfterLoad);
}

TEST(ModelNavigation, TheRotationBarsWriteTheAngleTextAndEditChangeKeepsThemInRange) {
  Window w;
  TFormaModel& m = w.model;
  m.ScrollBarRotA.Position = 45;
  m.ScrollBarRotC.Position = -90;
  // The bars are written to the angle text with two spaces between values, and the fix button
  // becomes usable.
  m.ScrollBarRotAScroll();
  EXPECT_EQ(m.Edit.Text, "a45  b0  c-90");
  EXPECT_EQ(m.ViewAngles, (TFormaModel::AnglesT{45, 0, -90}));
  EXPECT_TRUE(m.SpeedButtonRotFix.Enabled);

  // A typed angle beyond the bars' range turns the view, the bar stays.
  m.Edit.Text = "A400 b12.6";
  // The typed angles turn the view even past the bars' range: bar A keeps 45, B rounds 12.6 to 13,
  // and the missing c gives 0.
  m.EditChange();
  EXPECT_EQ(m.ViewAngles, (TFormaModel::AnglesT{400, 12.6, 0}));
  EXPECT_EQ(m.ScrollBarRotA.Position, 45);
  EXPECT_EQ(m.ScrollBarRotB.Position, 13);
  EXPECT_EQ(m.ScrollBarRotC.Position, 0);
  // Disabled, it only repaints.
  m.Edit.Enabled = false;
  m.Edit.Text = "a1";
  // With the edit disabled the text is not read, so A stays 400.
  m.EditChange();
  EXPECT_EQ(m.ViewAngles.A, 400);

  // The X compression bar: shown by its scene, at the setting when that fits.
  w.settings.ScaleX = 150;
  // The scale scene shows the X compression bar and asks for its focus.
  m.PSceneScaleClick();
  EXPECT_TRUE(m.ScrollBarScaleX.Visible);
  EXPECT_TRUE(m.FocusScaleX);
  m.ScrollBarScaleXEnter();
  EXPECT_EQ(m.ScrollBarScaleX.Position, 150);
  w.settings.ScaleX = 20;
  // A setting of 20 does not fit the bar, so the bar keeps 150; moving the bar writes its position
  // back to the setting, and leaving hides it.
  m.ScrollBarScaleXEnter();
  EXPECT_EQ(m.ScrollBarScaleX.Position, 150);
  m.ScrollBarScaleX.Position = 80;
  m.ScrollBarScaleXScroll();
  EXPECT_EQ(w.settings.ScaleX, 80);
  m.ScrollBarScaleXExit();
  EXPECT_FALSE(m.ScrollBarScaleX.Visible);
}

TEST(ModelNavigation, ShowFromAboveTurnsThePickedPlaneToTheViewer) {
  const struct Case {
    P normal;
    const char* text;
  } cases[] = {
      {{0, 0, 1}, "a0    b0  c0"},      {{0, 0, -1}, "a180    b0  c0"}, {{0, 1, 0}, "a90    b0  c0"},
      {{0, -1, 0}, "a-90    b0  c0"},  {{1, 0, 0}, "a0    b-90  c0"},  {{-1, 0, 0}, "a0    b90  c0"},
      {{0, 0.6, 0.8}, "a36.8699    b0  c0"},
      {{0.6, 0.8, 0}, "a90    b0  c36.8699"},
  };
  for (const Case& c : cases) {
    Window w;
    w.model.PickedNormal = c.normal;
    // The text gives angles from the normal, e.g. (0, 0.6, 0.8) tilts by atan(0.6 / 0.8) = 36.8699
    // degrees about A, and (0.6, 0.8, 0) adds the same angle about C after 90 about A.
    w.model.PScenePlanClick();
    EXPECT_EQ(w.model.Edit.Text, c.text) << c.normal.X << " " << c.normal.Y << " " << c.normal.Z;
  }
  Window w;
  TFormaModel& m = w.model;
  m.PickedNormal = {0, 0, 1};
  // The first click on the top plane leaves the angles at zero; a second click on the same plane
  // turns to its other side, 180 about A.
  m.PScenePlanClick();
  EXPECT_EQ(m.ViewAngles, TFormaModel::AnglesT{});
  m.PScenePlanClick();
  EXPECT_EQ(m.Edit.Text, "a180    b0  c0") << "the same plane again: its other side";
  EXPECT_EQ(m.ViewAngles.A, 180);
  // After a turn with the mouse the text has two blanks: the top again.
  m.PickX = m.PickY = 0;
  // A mouse turn writes the two-space text, and the next click starts again from the top, with the
  // angles and bar A at zero.
  m.FormMouseMove(ui::ssCtrl | ui::ssLeft, 0, 5);
  m.PScenePlanClick();
  EXPECT_EQ(m.ViewAngles, TFormaModel::AnglesT{});
  EXPECT_EQ(m.ScrollBarRotA.Position, 0);

  // A picked circle edge gives its axis; nothing picked changes nothing.
  m.PickedNormal = {};
  // With no picked normal the picked circle edge's axis is used; with neither, the click changes
  // nothing.
  m.AppendCircleEdge();
  m.CircleEdges[1].Axis = {0, -1, 0};
  m.PickedCircleEdge = 1;
  m.PScenePlanClick();
  EXPECT_EQ(m.Edit.Text, "a-90    b0  c0");
  m.PickedCircleEdge = 0;
  m.PScenePlanClick();
  EXPECT_EQ(m.Edit.Text, "a-90    b0  c0");
}

TEST(ModelNavigation, SaveAndRestoreTheScene) {
  Window w;
  TFormaModel& m = w.model;
  m.ClearModel();
  m.ModelBox = {10, 10, 10, -10, -10, -10};
  m.Edit.Enabled = true;
  // Before any save, restoring gives the start view.
  m.PanX = 40;
  m.Zoom = 3;
  m.ScrollBarRotA.Position = 30;
  m.Pole = {1, 1, 1};
  // Painting enables the restore scene even before any save, and restoring then gives the start
  // view: no pan, zoom 1, bar at 0, pole unset.
  m.FormPaint();
  EXPECT_TRUE(m.PSceneRef.Enabled);
  m.PSceneRefClick();
  EXPECT_EQ(m.PanX, 0);
  EXPECT_EQ(m.Zoom, 1);
  EXPECT_EQ(m.ScrollBarRotA.Position, 0);
  EXPECT_EQ(m.Pole, TFormaModel::NoPoint);
  m.ClearUnsetViewAngles();
  EXPECT_EQ(m.ViewAngles, TFormaModel::AnglesT{});

  m.PanX = 12;
  m.PanY = -3;
  m.Zoom = 2.5;
  m.ScrollBarRotB.Position = 60;
  m.ViewAngles = {0, 60, 0};
  m.Pole = {4, 5, 6};
  // The save stores pan, zoom, bars, angles and pole; after the pole is reset, the restore brings
  // every one of them back.
  m.PSceneSaveClick();
  m.ActionReferensExecute();
  m.ResetPole();
  m.PSceneRefClick();
  EXPECT_EQ(m.PanX, 12);
  EXPECT_EQ(m.PanY, -3);
  EXPECT_EQ(m.Zoom, 2.5);
  EXPECT_EQ(m.ScrollBarRotB.Position, 60);
  EXPECT_EQ(m.ViewAngles, (TFormaModel::AnglesT{0, 60, 0}));
  EXPECT_EQ(m.Pole, (P{4, 5, 6}));

  // After a transformation there is nothing to restore.
  m.ResetPickAndBox();
  m.FormPaint();
  EXPECT_FALSE(m.PSceneRef.Enabled);
}

}  // namespace model_navigation_test
