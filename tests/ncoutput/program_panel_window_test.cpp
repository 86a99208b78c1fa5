// The program panel's widgets over the form: events reach the form's
// handlers, the form's state reaches the widgets, and the panel renders.
#include "ncoutput/program_panel_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QToolButton>
#include <QWheelEvent>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/input_form.h"
#include "core/settings_form.h"
#include "machining/program_form.h"
#include "ncoutput/stringgrid_form.h"
#include "support/world.h"

namespace {

struct PanelWindow {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaInput& input = world.create<TFormaInput>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  TFormaStringGrid& grid = world.create<TFormaStringGrid>();
  TFormaProgram program;
  int generated = 0;
  ProgramPanelWidget* panel = nullptr;
  QWidget host;

  PanelWindow() {
    FormaProgram = &program;
    program.ProjectType = 3;
    std::vector<std::string> settingsLines;
    grid.SetupColumns(3, settingsLines);
    grid.StringGrid.SetSize(grid.StringGrid.ColCount, 3);
    grid.SetCell(grid.ColumnTool, 1, "Schruppfr 10");
    grid.SetCell(grid.ColumnTool, 2, "Bohrer 8");
    grid.SetCell(grid.ColumnCZ0, 2, "-2");
    const nc::Generator tnc = [this](const nc::GeneratorInput& in) {
      ++generated;
      std::vector<std::string> lines = {"0 BEGIN PGM 0 MM", "1 BLK FORM 0.1 Z X-100 Y-75 Z-30",
                                        "2 BLK FORM 0.2 X+100 Y+75 Z+2", "3 ; Schruppfr 10",
                                        "4 TOOL CALL 1 Z S3000", "5 L Z+50 R0 FMAX M3"};
      if (in.Options.Reg) lines[3] = "3 ; SCHRUPPFR 10";
      return nc::GeneratorResult{lines, "", "h"};
    };
    grid.Generators = {tnc, tnc, tnc};
    grid.LastRunSucceeded = true;
    panel = new ProgramPanelWidget(grid, &host);
    host.resize(760, 480);
    panel->resize(760, 480);
    grid.PreparePanel(3, "PART7", {"", "-2"});
    grid.PanelCnc.Visible = true;
    panel->refresh();
    host.show();
  }
  ~PanelWindow() { FormaProgram = nullptr; }

  template <class T>
  T* find(const char* name) {
    T* w = panel->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QAction* post(const char* name) {
    for (QAction* a : panel->postProcessorActions())
      if (a->objectName() == name) return a;
    ADD_FAILURE() << name;
    return nullptr;
  }
};

}  // namespace

TEST(ProgramPanelWindow, EventsReachTheFormAndTheFormItsWidgets) {
  PanelWindow w;
  EXPECT_TRUE(w.post("Tnc530")->isEnabled());
  EXPECT_EQ(w.find<QLabel>("PanelPlan")->text(), "!");
  w.post("Tnc530")->trigger();
  EXPECT_EQ(w.generated, 1);
  EXPECT_TRUE(w.post("Tnc530")->isChecked());
  EXPECT_TRUE(w.find<QPushButton>("ButtonProgramSave")->isEnabled());
  auto* memo = w.find<QPlainTextEdit>("MemoCnc");
  EXPECT_TRUE(memo->toPlainText().startsWith("0 BEGIN PGM 0 MM\n1 BLK FORM"));

  // "Включить все" regenerates once and leaves upper case alone.
  w.find<QCheckBox>("CheckBoxAll")->click();
  EXPECT_EQ(w.generated, 2);
  EXPECT_TRUE(w.find<QCheckBox>("CheckBoxIndex")->isChecked());
  EXPECT_FALSE(w.find<QCheckBox>("CheckBoxReg")->isChecked());
  w.find<QCheckBox>("CheckBoxReg")->click();
  EXPECT_EQ(w.generated, 3);
  EXPECT_TRUE(memo->toPlainText().contains("SCHRUPPFR"));

  // A typed safety distance regenerates and reaches the form.
  w.find<QComboBox>("ComboBoxLen")->setEditText("2.0");
  EXPECT_EQ(w.grid.ComboBoxLen.Text, "2.0");
  EXPECT_GE(w.generated, 4);
  const int before = w.generated;
  QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(memo->viewport(), &twice);
  EXPECT_EQ(w.generated, before + 1);

  // Ctrl with the wheel forward makes the font smaller.
  const int size = w.grid.MemoCncFontSize;
  QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::ControlModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(memo->viewport(), &wheel);
  EXPECT_EQ(w.grid.MemoCncFontSize, std::min(size + 4, ProgramPanel::MaxFontSize));
  EXPECT_EQ(memo->font().pointSize(), w.grid.MemoCncFontSize);

  // Esc in the text returns to the table.
  int returned = 0;
  w.panel->ReturnToTable = [&] { ++returned; };
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(memo, &esc);
  EXPECT_EQ(returned, 1);

  // The options box opens centred and closes with "Закрыть".
  w.find<QToolButton>("SpeedButtonOption")->click();
  auto* box = w.find<QGroupBox>("GroupBoxOption");
  EXPECT_TRUE(box->isVisible());
  EXPECT_NEAR(box->geometry().center().x(), w.panel->width() / 2, 2);
  w.find<QPushButton>("ButtonModivActiv")->click();
  EXPECT_TRUE(w.grid.DesignationsFilled());
  w.find<QPushButton>("ButtonOptionClose")->click();
  EXPECT_FALSE(box->isVisible());
  EXPECT_FALSE(w.find<QToolButton>("SpeedButtonOption")->isChecked());
}

// Renders the panel; with ZARNO_GRAB_DIR set, the pictures are kept there.
TEST(ProgramPanelWindow, RendersOffscreen) {
  PanelWindow w;
  w.post("Tnc426")->trigger();
  const QPixmap picture = w.host.grab();
  EXPECT_FALSE(picture.isNull());
  if (const char* dir = std::getenv("ZARNO_GRAB_DIR")) {
    picture.save(QString(dir) + "/program_panel.png");
    w.find<QToolButton>("SpeedButtonOption")->click();
    w.find<QPushButton>("ButtonModivActiv")->click();
    w.host.grab().save(QString(dir) + "/program_panel_options.png");
    w.host.resize(800, 400);
    w.panel->resize(800, 400);
    w.host.grab().save(QString(dir) + "/program_panel_small.png");
  }
}
