// The main window's colour panel, grid dialog, floating boxes and the file
// manager command, on the form without its widget.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/input_form.h"
#include "core/manager_form.h"
#include "core/settings_form.h"
#include "mainwindow/main_form.h"
#include "ncoutput/stringgrid_form.h"
#include "support/input_answer.h"
#include "support/world.h"
#include "ui/keys.h"

namespace panels_test {

struct PanelsWorld {
  World world;
  TForma& main = world.create<TForma>();
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaInput& input = world.create<TFormaInput>();
  TFormaManager& manager = world.create<TFormaManager>();
  TFormaStringGrid& grid = world.create<TFormaStringGrid>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  ui::testing::RecordingView mainView{main};
  PanelsWorld() { world.Platform.advance(1000); }

  // The next input dialog is answered with text, or cancelled; the question
  // and the text it showed are kept.
  void answerGrid(std::optional<std::string> text, std::vector<std::string>* shown = nullptr) {
    world.Platform.expectModal([this, text, shown](ui::Form&) {
      if (shown) shown->push_back(input.Edit.Text);
      EXPECT_NE(input.PanelInfo.Caption.find("x1...x2...y1...y2...l"), std::string::npos);
      EXPECT_EQ(input.Caption, "Показать сетку");
      AnswerInput(input, text);
    });
  }
};

// Every role of the colour list: the setting it writes and its Esc colour.
const struct Role {
  ui::Color TFormaSettings::*setting;
  ui::Color esc;
} kRoles[] = {
    {&TFormaSettings::ColorCursor, 0x0000FF},      {&TFormaSettings::ColorBrush, 0x000000},
    {&TFormaSettings::ColorDefault, 0xFFFFFF},     {&TFormaSettings::ColorDefaultAdditional, 0xFF00FF},
    {&TFormaSettings::ColorSelect, 0x00FFFF},      {&TFormaSettings::ColorContCreate, 0xFF00FF},
    {&TFormaSettings::ColorEnabled, 0x808080},     {&TFormaSettings::ColorToolType1, 0xFF0000},
    {&TFormaSettings::ColorToolType2, 0x00FF00},   {&TFormaSettings::ColorToolMax, 0xFF00FF},
    {&TFormaSettings::ColorToolDrill, 0xFFFF00},   {&TFormaSettings::ColorToolThread, 0x008080},
    {&TFormaSettings::ColorTextNormal, 0xFFFF00},  {&TFormaSettings::ColorTextMessage, 0x00FFFF},
};

TEST(ColourPanel, EachRoleTakesBarsEscEnterAndOtherKeys) {
  enum class Act { Bars, Esc, Enter, EnterCancelled, Arrow };
  struct Case {
    Act act;
    ui::Color want;  // the setting afterwards; -1: unchanged
  } cases[] = {
      {Act::Bars, 10 + 20 * 256 + 30 * 65536},
      {Act::Esc, 0},  // the role's Esc colour
      {Act::Enter, 0x345678},
      {Act::EnterCancelled, -1},
      {Act::Arrow, 0x0A0B0C},  // the panel's colour stored into the role selected now
  };
  PanelsWorld w;
  TForma& m = w.main;
  for (int role = 0; role < 14; ++role) {
    for (const Case& c : cases) {
      ui::Color& setting = w.settings.*kRoles[role].setting;
      setting = 0x111111;
      m.ComboBoxColor.ItemIndex = role;
      m.ComboBoxColorSelect();
      ASSERT_EQ(m.PanelColor.Color, 0x111111) << role;
      m.ScrollBarColorR.Position = 7;
      int key = 0;
      switch (c.act) {
        case Act::Bars:
          m.ScrollBarColorR.Position = 10;
          m.ScrollBarColorG.Position = 20;
          m.ScrollBarColorB.Position = 30;
          m.ScrollBarColorRScroll();
          break;
        case Act::Esc:
          key = ui::VK_ESCAPE;
          m.ComboBoxColorKeyDown(key);
          break;
        case Act::Enter:
        case Act::EnterCancelled:
          w.world.Platform.answerColor(c.act == Act::Enter ? std::optional<ui::Color>(0x345678) : std::nullopt);
          key = ui::VK_RETURN;
          m.ComboBoxColorKeyDown(key);
          break;
        case Act::Arrow:
          m.PanelColor.Color = 0x0A0B0C;
          key = ui::VK_DOWN;
          m.ComboBoxColorKeyDown(key);
          break;
      }
      const ui::Color want = c.act == Act::Esc ? kRoles[role].esc : c.want == -1 ? 0x111111 : c.want;
      EXPECT_EQ(setting, want) << "role " << role << " act " << static_cast<int>(c.act);
      const bool barsReset = c.act != Act::Bars && c.act != Act::EnterCancelled;
      if (barsReset) {
        EXPECT_EQ(m.ScrollBarColorR.Position, 0) << "role " << role;
      }
    }
  }
}

TEST(ColourPanel, BarsWithoutARoleOrWhileATagIsSetStoreNothing) {
  PanelsWorld w;
  TForma& m = w.main;
  const ui::Color cursor = w.settings.ColorCursor;
  m.ComboBoxColor.ItemIndex = -1;
  m.ScrollBarColorB.Position = 255;
  m.ScrollBarColorRScroll();
  EXPECT_EQ(m.PanelColor.Color, 0xFF0000);
  EXPECT_EQ(w.settings.ColorCursor, cursor);
  EXPECT_GT(w.mainView.Repaints, 0);

  m.ComboBoxColor.ItemIndex = 0;
  m.ScrollBarColorG.Tag = 1;
  m.ScrollBarColorR.Position = 255;
  m.ScrollBarColorRScroll();
  EXPECT_EQ(m.PanelColor.Color, 0xFF0000);
  EXPECT_EQ(w.settings.ColorCursor, cursor);
}

TEST(ColourPanel, StandardRestoresEveryColourAndTheButtonsShowAndHide) {
  PanelsWorld w;
  TForma& m = w.main;
  EXPECT_FALSE(m.GroupBoxColor.Visible);
  m.SpeedButtonColorClick();
  EXPECT_TRUE(m.GroupBoxColor.Visible);
  EXPECT_EQ(m.FrontPanel, &m.GroupBoxColor);
  m.SpeedButtonColorClick();
  EXPECT_FALSE(m.GroupBoxColor.Visible);
  m.SpeedButtonColorClick();
  m.SpeedButtonColorCloseClick();
  EXPECT_FALSE(m.GroupBoxColor.Visible);

  // Esc gives "Коррекция слева" ("Left radius correction") blue; "Стандарт" ("Standard") gives it its olive.
  m.ComboBoxColor.ItemIndex = 7;
  int key = ui::VK_ESCAPE;
  m.ComboBoxColorKeyDown(key);
  EXPECT_EQ(w.settings.ColorToolType1, 0xFF0000);
  w.settings.ColorBrush = 0x123456;
  m.ScrollBarColorG.Position = 40;
  m.DefaultClick();
  EXPECT_EQ(w.settings.ColorToolType1, 0x008080);
  EXPECT_EQ(w.settings.ColorBrush, 0x000000);
  EXPECT_EQ(m.ComboBoxColor.ItemIndex, -1);
  EXPECT_EQ(m.ScrollBarColorG.Position, 0);

  // Leaving a bar gives the list the focus.
  m.ScrollBarColorRMouseLeave();
  EXPECT_TRUE(m.ComboBoxColorFocusRequest);
  // The bars step as the panel lays down.
  EXPECT_EQ(m.ScrollBarColorR.SmallChange, 10);
  EXPECT_EQ(m.ScrollBarColorR.LargeChange, 10);
  EXPECT_EQ(m.ScrollBarColorG.LargeChange, 5);
  EXPECT_EQ(m.ScrollBarColorB.LargeChange, 5);
  EXPECT_EQ(m.ScrollBarColorB.Max, 255);
}

TEST(GridDialog, AnswersAreAskedAgainUntilSoundThenStoredAscending) {
  struct Case {
    std::vector<std::string> answers;  // the last one is accepted, or "" cancels
    bool shown;
    double x1, x2, y1, y2, l;
  } cases[] = {
      {{"10 -10 -5 5 2"}, true, -10, 10, -5, 5, 2},
      {{"0 0 -5 5 1", "0 1 2 2 1", "0 1 2 3 0.05", "0 1 2 3", "1 0 3 2 0.1"}, true, 0, 1, 2, 3, 0.1},
      {{"0 0 0 0 0", ""}, false, -100, 100, -100, 100, 5},
  };
  for (const Case& c : cases) {
    PanelsWorld w;
    w.main.ResetGrid();
    w.main.Grid.Shown = true;
    std::vector<std::string> shown;
    for (const std::string& a : c.answers)
      w.answerGrid(a.empty() ? std::nullopt : std::optional<std::string>(a), &shown);
    w.main.SpeedButtonGridClick();
    w.world.Platform.expectAllUsed();
    const TForma::GridT& g = w.main.Grid;
    EXPECT_EQ(g.Shown, c.shown) << c.answers.front();
    EXPECT_EQ(g.X1, c.x1) << c.answers.front();
    EXPECT_EQ(g.X2, c.x2) << c.answers.front();
    EXPECT_EQ(g.Y1, c.y1) << c.answers.front();
    EXPECT_EQ(g.Y2, c.y2) << c.answers.front();
    EXPECT_EQ(g.Spacing, c.l) << c.answers.front();
    // The first question shows the grid as it was; a refused answer comes back.
    ASSERT_EQ(shown.size(), c.answers.size());
    EXPECT_EQ(shown[0], "-100 100 -100 100 5");
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i], c.answers[i - 1]);
  }
}

