// The main window's widget: its controls, which of them still wait for the
// command that gives them their behaviour, the hooks that wait for their
// targets, its texts by language, and its look.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <type_traits>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/settings_form.h"
#include "core/window_texts.h"
#include "dxf/dxf_form.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_window.h"
#include "model3d/model_form.h"
#include "ncoutput/stringgrid_form.h"
#include "sketch/sketch_form.h"
#include "support/main_window_world.h"
#include "support/world.h"

namespace main_window_test {

// Controls of the main window that have no handler yet, with what gives them
// one. Whoever builds a handler removes its entry.
const std::map<std::string, std::string> kPendingControls = {
    {"ButtonModalSave", "a command that nothing asks for yet"},
};

// Controls that only run an action (a menu item or a button bound to it),
// and toggles that only the mouse handlers read.
const std::set<std::string> kBoundToActions = {"FilesOpen",        "PManager",           "PKonturVisible",
                                               "SpeedButtonDirect", "SpeedButtonKonturSave", "SpeedButtonBuferRadius",
                                               "SpeedButtonRotZ", "ButtonActionRadius"};

// Edits whose text the form reads when it needs it (their keys reach the
// form through the window).
const std::set<std::string> kReadByTheForm = {"LabeledEditComment", "LabeledEditCount", "LabeledEditDiametr"};

// Buttons that act while held: pressing and releasing call the form.
const std::set<std::string> kHeldButtons = {"SpeedButtonMinus", "SpeedButtonPlus", "SpeedButtonRotX", "ButtonRapid2"};

bool Operable(QObject* control) {
  if (auto* a = qobject_cast<QAction*>(control)) return !a->menu() && !a->isSeparator();
  return qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control) ||
         qobject_cast<QLineEdit*>(control) || qobject_cast<QScrollBar*>(control);
}

TEST(MainWindowControls, EveryControlWithoutAHandlerIsListedWithWhatFillsIt) {
  World world;
  TForma& main = world.create<TForma>();
  TFormaWindow window(main);
  std::set<std::string> handled;
  for (const auto& [name, handler] : TForma::Handlers()) handled.insert(name);

  std::set<std::string> waiting;
  for (QObject* control : window.findChildren<QObject*>()) {
    const std::string name = control->objectName().toStdString();
    if (name.empty() || name.starts_with("qt_") || !Operable(control) || handled.contains(name) || kBoundToActions.contains(name) ||
        kHeldButtons.contains(name) || kReadByTheForm.contains(name))
      continue;
    waiting.insert(name);
  }
  for (const std::string& name : waiting) EXPECT_TRUE(kPendingControls.contains(name)) << name << " has no handler";
  for (const auto& [name, filler] : kPendingControls) {
    EXPECT_TRUE(waiting.contains(name)) << name << " is no longer waiting for " << filler;
    EXPECT_FALSE(handled.contains(name)) << name;
  }
}

TEST(MainWindowControls, EveryMappedControlExists) {
  World world;
  TForma& main = world.create<TForma>();
  TFormaWindow window(main);
  int mapped = 0;
  for (const WindowText& t : WindowTextMap()) {
    if (t.Window != "TForma") continue;
    ++mapped;
    EXPECT_TRUE(main.Controls.contains(t.Control)) << t.Control;
  }
  EXPECT_EQ(mapped, 191);
}

TEST(MainWindowControls, TogglesWriteTheirStateIntoTheForm) {
  World world;
  TForma& main = world.create<TForma>();
  TFormaWindow window(main);
  for (const char* name : {"SpeedButtonEnabledKontur", "SpeedButtonForm"}) {
    auto* b = window.findChild<QAbstractButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    b->click();
  }
  EXPECT_TRUE(main.SpeedButtonEnabledKontur.Checked);
  EXPECT_TRUE(main.SpeedButtonForm.Checked);
  // The grid button is a plain button: it asks for the grid instead.
  auto* grid = window.findChild<QAbstractButton*>("SpeedButtonGrid");
  ASSERT_NE(grid, nullptr);
  EXPECT_FALSE(grid->isCheckable());
  window.findChild<QAction*>("ActionDiametr")->trigger();
  EXPECT_TRUE(main.ActionDiametr.Checked);
}

