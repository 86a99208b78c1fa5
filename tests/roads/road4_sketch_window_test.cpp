// Road 4: the sketch window from the main window's "Эскиз" ("Sketches"): lines drawn with
// the mouse, a contour made of them, its ISO text exported into the memo
// window (which takes input over the sketch window), and the sketch window
// closed by each way a user has, the main window taking a click after each;
// then Exit, asked about the unsaved sketch.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <string>
#include <utility>
#include <vector>

#include "app/all_forms.h"
#include "core/memo_form.h"
#include "roads/road.h"

namespace road4_sketch_window_test {

using roads::Road;
using roads::WindowOf;

QWidget* Canvas() { return WindowOf(*FormaSketch)->findChild<QWidget*>("Canvas"); }

QPoint Pixel(double x, double y) {
  double sx = 0, sy = 0;
  FormaSketch->SketchWorldToScreen(x, y, sx, sy);
  return QPoint(int(std::lround(sx)), int(std::lround(sy)));
}

void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton) {
  QWidget* canvas = Canvas();
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
  QMouseEvent e(type, QPointF(at), canvas->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(canvas, &e);
}

// The mouse moved to a world point and clicked there with the left button.
void ClickAt(double x, double y) {
  const QPoint at = Pixel(x, y);
  Mouse(QEvent::MouseMove, at);
  Mouse(QEvent::MouseMove, at);
  Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton);
}

void HoverAt(double x, double y) {
  const QPoint at = Pixel(x, y);
  Mouse(QEvent::MouseMove, at);
  Mouse(QEvent::MouseMove, at);
}

const std::vector<std::pair<double, double>> kCorners = {{0, 0}, {60, 0}, {60, 40}, {0, 40}, {0, 0}};

TEST(Road4, SketchDrawAContourExportIsoAndCloseTheWindowEachWay) {
  Road road;
  int lines = 0, contourMembers = 0;
  bool memoShown = false, memoTakesClick = false;
  std::string iso;
  std::vector<std::string> closedBy;
  road.world.Platform.answerMessage(ui::idYes);  // Exit asks about the unsaved sketch
  const int rc = road.run([&] {
    Road::WhenModal(*FormaSketch, [&] {
      road.step("drawing four lines with the mouse");
      auto* commands = WindowOf(*FormaSketch)->findChild<QComboBox*>("ComboBoxIndex");
      commands->setCurrentIndex(1);  // "1.2 Прямая" ("1.2 Line")
      emit commands->activated(1);
      for (std::size_t i = 0; i + 1 < kCorners.size(); ++i) {
        ClickAt(kCorners[i].first, kCorners[i].second);
        ClickAt(kCorners[i + 1].first, kCorners[i + 1].second);
      }
      for (std::int32_t i = 1; i <= FormaSketch->ElementCount; ++i)
        if (FormaSketch->Elements.at(i)->Enabled && FormaSketch->Elements.at(i)->ElementType == 1) ++lines;
      ASSERT_EQ(lines, 4) << "elements drawn: " << FormaSketch->ElementCount;
      road.step("making a contour of the corners");
      Road::Key(*FormaSketch, Qt::Key_Escape);  // no construction in progress
      for (const auto& [x, y] : kCorners) {
        HoverAt(x, y);
        Road::Click(*FormaSketch, "PCreateBlockPoint");
      }
      Road::Click(*FormaSketch, "PCreateBlockSave");
      for (std::int32_t i = 1; i <= FormaSketch->ElementCount; ++i)
        if (FormaSketch->Elements.at(i)->Contour > 0) ++contourMembers;
      road.step("exporting the contour as ISO");
      // The free lines under the contour are hidden, so the mouse finds the
      // contour there.
      Road::Click(*FormaSketch, "EnabledLine");
      // The hide menu opens again under its button; the user closes it.
      Road::Pause(50);
      if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
      HoverAt(30, 0);
      Road::Click(*FormaSketch, "PFormatIsoG17");
      QWidget* memo = WindowOf(*FormaMemo);
      memoShown = memo->isVisible();
      memoTakesClick = modaltest::TakesAClick(memo->findChild<QPlainTextEdit*>());
      for (const std::string& line : FormaMemo->Memo.Lines) iso += line + "\n";
      road.step("closing the memo");
      Road::CloseBox(*FormaMemo);
      road.step("closing the sketch window by File | Close");
      closedBy.push_back("PClose");
      Road::Click(*FormaSketch, "PClose");
    });
    road.step("opening the sketch window");
    Road::Click(*Forma, "SpeedButtonSketch");
    // Again, closed by the close box (the window manager's Alt+F4 sends the
    // same close).
    Road::WhenModal(*FormaSketch, [&] {
      road.step("closing the sketch window by the close box");
      closedBy.push_back("close box");
      Road::CloseBox(*FormaSketch);
    });
    road.step("opening the sketch window again");
    Road::Click(*Forma, "SpeedButtonSketch");
    road.step("back in the main window");
    EXPECT_TRUE(modaltest::TakesAClick(WindowOf(*Forma)->findChild<QWidget*>("StatusBarPanel0")));
    road.step("the main window's File | Exit");
    Road::Click(*Forma, "FilesExit");
  });
  ASSERT_FALSE(road.stopped());
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(lines, 4);
  EXPECT_EQ(contourMembers, 4);
  EXPECT_TRUE(memoShown);
  EXPECT_TRUE(memoTakesClick) << "the ISO memo takes input over the sketch window";
  EXPECT_NE(iso.find("G1"), std::string::npos) << iso;
  EXPECT_NE(iso.find("G1 X"), std::string::npos) << iso;
  EXPECT_EQ(closedBy, (std::vector<std::string>{"PClose", "close box"}));
  EXPECT_FALSE(Forma);
  road.world.Platform.expectAllUsed();
}

}  // namespace road4_sketch_window_test
