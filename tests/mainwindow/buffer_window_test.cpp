// The construction buffer in the main window: a contour built by the
// commands is drawn, and the marker on a picked vertex edits it when clicked.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFrame>
#include <QImage>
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

}  // namespace buffer_window_test
