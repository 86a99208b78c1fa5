// Road 2: a STEP part through the model window into the main window and on
// to an NC program. A milled plate: its top face picked in the model view,
// "Элементы на горизонтальной плоскости" ("Elements on the horizontal plane") hands its outline to the main
// window, which chains it into a contour; a process row mills it, and the
// TNC and Fanuc programs hold its moves. A turned shaft: "Тело вращения" ("Body of rotation")
// hands its profile over; the turning, thread and groove dialogs each store
// their contour, the process rows turn them, and the Fanuc program holds the
// cuts, the thread cycle and the groove. A new user's shaft: its whole
// outline refused for roughing with the reason, the chuck-side face ignored,
// then roughing, finishing, a thread and a groove into one Fanuc program,
// which LinuxCNC's interpreter reads as a lathe program when it is installed.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QPlainTextEdit>
#include <QTableView>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <sstream>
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

// The main window's view with the mouse resting over the world point (x, y)
// once the view has fitted the drawing.
void HoverInMainView(double x, double y) {
  QWidget* view = WindowOf(*Forma)->findChild<QWidget*>("View");
  ASSERT_NE(view, nullptr);
  const bool rested = roads::RestMouse(
      view,
      [x, y] {
        double sx = 0, sy = 0;
        Forma->WorldToScreenFlat(x, y, sx, sy);
        return QPoint(int(std::lround(sx)), int(std::lround(sy)));
      },
      [](QPoint at) { return Forma->MouseMoved && Forma->MouseX == at.x() && Forma->MouseY == at.y(); });
  ASSERT_TRUE(rested) << "the mouse never rested over (" << x << ", " << y << ")";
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

// A new turning project with the blank of `settings`; the STEP file the
// road answers opened in the model window and its profile ("Тело вращения")
// handed to the main window, which fits its view to it. The count of the
// profile's elements.
int TurnedProfileOfTheModel(Road& road, const char* settings) {
  road.step("File | New | Точить");
  Road::Click(*Forma, "ProcessTypTurn");
  SetProjectSettings(road, settings);
  int extracted = 0;
  Road::WhenModal(*FormaModel, [&] {
    road.step("File | Open of the STEP shaft");
    Road::Click(*FormaModel, "POpen");
    ASSERT_TRUE(roads::WaitUntil([] { return FormaModel->ModelHasFaces() && !FormaModel->TimerReferens.armed(); }))
        << "the part was not read";
    Road::Pause(200);
    road.step("Показать геометрию в редакторе | Тело вращения");
    Road::Click(*FormaModel, "PBlockSelectModelRot");
    extracted = FormaModel->ExtractedElementCount;
  });
  road.step("opening the model window");
  Road::Click(*Forma, "SpeedButtonModel");
  Road::Pause(300);  // the view fits the profile
  return extracted;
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
    // The shaft is read centred, 50 long and 26 thick at its bead: the
    // blank round it, without stock beyond its ends.
    profileElements = TurnedProfileOfTheModel(road, "smax=3000\nv1=-25 v2=25 w=30");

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
  EXPECT_EQ(profileElements, 5) << "two end faces, the two sides of the bead, and the bead's arc once";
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


// Whether the point `at` of `view` is the view's own, judged by the
// program's own windows alone: other tests' windows share the X server and
// may lie over it there, which the X server's own answer would count.
bool ShowsPoint(QWidget* view, QPoint at) {
  QWidget* window = view->window();
  if (!view->rect().contains(at) || window->childAt(view->mapTo(window, at)) != view) return false;
  const QPoint global = view->mapToGlobal(at);
  for (QWidget* other : QApplication::topLevelWidgets())
    if (other != window && other->isVisible() && other->frameGeometry().contains(global)) return false;
  return true;
}

// The mouse over the first point from (z1, r1) towards (z2, r2) that the
// view shows (not under one of its panels or another window), as a user
// points at a line; a window still on its way out of the way is waited
// for, as a user waits for it. False when no point comes in sight.
bool PointAlong(double z1, double r1, double z2, double r2) {
  QWidget* view = WindowOf(*Forma)->findChild<QWidget*>("View");
  double z = 0, r = 0;
  const auto inSight = [&] {
    for (int k = 1; k < 20; ++k) {
      z = z1 + (z2 - z1) * k / 20, r = r1 + (r2 - r1) * k / 20;
      double sx = 0, sy = 0;
      Forma->WorldToScreenFlat(z, r, sx, sy);
      if (ShowsPoint(view, QPoint(int(std::lround(sx)), int(std::lround(sy))))) return true;
    }
    return false;
  };
  if (Road::WaitFor(inSight)) {
    HoverInMainView(z, r);
    return true;
  }
  ADD_FAILURE() << "no point in sight from (" << z1 << ", " << r1 << ") to (" << z2 << ", " << r2 << ")";
  return false;
}

// A value typed into an edit combo of the turning box.
void TypeTurnValue(const char* box, const char* value) { MainCombo(box)->setCurrentText(QString::fromUtf8(value)); }

// An item chosen in a drop-down list of the main window.
void Choose(const char* box, int item) {
  QComboBox* combo = MainCombo(box);
  combo->setCurrentIndex(item);
  emit combo->activated(item);
}

// The turning box runs its cycle: Save lights up on a path, or the caption
// says why there is none. The caption then.
std::string TurningRun() {
  roads::WaitUntil([] { return Shown("ButtonTurnSave") || !Forma->PanelSelect.Caption.empty(); }, 3000);
  Road::Pause(150);
  return Forma->PanelSelect.Caption;
}

// The program LinuxCNC's interpreter reads: the lathe in diameter mode in the
// ZX plane, tool changes with M6 (the tool table gives the nose radii), the
// spindle at a fixed speed (rs274 keeps no surface speed without a limit);
// the control's own lines (program number, spindle limit, subprograms,
// feed per revolution) left out. G76 is written as LinuxCNC's own G76 from
// the thread's start: pitch, end, crest offset, first cut and depth.
std::vector<std::string> ForRs274(const std::vector<std::string>& program) {
  std::vector<std::string> out = {"G7 G18 G21 G40 G80 G90 G95"};
  double startX = 0;
  std::string g76Head;
  for (const std::string& line : program) {
    if (line.empty() || line == "%" || line.starts_with("O") || line.starts_with("G50") ||
        line.starts_with("M98") || line.starts_with("G76 P"))
      continue;
    std::string l = line;
    if (l.size() == 5 && l[0] == 'T') l = "T" + std::to_string(std::stoi(l.substr(1, 2))) + " M6";
    for (const char* word : {" G96", " G99"})
      if (const std::size_t at = l.find(word); at != std::string::npos) l.replace(at, std::strlen(word), word == std::string(" G96") ? " G97" : "");
    if (l.starts_with("G0 ") && l.find(" X") != std::string::npos) startX = std::stod(l.substr(l.find(" X") + 2)) / 2;
    if (l.starts_with("G76 Z")) {
      std::istringstream words(l.substr(4));
      std::string w;
      double z = 0, root = 0, depth = 0, first = 0, pitch = 0;
      while (words >> w) {
        if (w[0] == 'Z') z = std::stod(w.substr(1));
        if (w[0] == 'X') root = std::stod(w.substr(1)) / 2;
        if (w[0] == 'P') depth = std::stod(w.substr(1)) / 1000;
        if (w[0] == 'Q') first = std::stod(w.substr(1)) / 1000;
        if (w[0] == 'F') pitch = std::stod(w.substr(1));
      }
      const double crest = root + depth;
      std::ostringstream g;
      g.precision(6);
      // In diameter mode its offsets are diameters too.
      g << "G76 P" << pitch << " Z" << z << " I" << -(startX - crest) * 2 << " J" << 2 * first << " K" << 2 * depth
        << " Q29.5 L0";
      l = g.str();
    }
    out.push_back(l);
  }
  return out;
}

// A move of rs274's output: the controlled point (the nose's centre, the
// tool table says) to Z and the radius, with the tool in the spindle.
struct CanonMove {
  bool feed = false;
  double z = 0, r = 0;
  int tool = 0;
  std::string line;
};

// The moves of rs274's output, and whether it read the program to its end.
std::vector<CanonMove> CanonMoves(const std::string& output, bool& ended) {
  std::vector<CanonMove> moves;
  int tool = 0;
  ended = false;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    if (line.find("PROGRAM_END") != std::string::npos) ended = true;
    if (const std::size_t at = line.find("CHANGE_TOOL("); at != std::string::npos) tool = std::stoi(line.substr(at + 12));
    const bool feed = line.find("STRAIGHT_FEED(") != std::string::npos || line.find("ARC_FEED(") != std::string::npos;
    const bool rapid = line.find("STRAIGHT_TRAVERSE(") != std::string::npos;
    if (!feed && !rapid) continue;
    std::string values = line.substr(line.find('(') + 1);
    std::replace(values.begin(), values.end(), ',', ' ');
    std::istringstream v(values);
    CanonMove m;
    double y = 0;
    if (line.find("ARC_FEED(") != std::string::npos) {
      double c1 = 0, c2 = 0, rotation = 0;
      v >> m.z >> m.r >> c1 >> c2 >> rotation;  // first end, second end in the ZX plane
    } else {
      v >> m.r >> y >> m.z;
    }
    m.feed = feed;
    m.tool = tool;
    m.line = line;
    moves.push_back(m);
  }
  return moves;
}

// The shaft's profile as read, from its face to its chuck end, and how far a
// point lies from it; whether a point lies in the part.
const std::vector<std::pair<double, double>> kShaft = {{30, 0},  {30, 9},    {29, 10}, {11, 10}, {11, 8.5}, {7, 8.5},
                                                       {7, 10},  {0, 10},    {0, 15},  {-30, 15}, {-30, 0}};
double FromShaft(double z, double r) {
  double best = 1e9;
  for (std::size_t k = 1; k < kShaft.size(); ++k) {
    const auto [z1, r1] = kShaft[k - 1];
    const auto [z2, r2] = kShaft[k];
    const double dz = z2 - z1, dr = r2 - r1, l2 = dz * dz + dr * dr;
    const double t = std::clamp(((z - z1) * dz + (r - r1) * dr) / l2, 0.0, 1.0);
    best = std::min(best, std::hypot(z - z1 - t * dz, r - r1 - t * dr));
  }
  return best;
}
bool InShaft(double z, double r) {
  bool in = false;
  for (std::size_t k = 0, j = kShaft.size() - 1; k < kShaft.size(); j = k++) {
    const auto [za, ra] = kShaft[k];
    const auto [zb, rb] = kShaft[j];
    if ((ra > r) != (rb > r) && z < (zb - za) * (r - ra) / (rb - ra) + za) in = !in;
  }
  return in && r >= 0;
}

TEST(Road2, NewUsersStepShaftRoughedFinishedThreadedAndGroovedToAFanucProgramThatRs274Reads) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "the model window's OpenGL view needs an X server";
  Road road;
  // A shaft 60 long, read centred: its face at Z30, a chamfer onto Ø20, the
  // Ø20 thread section to Z11, a relief groove to Z7 down to Ø17, Ø20 to
  // Z0, a shoulder to Ø30, Ø30 to the chuck end at Z-30.
  road.world.Platform.answerFile(ZARNO_TEST_DATA "/step/occt_threaded_shaft.stp");
  std::string onAxis, roughed, finished, axisMessage;
  int chained = 0, withoutFace = 0;
  std::vector<std::string> contours[5], program;
  int profile = 0;
  const int rc = road.run([&] {
    // A bar Ø34, 2 longer than the part at its face.
    profile = TurnedProfileOfTheModel(road, "smax=3000\nv1=-32 v2=32 w=34");

    road.step("chaining the whole outline, roughing: the box says why not");
    PointAlong(-30, 15, 0, 15);
    Road::Click(*Forma, "ActionGroupBlock");
    Road::Click(*Forma, "SpeedButtonBufTurn");
    Choose("ComboBoxTurn", 1);
    onAxis = TurningRun();
    axisMessage = FormaSettings->Messages.TurnEndsOnAxis;

    road.step("the buffer emptied, the chuck-side face ignored (Ctrl+6), the profile chained again");
    Road::Click(*Forma, "ButtonTurnClose");
    chained = Forma->Buffer.Count;
    Road::Click(*Forma, "SpeedButtonBufferClear");
    PointAlong(-30, 0, -30, 15);
    Road::Click(*Forma, "ActionGroupEnabled");
    Road::Pause(400);  // the view is drawn without the face
    PointAlong(-30, 15, 0, 15);
    Road::Click(*Forma, "ActionGroupBlock");
    withoutFace = Forma->Buffer.Count;

    road.step("roughing along the axis, from in front of the face stock up over the bar, Сохранить");
    Road::Click(*Forma, "SpeedButtonBufTurn");
    Choose("ComboBoxTurn", 1);
    Choose("ComboBoxTurnTyp", 2);
    TypeTurnValue("ComboBoxTurnF", "f0.3");
    TypeTurnValue("ComboBoxTurnM", "m1.5");
    TypeTurnValue("ComboBoxTurnE3", "e3=0.4");
    TypeTurnValue("ComboBoxTurnA1", "a1=0");
    TypeTurnValue("ComboBoxTurnL1", "l1=3");
    TypeTurnValue("ComboBoxTurnA2", "a2=90");
    TypeTurnValue("ComboBoxTurnL2", "l2=3");
    roughed = TurningRun();
    ASSERT_TRUE(Shown("ButtonTurnSave")) << roughed;
    Road::Click(*Forma, "ButtonTurnSave");
    contours[1] = FormaGeom->ContourTexts[1];

    road.step("finishing the same profile, Сохранить");
    Road::Pause(400);
    // The pick takes the nearest point an element offers: the roughing's
    // levels now end beside the Ø30's chuck end, so the Ø30 is pointed at
    // its middle.
    PointAlong(-15.5, 15, -14.5, 15);
    Road::Click(*Forma, "ActionGroupBlock");
    Road::Click(*Forma, "SpeedButtonBufTurn");
    Choose("ComboBoxTurn", 0);
    Choose("ComboBoxTurnTyp", 2);
    TypeTurnValue("ComboBoxTurnF", "f0.15");
    TypeTurnValue("ComboBoxTurnA1", "a1=0");
    TypeTurnValue("ComboBoxTurnL1", "l1=3");
    TypeTurnValue("ComboBoxTurnA2", "a2=90");
    TypeTurnValue("ComboBoxTurnL2", "l2=3");
    finished = TurningRun();
    ASSERT_TRUE(Shown("ButtonTurnSave")) << finished;
    Road::Click(*Forma, "ButtonTurnSave");
    contours[2] = FormaGeom->ContourTexts[2];

    road.step("Нарезать резьбу резцом on the Ø20 section: M20, run-out 2 over the relief groove, Сохранить");
    Road::Pause(400);
    PointAlong(11, 10, 29, 10);
    Road::Click(*Forma, "ActionBuferElement");
    Road::Click(*Forma, "SpeedButtonBufThread");
    MainCombo("ComboBoxThreadTyp2")->setCurrentText("M20 x 2.5 x 1.53");
    MainCombo("ComboBoxThreadL2")->setCurrentText("l2=2");
    ASSERT_TRUE(roads::WaitUntil([] { return Shown("ButtonThreadSave"); }, 3000)) << Forma->PanelSelect.Caption;
    Road::Click(*Forma, "ButtonThreadSave");
    contours[3] = FormaGeom->ContourTexts[3];

    road.step("Точить паз on the relief groove's bottom at f0.08, Сохранить");
    Road::Pause(400);
    PointAlong(7, 8.5, 11, 8.5);
    Road::Click(*Forma, "ActionBuferElement");
    Road::Click(*Forma, "SpeedButtonBufSlot");
    MainCombo("ComboBoxSlotF")->setCurrentText("f0.08");
    MainCombo("ComboBoxSlotH")->setCurrentText("h3");
    ASSERT_TRUE(roads::WaitUntil([] { return Shown("ButtonSlotSave"); }, 3000)) << Forma->PanelSelect.Caption;
    Road::Click(*Forma, "ButtonSlotSave");
    contours[4] = FormaGeom->ContourTexts[4];

    road.step("the process rows: roughing, finishing, groove, thread");
    Road::Click(*Forma, "SpeedButtonProcess");
    Road::Pause(100);
    const std::vector<std::vector<std::pair<const char*, const char*>>> rows = {
        {{"Name", "Rough"}, {"Tool", "Rougher"}, {"T", "1"}, {"S", "200"}, {"Q", "1.6"}, {"F", "0.3"}, {"M", "4"},
         {"Label", "1"}},
        {{"Name", "Finish"}, {"Tool", "Finisher"}, {"T", "2"}, {"S", "250"}, {"Q", "0.8"}, {"F", "0.15"},
         {"M", "4"}, {"Label", "2"}},
        {{"Name", "Groove"}, {"Tool", "Grooving"}, {"T", "3"}, {"S", "150"}, {"F", "0.08"}, {"M", "4"},
         {"Label", "4"}},
        {{"Name", "Thread"}, {"Tool", "Threading"}, {"T", "4"}, {"S", "500"}, {"M", "4"}, {"Label", "3"}}};
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const int row = static_cast<int>(r) + 1;
      if (row > 1) Road::Click(*FormaStringGrid, "InsertRows");
      for (const auto& [header, value] : rows[r]) TypeCell(row, header, value);
    }
    Road::Pause(400);

    road.step("Программа, Fanuc");
    Road::Click(*FormaStringGrid, "PProgram");
    Road::Click(*FormaStringGrid, "Fanuc");
    program = ProgramText();

    road.step("the main window's File | Exit");
    road.world.Platform.answerMessage(ui::idYes);
    Road::Click(*Forma, "FilesExit");
  });
  ASSERT_FALSE(road.stopped());
  EXPECT_EQ(rc, 0);
  EXPECT_GE(profile, 10) << "faces, chamfer, sides and shoulders of the shaft";
  // Roughing on the whole outline says to ignore its end face.
  EXPECT_NE(onAxis.find(axisMessage), std::string::npos) << onAxis;
  EXPECT_EQ(chained, 10) << "face, chamfer, the sides, the groove, the shoulder and the chuck-side face";
  EXPECT_EQ(withoutFace, 9);
  EXPECT_EQ(roughed, "");
  EXPECT_EQ(finished, "");
  for (int k = 1; k <= 4; ++k) EXPECT_FALSE(contours[k].empty()) << k;
  EXPECT_TRUE(InOrder(program, {"O100", "T0101", "S200", "M4", "G1 Z-30", "M5", "T0202", "S250", "G42", "G40",
                                "M5", "T0303", "S150", "M5", "T0404", "G97", "S500", "G76 P020060",
                                "G76 Z9 X16.94 P1530 Q382 F2.5", "M5", "M30", "%"}))
      << Joined(program);
  EXPECT_EQ(CutWithoutFeed(program), "") << Joined(program);

  // The machinist's check: LinuxCNC's interpreter, with the nose radii of the
  // rows in its tool table, reads the whole program and moves the nose's
  // centre outside the part all the way, on the finishing pass its nose
  // radius off the profile.
  const QString rs274 = QStandardPaths::findExecutable("rs274");
  if (rs274.isEmpty()) {
    std::cout << "rs274 is not installed: the program was not read by it\n";
    return;
  }
  TempFolder folder;
  WriteFile(folder.path("shaft.ngc"), Joined(ForRs274(program)));
  // Tool diameters in the interpreter's inches; orientation 9 controls the
  // nose's centre.
  WriteFile(folder.path("tool.tbl"), "T1 P1 D0.0629921 Q9 ;\nT2 P2 D0.0314961 Q9 ;\nT3 P3 D0 Q9 ;\nT4 P4 D0 Q9 ;\n");
  QProcess run;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("HOME", QString::fromStdString(folder.path("")));
  run.setProcessEnvironment(environment);
  run.setProcessChannelMode(QProcess::MergedChannels);
  run.start(rs274, {"-g", "-t", QString::fromStdString(folder.path("tool.tbl")),
                    QString::fromStdString(folder.path("shaft.ngc"))});
  ASSERT_TRUE(run.waitForFinished(60000));
  const std::string output = run.readAll().toStdString();

  bool ended = false;
  const std::vector<CanonMove> moves = CanonMoves(output, ended);
  EXPECT_TRUE(ended) << "rs274 stopped before the program's end:\n" << output;
  int finishing = 0;
  for (const CanonMove& m : moves) {
    // The tools' centres outside the part (the thread cuts it, as it must).
    if (m.tool != 4) {
      EXPECT_FALSE(InShaft(m.z, m.r) && FromShaft(m.z, m.r) > 0.01) << m.line;
    }
    if (m.tool == 2 && m.feed && m.z <= 30 && m.z >= -30) {
      ++finishing;
      EXPECT_GE(FromShaft(m.z, m.r), 0.4 - 0.01) << "the finishing nose cuts into the part: " << m.line;
    }
  }
  EXPECT_GT(finishing, 8) << output;
}

}  // namespace road2_step_part_window_test
