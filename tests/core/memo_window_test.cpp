// The memo window: a stay-on-top tool window at the desktop's centre, its
// memo and button strip bound to the form, and what the user's typing,
// clicking and keys do.
#include "core/memo_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QKeyEvent>
#include <cstdlib>

#include "core/daten_form.h"
#include "core/memo_form.h"
#include "support/world.h"

namespace memo_window_test {

struct MemoWindowWorld {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaMemo& memo = world.create<TFormaMemo>();
  TFormaMemoWindow window{memo};
};

TEST(MemoWindow, ShowsAtTheCentreWithItsLeastSizeAndTheButtonsHalvingTheStrip) {
  MemoWindowWorld w;
  EXPECT_FALSE(w.window.isVisible());
  EXPECT_TRUE(w.window.windowFlags() & Qt::WindowStaysOnTopHint);
  for (const char* name : {"Memo", "Panel", "ButtonSave", "ButtonClose"})
    EXPECT_TRUE(w.memo.Controls.contains(name)) << name;

  w.memo.GeometryEditMode = 1;
  w.memo.Memo.Lines = {"( )", "circular x0 y0 r50 p5 k1..2"};
  w.memo.SetCaption("Круглый карман");
  w.memo.Show();
  QApplication::processEvents();
  EXPECT_EQ(w.window.size(), QSize(TFormaMemo::MinWidth, TFormaMemo::MinHeight));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_LE(std::abs(w.window.frameGeometry().center().x() - screen.center().x()), 2);
  EXPECT_LE(std::abs(w.window.frameGeometry().center().y() - screen.center().y()), 2);
  auto* memo = w.window.findChild<QPlainTextEdit*>("Memo");
  EXPECT_EQ(memo->toPlainText().toStdString(), "( )\ncircular x0 y0 r50 p5 k1..2");
  auto* save = w.window.findChild<QPushButton*>("ButtonSave");
  auto* close = w.window.findChild<QPushButton*>("ButtonClose");
  EXPECT_EQ(save->text().toStdString(), "Сохранить");
  EXPECT_EQ(close->text().toStdString(), "Закрыть");
  EXPECT_FALSE(save->isEnabled());
  const int strip = save->parentWidget()->width();
  EXPECT_EQ(save->width(), strip / 2);
  EXPECT_EQ(close->width(), strip / 2);
  EXPECT_EQ(close->geometry().right(), strip - 1);
  EXPECT_EQ(save->x(), 0);

  if (const char* png = std::getenv("ZARNO_MEMO_PNG")) w.window.grab().save(png);
}

TEST(MemoWindow, TypingAndClickingEnablesSaveAndTheNextShowingDisablesItAgain) {
  MemoWindowWorld w;
  w.memo.Show();
  QApplication::processEvents();
  auto* memo = w.window.findChild<QPlainTextEdit*>("Memo");
  auto* save = w.window.findChild<QPushButton*>("ButtonSave");
  memo->insertPlainText("x10 y5");
  EXPECT_EQ(w.memo.Memo.Lines, (std::vector<std::string>{"x10 y5"}));
  EXPECT_TRUE(w.memo.Memo.Modified);
  const QPointF at(10, 10);
  QMouseEvent release(QEvent::MouseButtonRelease, at, memo->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(memo->viewport(), &release);
  EXPECT_TRUE(save->isEnabled());

  save->click();
  EXPECT_FALSE(w.window.isVisible());
  w.memo.Show();
  QApplication::processEvents();
  EXPECT_FALSE(save->isEnabled());
  EXPECT_EQ(memo->toPlainText().toStdString(), "x10 y5");
}

TEST(MemoWindow, EscAndCloseHideTheWindowAndBringTheButtonsBack) {
  MemoWindowWorld w;
  for (bool byEsc : {true, false}) {
    w.memo.Panel.Visible = false;
    w.memo.Show();
    QApplication::processEvents();
    EXPECT_FALSE(w.window.findChild<QWidget*>("Panel")->isVisible());
    if (byEsc) {
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(w.window.findChild<QPlainTextEdit*>("Memo"), &esc);
    } else
      w.memo.Hide();
    EXPECT_FALSE(w.window.isVisible()) << byEsc;
    EXPECT_TRUE(w.memo.Panel.Visible) << byEsc;
  }
}

TEST(MemoWindow, CtrlWheelOverTheMemoChangesItsFont) {
  MemoWindowWorld w;
  w.memo.Show();
  QApplication::processEvents();
  auto* memo = w.window.findChild<QPlainTextEdit*>("Memo");
  const QPointF at(20, 20);
  QWheelEvent back(at, memo->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(memo->viewport(), &back);
  EXPECT_EQ(w.memo.MemoFontSize, 12);
  EXPECT_EQ(memo->font().pointSize(), 12);
}

}  // namespace memo_window_test
