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
#include <QComboBox>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QPlainTextEdit>
#include <QTableView>
#include <cmath>
#include <string>
#include <utility>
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

// The lines after the one holding `from` up to the one holding `to`.
std::vector<std::string> Between(const std::vector<std::string>& lines, const std::string& from, const std::string& to) {
  std::vector<std::string> part;
  bool in = false;
  for (const std::string& line : lines) {
    if (in && line.find(to) != std::string::npos) break;
    if (in) part.push_back(line);
    if (line.find(from) != std::string::npos) in = true;
  }
  return part;
}

// The first cutting move (G1, G2, G3, a thread cycle) made with no feed
// given since its tool came in; empty when every cut has one.
std::string CutWithoutFeed(const std::vector<std::string>& lines) {
  bool feed = false;
  for (const std::string& line : lines) {
    bool cut = false;
    std::size_t at = 0;
    while (at < line.size()) {
      const std::size_t end = std::min(line.find(' ', at), line.size());
      const std::string word = line.substr(at, end - at);
      if (!word.empty() && word[0] == 'T') feed = false;
      if (word.size() > 1 && word[0] == 'F') feed = true;
      if (word == "G1" || word == "G2" || word == "G3" || word == "G76" || word == "G32") cut = true;
      at = end + 1;
    }
    // A G76 line of its parameters alone carries no cut.
    if (cut && !feed && line.rfind("G76 P", 0) != 0) return line;
  }
  return {};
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

// The project settings window opened from the main window, its text
// replaced as typed, and closed again.
void SetProjectSettings(Road& road, const char* text) {
  road.step("Настройки проекта: the blank");
  Road::Click(*Forma, "SpeedButtonSettings");
  auto* memo = WindowOf(*FormaProjectSettings)->findChild<QPlainTextEdit*>("MemoParam");
  ASSERT_NE(memo, nullptr);
  memo->setPlainText(QString::fromUtf8(text));
  Road::CloseBox(*FormaProjectSettings);
  Road::Pause(400);  // the repaint tick reads the blank
}

QComboBox* MainCombo(const char* name) {
  auto* combo = WindowOf(*Forma)->findChild<QComboBox*>(name);
  EXPECT_NE(combo, nullptr) << name;
  return combo;
}

// A button of the main window that the user sees enabled.
bool Shown(const char* button) {
  auto* b = WindowOf(*Forma)->findChild<QAbstractButton*>(button);
  return b && b->isEnabled() && b->isVisibleTo(WindowOf(*Forma));
}

// The element under the mouse at the profile point (x, r) taken into the
// buffer alone ("Alt+5").
void TakeElementAt(double x, double r) {
  HoverInMainView(x, r);
  Road::Click(*Forma, "ActionBuferElement");
}

TEST(Road2, TurnedStepShaftProfileThroughTheTurningThreadAndGrooveDialogsToAFanucProgram) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "the model window's OpenGL view needs an X server";
  Road road;
  // A shaft of radius 10 along X from -25 to 25 with a bead of radius 3 round
  // its middle.
  road.world.Platform.answerFile(ZARNO_TEST_DATA "/step/occt_grooved_shaft.stp");
  int profileElements = 0, chained = 0;
  std::vector<std::string> contours[4], program;
  const int rc = road.run([&] {
    road.step("File | New | Точить");
    Road::Click(*Forma, "ProcessTypTurn");
    // The shaft is read centred, 50 long and 26 thick at its bead: the
    // blank round it, without stock beyond its ends.
    SetProjectSettings(road, "smax=3000\nv1=-25 v2=25 w=30");

    Road::WhenModal(*FormaModel, [&] {
      road.step("File | Open of the STEP shaft");
      Road::Click(*FormaModel, "POpen");
      ASSERT_TRUE(roads::WaitUntil([] { return FormaModel->ModelHasFaces() && !FormaModel->TimerReferens.armed(); }))
          << "the part was not read";
      Road::Pause(200);
      road.step("Показать геометрию в редакторе | Тело вращения");
      Road::Click(*FormaModel, "PBlockSelectModelRot");
      profileElements = FormaModel->ExtractedElementCount;
    });
    road.step("opening the model window");
    Road::Click(*Forma, "SpeedButtonModel");
    Road::Pause(300);  // the view fits the profile

    road.step("chaining the profile in the main window");
    HoverInMainView(12, 10);
    Road::Click(*Forma, "ActionGroupBlock");
    chained = Forma->Buffer.Count;

    road.step("Обточить контур: finishing at f0.2, Сохранить");
    Road::Click(*Forma, "SpeedButtonBufTurn");
    QComboBox* cycle = MainCombo("ComboBoxTurn");
    cycle->setCurrentIndex(0);
    emit cycle->activated(0);
    MainCombo("ComboBoxTurnF")->setCurrentText("f0.2");
    ASSERT_TRUE(roads::WaitUntil([] { return Shown("ButtonTurnSave"); }, 3000)) << "no finishing path";
    Road::Click(*Forma, "ButtonTurnSave");
    contours[1] = FormaGeom->ContourTexts[1];

    road.step("Нарезать резьбу резцом on the right side: M20, Сохранить");
    Road::Pause(400);  // the stored contour is compiled and drawn
    TakeElementAt(15, 10);
    Road::Click(*Forma, "SpeedButtonBufThread");
    MainCombo("ComboBoxThreadTyp2")->setCurrentText("M20 x 2.5 x 1.53");
    ASSERT_TRUE(roads::WaitUntil([] { return Shown("ButtonThreadSave"); }, 3000)) << "no thread";
    Road::Click(*Forma, "ButtonThreadSave");
    contours[2] = FormaGeom->ContourTexts[2];

    road.step("Точить паз on the left side at f0.1, Сохранить");
    Road::Pause(400);  // the stored contour is compiled and drawn
    TakeElementAt(-15, 10);
    Road::Click(*Forma, "SpeedButtonBufSlot");
    MainCombo("ComboBoxSlotF")->setCurrentText("f0.1");
    ASSERT_TRUE(roads::WaitUntil([] { return Shown("ButtonSlotSave"); }, 3000)) << "no groove";
    Road::Click(*Forma, "ButtonSlotSave");
    contours[3] = FormaGeom->ContourTexts[3];

    road.step("the process rows: finishing, groove, thread");
    Road::Click(*Forma, "SpeedButtonProcess");
    Road::Pause(100);
    const std::vector<std::vector<std::pair<const char*, const char*>>> rows = {
        {{"Name", "Finish"}, {"Tool", "Finisher"}, {"T", "1"}, {"S", "200"}, {"F", "0.2"}, {"M", "4"}, {"Label", "1"}},
        {{"Name", "Groove"}, {"Tool", "Grooving"}, {"T", "2"}, {"S", "150"}, {"F", "0.1"}, {"M", "4"}, {"Label", "3"}},
        {{"Name", "Thread"}, {"Tool", "Threading"}, {"T", "3"}, {"S", "500"}, {"M", "4"}, {"Label", "2"}}};
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const int row = static_cast<int>(r) + 1;
      if (row > 1) Road::Click(*FormaStringGrid, "InsertRows");  // a row below the current one
      for (const auto& [header, value] : rows[r]) TypeCell(row, header, value);
    }
    Road::Pause(400);  // the table runs the process list

    road.step("Программа, Fanuc");
    Road::Click(*FormaStringGrid, "PProgram");
    Road::Click(*FormaStringGrid, "Fanuc");
    program = ProgramText();

    road.step("the main window's File | Exit");
    road.world.Platform.answerMessage(ui::idYes);  // quit without keeping the new project
    Road::Click(*Forma, "FilesExit");
  });
  ASSERT_FALSE(road.stopped());
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(profileElements, 6) << "two end faces, the two sides of the bead, and the bead's arc twice";
  EXPECT_EQ(chained, 5) << "the profile from end to end, the bead's arc once";
  // The finishing path along the profile, the bead turned as an arc; the
  // thread on the right side at M20's pitch and depth; the groove along the
  // left side.
  EXPECT_EQ(contours[1], (std::vector<std::string>{"( )", "g40", "v-25 w0 max", "w20 f0.2", "v-3", "v3 b-3", "v25",
                                                    "w0"}));
  EXPECT_EQ(contours[2], (std::vector<std::string>{"( )", "v3 w20 max", "v25 w20 thread m2.5 h-1.53 p4 l1=0 l2=0"}));
  EXPECT_EQ(contours[3], (std::vector<std::string>{"( )", "v-25 w20 max", "v-3 w20 slot  m2  h10  e0  f0.1"}));

  // The program: each tool's block with its cuts, the thread as a G76
  // cycle to M20's core diameter, the groove as plunges to the shaft's
  // diameter along its side.
  EXPECT_TRUE(InOrder(program, {"O100", "T0101", "S200", "M4", "G0 Z-25 X0", "G1 X20 F0.2", "G1 Z-3", "G2 Z3 K3",
                                "G1 Z25", "G1 X0", "M5", "T0202", "S150", "G0 Z-25 X40", "G1 X20 F0.1", "M5", "T0303",
                                "G97", "S500", "G76 P020060", "G76 Z25 X16.94 P1530 Q382 F2.5", "M5", "M30", "%"}))
      << Joined(program);
  const std::vector<std::string> groove = Between(program, "T0202", "T0303");
  int plunges = 0;
  for (const std::string& line : groove)
    if (line == "G1 X20" || line.rfind("G1 X20 ", 0) == 0) ++plunges;
  EXPECT_GE(plunges, 10) << "one plunge every 2 mm along the groove\n" << Joined(groove);
  EXPECT_EQ(CutWithoutFeed(program), "") << Joined(program);
  EXPECT_FALSE(Forma);
  road.world.Platform.expectAllUsed();
}

}  // namespace road2_step_part_window_test
