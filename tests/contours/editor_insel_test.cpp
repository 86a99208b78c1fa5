// The contour editor's island panel: runs from contour texts, the reading of
// the list items and parameter boxes, kind cycling, cancelling a run from
// each control, and storing the result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "core/form_commands.h"
#include "core/textfile.h"
#include "editor_forms.h"
#include "support/command_log.h"
#include "ui/keys.h"

namespace editor_insel_test {

using Lines = std::vector<std::string>;
using Status = TFormaInsel::IslandStatus;
constexpr double pi = std::numbers::pi;

std::string Frame(double w, double h) {
  std::ostringstream s;
  s << "%1\ng41\nx0 y0\nx" << w << " y0\nx" << w << " y" << h << "\nx0 y" << h << "\nx0 y0\n";
  return s.str();
}

// A clockwise circle: kind 1 offsets it outwards.
std::string Circle(int contour, double cx, double cy, double r) {
  std::ostringstream s;
  s << "%" << contour << "\ng41\nx" << cx - r << " y" << cy << "\nx" << cx + r << " y" << cy << " b-" << r << "\nx"
    << cx - r << " y" << cy << " b-" << r << "\n";
  return s.str();
}

// The 100 × 60 pocket with two round islands.
const std::string kPocket = Frame(100, 60) + Circle(2, 30, 30, 8) + Circle(3, 70, 30, 8);
const Lines kPocketItems = {"1 : 1", "2 : 1", "3 : 1"};

struct Panel : editortest::EditorForms {
  CommandLog commands;

  Panel() {
    settings.SetLanguage(1);
    commands.Codes.clear();
    Application.BusyFlag = 0;
    editor.Width = 800;
    editor.Height = 600;
  }

