// The construction buffer in the main window: a contour built by the
// commands is drawn, and the marker on a picked vertex edits it when clicked.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <cstdlib>
#include <numbers>

#include "core/input_form.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_window.h"
#include "support/input_answer.h"
#include "support/main_window_world.h"

namespace buffer_window_test {

struct BufferWindow : MainWindowWorld {
  TFormaInput& input = world.create<TFormaInput>();

  // Sets the pick for a command without a search of its own.
  void PickPoint(double x, double y) {
    main.Picked.ElementType = 0;
    main.Picked.PointX = x;
    main.Picked.PointY = y;
  }
};

TEST(BufferWindow, AContourBuiltByTheCommandsIsDrawnAndItsVertexMarkerEditsIt) {
  BufferWindow w;
  TForma& main = w.main;
  w.Show();
  // Two points, a line parallel to Y, a line that the arc command turns into
  // a half circle about the point picked on it, and back down.
  w.PickPoint(-40, -20);
  main.ActionBuferPointExecute();
  w.PickPoint(40, -20);
  main.ActionBuferPointExecute();
  w.PickPoint(0, 20);
  main.ActionBuferPointYExecute();
  w.PickPoint(-40, 20);
  main.ActionBuferPointExecute();
  main.DrawFrozen = true;
  main.Picked.ElementType = kLineType;
  main.Picked.Geometry = {-60, 20, 60, 20, 0, 0};
  main.Picked.PointX = 0;
  main.Picked.PointY = 20;
  main.ActionBuferArcExecute();
  main.DrawFrozen = false;
  w.PickPoint(-40, -20);
  main.ActionBuferPointExecute();
  ASSERT_EQ(main.Buffer.Count, 4);
  ASSERT_EQ(main.Buffer.at(3)->ElementType, kArcType);
  for (const auto& [name, handler] : TForma::Handlers())
    if (std::string(name) == "SpeedButtonTyp1") (main.*handler)();
  EXPECT_EQ(main.BufferCaption, "5 / G41");
  main.ActionReferensExecute();
  main.Repaint();
  EXPECT_GT(BufferWindow::Count(w.Shot("ZARNO_BUFFER_PNG"), w.settings.ColorContCreate), 100);

  // The cursor timer puts the marker on the picked vertex; a click on it asks
  // for the new place.
  main.Picked.ElementType = kLineType;
  main.Picked.Kind = TForma::kBufferPick;
  main.Picked.Source = {2, main.Buffer.Generation};
  std::copy_n(main.Buffer.at(2)->Geometry.begin(), 5, main.Picked.Geometry.begin());
  main.Picked.PointX = 40;
  main.Picked.PointY = 20;
  main.TimerCursor.armOnce();
  main.TimerCursor.fire();
  w.window.refresh();
  QCoreApplication::processEvents();
  auto* marker = w.window.findChild<QFrame*>("PanelBuf");
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->isVisible());
  EXPECT_EQ(marker->width(), 20);
  w.world.Platform.expectModal([&](ui::Form&) { AnswerInput(w.input, "ix10"); });
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), marker->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), marker->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(marker, &press);
  QCoreApplication::sendEvent(marker, &release);
  EXPECT_EQ(w.world.Platform.ModalRuns, 1);
  EXPECT_EQ(main.Buffer.at(2)->Geometry[2], 50);
  // The neighbour is an arc, which does not follow.
  EXPECT_EQ(main.Buffer.at(3)->Geometry[2], 40);
  EXPECT_FALSE(main.PanelBuf.Visible);
  main.Repaint();
  w.Shot("ZARNO_BUFFER_EDITED_PNG");
}

// Presses and releases a key over the control, the typed text with it.
void Key(QWidget* control, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(control, &press);
  QCoreApplication::sendEvent(control, &release);
}
void Type(QWidget* control, const QString& text) {
  for (QChar c : text) Key(control, c.toUpper().unicode(), QString(c));
}

TEST(BufferWindow, TheInputLinePreviewsWhatIsTypedAndEnterCarriesItOut) {
  BufferWindow w;
  TForma& main = w.main;
  w.Show();
  ASSERT_TRUE(main.AddBufferElement());
  main.CurrentBufferElement->ElementType = kLineType;
  main.CurrentBufferElement->Geometry = {-40, -20, 40, -20, 0};
  main.SpeedButtonTyp0Click(main.SpeedButtonTyp1);
  w.window.refresh();
  QCoreApplication::processEvents();
  auto* line = w.window.findChild<QLineEdit*>("EditGeomBuf");
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(line->isVisible());
  line->setFocus();
  // An X into the empty line is swallowed; after a length it is typed.
  Type(line, "x");
  EXPECT_EQ(line->text(), "");
  Type(line, "iy30");
  EXPECT_EQ(main.EditGeomBuf.Text, "iy30");
  EXPECT_EQ(main.Picked.TypedX, 40);
  EXPECT_EQ(main.Picked.TypedY, 10);
  Key(line, Qt::Key_Return);
  EXPECT_EQ(line->text(), "");
  ASSERT_EQ(main.Buffer.Count, 2);
  EXPECT_EQ(main.Buffer.at(2)->Geometry[3], 10);
  // The offset shows as a preview while typed.
  Type(line, "fe10");
  EXPECT_EQ(main.EquidistantCount, 2);
  main.Repaint();
  w.Shot("ZARNO_BUFFER_OFFSET_PNG");
  Key(line, Qt::Key_Return);
  EXPECT_EQ(main.EquidistantCount, 0);
  ASSERT_EQ(main.Buffer.Count, 2);
  EXPECT_EQ(main.Buffer.at(1)->Geometry[1], -10);
  EXPECT_EQ(main.Buffer.at(2)->Geometry[0], 30);
}

}  // namespace buffer_window_test