TEST(MainWindowLook, ShowsTheTextsOfTheLanguage) {
  World world;
  TForma& main = world.create<TForma>();
  TFormaWindow window(main);
  world.create<TFormaDaten>();
  world.create<TFormaGeom>();
  world.create<TFormaStringGrid>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  world.Platform.advance(1000);
  struct Case {
    int language;
    const char* open;
    const char* table;
  } cases[] = {{1, "Open", "Geometry"}, {0, "Öffnen", "Geometrie"}, {2, "Открыть", "Геометрия"}};
  for (const Case& c : cases) {
    settings.SetLanguage(c.language);
    EXPECT_EQ(window.findChild<QAction*>("FilesOpen")->text().toStdString(), c.open);
    auto* table = window.findChild<QAbstractButton*>("SpeedButtonTable");
    EXPECT_EQ(table->text().toStdString(), c.table);
    EXPECT_EQ(table->toolTip().toStdString(), c.table);
    EXPECT_EQ(window.findChild<QComboBox*>("ComboBoxLanguage")->currentIndex(), c.language);
  }
  // With a project the side panels show; the window is drawn for a look
  // when ZARNO_MAIN_PNG names a file.
  main.PanelRight.Visible = true;
  main.PanelLeft.Visible = true;
  settings.SetLanguage(1);
  window.resize(1280, 800);
  window.QMainWindow::show();
  main.Repaint();
  // The paint's command states reach the controls once the paint is over.
  window.grab();
  QCoreApplication::processEvents();
  if (const char* png = std::getenv("ZARNO_MAIN_PNG")) {
    window.grab().save(png);
    auto* menu = window.findChild<QMenu*>("PopupMenuDefault");
    menu->adjustSize();
    menu->grab().save(QString(png).replace(".png", "-popup.png"));
    for (const char* sub : {"PKonturCreateElement", "PDxf", "PKonturVisuel", "PMess"}) {
      auto* m = window.findChild<QMenu*>(sub);
      m->adjustSize();
      m->grab().save(QString(png).replace(".png", QString("-%1.png").arg(sub)));
    }
    auto* files = window.findChild<QMenu*>("Files");
    files->adjustSize();
    files->grab().save(QString(png).replace(".png", "-files.png"));
  }
  EXPECT_TRUE(window.findChild<QWidget*>("PanelRight")->isVisible());
  EXPECT_GE(main.BitmapWidth, 800);
}

// File, Show NC programs through the menu item: the program drawn over the
// fitted view; saved for a look when ZARNO_NC_PNG names a file.
TEST(MainWindowControls, TheMenuItemShowsAnNcProgram) {
  World world;
  TForma& main = world.create<TForma>();
  TFormaWindow window(main);
  world.create<TFormaDaten>();
  world.create<TFormaGeom>();
  world.create<TFormaStringGrid>();
  world.create<TFormaSettings>().SetLanguage(1);
  world.Platform.advance(1000);
  window.resize(1280, 800);
  window.QMainWindow::show();
  for (const char* file : {"pocket_cycles.nc", "turning.nc"}) {
    world.Platform.answerFile(std::string(ZARNO_TEST_DATA) + "/ncreader/" + file);
    window.findChild<QAction*>("ViewProgram")->trigger();
    EXPECT_GT(main.ProgramElementCount, 2) << file;
    EXPECT_NE(main.ViewScale, 1) << file;
    if (const char* png = std::getenv("ZARNO_NC_PNG"))
      window.grab().save(QString(png).replace(".png", QString("-%1.png").arg(file)));
  }
  EXPECT_EQ(main.NcProgramKind, 2);
}

TEST(MainWindowControls, HeldZoomButtonsZoomUntilReleased) {
  World world;
  TForma& main = world.create<TForma>();
  TFormaWindow window(main);
  // The tilt button zooms in the mode of its tag.
  main.SpeedButtonRotX.Tag = 2;
  const struct {
    const char* name;
    int mode;
  } cases[] = {{"SpeedButtonPlus", 1}, {"SpeedButtonMinus", 2}, {"SpeedButtonRotX", 2}};
  for (const auto& c : cases) {
    auto* b = window.findChild<QAbstractButton*>(c.name);
    ASSERT_NE(b, nullptr) << c.name;
    emit b->pressed();
    EXPECT_EQ(main.AutoZoom, c.mode) << c.name;
    EXPECT_TRUE(world.Platform.timerArmed(main.Timer)) << c.name;
    emit b->released();
    EXPECT_EQ(main.AutoZoom, 0) << c.name;
    EXPECT_FALSE(world.Platform.timerArmed(main.Timer)) << c.name;
  }
}

// The main window shown, with keys and mouse clicks sent to it.
struct PaintedWindow : MainWindowWorld {
  QWidget* view = window.findChild<QWidget*>("View");

  PaintedWindow() { Show(); }
  void Key(QEvent::Type type, int key, bool autoRepeat = false) {
    QKeyEvent e(type, key, key == Qt::Key_Control ? Qt::ControlModifier : Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : view, &e);
  }
  void Mouse(QEvent::Type type, QPoint at) {
    QMouseEvent e(type, at, view->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &e);
  }
};