  // Opens the editor in island mode as the main window does, moves the
  // mouse over the preview, lets the first run happen and runs body while
  // the editor is open.
  void Open(const std::string& text, const Lines& items, const std::function<void()>& body) {
    editor.EditText = textfile::SplitLines(text);
    editor.CheckListBoxInsel.Clear();
    for (const auto& item : items) editor.CheckListBoxInsel.Add(item, true);
    editor.CheckListBoxInsel.ItemIndex = 0;
    editor.PanelSave.Visible = false;
    editor.PanelMemo.Visible = false;
    editor.PFile.Visible = false;
    editor.PTools.Visible = false;
    editor.GroupBoxInsel.Tag = 1;
    editor.TimerInsel.Tag = 1;
    world.Platform.expectModal([this, body](ui::Form&) {
      editor.FormMouseMove(0, 100, 100);
      EXPECT_TRUE(editor.GroupBoxInsel.Visible);
      EXPECT_EQ(editor.GroupBoxInsel.Tag, 0);
      EXPECT_EQ(editor.FrontPanel, &editor.GroupBoxInsel);
      Run();
      body();
    });
    editor.EditGeometryText(0);
  }
  // The run that a change armed, 100 ms later.
  void Run() {
    EXPECT_TRUE(world.Platform.timerArmed(editor.TimerInsel));
    world.Platform.advance(100);
  }
  std::vector<TFormaInsel::IslandElementT> Result() const {
    std::vector<TFormaInsel::IslandElementT> held;
    for (int i = 1; i <= insel.ResultElements.Count(); ++i)
      if (const auto* e = insel.ResultElements[i]) held.push_back(*e);
    return held;
  }
  // The caption a run with this result shows.
  std::string CountsCaption() const {
    int chains = 0;
    for (const auto& e : Result()) chains = std::max(chains, static_cast<int>(e.Chain));
    return std::to_string(Result().size()) + " : " + std::to_string(chains);
  }
};

TEST(IslandPanel, ControlsStartWithTheirDesignValues) {
  Panel p;
  EXPECT_EQ(p.editor.ComboBoxInsel_K.Items, (Lines{"50 %", "60 %", "70 %", "80 %", "90 %", "100 %"}));
  EXPECT_EQ(p.editor.ComboBoxInsel_K.Text, "90 %");
  ASSERT_EQ(p.editor.ComboBoxInsel_D.Items.size(), 15u);
  EXPECT_EQ(p.editor.ComboBoxInsel_D.Items.front() + " " + p.editor.ComboBoxInsel_D.Items.back(), "d 1 d 50");
  EXPECT_EQ(p.editor.ComboBoxInsel_D.Text, "d 10");
  ASSERT_EQ(p.editor.ComboBoxInsel_A.Items.size(), 37u);
  EXPECT_EQ(p.editor.ComboBoxInsel_A.Items[36], "a 360");
  EXPECT_EQ(p.editor.ComboBoxInsel_A.Text, "a 30");
  EXPECT_EQ(p.editor.ComboBoxView.ItemIndex, 0);
  EXPECT_FALSE(p.editor.ButtonInselSave.Enabled);
  EXPECT_EQ(p.editor.TimerInsel.Interval, 100);
  EXPECT_FALSE(p.world.Platform.timerArmed(p.editor.TimerInsel));
}

// The pocket with two islands in each view, and the fit of the first run.
TEST(IslandPanel, RunsFromContourTextsInEachView) {
  struct Case {
    const char* name;
    int view;
    bool path;       // a result is shown and may be saved
    bool offsets;    // the offset contours stay to be drawn
    bool wallsKept;  // result elements of the offset contours (contour 1) stay
  } cases[] = {
      {"Все", 0, true, true, true},
      {"Контуры", 1, false, true, false},
      {"Отрезки", 2, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Panel p;
    p.editor.ComboBoxView.ItemIndex = c.view;
    p.Open(kPocket, kPocketItems, [&] {
      EXPECT_EQ(p.editor.TimerInsel.Tag, 0);
      EXPECT_NE(p.editor.Scale, 1.0) << "the first run fits the view";
      EXPECT_EQ(p.insel.OffsetElements.Count() > 0, c.offsets);
      const auto result = p.Result();
      EXPECT_EQ(!result.empty(), c.path);
      bool walls = false;
      int segments = 0;
      for (const auto& e : result) {
        walls = walls || e.Contour == 1;
        segments += e.Contour == 2;
      }
      EXPECT_EQ(walls, c.wallsKept);
      EXPECT_EQ(segments > 0, c.path);
      EXPECT_EQ(p.editor.GroupBoxInsel.Caption, c.path ? p.CountsCaption() : "???");
      EXPECT_EQ(p.editor.ButtonInselSave.Enabled, c.path);
      EXPECT_EQ(p.editor.ScrollBarInsel.Enabled, c.path);
      EXPECT_EQ(p.editor.ScrollBarInsel.Position, 0);
      EXPECT_EQ(p.editor.ComboBoxSelect.Enabled, c.path);
      if (c.path) {
        ASSERT_FALSE(result.empty());
        ASSERT_EQ(p.editor.ComboBoxSelect.Items.size(), static_cast<std::size_t>(result.back().Chain) + 1);
        EXPECT_EQ(p.editor.ComboBoxSelect.Items.front(), "0");
        EXPECT_EQ(p.editor.ComboBoxSelect.Items.back(), std::to_string(static_cast<int>(result.back().Chain)));
      } else {
        EXPECT_TRUE(p.editor.ComboBoxSelect.Items.empty());
      }
      // Later runs leave the view alone.
      p.editor.Scale = 3;
      p.editor.ComboBoxInsel_DClick();
      p.Run();
      EXPECT_EQ(p.editor.Scale, 3);
      EXPECT_EQ(p.editor.GroupBoxInsel.Caption, c.path ? p.CountsCaption() : "???");
    });
    EXPECT_FALSE(p.editor.Visible());
  }
}

// The rectangle (0, 0)-(40, 20) without offset, hatched across x with a
// 10 mm tool at 50 %: every second of the lines 2.5 apart is kept.
TEST(IslandPanel, TheRectangleIsHatchedAtTheChosenValues) {
  Panel p;
  p.editor.ComboBoxInsel_A.Text = "a 90";
  p.editor.ComboBoxInsel_K.Text = "50 %";
  p.Open("%1\nx0 y0\nx40 y0\nx40 y20\nx0 y20\nx0 y0\n", {"1 : 0"}, [&] {
    std::vector<double> xs;
    for (const auto& e : p.Result())
      if (e.Contour == 2 && e.ElementType == 1 && std::fabs(e.Geometry[0] - e.Geometry[2]) < 1e-9 &&
          std::fabs(std::fabs(e.Geometry[1] - e.Geometry[3]) - 20) < 1e-9)
        xs.push_back(e.Geometry[0]);
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(xs.size(), 8u);
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], 4.99 + 5.0 * static_cast<double>(i), 1e-9);
    EXPECT_EQ(p.editor.GroupBoxInsel.Caption, p.CountsCaption());
  });
}

