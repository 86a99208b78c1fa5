// The sketch window's controls: every one under its name with a handler or
// the work that gives it one, the filter menus, keys, closing and a picture.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <cstdlib>
#include <map>
#include <set>

#include "sketch/sketch_window.h"
#include "sketch_forms.h"
#include "ui/keys.h"
#include "ui/qt/window_parts.h"

namespace sketch_shell_window_test {

using namespace sketchtest;

// Controls that act otherwise: held zoom buttons, the fit field that fits
// as it is typed, the buttons that open the filter menus, the toggle that
// only the main window reads, the focus field, a button of an action, the
// toggle that only the ISO export reads.
const std::set<std::string> kOtherwiseBound = {
    "SpeedButtonWindowMinus", "SpeedButtonWindowPlus", "Edit", "SpeedButtonView", "SpeedButtonEnabled",
    "SpeedButtonParent", "SpeedButtonCursor", "EditFocus", "PFormatIsoAll"};

bool Operable(QObject* control) {
  if (auto* a = qobject_cast<QAction*>(control)) return !a->menu() && !a->isSeparator();
  return qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control) ||
         qobject_cast<QLineEdit*>(control) || qobject_cast<QScrollBar*>(control);
}

struct ShellWindow : SketchForms {
  TFormaSketchWindow window{sketch};
  ShellWindow() {
    window.resize(1000, 700);
    window.show();
  }
  ~ShellWindow() { window.hide(); }
  void Key(QObject* to, int key, QEvent::Type type = QEvent::KeyPress) {
    QKeyEvent e(type, key, Qt::NoModifier);
    QApplication::sendEvent(to, &e);
  }
};

TEST(SketchShellWindow, EveryControlHasAHandler) {
  ShellWindow w;
  std::set<std::string> handled;
  for (const auto& [name, handler] : TFormaSketch::Handlers()) handled.insert(name);
  std::set<std::string> waiting;
  for (QObject* control : w.window.findChildren<QObject*>()) {
    const std::string name = control->objectName().toStdString();
    if (name.empty() || name.starts_with("qt_") || !Operable(control) || handled.contains(name) ||
        kOtherwiseBound.contains(name))
      continue;
    waiting.insert(name);
  }
  for (const std::string& name : waiting) ADD_FAILURE() << name << " has no handler";
}

TEST(SketchShellWindow, ShortcutsAndTheLayoutStandAsDesigned) {
  ShellWindow w;
  const std::map<std::string, QString> shortcuts = {
      {"PCreateBlockPoint", "Ctrl+1"}, {"PCreateBlockCircle", "Ctrl+2"}, {"PCreateBlockDirect", "Ctrl+3"},
      {"PCreateBlockSave", "Ctrl+4"},  {"PCreateBlockCopy", "Ctrl+5"},   {"ActionEdit", "Alt+E"},
      {"PEdit", "Alt+Q"},              {"PEditCopy", "Alt+W"},           {"PParall_X", "Alt+X"},
      {"PParall_Y", "Alt+Y"},          {"PCopy", "Alt+D"},               {"ActionClear", "Del"},
      {"ActionAbort", "Ctrl+Z"}};
  for (const auto& [name, keys] : shortcuts) {
    auto* action = w.window.findChild<QAction*>(QString::fromStdString(name));
    ASSERT_NE(action, nullptr) << name;
    EXPECT_EQ(action->shortcut().toString(), keys) << name;
  }
  EXPECT_GE(w.window.minimumWidth(), 800);
  EXPECT_GE(w.window.minimumHeight(), 480);
  auto tool = [&](const char* name) { return w.window.findChild<QAbstractButton*>(name); };
  EXPECT_FALSE(tool("SpeedButtonParent")->isVisible());
  EXPECT_TRUE(tool("SpeedButtonParent")->isChecked());
  EXPECT_FALSE(tool("SpeedButtonAbort")->isEnabled());
  EXPECT_FALSE(tool("SpeedButtonCursor")->isEnabled());
  EXPECT_EQ(tool("SpeedButtonWindow")->size(), QSize(60, 40));
  // The colour button stands right of every other tool button.
  EXPECT_GT(tool("SpeedButtonColor")->x(), tool("SpeedButtonCursor")->x());
  EXPECT_EQ(w.window.findChild<QLineEdit*>("Edit")->toolTip(), "x1 y1 x2 y2");
  EXPECT_FALSE(w.window.findChild<QWidget*>("GroupBoxColor")->isVisible());
  EXPECT_FALSE(w.window.findChild<QWidget*>("GroupBoxScan")->isVisible());
}

