// The contour capture window: every control of the translation map, the
// picture on screen, and the mouse, wheel and buttons reaching the form.
// When ZARNO_VIEWER_WINDOW_PNG names a file, the window with a hand-over is
// kept there.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QScrollBar>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QWheelEvent>
#include <cstdlib>
#include <string>

#include "core/window_texts.h"
#include "dxf/viewer_window.h"
#include "shown_window.h"
#include "viewer_test_helpers.h"

namespace viewer_window_test {

using dxfwindowtest::Mouse;
using dxfwindowtest::ShownWindow;
using viewertest::kPi;
using viewertest::ViewerWorld;

// Adds the shown window over the viewer world, so tests can drive the window's widgets and check
// the same viewer and stores.
struct WindowWorld : ShownWindow<ViewerWorld, TFormaViewerWindow> {
  // The hand-over of the feeding windows: a plate with two holes and a slot.
  void HandOver() {
    viewer.ResetCaptureWindow();
    // The plate's four edges, the two holes as pairs of half circles, and the slot's two lines and
    // two arcs give twelve source elements once the repeated edge is removed.
    Line(0, 0, 200, 0), Line(200, 0, 200, 100), Line(200, 100, 0, 100), Line(0, 100, 0, 0);
    Circle(50, 50, 15);
    Circle(150, 50, 15);
    Line(80, 30, 120, 30), Arc(120, 50, 20, -kPi / 2, kPi / 2), Line(120, 70, 80, 70), Arc(80, 50, 20, kPi / 2, 3 * kPi / 2);
    Line(0, 0, 200, 0);  // handed over twice
    Point(100, 90);
    // RemoveDuplicateElements drops the second copy of the bottom edge.
    viewer.RemoveDuplicateElements();
    viewer.ActionReferensExecute();
    viewer.ShowSaveButtons();
    viewer.Repaint();
    // Processing events lets the window pick up the repaint before the test looks at it.
    QApplication::processEvents();
  }
};

TEST(CaptureWindow, EveryControlOfTheMapIsBuilt) {
  WindowWorld w;
  int names = 0;
  // Every map entry for the capture window must name a control of the form, and there are 52 of
  // them.
  for (const WindowText& t : WindowTextMap()) {
    if (t.Window != "TFormaViewer") continue;
    ++names;
    EXPECT_TRUE(w.viewer.Controls.contains(t.Control)) << t.Control;
  }
  EXPECT_EQ(names, 52);
  for (const char* name : {"ToolBarWindow", "PanelTop", "PanelBottom", "PanelScrollBar", "PanelOption",
                           "GroupBoxColor", "PopupMenuDefault", "EditFocus", "StatusBarPanel7"})
    EXPECT_NE(w.window.findChild<QObject*>(name), nullptr) << name;
  // The commands follow the form's enabled states.
  w.Line(0, 0, 10, 10);
  // After a source element is added, the repaint enables the commands, and the Qt action and tool
  // button follow the form's states.
  w.viewer.Repaint();
  EXPECT_TRUE(w.viewer.ActionCreateGeomBlock.Enabled);
  EXPECT_TRUE(w.window.findChild<QAction*>("ActionCreateGeomBlock")->isEnabled());
  EXPECT_TRUE(w.window.findChild<QToolButton*>("SpeedButtonScale")->isEnabled());
}

TEST(CaptureWindow, TheCommandsHaveTheirShortcuts) {
  WindowWorld w;
  const std::pair<const char*, const char*> shortcuts[] = {
      {"ActionCreateGeomPoint", "Alt+1"},        {"ActionCreateGeomCursor", "Alt+2"},
      {"ActionCreateGeomCircleCenter", "Alt+3"}, {"ActionCreateGeomArc", "Alt+4"},
      {"ActionCreateGeomElement", "Alt+5"},      {"ActionCreateGeomCircle", "Alt+6"},
      {"ActionCreateGeomPointX", "Alt+X"},       {"ActionCreateGeomPointY", "Alt+Y"},
      {"ActionEnabledElement", "Shift+1"},       {"ActionEnabledAll", "Shift+2"},
      {"ActionCreateGeomBlock", "Ctrl+1"},       {"ActionCreateGeomBlockDirect", "Ctrl+2"}};
  // Each command must carry the shortcut of its row.
  for (auto [name, keys] : shortcuts) {
    auto* action = w.window.findChild<QAction*>(name);
    ASSERT_NE(action, nullptr) << name;
    EXPECT_EQ(action->shortcut(), QKeySequence(keys)) << name;
  }
}

// Building a contour through the window: the menu commands reach the form,
// the option panel shows while the contour holds elements, and the saved
// contour can be shown.
TEST(CaptureWindow, AContourIsChainedSavedAndShownThroughTheWindow) {
  WindowWorld w;
  w.HandOver();
  QWidget* area = w.Area();
  double sx = 0, sy = 0;
  w.viewer.CaptureToScreen(100, 0, sx, sy);
  // The mouse moves twice to the pixel of (100, 0) on the plate's bottom edge, since the first
  // move after a reset only records it.
  Mouse(area, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(int(sx), int(sy)));
  Mouse(area, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(int(sx), int(sy)));
  // Creating the block from the picked edge chains five contour elements.
  w.window.findChild<QAction*>("ActionCreateGeomBlock")->trigger();
  EXPECT_EQ(w.viewer.ContourElementCount, 5);
  QApplication::processEvents();
  auto* option = w.window.findChild<QWidget*>("PanelOption");
  EXPECT_TRUE(option->isVisible());
  auto* kind = w.window.findChild<QComboBox*>("ComboBoxTyp");
  // setCurrentIndex alone does not emit activated, so the signal is sent by hand, as a user's
  // choice would send it.
  kind->setCurrentIndex(1);
  Q_EMIT kind->activated(1);
  EXPECT_EQ(w.viewer.ComboBoxTyp.ItemIndex, 1);
  // Type 1 enables EditAppr and disables EditBlockListCircle.
  EXPECT_TRUE(w.window.findChild<QLineEdit*>("EditAppr")->isEnabled());
  EXPECT_FALSE(w.window.findChild<QLineEdit*>("EditBlockListCircle")->isEnabled());
  auto* name = w.window.findChild<QLineEdit*>("EditBlockName");
  name->setText("plate");
  // setText does not emit textEdited, so the signal is emitted here.
  Q_EMIT name->textEdited("plate");
  // Only when ZARNO_VIEWER_BUILD_PNG names a file: for the picture the scroll bar points at
  // element 2 and the colour panel is open, and the panel is closed again afterwards.
  if (const char* png = std::getenv("ZARNO_VIEWER_BUILD_PNG")) {
    w.viewer.ScrollBarGeomElem.Visible = true;
    w.viewer.ScrollBarGeomElem.Position = 2;
    w.viewer.SpeedButtonColorClick();
    QApplication::processEvents();
    area->repaint();
    w.window.grab().save(QString::fromUtf8(png));
    w.viewer.SpeedButtonColorClick();
  }
  // Saving empties the contour under construction and stores its text, which begins with %1, the
  // name in brackets and g41.
  w.window.findChild<QPushButton*>("SpeedButtonSave")->click();
  EXPECT_EQ(w.viewer.ContourElementCount, 0);
  ASSERT_FALSE(w.viewer.SavedGeometry.empty());
  EXPECT_EQ(w.viewer.SavedGeometry[0], "%1");
  EXPECT_EQ(w.viewer.SavedGeometry[1], "(plate)");
  EXPECT_EQ(w.viewer.SavedGeometry[2], "g41");
  QApplication::processEvents();
  // With no contour left the option panel hides, while the view editor button is enabled for the
  // saved contour.
  EXPECT_FALSE(option->isVisible());
  auto* show = w.window.findChild<QToolButton*>("SpeedButtonViewEditor");
  EXPECT_TRUE(show->isEnabled());
  show->click();
  EXPECT_TRUE(w.viewer.SpeedButtonViewEditor.Checked);
  // Entering the element scroll bar counts the store's elements.
  auto* scroll = w.window.findChild<QScrollBar*>("ScrollBarGeomElem");
  // An Enter event on the scroll bar sets its Max to the compiled store's element count plus one.
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(scroll, &enter);
  EXPECT_EQ(w.viewer.ScrollBarGeomElem.Max, w.geom.ElementCount + 1);
}

TEST(CaptureWindow, TheColourPanelSetsTheBackground) {
  WindowWorld w;
  w.HandOver();
  // The colour button opens the colour group box, whose combo offers six roles.
  w.window.findChild<QToolButton*>("SpeedButtonColor")->click();
  EXPECT_TRUE(w.viewer.GroupBoxColor.Visible);
  auto* roles = w.window.findChild<QComboBox*>("ComboBoxColor");
  ASSERT_EQ(roles->count(), 6);
  roles->setCurrentIndex(1);
  Q_EMIT roles->activated(1);
  // With role 1 chosen, the red scroll bar at 255 sets ColorBrush to red, and the repaint fills
  // the picture's corner pixel with that colour.
  w.window.findChild<QScrollBar*>("ScrollBarColorR")->setValue(255);
  EXPECT_EQ(w.settings.ColorBrush, ui::clRed);
  w.Area()->repaint();
  EXPECT_EQ(w.window.Picture().pixelColor(2, 2), QColor(255, 0, 0));
  // The reset button sets ColorBrush back to black.
  w.window.findChild<QPushButton*>("SpeedButtonColorReset")->click();
  EXPECT_EQ(w.settings.ColorBrush, ui::clBlack);
}

TEST(CaptureWindow, AHandOverOnScreenFollowsTheMouse) {
  WindowWorld w;
  w.HandOver();
  // Four plate edges, four half circles and four slot parts remain after the duplicate is removed.
  EXPECT_EQ(w.viewer.SourceCount, 4 + 4 + 4);
  QWidget* area = w.Area();
  const QImage& picture = w.window.Picture();
  // The picture is kept at the area's size in 24-bit RGB.
  ASSERT_EQ(picture.size(), area->size());
  EXPECT_EQ(picture.format(), QImage::Format_RGB888);
  // Towards the plate's right edge: the cursor lands on its corner.
  double sx = 0, sy = 0;
  w.viewer.CaptureToScreen(200, 100, sx, sy);
  // Three pixels right of and four below the corner's pixel, the second move snaps the cursor onto
  // the corner (200, 100).
  Mouse(area, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(int(sx) + 3, int(sy) + 4));
  Mouse(area, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(int(sx) + 3, int(sy) + 4));
  EXPECT_EQ(w.viewer.SnapX, 200);
  EXPECT_EQ(w.viewer.SnapY, 100);
  EXPECT_EQ(w.viewer.CursorX, 200);
  // Switching the cursor display on and repainting updates the status labels: StatusBarPanel0
  // shows x200 and StatusBarPanel2 a length beginning l2.
  w.viewer.SpeedButtonCursor.Checked = true;
  w.viewer.Repaint();
  QApplication::processEvents();
  area->repaint();
  EXPECT_EQ(w.window.findChild<QLabel*>("StatusBarPanel0")->text(), "x200");
  EXPECT_EQ(w.window.findChild<QLabel*>("StatusBarPanel2")->text().left(2), "l2");
  if (const char* png = std::getenv("ZARNO_VIEWER_WINDOW_PNG")) w.window.grab().save(QString::fromUtf8(png));
  // A press gives the hidden edit the focus, so that the wheel zooms.
  const double scale = w.viewer.Scale;
  // The press and release come as a pair; the wheel's −120 then zooms by 1.25.
  Mouse(area, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(10, 10));
  Mouse(area, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(10, 10));
  QWheelEvent wheel(QPointF(10, 10), area->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(area, &wheel);
  EXPECT_DOUBLE_EQ(w.viewer.Scale, scale * 1.25);
}

TEST(CaptureWindow, TheButtonsReachTheForm) {
  WindowWorld w;
  w.HandOver();
  w.viewer.Scale = 3;
  // SpeedButtonNormal fits the view again, so the scale moves away from 3.
  w.window.findChild<QToolButton*>("SpeedButtonNormal")->click();
  EXPECT_NE(w.viewer.Scale, 3) << "Вернуть fits";
  auto* plus = w.window.findChild<QToolButton*>("SpeedButtonPlus");
  const double scale = w.viewer.Scale;
  // Held for 200 ms, the button gets two 100 ms ticks that zoom by 1.125 twice before the release
  // stops the timer.
  Q_EMIT plus->pressed();
  w.world.Platform.advance(200);
  Q_EMIT plus->released();
  EXPECT_DOUBLE_EQ(w.viewer.Scale, scale * 1.125 * 1.125);
  // The window is shown first so that the hiding can be observed. The button is enabled by hand,
  // since without compiled contours the form leaves it disabled.
  w.window.show();
  w.window.findChild<QPushButton*>("SpeedButtonSaveClose")->setEnabled(true);
  w.window.findChild<QPushButton*>("SpeedButtonSaveClose")->click();
  // The click sets the button's Tag to 1 and hides the window.
  EXPECT_EQ(w.viewer.SpeedButtonSaveClose.Tag, 1);
  EXPECT_FALSE(w.window.isVisible());
}

// After the DXF window's hand-over (no "Сохранить и закрыть") the window's
// own close and "Завершить" ask before they drop a saved contour; No keeps
// the window open.
TEST(CaptureWindow, ClosingWithASavedContourAsksFirst) {
  WindowWorld w;
  w.HandOver();
  w.viewer.SpeedButtonSaveClose.Visible = false;
  w.viewer.Repaint();
  // Each point command follows the snap set just before it, so three plate corners go into the
  // contour that the save button then stores.
  for (auto [x, y] : {std::pair{0.0, 0.0}, {200.0, 0.0}, {200.0, 100.0}}) {
    w.viewer.SnapX = x, w.viewer.SnapY = y;
    w.window.findChild<QAction*>("ActionCreateGeomPoint")->trigger();
  }
  w.window.findChild<QPushButton*>("SpeedButtonSave")->click();
  ASSERT_FALSE(w.viewer.SavedGeometry.empty());
  QApplication::processEvents();

  // Each question is answered beforehand; No cancels the close and the window stays visible.
  w.world.Platform.answerMessage(ui::idNo);
  w.window.close();
  QApplication::processEvents();
  EXPECT_TRUE(w.window.isVisible());
  w.world.Platform.answerMessage(ui::idNo);
  // SpeedButtonClose asks the same question, and the window also stays open on No.
  w.window.findChild<QPushButton*>("SpeedButtonClose")->click();
  EXPECT_TRUE(w.window.isVisible());
  // Yes lets the close go through.
  w.world.Platform.answerMessage(ui::idYes);
  w.window.close();
  QApplication::processEvents();
  EXPECT_FALSE(w.window.isVisible());
  // Exactly three questions were asked, each with the CaptureContoursNotKept message.
  ASSERT_EQ(w.world.Platform.AskedLog.size(), 3u);
  for (const auto& asked : w.world.Platform.AskedLog) EXPECT_EQ(asked.text, w.settings.Messages.CaptureContoursNotKept);
}

TEST(CaptureWindow, ASmallWindowKeepsItsMinimumAndAnEmptyWindowPaints) {
  WindowWorld w;
  // Resizing to 300 × 200 is held back to at least 800 × 480, and painting an area without data
  // still yields a picture.
  w.window.resize(300, 200);
  QApplication::processEvents();
  EXPECT_GE(w.window.width(), 800);
  EXPECT_GE(w.window.height(), 480);
  w.Area()->repaint();
  EXPECT_FALSE(w.window.Picture().isNull());
}

}  // namespace viewer_window_test

namespace viewer_window_test {

// It opens over the whole desktop, and coming to the front forgets where
// the mouse was.
TEST(CaptureWindow, ItOpensMaximizedAndActivationForgetsTheMouse) {
  WindowWorld w;
  // The window is maximised as soon as it exists.
  EXPECT_TRUE(w.window.windowState() & Qt::WindowMaximized);
  w.viewer.MouseX = 120, w.viewer.MouseY = 80;
  w.viewer.PreviousMouseX = 110, w.viewer.PreviousMouseY = 70;
  w.viewer.CursorX = 5, w.viewer.CursorY = 6;
  QEvent activate(QEvent::WindowActivate);
  // A WindowActivate event zeroes the mouse, previous mouse and cursor positions.
  QApplication::sendEvent(&w.window, &activate);
  EXPECT_EQ(w.viewer.MouseX + w.viewer.MouseY + w.viewer.PreviousMouseX + w.viewer.PreviousMouseY, 0);
  EXPECT_EQ(w.viewer.CursorX, 0);
  EXPECT_EQ(w.viewer.CursorY, 0);
}

}  // namespace viewer_window_test
