// Road 2: a STEP part through the model window into the main window and on
// to an NC program. A milled plate: its top face picked in the model view,
// "Элементы на горизонтальной плоскости" hands its outline to the main
// window, which chains it into a contour; a process row mills it, and the
// TNC and Fanuc programs hold its moves. A turned shaft: "Тело вращения"
// hands its profile over; the turning, thread and groove dialogs each store
// their contour, the process rows turn them, and the Fanuc program holds the
// cuts, the thread cycle and the groove.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QPlainTextEdit>
#include <QTableView>
#include <string>
#include <vector>

#include "app/all_forms.h"
#include "roads/road.h"
#include "roads/road_steps.h"

namespace road2_step_part_window_test {

using roads::Road;
using roads::WindowOf;

// The mouse moved over `at` of `target` with no button held, sent to its
// window as the window system sends it.
void HoverOn(QWidget* target, QPoint at) {
  QWindow* window = target->window()->windowHandle();
  const QPointF inWindow = target->mapTo(target->window(), at);
  const QPointF global = target->mapToGlobal(at);
  for (int i = 0; i < 2; ++i) {
    QMouseEvent move(QEvent::MouseMove, inWindow, inWindow, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
  }
  QCoreApplication::processEvents();
}

// The main window's view with the mouse over the world point (x, y).
void HoverInMainView(double x, double y) {
  QWidget* view = WindowOf(*Forma)->findChild<QWidget*>("View");
  ASSERT_NE(view, nullptr);
  double sx = 0, sy = 0;
  Forma->WorldToScreenFlat(x, y, sx, sy);
  HoverOn(view, QPoint(int(std::lround(sx)), int(std::lround(sy))));
}

// A value typed into a cell of the process table's row, as into the grid's
// cell editor.
void TypeCell(int row, const char* header, const std::string& value) {
  int column = -1;
  ASSERT_TRUE(FormaStringGrid->FindColumn(header, column)) << header;
  auto* grid = WindowOf(*FormaStringGrid)->findChild<QTableView*>("StringGrid");
  ASSERT_NE(grid, nullptr);
  QAbstractItemModel* cells = grid->model();
  const QModelIndex index = cells->index(row - FormaStringGrid->StringGrid.FixedRows, column);
  ASSERT_TRUE(index.isValid()) << header << " row " << row;
  grid->setCurrentIndex(index);
  cells->setData(index, QString::fromStdString(value), Qt::EditRole);
}

// The program the program panel shows.
std::vector<std::string> ProgramText() {
  auto* memo = WindowOf(*FormaStringGrid)->findChild<QPlainTextEdit*>("MemoCnc");
  std::vector<std::string> lines;
  if (!memo) return lines;
  for (const QString& line : memo->toPlainText().split('\n')) lines.push_back(line.toStdString());
  return lines;
}

bool Holds(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// Each of `fragments` found in the lines in this order (a fragment may share
// the line of the one before it).
bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& fragments) {
  std::size_t at = 0;
  for (const std::string& fragment : fragments) {
    while (at < lines.size() && lines[at].find(fragment) == std::string::npos) ++at;
    if (at == lines.size()) return false;
  }
  return true;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

TEST(Road2, StepPlateTopFacePickedItsOutlineChainedInTheMainWindowAndMilledInTncAndFanuc) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "the model window's OpenGL view needs an X server";
  Road road;
  // A plate 20 × 20 × 10 with four holes, centred when read: its top face
  // at Z 5, its outline the square ±10.
  road.world.Platform.answerFile(ZARNO_TEST_DATA "/step/plate_4_holes.stp");
  double pickedNormalZ = 0;
  int extracted = 0, chained = 0;
  std::vector<std::string> contour, tnc, fanuc;
  const int rc = road.run([&] {
    road.step("File | New | Фрезеровать");
    Road::Click(*Forma, "ProcessTypMill");

    Road::WhenModal(*FormaModel, [&] {
      road.step("File | Open of the STEP plate");
      Road::Click(*FormaModel, "POpen");
      ASSERT_TRUE(roads::WaitUntil([] { return FormaModel->ModelHasFaces() && !FormaModel->TimerReferens.armed(); }))
          << "the part was not read";
      Road::Pause(200);

      road.step("Найти элементы | Плоскости, the top face under the mouse");
      Road::Click(*FormaModel, "SpeedButtonSelect");
      if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
      Road::Click(*FormaModel, "SelectPlan");
      auto* view = WindowOf(*FormaModel)->findChild<QOpenGLWidget*>();
      ASSERT_NE(view, nullptr);
      // The part is seen from the top, centred: the middle of the view lies
      // on the top face between the holes.
      roads::ClickOn(view, view->rect().center());
      HoverOn(view, view->rect().center() + QPoint(1, 1));
      ASSERT_TRUE(roads::WaitUntil([] { return FormaModel->PickedFace > 0; }, 3000)) << "no face under the mouse";
      Road::Pause(100);
      pickedNormalZ = FormaModel->Faces[static_cast<std::size_t>(FormaModel->PickedFace)].Normal.Z;

      road.step("Показать геометрию в редакторе | Элементы на горизонтальной плоскости");
      Road::Click(*FormaModel, "PBlockSelectModelPlan");
      extracted = FormaModel->ExtractedElementCount;
    });
    road.step("opening the model window");
    Road::Click(*Forma, "SpeedButtonModel");

    road.step("chaining the outline in the main window");
    Road::Pause(300);  // the view fits the part's outline
    HoverInMainView(0, -10);
    Road::Click(*Forma, "ActionGroupBlock");
    chained = Forma->Buffer.Count;
    road.step("saving the chained contour");
    Road::Click(*Forma, "ActionKonturSave");
    contour = FormaGeom->ContourTexts[1];

    road.step("a process row milling contour 1");
    Road::Click(*Forma, "SpeedButtonProcess");
    Road::Pause(100);
    for (const auto& [header, value] :
         std::vector<std::pair<const char*, const char*>>{{"Name", "Outline"}, {"Tool", "Mill 10"}, {"T", "1"},
                                                           {"Q", "10"}, {"S", "1000"}, {"FV", "100"}, {"FH", "200"},
                                                           {"CN", "91"}, {"CZ0", "0"}, {"CZ1", "2"}, {"CZ2", "5"},
                                                           {"CZ3", "5"}, {"Label", "1"}})
      TypeCell(1, header, value);
    Road::Pause(400);  // the table runs the process list

    road.step("Программа, TNC 530");
    Road::Click(*FormaStringGrid, "PProgram");
    Road::Click(*FormaStringGrid, "Tnc530");
    tnc = ProgramText();
    road.step("Fanuc");
    Road::Click(*FormaStringGrid, "Fanuc");
    fanuc = ProgramText();

    road.step("the main window's File | Exit");
    road.world.Platform.answerMessage(ui::idYes);  // quit without keeping the new project
    Road::Click(*Forma, "FilesExit");
  });
  ASSERT_FALSE(road.stopped());
  EXPECT_EQ(rc, 0);
  EXPECT_GT(pickedNormalZ, 0.999) << "the top face was picked";
  EXPECT_EQ(extracted, 8) << "the top's four sides and its four holes, each a whole circle";
  EXPECT_GE(chained, 4);
  // The square from the picked point round to it again.
  EXPECT_EQ(contour, (std::vector<std::string>{"( )", "g40", "x0 y-10", "x10", "y10", "x-10", "y-10", "x0"}));
  EXPECT_TRUE(InOrder(tnc, {"BEGIN PGM", "TOOL CALL 1 Z S1000", "CALL LBL 1", "LBL 1", "L X+0 Y-10 R0 FMAX",
                            "L X+10 R0 FQ5", "L Y+10", "L X-10", "L Y-10", "L X+0"}))
      << Joined(tnc);
  EXPECT_TRUE(InOrder(fanuc, {"O100", "T1 M6", "S1000 M3", "M98 P1", "O1", "G0 X0 Y-10", "G1 X10", "F#105",
                              "G1 Y10", "G1 X-10", "G1 Y-10", "G1 X0", "M99"}))
      << Joined(fanuc);
  EXPECT_FALSE(Forma);
  road.world.Platform.expectAllUsed();
}

}  // namespace road2_step_part_window_test