TEST(SketchShellWindow, KeysReachTheFormAndTheEmbeddedWindowKeepsItsPlace) {
  ShellWindow w;
  TFormaSketch& s = w.sketch;
  auto* edit = w.window.findChild<QLineEdit*>("Edit");
  w.Key(edit, Qt::Key_Control);
  EXPECT_EQ(s.LastKey, ui::VK_CONTROL);
  w.Key(edit, Qt::Key_Control, QEvent::KeyRelease);
  EXPECT_EQ(s.LastKey, 0);

  s.SetSketchEmbeddedMode();
  // The language change that embeds the window repaints it next.
  s.Repaint();
  // A shown window is never re-flagged: it stays shown, and the embedded
  // flags are its own from its next show on.
  EXPECT_TRUE(ui::qt::OwnWindowFlags(w.window) & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(w.window.isVisible());
  w.window.hide();
  s.Show();
  EXPECT_TRUE(w.window.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(w.window.isVisible());
  EXPECT_TRUE(w.window.findChild<QAbstractButton*>("SpeedButtonParent")->isVisible());
  EXPECT_FALSE(w.window.findChild<QWidget*>("ComboBoxLanguage")->isVisible());
}

TEST(SketchShellWindow, ClosingAModifiedSketchAsksAndNoKeepsTheWindow) {
  ShellWindow w;
  w.sketch.Modified = true;
  w.world.Platform.answerMessage(ui::idNo);
  w.window.close();
  EXPECT_TRUE(w.window.isVisible());
  EXPECT_EQ(w.Asked(), w.settings.Messages.ProjectChangedQuit);
  w.sketch.SetSketchEmbeddedMode();
  w.window.close();
  EXPECT_FALSE(w.window.isVisible());
}

TEST(SketchShellWindow, AFilterItemOpensItsMenuAgainUnderItsButton) {
  ShellWindow w;
  w.Add(0, 1, {-50, 0, 50, 0, 0});
  w.sketch.Repaint();
  w.window.findChild<QAction*>("ViewLine")->trigger();
  EXPECT_TRUE(w.sketch.ViewLine.Checked);
  QApplication::processEvents();
  QMenu* menu = w.window.showMenu();
  EXPECT_TRUE(menu->isVisible());
  auto* button = w.window.findChild<QAbstractButton*>("SpeedButtonView");
  EXPECT_EQ(menu->pos(), button->mapToGlobal(QPoint(0, button->height())));
  menu->hide();
}

// A picture of the window with a small sketch and both menus open.
TEST(SketchShellWindow, Picture) {
  const char* dir = std::getenv("ZARNO_GRAB_DIR");
  if (!dir) GTEST_SKIP() << "ZARNO_GRAB_DIR names no folder";
  ShellWindow w;
  w.Add(0, 1, {-80, -30, 80, -30, 0});
  w.Add(0, 2, {0, 0, 40, 0, 3.14159});
  w.Add(1, 1, {-60, 20, -20, 40, 0});
  w.sketch.ActionReferensExecute();
  // The view draws from the first processed mouse move on.
  for (QPoint at : {QPoint(300, 400), QPoint(310, 410)}) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w.window.canvas()->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w.window.canvas(), &move);
  }
  w.sketch.Repaint();
  QApplication::processEvents();
  QImage picture = w.window.grab().toImage();
  QPainter p(&picture);
  QMenu* popup = w.window.popupMenu();
  popup->popup(w.window.mapToGlobal(QPoint(500, 300)));
  QApplication::processEvents();
  p.drawImage(w.window.mapFromGlobal(popup->pos()), popup->grab().toImage());
  QMenu* shown = w.window.showMenu();
  auto* button = w.window.findChild<QAbstractButton*>("SpeedButtonView");
  shown->popup(button->mapToGlobal(QPoint(0, button->height())));
  QApplication::processEvents();
  p.drawImage(w.window.mapFromGlobal(shown->pos()), shown->grab().toImage());
  p.end();
  popup->hide();
  shown->hide();
  picture.save(QString(dir) + "/sketch_shell.png");
}

}  // namespace sketch_shell_window_test