TEST(FloatingBoxes, DragWithExactlyTheLeftButton) {
  PanelsWorld w;
  TForma& m = w.main;
  struct Case {
    ui::Panel* box;
    bool option;
  } boxes[] = {{&m.GroupBoxColor, false}, {&m.GroupBoxThread, false}, {&m.GroupBoxTurn, false},
               {&m.GroupBoxSlot, false},  {&m.GroupBoxEvol, true},    {&m.GroupBoxListBox, true},
               {&m.GroupBoxOption, true}};
  const struct {
    ui::ShiftState shift;
    bool moves;
  } buttons[] = {{ui::ssLeft, true}, {ui::ssRight, false}, {ui::ssLeft | ui::ssShift, false}, {0, false}};
  for (const Case& c : boxes) {
    for (const auto& b : buttons) {
      c.box->Left = 100;
      c.box->Top = 50;
      if (c.option)
        m.GroupBoxOptionMouseDown(*c.box, 12, 8);
      else
        m.GroupBoxColorMouseDown(*c.box, 12, 8);
      EXPECT_EQ(m.FrontPanel, c.box);
      EXPECT_EQ(m.BoxDragX, 12);
      EXPECT_EQ(m.BoxDragY, 8);
      if (c.option)
        m.GroupBoxOptionMouseMove(*c.box, b.shift, 30, 5);
      else
        m.GroupBoxColorMouseMove(*c.box, b.shift, 30, 5);
      EXPECT_EQ(c.box->Left, b.moves ? 118 : 100) << b.shift;
      EXPECT_EQ(c.box->Top, b.moves ? 47 : 50) << b.shift;
    }
  }
}