// What the run hands to the pocketing, from the list items and the three
// parameter boxes.
TEST(IslandPanel, ItemsAndBoxesGiveSelectionsAndParameters) {
  struct Sel {
    int contour, kind;
  };
  struct Case {
    const char* name;
    Lines items;
    std::vector<bool> ticked;
    const char *k, *d, *a;
    std::vector<Sel> selections;
    double stepOver, radius, angle;
  } cases[] = {
      {"design values", {"1 : 1", "2 : 1"}, {true, true}, "90 %", "d 10", "a 30", {{1, 1}, {2, 1}}, 0.9, 5, pi / 6},
      {"unticked items are left out, the order is the list's",
       {"3 : 2", "1 : 1", "2 : 0"}, {true, false, true}, "100 %", "d 4", "a 0", {{3, 2}, {2, 0}}, 1, 2, 0},
      {"kinds as bytes and rounded numbers",
       {"2 : -1", "4", "-3 : 1", "2.5 : 1.5", "x : 1"}, {true, true, true, true, true}, "60 %", "D 7.5", "A 360",
       {{2, 255}, {4, 255}, {-3, 1}, {2, 2}}, 0.6, 3.75, 2 * pi},
      {"typed step-overs are kept within 50 to 100",
       {"1 : 1"}, {true}, "30 %", "d 10", "a 45", {{1, 1}}, 0.5, 5, pi / 4},
      {"above 100", {"1 : 1"}, {true}, "150%", "d 10", "a 45", {{1, 1}}, 1, 5, pi / 4},
      {"no number is 100 %, an angle without number stays 0",
       {"1 : 1"}, {true}, "%", "d 10", "a", {{1, 1}}, 1, 5, 0},
      {"nothing ticked reads no parameter", {"1 : 1", "2 : 1"}, {false, false}, "50 %", "d 10", "a 30", {}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Panel p;
    p.Open(kPocket, c.items, [&] {
      p.editor.CheckListBoxInsel.Checked = c.ticked;
      p.editor.ComboBoxInsel_K.Text = c.k;
      p.editor.ComboBoxInsel_D.Text = c.d;
      p.editor.ComboBoxInsel_A.Text = c.a;
      p.editor.ComboBoxInsel_DClick();
      p.Run();
      for (std::size_t i = 0; i < TFormaInsel::SelectionCount; ++i) {
        const auto& got = p.insel.Selections[i + 1];
        const Sel want = i < c.selections.size() ? c.selections[i] : Sel{0, 0};
        EXPECT_EQ(got.Contour, want.contour) << "selection " << i + 1;
        EXPECT_EQ(got.Kind, want.kind) << "selection " << i + 1;
      }
      EXPECT_DOUBLE_EQ(p.insel.StepOver, c.stepOver);
      EXPECT_DOUBLE_EQ(p.insel.ToolRadius, c.radius);
      EXPECT_DOUBLE_EQ(p.insel.HatchAngle, c.angle);
      if (c.selections.empty()) {
        EXPECT_EQ(p.editor.GroupBoxInsel.Caption, "???");
      }
    });
  }
}

// Runs that give no path say so, and why where the operator can act on it.
TEST(IslandPanel, RunsWithoutAPathShowWhy) {
  struct Case {
    const char* name;
    std::string text;
    Lines items;
    const char* diameter;
    std::string caption;
    bool offsets;
  } cases[] = {
      {"an island reaching into the wall's offset", Frame(100, 60) + Circle(2, 30, 30, 22), {"1 : 1", "2 : 1"},
       "d 10", "??? offset contours cross", true},
      {"a tool too small for the pocket", Frame(100, 60), {"1 : 1"}, "d 0.000002", "??? too many hatch lines", true},
      {"a path longer than the lists hold", Frame(100, 60), {"1 : 1"}, "d 0.02", "??? too many path elements", true},
      {"a pocket reaching the hatching's reference line", Frame(70000, 60), {"1 : 1"}, "d 10",
       "??? pocket too far from the origin", true},
      {"a diameter of 0", kPocket, kPocketItems, "d 0", "???", false},
      {"no diameter", kPocket, kPocketItems, "d", "???", false},
      {"a text that does not compile", Frame(100, 60) + "x10 b0\n", {"1 : 1"}, "d 10", "???", false},
      {"a contour that does not exist", kPocket, {"7 : 1"}, "d 10", "???", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Panel p;
    p.editor.ComboBoxInsel_D.Text = c.diameter;
    p.Open(c.text, c.items, [&] {
      EXPECT_EQ(p.editor.GroupBoxInsel.Caption, c.caption);
      EXPECT_EQ(p.insel.ResultElements.Count(), 0);
      EXPECT_EQ(p.insel.OffsetElements.Count() > 0, c.offsets);
      EXPECT_FALSE(p.editor.ButtonInselSave.Enabled);
      EXPECT_FALSE(p.editor.ComboBoxSelect.Enabled);
      EXPECT_TRUE(p.editor.ComboBoxSelect.Items.empty());
      EXPECT_FALSE(p.editor.GroupBoxInselWaitCursor);
    });
  }
}

TEST(IslandPanel, KindCyclesThroughTheThreeKinds) {
  struct Case {
    const char* item;
    Lines after;  // after each of three presses
  } cases[] = {
      {"2 : 1", {"2 : 2", "2 : 0", "2 : 1"}},
      {"5 : 3", {"5 : 0", "5 : 1", "5 : 2"}},
      {"7", {"7 : 0", "7 : 1", "7 : 2"}},
      {"-4 : -1", {"4 : -2", "4 : 0", "4 : 1"}},
      {"x : 1", {"x : 1", "x : 1", "x : 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Panel p;
    p.Open(kPocket, {"1 : 1", c.item}, [&] {
      p.editor.CheckListBoxInsel.ItemIndex = 1;
      for (const auto& want : c.after) {
        p.editor.SpeedButtonInselTypClick();
        ASSERT_EQ(p.editor.CheckListBoxInsel.Items.size(), 2u);
        EXPECT_EQ(p.editor.CheckListBoxInsel.Items[1], want);
        EXPECT_EQ(p.world.Platform.timerArmed(p.editor.TimerInsel), c.after.front() != c.item);
        p.world.Platform.advance(100);
      }
      // Without a selected item nothing changes and nothing runs.
      p.editor.CheckListBoxInsel.ItemIndex = -1;
      p.editor.SpeedButtonInselTypClick();
      ASSERT_EQ(p.editor.CheckListBoxInsel.Items.size(), 2u);
      EXPECT_EQ(p.editor.CheckListBoxInsel.Items[1], c.after.back());
      EXPECT_FALSE(p.world.Platform.timerArmed(p.editor.TimerInsel));
    });
  }
}

// Each control that would start a run: idle, it arms the run; during the
// hatching, it only clears the busy flag, which stops the hatching with no
// path kept.
TEST(IslandPanel, EachControlCancelsARunningHatching) {
  struct Case {
    const char* name;
    std::function<void(TFormaEditor&)> use;
    bool arms;     // when idle
    bool cancels;  // during a run
  } cases[] = {
      {"ticking", [](TFormaEditor& e) { e.CheckListBoxInselClickCheck(); }, true, true},
      {"Обработать", [](TFormaEditor& e) { e.ButtonInselClickClick(); }, true, true},
      {"a parameter box", [](TFormaEditor& e) { e.ComboBoxInsel_DClick(); }, true, true},
      {"Enter in a parameter box",
       [](TFormaEditor& e) {
         int key = ui::VK_RETURN;
         e.ComboBoxInsel_DKeyDown(key);
       },
       true, true},
      {"another key in a parameter box",
       [](TFormaEditor& e) {
         int key = 'A';
         e.ComboBoxInsel_DKeyDown(key);
       },
       false, false},
      {"the view", [](TFormaEditor& e) { e.ComboBoxViewClick(); }, true, true},
      {"the view while disabled",
       [](TFormaEditor& e) {
         e.ComboBoxView.Enabled = false;
         e.ComboBoxViewClick();
       },
       false, false},
      {"the kind button", [](TFormaEditor& e) { e.SpeedButtonInselTypClick(); }, true, true},
      {"a double click on the panel", [](TFormaEditor& e) { e.GroupBoxInselDblClick(); }, false, true},
      {"Esc",
       [](TFormaEditor& e) {
         // Idle, a mouse move since the last press is what Esc takes back.
         e.MousePoint = {e.PressPoint.x + 1, 0};
         int key = ui::VK_ESCAPE;
         e.FormKeyDown(key);
       },
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Panel p;
    p.editor.ComboBoxView.ItemIndex = 2;
    p.Open(kPocket, kPocketItems, [&] {
      const std::string done = p.editor.GroupBoxInsel.Caption;
      ASSERT_NE(done, "???");
      p.editor.ComboBoxView.ItemIndex = 2;
      c.use(p.editor);
      EXPECT_EQ(p.world.Platform.timerArmed(p.editor.TimerInsel), c.arms);
      if (c.arms) {
        EXPECT_EQ(p.editor.ComboBoxView.ItemIndex, c.name == std::string("Обработать") ? 0 : 2);
      }
      p.world.Platform.advance(100);
      ASSERT_TRUE(p.editor.Visible());

      p.editor.ComboBoxView.Enabled = true;
      p.editor.ComboBoxView.ItemIndex = 0;
      // The control is used at the third pump of the hatching (the
      // compilation pumps too).
      int hatchingPumps = 0;
      for (int n = 1; n <= 400; ++n)
        p.world.Platform.onPump(p.world.Platform.PumpCount + n, [&] {
          if (Application.BusyFlag == 0 || ++hatchingPumps != 3) return;
          EXPECT_TRUE(p.editor.GroupBoxInselWaitCursor);
          EXPECT_FALSE(p.editor.ButtonInselSave.Enabled) << "the result it would store is gone";
          c.use(p.editor);
        });
      p.editor.ComboBoxInsel_DClick();
      p.Run();
      EXPECT_GE(hatchingPumps, 3);
      EXPECT_EQ(Application.BusyFlag, 0);
      EXPECT_FALSE(p.editor.GroupBoxInselWaitCursor);
      EXPECT_FALSE(p.world.Platform.timerArmed(p.editor.TimerInsel));
      if (c.cancels) {
        EXPECT_EQ(p.editor.GroupBoxInsel.Caption, "???");
        EXPECT_EQ(p.insel.ResultElements.Count(), 0);
        EXPECT_GT(p.insel.OffsetElements.Count(), 0) << "the offsets stay to be seen";
        EXPECT_FALSE(p.editor.ButtonInselSave.Enabled);
      } else {
        EXPECT_EQ(p.editor.GroupBoxInsel.Caption, p.CountsCaption());
        EXPECT_NE(p.editor.GroupBoxInsel.Caption, "???");
      }
      p.editor.ButtonInselCloseClick();
    });
    EXPECT_FALSE(p.editor.Visible());
    EXPECT_EQ(p.insel.ResultElements.Count(), 0);
  }
}

// A tick of the run's timer that comes while the hatching pumps (the timer
// was armed before the run) leaves the running lists alone and runs afterwards.
TEST(IslandPanel, ATickDuringTheHatchingRunsAfterIt) {
  Panel p;
  p.Open(kPocket, kPocketItems, [&] {
    const std::string caption = p.editor.GroupBoxInsel.Caption;
    int ticks = 0;
    for (int n = 1; n <= 400; ++n)
      p.world.Platform.onPump(p.world.Platform.PumpCount + n, [&] {
        if (Application.BusyFlag == 0 || ++ticks != 2) return;
        const int offsets = p.insel.OffsetElements.Count();
        p.editor.TimerInselTimer();
        EXPECT_EQ(p.insel.OffsetElements.Count(), offsets);
        EXPECT_NE(Application.BusyFlag, 0);
        EXPECT_TRUE(p.world.Platform.timerArmed(p.editor.TimerInsel));
      });
    p.editor.ComboBoxInsel_DClick();
    p.Run();
    EXPECT_GE(ticks, 2);
    EXPECT_EQ(p.editor.GroupBoxInsel.Caption, caption);
    p.Run();
    EXPECT_EQ(p.editor.GroupBoxInsel.Caption, caption);
  });
}

TEST(IslandPanel, SaveStoresTheResultInTheFirstFreeSlotAndCloses) {
  Panel p;
  p.geom.ContourTexts[1] = {"g40", "x0 y0", "x5"};
  p.Open(kPocket, kPocketItems, [&] {
    ASSERT_TRUE(p.editor.ButtonInselSave.Enabled);
    const auto result = p.Result();
    p.editor.ButtonInselSaveClick();
    EXPECT_FALSE(p.editor.Visible());
    EXPECT_EQ(p.insel.ResultElements.Count(), 0);
    // The store holds the result as contour 1, element for element.
    ASSERT_EQ(p.geom.ElementCount, static_cast<int>(result.size()));
    for (int i = 1; i <= p.geom.ElementCount; ++i) {
      const auto& e = *p.geom.Element(i);
      EXPECT_EQ(e.Contour, 1);
      EXPECT_EQ(e.ElementType, result[static_cast<std::size_t>(i - 1)].ElementType);
      EXPECT_EQ(e.Geometry, result[static_cast<std::size_t>(i - 1)].Geometry);
      EXPECT_EQ(e.Extra, 0) << "a flat contour";
    }
  });
  EXPECT_EQ(std::count(p.commands.Codes.begin(), p.commands.Codes.end(), CmdProjectModified), 1);
  // A milling contour without offset.
  const Lines saved = p.geom.ContourTexts[2];
  ASSERT_GE(saved.size(), 2u);
  EXPECT_EQ(saved[1], "g40");
  // The stored text compiles back to the path.
  std::string error;
  p.geom.StartInContourOne = 1;
  ASSERT_EQ(p.geom.CompileContours(saved, error), CompileStatus::Done);
  EXPECT_EQ(error, "");
  EXPECT_GT(p.geom.ElementCount, 0);
}

TEST(IslandPanel, SaveWithoutAFreeSlotKeepsEverything) {
  Panel p;
  p.Open(kPocket, kPocketItems, [&] {
    for (int n = 1; n <= 253; ++n) p.geom.ContourTexts[static_cast<std::size_t>(n)] = {"g40", "x0 y0", "x" + std::to_string(n)};
    const auto slots = p.geom.ContourTexts;
    const std::string caption = p.editor.GroupBoxInsel.Caption;
    const int results = p.insel.ResultElements.Count();
    const int compiled = TFormaEditor::CompiledElementCount();
    p.world.Platform.answerMessage(ui::idOk);
    p.editor.ButtonInselSaveClick();
    ASSERT_EQ(p.world.Platform.AskedLog.size(), 1u);
    EXPECT_EQ(p.world.Platform.AskedLog[0].text, p.settings.Messages.NoFreeContour);
    EXPECT_FALSE(p.settings.Messages.NoFreeContour.empty());
    EXPECT_TRUE(p.editor.Visible());
    EXPECT_TRUE(p.editor.ButtonInselSave.Enabled);
    EXPECT_EQ(p.editor.GroupBoxInsel.Caption, caption);
    EXPECT_EQ(p.insel.ResultElements.Count(), results);
    EXPECT_EQ(TFormaEditor::CompiledElementCount(), compiled);
    EXPECT_EQ(p.geom.ContourTexts, slots);
    EXPECT_EQ(std::count(p.commands.Codes.begin(), p.commands.Codes.end(), CmdProjectModified), 0);
    p.editor.ButtonInselCloseClick();
  });
  EXPECT_FALSE(p.editor.Visible());
}

}  // namespace editor_insel_test