// The paint sets the commands' states; the controls show them once the
// paint is over, never while it runs.
TEST(MainWindowPaint, TheControlsShowThePaintsStatesAfterThePaint) {
  PaintedWindow w;
  auto* typ0 = w.window.findChild<QAbstractButton*>("SpeedButtonTyp0");
  auto* save = w.window.findChild<QAbstractButton*>("SpeedButtonKonturSave");
  auto* direct = w.window.findChild<QAbstractButton*>("SpeedButtonDirect");
  w.window.grab();
  QCoreApplication::processEvents();
  EXPECT_FALSE(typ0->isEnabled());
  EXPECT_FALSE(save->isEnabled());
  EXPECT_FALSE(direct->isEnabled());

  ASSERT_TRUE(w.main.AddBufferElement());
  w.main.CurrentBufferElement->ElementType = 1;
  w.main.CurrentBufferElement->Geometry = {0, 0, 10, 0, 0};
  w.view->repaint();
  EXPECT_TRUE(w.main.SpeedButtonTyp0.Enabled);
  EXPECT_FALSE(typ0->isEnabled());
  QCoreApplication::processEvents();
  EXPECT_TRUE(typ0->isEnabled());
  EXPECT_TRUE(save->isEnabled());
  EXPECT_TRUE(direct->isEnabled());

  // A view tool down shows the hand over the view.
  w.main.SpeedButtonZoom.Checked = true;
  w.view->repaint();
  QCoreApplication::processEvents();
  EXPECT_EQ(w.view->cursor().shape(), Qt::PointingHandCursor);
  if (const char* png = std::getenv("ZARNO_MAIN_BUFFER_PNG")) w.window.grab().save(png);
}

TEST(MainWindowPaint, KeysReachTheFormWhicheverControlHasTheFocus) {
  PaintedWindow w;
  // The view has the keyboard focus exactly while it has it.
  w.view->setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.main.EditFocusFocused);
  auto* edit = w.window.findChild<QLineEdit*>("EditGeomBuf");
  ASSERT_NE(edit, nullptr);
  w.main.PanelGeomBuf.Visible = true;
  w.main.Repaint();
  edit->setFocus();
  QCoreApplication::processEvents();
  EXPECT_FALSE(w.main.EditFocusFocused);

  // Space over the view takes the focus to the input line.
  w.view->setFocus();
  w.Key(QEvent::KeyPress, Qt::Key_Space);
  EXPECT_EQ(w.main.PressedKey, ui::VK_SPACE);
  w.Key(QEvent::KeyRelease, Qt::Key_Space);
  EXPECT_EQ(w.main.PressedKey, ui::VK_NONE);
  EXPECT_EQ(QApplication::focusWidget(), edit);

  // Esc in the input line still runs the form's chain.
  w.geom.PreviewText = {"x5"};
  w.Key(QEvent::KeyPress, Qt::Key_Escape);
  EXPECT_TRUE(w.geom.PreviewText.empty());
  w.Key(QEvent::KeyRelease, Qt::Key_Escape);

  // A held Ctrl: its repeats send no key-up, so the key stays pressed.
  w.Key(QEvent::KeyPress, Qt::Key_Control);
  w.Key(QEvent::KeyRelease, Qt::Key_Control, true);
  EXPECT_EQ(w.main.PressedKey, ui::VK_CONTROL);
  w.Key(QEvent::KeyRelease, Qt::Key_Control);
  EXPECT_EQ(w.main.PressedKey, ui::VK_NONE);
}

TEST(MainWindowPaint, ClicksAndLeavingTheWindowReachTheForm) {
  PaintedWindow w;
  w.main.StatusBar.Tag = 1;
  w.main.PanelParam.Visible = true;
  w.Mouse(QEvent::MouseButtonPress, {600, 400});
  w.Mouse(QEvent::MouseButtonRelease, {600, 400});
  EXPECT_EQ(w.main.StatusBar.Tag, 0);
  EXPECT_FALSE(w.main.PanelParam.Visible);

  w.main.Picked.PointX = 7;
  w.main.Picked.PointY = 8;
  w.Mouse(QEvent::MouseButtonDblClick, {600, 400});
  EXPECT_EQ(w.main.Picked.PoleX, 7);
  EXPECT_EQ(w.main.Picked.PoleY, 8);
  w.Mouse(QEvent::MouseButtonRelease, {600, 400});

  // The panel open and idle, as "Симулировать" ("Simulate") leaves it.
  w.main.PanelOption.Visible = true;
  w.main.ButtonNext.Enabled = false;
  QEvent leave(QEvent::WindowDeactivate);
  QApplication::sendEvent(&w.window, &leave);
  // The panel's abort ran: idle, it closes the panel.
  EXPECT_FALSE(w.main.PanelOption.Visible);
  EXPECT_TRUE(w.main.GroupBoxOption.Visible);
  w.main.MouseMoved = true;
  QEvent back(QEvent::WindowActivate);
  QApplication::sendEvent(&w.window, &back);
  EXPECT_FALSE(w.main.MouseMoved);
}

}  // namespace main_window_test