TEST(FloatingBoxes, EnteringTheOptionBoxSetsTheProgramWidths) {
  PanelsWorld w;
  struct Case {
    int width;
    int small, large;
  } cases[] = {{1000, 75, 200}, {1020, 76, 204}, {1060, 80, 212}, {1140, 86, 228}};
  for (const Case& c : cases) {
    w.main.StatusBar.Width = c.width;
    w.main.GroupBoxOptionEnter();
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(w.main.StatusBar.Panels[static_cast<std::size_t>(i)].Width, c.small) << c.width;
    EXPECT_EQ(w.main.StatusBar.Panels[5].Width, c.large) << c.width;
    EXPECT_EQ(w.main.StatusBar.Panels[6].Width, c.large) << c.width;
  }
}

TEST(FileManagerCommand, PresetsProjectsAndShowsTheManagerInFront) {
  PanelsWorld w;
  ui::testing::RecordingView managerView{w.manager};
  w.manager.ComboBoxExt.ItemIndex = 1;
  w.main.ActionManagerExecute();
  EXPECT_EQ(w.manager.ComboBoxExt.ItemIndex, 3);
  ASSERT_GT(w.manager.ComboBoxExt.Items.size(), 3u);
  EXPECT_EQ(w.manager.ComboBoxExt.Items[3], "zo");
  EXPECT_TRUE(managerView.Shown);
  ASSERT_FALSE(managerView.Calls.empty());
  EXPECT_EQ(managerView.Calls.back(), "setFocus");
  EXPECT_EQ(w.world.Platform.PumpCount, 0);
}

}  // namespace panels_test
