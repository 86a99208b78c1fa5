// Saving from the main window: the header button beside the save button and
// the header dialog it opens.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <cstdlib>

#include "core/input_form.h"
#include "core/input_window.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_window.h"
#include "support/input_answer.h"
#include "support/main_window_world.h"

namespace contour_saving_window_test {

struct SaveWindow : MainWindowWorld {
  TFormaInput& input = world.create<TFormaInput>();
  TFormaInputWindow inputWindow{input};
};

TEST(ContourSavingWindow, TheHeaderButtonBesideTheSaveButtonAsksForTheHeaderAndSaves) {
  SaveWindow w;
  TForma& main = w.main;
  w.Show();
  for (const auto& [x1, y1, x2, y2] : {std::array{5.0, 5.0, 5.0, 5.0}, std::array{5.0, 5.0, 20.0, 5.0}}) {
    ASSERT_TRUE(main.AddBufferElement());
    main.CurrentBufferElement->ElementType = kLineType;
    main.CurrentBufferElement->Geometry = {x1, y1, x2, y2, 0};
    main.CurrentBufferElement->Compensation = 3;
  }
  main.Repaint();
  w.Shot("ZARNO_SAVE_WINDOW_PNG");
  ASSERT_TRUE(main.ActionKonturSave.Enabled);

  auto* save = w.window.findChild<QAbstractButton*>("SpeedButtonKonturSave");
  auto* header = w.window.findChild<QWidget*>("PanelParam");
  ASSERT_NE(header, nullptr);
  EXPECT_FALSE(header->isVisible());
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(save, &enter);
  EXPECT_TRUE(header->isVisible());
  const QPoint saveAt = save->mapTo(&w.window, QPoint(0, 0));
  const QPoint headerAt = header->mapTo(&w.window, QPoint(0, 0));
  EXPECT_EQ(header->size(), QSize(save->height(), save->height()));
  EXPECT_EQ(headerAt.y(), saveAt.y());
  EXPECT_EQ(headerAt.x() + header->width(), save->parentWidget()->mapTo(&w.window, QPoint(0, 0)).x());
  if (const char* png = std::getenv("ZARNO_HEADER_BUTTON_PNG")) w.window.grab().save(png);

  std::string question;
  w.world.Platform.expectModal([&](ui::Form&) {
    question = w.input.PanelInfo.Caption;
    w.input.Repaint();
    w.inputWindow.show();
    QCoreApplication::processEvents();
    if (const char* png = std::getenv("ZARNO_HEADER_PNG")) w.inputWindow.grab().save(png);
    AnswerInput(w.input, "(Holes) d 8.5 10");
  });
  const QPointF at(2, 2);
  QMouseEvent release(QEvent::MouseButtonRelease, at, header->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(header, &release);
  EXPECT_EQ(question, "   (Demo) d 8.5 10   ?");
  EXPECT_EQ(w.geom.ContourTexts[1], (std::vector<std::string>{"(Holes)", "d8.5 10", "g81", "x5 y5", "x20"}));
  EXPECT_EQ(main.Buffer.Count, 0);
  EXPECT_FALSE(header->isVisible());
}

}  // namespace contour_saving_window_test
