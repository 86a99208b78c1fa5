// Every shortcut of the DXF window, pressed on the running window, runs its
// command; "Выбрать область" ("Select area") opens the area menu and its modes act.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <optional>
#include <string>

#include "core/input_form.h"
#include "dxf/dxf_window.h"
#include "dxf_view_helpers.h"
#include "shown_window.h"
#include "support/input_answer.h"

namespace dxf_shortcuts_window_test {

struct ShortcutWorld : dxfviewtest::DxfWorld {
  TFormaInput& input = world.create<TFormaInput>();
  InputQuestion asked{world.Platform, input};
};

struct Window : dxfwindowtest::ShownWindow<ShortcutWorld, TFormaDxfWindow> {
  // Two lines alike, a third touching the first, a hole and two texts,
  // fitted and shown.
  Window() {
    Line(0, 0, 10, 0);      // 1
    Line(20, 0, 30, 0);     // 2
    Line(10, 0, 10, 10);    // 3
    Arc(50, 0, 5, 0, 0);    // 4
    // Each text over a line of its own number.
    for (const char* text : {"Hello", "R12"}) {
      dxf.Texts.Append();
      dxf.CurrentText->Text = text;
      dxf.CurrentText->Height = 2;
      dxf.CurrentText->X = 5 + 20 * (dxf.TextCount - 1);
      dxf.CurrentText->Y = 3;
    }
    dxf.AnalyseLoadedDrawing();
    dxf.ActionReferensExecute();
    dxf.Repaint();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
  }
  int HitTexts() const {
    int n = 0;
    for (std::int32_t i = 1; i <= dxf.TextCount; ++i) n += dxf.Texts.at(i)->Mark == 200;
    return n;
  }
};

TEST(DxfShortcuts, EveryShortcutRunsItsCommandInTheRunningWindow) {
  Window w;
  TFormaDxf& f = w.dxf;
  const auto pick = [&f](std::int32_t element) {
    f.Picked = {};
    f.Picked.Index = element;
    f.Picked.Kind = f.Elements.at(element)->ElementType;
    f.Picked.Geometry = f.Elements.at(element)->Geometry;
  };
  // The text searches are offered while the pointer is on a text: it
  // stays picked when Ctrl goes down.
  const auto pickText = [&f, &w](std::int32_t text) {
    w.Point(f.Texts.at(text)->X, f.Texts.at(text)->Y);
    f.Picked = {};
    f.Picked.Index = text;
    f.Picked.Kind = 1;
    f.Picked.Text = f.Texts.at(text)->Text;
  };
  struct Row {
    Qt::Key key;
    Qt::KeyboardModifier modifier;
    const char* action;
    std::function<void()> prepare;
    std::optional<std::string> answer;  // what the command's question is answered; none: it asks nothing
    std::function<bool()> ran;
  };
  bool asks = false;
  const Row rows[] = {
      {Qt::Key_1, Qt::AltModifier, "ActionSearchMuster", [&] { pick(1); }, {},
       [&] { return f.Elements.at(2)->Mark == 200 && f.Elements.at(4)->Mark != 200; }},
      {Qt::Key_2, Qt::AltModifier, "ActionSearchCircle", [&] { f.Picked = {}; }, "D10",
       [&] { return f.Elements.at(4)->Mark == 200; }},
      {Qt::Key_3, Qt::AltModifier, "ActionSearchParam", [&] { f.Picked = {}; }, std::string(), [&] { return asks; }},
      {Qt::Key_4, Qt::AltModifier, "ActionSearchSymmetr", [] {}, {}, [&] { return f.ActionSearchSymmetr.Tag == -1; }},
      {Qt::Key_5, Qt::AltModifier, "ActionSearchDiam", [] {}, {}, [&] { return f.GroupBoxParam.Visible; }},
      {Qt::Key_6, Qt::AltModifier, "ActionSearchCenterElement", [&] { f.Picked.SnapX = 3, f.Picked.SnapY = 4; }, {},
       [&] { return f.ConstructionPoints[0].x == 3 && f.ConstructionPoints[0].y == 4; }},
      {Qt::Key_7, Qt::AltModifier, "ActionSearchPolyline", [&] { pick(1); }, {},
       [&] { return f.Elements.at(3)->Mark == 200; }},
      {Qt::Key_1, Qt::ControlModifier, "ActionSearchText", [&] { pickText(1); }, "ell",
       [&] { return f.Texts.at(1)->Mark == 200 && w.HitTexts() == 1; }},
      {Qt::Key_2, Qt::ControlModifier, "ActionSearchBlock", [&] { pickText(2); }, "r12",
       [&] { return f.Texts.at(2)->Mark == 200 && w.HitTexts() == 1; }},
      {Qt::Key_3, Qt::ControlModifier, "ActionSearchGroup", [&] { pickText(2); }, "R",
       [&] { return f.Texts.at(2)->Mark == 200 && w.HitTexts() == 1; }},
      {Qt::Key_4, Qt::ControlModifier, "ActionSearchEdit", [&] { pickText(1); }, "Bye",
       [&] { return f.Texts.at(1)->Text == "Bye"; }},
      {Qt::Key_X, Qt::AltModifier, "NullInput_X", [&] { f.Picked.SnapX = 20; }, {},
       [&] { return f.Elements.at(2)->Geometry[0] == 0; }},
      {Qt::Key_Y, Qt::AltModifier, "NullInput_Y", [&] { f.Picked.SnapY = 10; }, {},
       [&] { return f.Elements.at(3)->Geometry[3] == 0; }},
      {Qt::Key_Q, Qt::AltModifier, "NullInput", [&] { f.Picked.SnapX = f.Picked.SnapY = 0; }, "x1 y2",
       [&] { return f.Elements.at(3)->Geometry[3] == 2; }},
      {Qt::Key_C, Qt::AltModifier, "NullCenter",
       [&] {
         const auto& g = f.Elements.at(4)->Geometry;
         w.Point(g[0] + g[2], g[1]);
       },
       {}, [&] { return f.Elements.at(4)->Geometry[0] == 0 && f.Elements.at(4)->Geometry[1] == 0; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.action);
    f.CancelDxfOperation();
    row.prepare();
    // A paint sets what the pick allows; the next refresh shows it.
    for (int paint = 0; paint < 2; ++paint) {
      f.Repaint();
      QApplication::processEvents();
    }
    auto* action = w.window.findChild<QAction*>(row.action);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isEnabled());
    EXPECT_EQ(action->shortcut(), QKeySequence(row.modifier | row.key));
    QSignalSpy triggered(action, &QAction::triggered);
    const int modals = w.world.Platform.ModalRuns;
    asks = false;
    if (row.answer) {
      w.world.Platform.expectModal([&](ui::Form&) {
        asks = true;
        AnswerInput(w.input, row.answer->empty() ? std::nullopt : row.answer);
      });
    }
    QTest::keyClick(&w.window, row.key, row.modifier);
    QApplication::processEvents();
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(w.world.Platform.ModalRuns, modals + (row.answer ? 1 : 0));
    EXPECT_TRUE(row.ran());
  }
}

TEST(DxfShortcuts, TheAreaButtonOpensItsMenuAndItsModesAct) {
  Window w;
  auto* button = w.window.findChild<QToolButton*>("SpeedButtonEnabled");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isEnabled());
  auto* menu = w.window.findChild<QMenu*>("PopupMenuEnabled");
  ASSERT_NE(menu, nullptr);
  button->click();
  QApplication::processEvents();
  EXPECT_TRUE(menu->isVisible());
  // "Скрыть область" ("Hide area") checks itself; a frame drawn over the first line then
  // switches it off.
  auto* hide = w.window.findChild<QAction*>("ActionEnabledFalse");
  ASSERT_NE(hide, nullptr);
  hide->trigger();
  menu->hide();
  EXPECT_TRUE(w.dxf.ActionEnabledFalse.Checked);
  w.dxf.AreaCorner1 = {-1, -1};
  w.dxf.AreaCorner2 = {11, 1};
  w.dxf.ApplyDxfArea(0, false);
  EXPECT_EQ(w.dxf.Elements.at(1)->Enabled, 0);
  EXPECT_EQ(w.dxf.Elements.at(2)->Enabled, 1);
  // "Показать все" ("Show all") switches it on again.
  w.window.findChild<QAction*>("ActionEnabledViewAll")->trigger();
  EXPECT_EQ(w.dxf.Elements.at(1)->Enabled, 1);
  // With nothing drawn the button cannot be used.
  w.dxf.ActionClearExecute();
  QApplication::processEvents();
  EXPECT_FALSE(button->isEnabled());
}

}  // namespace dxf_shortcuts_window_test
