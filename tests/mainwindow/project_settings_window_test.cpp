// The project settings window's widget: typing into the memo, the keys it
// takes, the wheel and its look.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QWheelEvent>
#include <cstdlib>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/settings_form.h"
#include "mainwindow/main_form.h"
#include "mainwindow/project_settings_form.h"
#include "mainwindow/project_settings_window.h"
#include "ncoutput/stringgrid_form.h"
#include "support/world.h"

namespace project_settings_window_test {

// Members initialise in declaration order, so the window is built over the already created form
// and memo is found by object name only after the window exists; reordering them would leave memo
// null.
struct SettingsWorld {
  World world;
  TForma& main = world.create<TForma>();
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaStringGrid& grid = world.create<TFormaStringGrid>();
  TFormaProjectSettings& form = world.create<TFormaProjectSettings>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  TFormaProjectSettingsWindow window{form};
  QPlainTextEdit* memo = window.findChild<QPlainTextEdit*>("MemoParam");

  // Clears the global pointer so no later test reaches a destroyed main window.
  ~SettingsWorld() { FormaProgram = nullptr; }
  SettingsWorld() {
    // The process table reaches the main window's tool path through it.
    FormaProgram = &main;
    // Choosing the milling process type and then clearing ProjectModified gives every test an
    // unmodified milling project.
    world.Platform.advance(1000);
    main.ProcessTypMillClick();
    main.ProjectModified = false;
  }
};

TEST(ProjectSettingsWidget, TypingChangesTheSettingsAndLoadingDoesNot) {
  SettingsWorld w;
  ASSERT_NE(w.memo, nullptr);
  w.main.SpeedButtonSettingsClick();
  EXPECT_EQ(w.memo->toPlainText().toStdString(), "x1=-100\nx2=100\ny1=-75\ny2=75\nz1=-30\nz2=2");
  // Loading the project's settings into the memo must not mark the project modified.
  EXPECT_FALSE(w.main.ProjectModified);
  w.memo->selectAll();
  // Replacing the whole text writes each memo line into ProjectSettingsList and marks the project
  // modified.
  w.memo->insertPlainText("fa 0 0 90");
  EXPECT_EQ(w.main.ProjectSettingsList, std::vector<std::string>{"fa 0 0 90"});
  EXPECT_TRUE(w.main.ProjectModified);
  w.memo->clear();
  // An emptied memo is stored as the single line "...", not as an empty list.
  EXPECT_EQ(w.main.ProjectSettingsList, std::vector<std::string>{"..."});
}

TEST(ProjectSettingsWidget, DelDeletesNothingAndEscHides) {
  SettingsWorld w;
  w.window.show();
  w.memo->setPlainText("abc");
  w.memo->moveCursor(QTextCursor::Start);
  w.memo->setFocus();
  auto press = [&](int key) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w.memo, &e);
  };
  // The window swallows Delete, so the text stays "abc" with the cursor at its start.
  press(Qt::Key_Delete);
  EXPECT_EQ(w.memo->toPlainText().toStdString(), "abc");
  // Escape hides the window rather than editing the memo.
  press(Qt::Key_Escape);
  EXPECT_FALSE(w.window.isVisible());
}

TEST(ProjectSettingsWidget, CtrlWheelChangesTheFontWithinItsLimits) {
  SettingsWorld w;
  w.window.show();
  auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
    QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.memo->viewport(), &e);
  };
  // One notch towards the user with Ctrl sets the memo font to 12 points.
  wheel(-120, Qt::ControlModifier);
  EXPECT_EQ(w.memo->font().pointSize(), 12);
  // Without Ctrl the wheel only scrolls, so MemoFontSize stays 12.
  wheel(120, Qt::NoModifier);
  EXPECT_EQ(w.form.MemoFontSize, 12);
  // Two notches away with Ctrl take the font down to 10 points.
  wheel(120, Qt::ControlModifier);
  wheel(120, Qt::ControlModifier);
  EXPECT_EQ(w.memo->font().pointSize(), 10);
}

TEST(ProjectSettingsWidget, ActivIsAToggleThatRearmsTheRepaint) {
  SettingsWorld w;
  auto* activ = w.window.findChild<QToolButton*>("SpeedButtonActiv");
  ASSERT_NE(activ, nullptr);
  // The timer is stopped first, so timerArmed can only be true if the click rearmed it.
  w.main.TimerRepaint.stop();
  activ->click();
  EXPECT_TRUE(w.form.SpeedButtonActiv.Checked);
  EXPECT_TRUE(w.world.Platform.timerArmed(w.main.TimerRepaint));
  // Toggling transformation is a view change and leaves the project unmodified.
  EXPECT_FALSE(w.main.ProjectModified);
  activ->click();
  EXPECT_FALSE(w.form.SpeedButtonActiv.Checked);
}

TEST(ProjectSettingsWidget, ShowsTheTextsOfTheLanguage) {
  SettingsWorld w;
  struct Case {
    int language;
    const char* activ;
  } cases[] = {{1, "Activate transformation"}, {0, "Transformation aktivieren"}, {2, "Активировать трансформацию"}};
  for (const Case& c : cases) {
    w.settings.SetLanguage(c.language);
    // refresh is needed after SetLanguage to reapply the button texts.
    w.window.refresh();
    EXPECT_EQ(w.window.findChild<QToolButton*>("SpeedButtonActiv")->text().toStdString(), c.activ);
  }
  w.settings.SetLanguage(1);
  w.main.SpeedButtonSettingsClick();
  w.window.refresh();
  w.window.show();
  // A screenshot is saved only when the environment variable names a file.
  if (const char* png = std::getenv("ZARNO_PROJECT_SETTINGS_PNG")) w.window.grab().save(png);
  EXPECT_GE(w.window.width(), 360);
}

}  // namespace project_settings_window_test
