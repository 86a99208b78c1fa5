// Road 5, the model's half: `zarno --model FILE` → "Все элементы сверху" ("All elements on top") hands
// the part's outline to the capture window → a chained contour saved there
// and "Сохранить и закрыть" ("Save and close") → the contour kept in the transformation slot the
// prompt offers → the slots saved as a .trs file beside the model, cleared,
// and read back from it → the window closed, the program ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "app/all_forms.h"
#include "core/novalue.h"
#include "core/text.h"
#include "roads/road.h"
#include "roads/road_steps.h"

namespace road5_stand_alone_model_window_test {

using roads::Road;
using roads::WindowOf;

TEST(Road5, StandAloneModelToTheCaptureWindowToASlotSavedAsTrsAndReadBack) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "the model window's OpenGL view needs an X server";
  Road road;
  TempFolder temp;
  // A box 10 × 20 × 30, centred when read: seen from the top, the rectangle
  // ±5 × ±10.
  const std::string part = temp.path("box.stp"), trsFile = temp.path("box.trs");
  std::filesystem::copy_file(ZARNO_TEST_DATA "/step/box.stp", part);
  int handedOver = 0, chained = 0;
  std::vector<std::string> captured;
  std::array<double, 6> stored{}, cleared{}, readBack{};
  std::vector<std::string> storedText, readBackText;
  bool saveOffered = false;
  const int rc = road.run({StartRequest::Window::Model, part}, [&] {
    road.step("the part read into the model window");
    ASSERT_TRUE(roads::WaitUntil([] { return FormaModel->ModelHasFaces() && !FormaModel->TimerReferens.armed(); }))
        << "the part was not read";
    Road::Pause(100);

    Road::WhenModal(*FormaViewer, [&] {
      road.step("chaining the outline in the capture window");
      handedOver = FormaViewer->SourceCount;
      ASSERT_TRUE(roads::PointInCapture(0, 10)) << "the pointer never rested on the top side";
      Road::Click(*FormaViewer, "ActionCreateGeomBlock");
      chained = FormaViewer->ContourElementCount;
      ASSERT_GT(chained, 0) << "nothing chained from the " << handedOver << " elements handed over";
      auto* name = WindowOf(*FormaViewer)->findChild<QLineEdit*>("EditBlockName");
      name->setText("outline");
      Q_EMIT name->textEdited("outline");
      road.step("saving the chained contour");
      Road::Click(*FormaViewer, "SpeedButtonSave");
      captured = FormaViewer->SavedGeometry;
      // The slot the prompt offers, the first empty one, is taken.
      roads::AnswerInputWindow("0");
      road.step("Сохранить и закрыть");
      Road::Click(*FormaViewer, "SpeedButtonSaveClose");
    });
    road.step("Показать геометрию в редакторе | Все элементы сверху");
    Road::Click(*FormaModel, "PBlockSelectModelTop");
    stored = FormaModel->TransformSlots[0];
    storedText = FormaModel->SlotGeometry[0];

    road.step("Трансформация | Сохранить");
    road.world.Platform.answerFile(trsFile);
    saveOffered = Road::Click(*FormaModel, "TransSave");

    road.step("the slot button 0 and Удалить все трансформации");
    Road::Click(*FormaModel, "SpeedButton0");
    road.world.Platform.answerMessage(ui::idYes);
    Road::Click(*FormaModel, "TransClearAll");
    if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
    cleared = FormaModel->TransformSlots[0];

    road.step("Трансформация | Открыть");
    road.world.Platform.answerFile(trsFile);
    Road::Click(*FormaModel, "TransOpen");
    readBack = FormaModel->TransformSlots[0];
    readBackText = FormaModel->SlotGeometry[0];

    road.step("closing the model window");
    Road::Click(*FormaModel, "PClose");
  });
  ASSERT_FALSE(road.stopped());
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(handedOver, 4) << "the box's outline seen from the top";
  EXPECT_GE(chained, 4) << "the outline's four sides, the picked one maybe split where it was picked";
  // The rectangle from the picked point round to it again.
  EXPECT_EQ(captured, (std::vector<std::string>{"%1", "(outline)", "g40", "x0 y10", "x-5", "y-10", "x5", "y10", "x0", ""}));
  // The slot holds the placement (no turn yet) and the reference point, a
  // corner of the box, with the contour saved in the capture window.
  EXPECT_EQ(stored[0], 0);
  EXPECT_EQ(stored[1], 0);
  EXPECT_EQ(stored[2], 0);
  for (int k = 3; k < 6; ++k) EXPECT_NE(stored[k], NoValue) << k;
  EXPECT_EQ(storedText, captured);
  EXPECT_TRUE(saveOffered);
  EXPECT_EQ(cleared, (std::array<double, 6>{NoValue, NoValue, NoValue, NoValue, NoValue, NoValue}));
  EXPECT_EQ(readBack, stored) << "the same slot values back from the file";
  // Read back, the text is upper-cased with the slot's separating line.
  std::vector<std::string> expected;
  for (const std::string& line : captured) expected.push_back(text::UpperAscii(std::string(text::Trim(line))));
  expected.emplace_back();
  EXPECT_EQ(readBackText, expected);
  const std::string file = FileBytes(trsFile);
  EXPECT_EQ(file.rfind("{N0 A0 B0 C0 X", 0), 0u) << file;
  EXPECT_FALSE(Forma);
  EXPECT_NE(FileBytes(road.world.path("Settings.ini")).find("Language_Name=English\r\n"), std::string::npos);
  road.world.Platform.expectAllUsed();
}

}  // namespace road5_stand_alone_model_window_test
