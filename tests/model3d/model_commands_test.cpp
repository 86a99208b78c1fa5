// The model window's own commands: face and shell visibility, the face list,
// the element box's "Показать все" ("Show all"), the tool boxes and their drag, the 30°
// and zoom buttons, the colour editor, language, help, the file manager and
// closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/folders.h"
#include "core/forms.h"
#include "core/info_form.h"
#include "core/manager_form.h"
#include "core/text.h"
#include "model3d/model_forms.h"
#include "ui/keys.h"
#include "ui/testing/test_platform.h"

namespace model_commands_test {

using P = ModelArrays::PointT;
using ui::testing::RecordingView;

struct Window : modeltest::ModelForms {
  RecordingView view{model};
  Window() {
    model.Show();
    model.Edit.Enabled = true;
  }

  // A face of a shell with one loop vertex, one line edge, one circle edge
  // and one mesh facet of its own.
  void AddFace(std::int32_t id, std::int32_t shell) {
    TFormaModel& m = model;
    m.AppendFace();
    auto& face = m.Faces[static_cast<std::size_t>(m.FaceCount)];
    face.FaceId = face.FaceNumber = id;
    face.Shell = shell;
    m.AppendLoopVertex();
    m.LoopVertices[static_cast<std::size_t>(m.LoopVertexCount)].Face = id;
    m.AppendLineEdge();
    m.LineEdges[static_cast<std::size_t>(m.LineEdgeCount)].Face = id;
    m.AppendCircleEdge();
    m.CircleEdges[static_cast<std::size_t>(m.CircleEdgeCount)].Face = id;
    m.AppendMeshFacet();
    m.MeshFacets[static_cast<std::size_t>(m.MeshFacetCount)].Face = id;
  }
  // Faces 11, 12 in shell 1 and 21, 22 in shell 2; the list ticks both.
  void TwoShells() {
    AddFace(11, 1);
    AddFace(12, 1);
    AddFace(21, 2);
    AddFace(22, 2);
    model.CheckListBoxClosed.Add("1", true);
    model.CheckListBoxClosed.Add("2", true);
  }
  // The Visible flags of faces, loop vertices, line edges, circle edges and
  // mesh facets, one group each.
  std::string Flags() const {
    const TFormaModel& m = model;
    std::string out;
    auto add = [&](const auto& items, std::int32_t count) {
      for (std::int32_t i = 1; i <= count; ++i) out += char('0' + items[static_cast<std::size_t>(i)].Visible);
      out += ' ';
    };
    add(m.Faces, m.FaceCount);
    add(m.LoopVertices, m.LoopVertexCount);
    add(m.LineEdges, m.LineEdgeCount);
    add(m.CircleEdges, m.CircleEdgeCount);
    add(m.MeshFacets, m.MeshFacetCount);
    return out;
  }
};

TEST(ModelCommands, HideShowOnlyAndShowAllFollowTheFacesToTheirEdgesButNotTheirFacets) {
  const struct Case {
    const char* name;
    void (*act)(TFormaModel&);
    const char* flags;
  } cases[] = {
      {"hide face 2", [](TFormaModel& m) { m.PVisible.Tag = 2; m.PVisibleClick(); }, "1011 1011 1011 1011 1111 "},
      {"hide with no face under the menu", [](TFormaModel& m) { m.PVisible.Tag = 0; m.PVisibleClick(); },
       "1111 1111 1111 1111 1111 "},
      {"hide beyond the faces", [](TFormaModel& m) { m.PVisible.Tag = 5; m.PVisibleClick(); },
       "1111 1111 1111 1111 1111 "},
      {"show only face 3", [](TFormaModel& m) { m.PickedFace = 3; m.PEnabledClick(); }, "0010 0010 0010 0010 1111 "},
      {"show only with no picked face", [](TFormaModel& m) { m.PickedFace = 0; m.PEnabledClick(); },
       "1111 1111 1111 1111 1111 "},
      {"show only beyond the faces", [](TFormaModel& m) { m.PickedFace = 5; m.PEnabledClick(); },
       "1111 1111 1111 1111 1111 "},
      {"show all after a hide",
       [](TFormaModel& m) {
         m.PVisible.Tag = 1;
         m.PVisibleClick();
         m.PVisibleAllClick();
       },
       "1111 1111 1111 1111 1111 "},
  };
  for (const Case& c : cases) {
    Window w;
    w.TwoShells();
    const int repaints = w.view.Repaints;
    c.act(w.model);
    EXPECT_EQ(w.Flags(), c.flags) << c.name;
    EXPECT_GT(w.view.Repaints, repaints) << c.name;
  }
}

TEST(ModelCommands, TheShellFilterHidesWholeShellsAndShowsFacesHiddenOneByOne) {
  Window w;
  w.TwoShells();
  w.model.PVisible.Tag = 1;
  w.model.PVisibleClick();
  ASSERT_EQ(w.Flags(), "0111 0111 0111 0111 1111 ");

  w.model.CheckListBoxClosed.Checked[1] = false;
  w.model.CheckListBoxClosedClickCheck();
  EXPECT_EQ(w.Flags(), "1100 1100 1100 1100 1100 ") << "face 1 is shown again, shell 2 with its facets hidden";
  EXPECT_EQ(w.model.ListBoxFace.Items, (std::vector<std::string>{"11", "12"}));

  w.model.CheckListBoxClosed.Checked[1] = true;
  w.model.CheckListBoxClosedClickCheck();
  EXPECT_EQ(w.Flags(), "1111 1111 1111 1111 1111 ");
  EXPECT_EQ(w.model.ListBoxFace.Items, (std::vector<std::string>{"11", "12", "21", "22"}));

  // An item that is not a whole number is passed over.
  w.model.CheckListBoxClosed.Items[1] = "2a";
  w.model.CheckListBoxClosed.Checked[1] = false;
  w.model.CheckListBoxClosedClickCheck();
  EXPECT_EQ(w.Flags(), "1111 1111 1111 1111 1111 ");
}

TEST(ModelCommands, AFaceListClickHighlightsTheFaceItNames) {
  Window w;
  w.TwoShells();
  w.model.CheckListBoxClosedClickCheck();
  w.model.PanelFace.Visible = true;
  w.model.ListBoxFace.Items.push_back("x");
  const struct Case {
    int index;
    int tag;
  } cases[] = {{2, 21}, {4, 0}, {-1, 0}, {0, 11}};
  for (const Case& c : cases) {
    w.model.ListBoxFace.ItemIndex = c.index;
    w.model.ListBoxFaceClick();
    EXPECT_EQ(w.model.ListBoxFace.Tag, c.tag) << c.index;
    EXPECT_TRUE(w.model.FocusListBoxFace);
  }
  // Hidden, the list does nothing.
  w.model.PanelFace.Visible = false;
  w.model.ListBoxFace.ItemIndex = 2;
  w.model.ListBoxFaceClick();
  EXPECT_EQ(w.model.ListBoxFace.Tag, 11);
  w.model.PanelFaceMouseMove();
  EXPECT_EQ(w.model.PanelFace.Width, 80);
}

TEST(ModelCommands, ShowAllOfTheElementBoxTurnsEveryFilterTheOtherWayAndRepaintsOnce) {
  Window w;
  w.model.SetFaceKindBoxes(true);
  w.model.CheckBoxAxes.Checked = false;
  int repaints = w.view.Repaints;
  w.model.ButtonViewAllClick();
  for (const ui::CheckBox* box : {&w.model.CheckBoxFacePlan, &w.model.CheckBoxFaceSpline, &w.model.CheckBoxAxes})
    EXPECT_FALSE(box->Checked);
  EXPECT_EQ(w.view.Repaints, repaints + 1);
  EXPECT_EQ(w.model.ButtonViewAll.Tag, 0);
  w.model.ButtonViewAllClick();
  EXPECT_TRUE(w.model.CheckBoxAxes.Checked);
  // A filter box repaints, unless "Показать все" ("Show all") is setting it.
  repaints = w.view.Repaints;
  w.model.FaceKindClick();
  EXPECT_EQ(w.view.Repaints, repaints + 1);
  w.model.ButtonViewAll.Tag = 1;
  w.model.FaceKindClick();
  EXPECT_EQ(w.view.Repaints, repaints + 1);
}

TEST(ModelCommands, ToolBoxesToggleComeToTheFrontAndAreDraggedWithTheLeftButtonAlone) {
  Window w;
  w.model.SpeedButtonRotClick();
  EXPECT_FALSE(w.model.GroupBoxRot.Visible) << "disabled before a model box";
  w.model.GroupBoxRot.Enabled = w.model.GroupBoxPlan.Enabled = w.model.GroupBoxView.Enabled = true;
  w.model.SpeedButtonRotClick();
  EXPECT_TRUE(w.model.GroupBoxRot.Visible);
  EXPECT_EQ(w.model.BoxToFront, &w.model.GroupBoxRot);
  w.model.SpeedButtonRotClick();
  EXPECT_FALSE(w.model.GroupBoxRot.Visible);
  w.model.ElemClick();
  EXPECT_TRUE(w.model.GroupBoxView.Visible);
  w.model.ButtonCloseViewClick();
  EXPECT_FALSE(w.model.GroupBoxView.Visible);

  w.model.SpeedButtonPlan1.Tag = -1;
  w.model.SpeedButtonPlan2.Tag = -1;
  w.model.SpeedButtonPlan3.Tag = -1;
  w.model.PlanClick();
  EXPECT_TRUE(w.model.GroupBoxPlan.Visible);
  EXPECT_EQ(w.model.SpeedButtonPlan1.Tag, 1);
  EXPECT_EQ(w.model.SpeedButtonPlan2.Tag, 1);
  EXPECT_EQ(w.model.SpeedButtonPlan3.Tag, -1);
  w.model.SpeedButtonPlan4Click();
  EXPECT_EQ(w.model.SpeedButtonPlan4.Tag, -1) << "negated from its 1 at creation";
  w.model.SpeedButtonPlan1Click();
  EXPECT_EQ(w.model.SpeedButtonPlan1.Tag, -1);
  w.model.ScrollBarPlanX.Position = 40;
  w.model.ButtonPlanCloseClick();
  EXPECT_FALSE(w.model.GroupBoxPlan.Visible);
  EXPECT_EQ(w.model.SpeedButtonPlan1.Tag, 1);
  EXPECT_EQ(w.model.SpeedButtonPlan3.Tag, 1);
  EXPECT_EQ(w.model.ScrollBarPlanX.Position, w.model.ScrollBarPlanX.Min);

  ui::Panel& box = w.model.GroupBoxColor;
  box.Left = 100;
  box.Top = 50;
  w.model.GroupBoxColorMouseDown(box, 10, 5);
  EXPECT_EQ(box.Tag, 1);
  const struct Move {
    ui::ShiftState shift;
    int left, top;
  } moves[] = {{ui::ssLeft, 120, 45}, {ui::ssLeft | ui::ssShift, 120, 45}, {ui::ssRight, 120, 45},
               {ui::ssLeft, 140, 40}};
  for (const Move& m : moves) {
    w.model.GroupBoxColorMouseMove(box, m.shift, 30, 0);
    EXPECT_EQ(box.Left, m.left) << m.shift;
    EXPECT_EQ(box.Top, m.top) << m.shift;
  }
}

TEST(ModelCommands, ThirtyDegreeButtonsTurnOnlyFromMultiplesOfThirty) {
  Window w;
  w.model.SpeedButtonRotAClick(w.model.SpeedButtonRotA);
  EXPECT_EQ(w.model.ViewAngles, (TFormaModel::AnglesT{30, 0, 0}));
  EXPECT_EQ(w.model.Edit.Text, "a30  b0  c0");
  EXPECT_EQ(w.model.ScrollBarRotA.Position, 30);
  w.model.SpeedButtonRotAClick(w.model.SpeedButtonRotCC);
  EXPECT_EQ(w.model.ViewAngles, (TFormaModel::AnglesT{30, 0, -30}));
  EXPECT_EQ(w.model.Edit.Text, "a30  b0  c-30");
  for (int k = 0; k < 12; ++k) w.model.SpeedButtonRotAClick(w.model.SpeedButtonRotA);
  EXPECT_EQ(w.model.ViewAngles.A, 360) << "the bar's range ends it";
  EXPECT_EQ(w.model.ScrollBarRotA.Position, 360);

  // After a free rotation the first click returns the view to 0, 0, 0.
  w.model.Edit.Text = "a12.5  b0  c0";
  w.model.EditChange();
  w.model.SpeedButtonRotAClick(w.model.SpeedButtonRotB);
  EXPECT_EQ(w.model.ViewAngles, TFormaModel::AnglesT{});
  EXPECT_EQ(w.model.ScrollBarRotA.Position, 0);
  EXPECT_EQ(w.model.ScrollBarRotC.Position, 0);

  // "b=0" zeroes its bar only.
  w.model.ScrollBarRotA.Position = 40;
  w.model.ScrollBarRotB.Position = 50;
  w.model.SpeedButtonAClick(w.model.SpeedButtonB.Tag);
  EXPECT_EQ(w.model.Edit.Text, "a40  b0  c0");
  EXPECT_EQ(w.model.ViewAngles, (TFormaModel::AnglesT{40, 0, 0}));
}

TEST(ModelCommands, ZoomButtonsStopAtTheBounds) {
  const struct Case {
    double zoom;
    bool plus;
    double expected;
  } cases[] = {{1, true, 1.25}, {900, true, 1000}, {1000, true, 1000}, {1, false, 0.75}, {0.0012, false, 0.001}};
  for (const Case& c : cases) {
    Window w;
    w.model.Zoom = c.zoom;
    if (c.plus)
      w.model.SpeedButtonPlusClick();
    else
      w.model.SpeedButtonMinusClick();
    EXPECT_DOUBLE_EQ(w.model.Zoom, c.expected) << c.zoom << (c.plus ? " +" : " -");
  }
}

TEST(ModelCommands, TheColourEditorWritesTheSevenModelColours) {
  const struct Case {
    int item;
    ui::Color TFormaSettings::*setting;
    ui::Color esc;
  } cases[] = {
      {0, &TFormaSettings::ColorModelBrush, ui::FromRgb(137, 20, 197)},
      {1, &TFormaSettings::ColorAxesX, ui::FromRgb(0, 0, 255)},
      {2, &TFormaSettings::ColorAxesY, ui::FromRgb(0, 128, 0)},
      {3, &TFormaSettings::ColorAxesZ, ui::FromRgb(255, 0, 0)},
      {4, &TFormaSettings::ColorModel, ui::FromRgb(244, 201, 247)},
      {5, &TFormaSettings::ColorModelAdditional, ui::FromRgb(128, 0, 128)},
      {6, &TFormaSettings::ColorModelTransparent, ui::FromRgb(0, 0, 255)},
  };
  for (const Case& c : cases) {
    Window w;
    w.settings.*c.setting = 0x010203;
    w.model.ComboBoxColor.ItemIndex = c.item;
    w.model.ComboBoxColorSelect();
    EXPECT_EQ(w.model.PanelColor.Color, 0x010203) << c.item;
    int key = ui::VK_ESCAPE;
    w.model.ComboBoxColorKeyDown(key);
    EXPECT_EQ(w.settings.*c.setting, c.esc) << c.item;
    // Enter opens the colour dialog; a cancelled one changes nothing.
    w.world.Platform.answerColor(std::nullopt);
    key = ui::VK_RETURN;
    w.model.ComboBoxColorKeyDown(key);
    EXPECT_EQ(w.settings.*c.setting, c.esc) << c.item;
    w.world.Platform.answerColor(0x445566);
    key = ui::VK_RETURN;
    w.model.ComboBoxColorKeyDown(key);
    EXPECT_EQ(w.settings.*c.setting, 0x445566) << c.item;
  }
  // "Стандарт" ("Standard"): no item, and the settings' standard colours.
  Window w;
  w.settings.ColorAxesY = 0x010203;
  w.model.ComboBoxColor.ItemIndex = 2;
  w.model.DefaultClick();
  EXPECT_EQ(w.model.ComboBoxColor.ItemIndex, -1);
  EXPECT_NE(w.settings.ColorAxesY, 0x010203);
}

TEST(ModelCommands, TheColourButtonBringsTheColourBoxToTheFrontWhenItOpensAndWhenItCloses) {
  Window w;
  for (bool visible : {true, false}) {
    w.model.ColorBoxToFront = false;
    w.model.SpeedButtonColorClick();
    EXPECT_EQ(w.model.GroupBoxColor.Visible, visible);
    EXPECT_TRUE(w.model.ColorBoxToFront) << visible;
  }
}

TEST(ModelCommands, TheHiddenTestBarsAndTheTextBarDrawAgain) {
  Window w;
  for (void (TFormaModel::*bar)() :
       {&TFormaModel::ScrollBarTestScroll, &TFormaModel::ScrollBarSectorScroll, &TFormaModel::ScrollBarTextScroll}) {
    const int repaints = w.view.Repaints;
    (w.model.*bar)();
    EXPECT_EQ(w.view.Repaints, repaints + 1);
  }
}

TEST(ModelCommands, LanguageHelpFileManagerAndClose) {
  Window w;
  TFormaInfo& info = w.world.create<TFormaInfo>();
  TFormaManager& manager = w.world.create<TFormaManager>();
  RecordingView managerView{manager};
  Application.Title = "Zarno";

  w.model.ComboBoxLanguage.ItemIndex = 2;
  w.model.ComboBoxLanguageChange();
  EXPECT_EQ(w.settings.GetLanguage(), 2);

  w.world.Platform.expectModal([](ui::Form& form) { EXPECT_EQ(form.Caption, "Zarno"); });
  w.model.HelpAboutClick();
  EXPECT_EQ(w.world.Platform.ModalRuns, 1);
  EXPECT_EQ(&info, FormaInfo.get());

  w.model.ActionManagerExecute();
  EXPECT_TRUE(managerView.Shown);
  ASSERT_GE(manager.ComboBoxExt.ItemIndex, 0);
  EXPECT_EQ(text::UpperAscii(manager.ComboBoxExt.Text), "STP");

  // "Закрыть" ("Exit") hides the window and the file manager.
  w.model.PCloseClick();
  EXPECT_FALSE(w.view.Shown);
  EXPECT_FALSE(managerView.Shown);
}

}  // namespace model_commands_test
