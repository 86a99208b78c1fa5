// The turning, thread and slot boxes on the shown main window: what the
// operator does with their controls reaches the form, and the preview is
// drawn with its stepping bar. ZARNO_TURN_DIALOG_PNG (a path prefix) saves
// each picture.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <cstdlib>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/form_commands.h"
#include "core/novalue.h"
#include "core/settings_form.h"
#include "machining/turn_form.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_window.h"
#include "support/main_window_world.h"

namespace turn_dialogs_window_test {

struct DialogWindow : MainWindowWorld {
  TFormaTurn& turn = world.create<TFormaTurn>();

  // A shaft with a groove, compiled as contour 1 and selected.
  void Profile() {
    geom.ContourTexts[1] = {"( )", "g40", "x0 y5", "x-10", "y8", "x-14", "y5", "x-18", "y8", "x-30", "y12"};
    geom.ContourVisible[1] = 1;
    geom.RebuildAndCompile();
    main.Selection[1] = 1;
  }
  void Line(double x1, double y1, double x2, double y2) {
    ASSERT_TRUE(main.AddBufferElement());
    main.CurrentBufferElement->ElementType = 1;
    main.CurrentBufferElement->Geometry = {x1, y1, x2, y2, 0};
  }
  void Click(const char* name) {
    auto* b = window.findChild<QAbstractButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    b->click();
  }
  QComboBox* Combo(const char* name) {
    auto* c = window.findChild<QComboBox*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // The preview runs, then the repaint compiles and draws it.
  QImage Run(const std::string& picture) {
    world.Platform.advance(200);
    world.Platform.advance(300);
    main.ActionReferensExecute();
    std::string variable;
    if (const char* prefix = std::getenv("ZARNO_TURN_DIALOG_PNG")) {
      const std::string path = std::string(prefix) + picture + ".png";
      setenv("ZARNO_TURN_DIALOG_SHOT", path.c_str(), 1);
      variable = "ZARNO_TURN_DIALOG_SHOT";
    }
    return Shot(variable.empty() ? "ZARNO_TURN_DIALOG_NONE" : variable.c_str());
  }
};

TEST(TurnDialogWindow, RoughingInBothModesIsPreviewedAndSteppedOnTheProfile) {
  for (int mode : {1, 2}) {
    DialogWindow w;
    w.main.ProjectType = 2;
    w.Profile();
    w.Show();
    w.Click("SpeedButtonBufTurn");
    ASSERT_TRUE(w.main.GroupBoxTurn.Visible);
    QComboBox* cycle = w.Combo("ComboBoxTurn");
    ASSERT_EQ(cycle->count(), 5);
    cycle->setCurrentIndex(mode);
    emit cycle->activated(mode);
    EXPECT_EQ(w.main.ComboBoxTurn.ItemIndex, mode);
    EXPECT_FALSE(w.Combo("ComboBoxTurnK")->isEnabled());
    // A step typed into the box reaches the form and arms the preview (once
    // the repaint has compiled the contours that the first run freed).
    w.world.Platform.advance(100);
    w.world.Platform.advance(300);
    QComboBox* step = w.Combo("ComboBoxTurnM");
    step->setCurrentText("m0.5");
    EXPECT_EQ(w.main.ComboBoxTurnM.Text, "m0.5");
    EXPECT_TRUE(w.main.TimerTurn.armed());
    w.Combo("ComboBoxTurnF")->setCurrentText("f0.25");
    const QImage shot = w.Run(mode == 1 ? "rough1" : "rough2");
    ASSERT_FALSE(w.geom.PreviewText.empty()) << mode;
    EXPECT_TRUE(w.main.ButtonTurnSave.Enabled);
    EXPECT_TRUE(w.window.findChild<QAbstractButton*>("ButtonTurnSave")->isEnabled());
    // The stepping bar shows and stands on the preview's first element,
    // drawn in green, or red for a rapid.
    EXPECT_TRUE(w.main.Panel254.Visible);
    auto* bar = w.window.findChild<QScrollBar*>("ScrollBar254");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), w.geom.ElementCount);
    const TFormaGeom::GeomT* stepped = w.geom.Element(bar->value());
    ASSERT_NE(stepped, nullptr);
    EXPECT_EQ(stepped->Contour, TFormaGeom::PreviewSlot);
    EXPECT_GT(DialogWindow::Count(shot, stepped->Feed == NoValue ? ui::clRed : ui::clGreen), 3);
    EXPECT_EQ(w.window.findChild<QGroupBox*>("GroupBoxTurn")->title().toStdString(),
              w.main.Texts["SpeedButtonBufTurn"].Hint);
  }
}

TEST(TurnDialogWindow, TheThreadAndSlotBoxesWriteTheirLinesFromTheBufferLine) {
  {
    DialogWindow w;
    w.main.ProjectType = 2;
    w.Profile();
    w.Line(0, 8, -20, 8);
    w.Show();
    w.Click("SpeedButtonBufThread");
    ASSERT_TRUE(w.main.GroupBoxThread.Visible);
    w.Combo("ComboBoxThreadTyp2")->setCurrentText("M16 x 1.5 x 0.92");
    EXPECT_EQ(w.window.findChild<QLineEdit*>("EditThreadF")->text(), "m1.5");
    const QImage shot = w.Run("thread");
    EXPECT_EQ(w.geom.PreviewText, (std::vector<std::string>{"v0 w16 max", "v-20 w16 thread m1.5 h-0.92 p4 l1=0 l2=0"}));
    // The direction button swaps the line's ends.
    w.Click("SpeedButtonThreadNorm");
    EXPECT_TRUE(w.main.SpeedButtonThreadNorm.Checked);
    w.Run("thread_reversed");
    EXPECT_EQ(w.geom.PreviewText.front(), "v-20 w16 max");
  }
  {
    DialogWindow w;
    w.main.ProjectType = 2;
    w.Profile();
    w.Line(-10, 8, -10, 14);
    w.Show();
    w.Click("SpeedButtonBufSlot");
    w.Combo("ComboBoxSlotH")->setCurrentText("h3");
    EXPECT_TRUE(w.main.TimerSlot.armed());
    w.Run("groove");
    EXPECT_EQ(w.geom.PreviewText, (std::vector<std::string>{"v-10 w16 max", "v-10 w28 slot  m2  h3  e0  f0"}));
    w.Click("ButtonSlotClose");
    EXPECT_FALSE(w.main.GroupBoxSlot.Visible);
    EXPECT_TRUE(w.geom.PreviewText.empty());
  }
  {
    // With no line in the buffer the box says how to give it one, where it
    // said only that the input was invalid.
    DialogWindow w;
    w.Show();
    w.Click("SpeedButtonBufThread");
    w.Run("thread_no_line");
    EXPECT_EQ(w.main.PanelSelect.Caption, w.settings.Messages.OperationNeedsLine);
    EXPECT_FALSE(w.window.findChild<QAbstractButton*>("ButtonThreadSave")->isEnabled());
  }
}

// "Сохранить" ("Save") lights up on the shown window at the preview's own tick, as
// soon as the path compiles, not only at the repaint tick after it.
TEST(TurnDialogWindow, SaveLightsUpAtThePreviewsOwnTick) {
  DialogWindow w;
  w.main.ProjectType = 2;
  w.Profile();
  w.Show();
  w.world.Platform.advance(1000);
  w.Click("SpeedButtonBufTurn");
  QComboBox* cycle = w.Combo("ComboBoxTurn");
  cycle->setCurrentIndex(0);
  emit cycle->activated(0);
  w.main.TimerRepaint.stop();
  auto* save = w.window.findChild<QAbstractButton*>("ButtonTurnSave");
  ASSERT_NE(save, nullptr);
  w.world.Platform.advance(150);
  ASSERT_TRUE(w.main.ButtonTurnSave.Enabled) << "no finishing path";
  EXPECT_TRUE(save->isEnabled());
}

// The turning box's 13 value fields are drawn at a size that shows and takes
// a value, in every language, and the box stands clear of the caption that
// says why a cycle made no path (as do the thread and groove boxes, whose
// refusals show there too).
TEST(TurnDialogWindow, EveryFieldIsReadableInEveryLanguageAndTheRefusalStaysInSight) {
  const char* fields[] = {"ComboBoxTurnF",  "ComboBoxTurnM",  "ComboBoxTurnK",  "ComboBoxTurnL",  "ComboBoxTurnA1",
                          "ComboBoxTurnL1", "ComboBoxTurnA2", "ComboBoxTurnL2", "ComboBoxTurnE1", "ComboBoxTurnE2",
                          "ComboBoxTurnE3", "ComboBoxTurnTyp", "EditTurn"};
  for (int language : {0, 1, 2}) {
    SCOPED_TRACE(language);
    DialogWindow w;
    w.settings.SetLanguage(language);
    w.main.ProjectType = 2;
    w.Profile();
    w.Show();
    w.main.HandleFormCommand(CmdLanguageChanged);
    w.Click("SpeedButtonBufTurn");
    // Groove roughing on the whole shaft: no groove, and the box says so.
    QComboBox* cycle = w.Combo("ComboBoxTurn");
    cycle->setCurrentIndex(3);
    emit cycle->activated(3);
    w.Run("fields_" + std::to_string(language));
    const std::string refusal = w.main.TurnCycleName(3) + ": " + w.settings.Messages.TurnNoGroove;
    EXPECT_EQ(w.main.PanelSelect.Caption, refusal);
    // The cycle is named as the box shows it.
    EXPECT_EQ(w.main.TurnCycleName(3), w.Combo("ComboBoxTurn")->itemText(3).toStdString());
    auto* box = w.window.findChild<QWidget*>("GroupBoxTurn");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    const QRect inBox = box->rect();
    for (const char* name : fields) {
      auto* field = w.window.findChild<QWidget*>(name);
      ASSERT_NE(field, nullptr) << name;
      EXPECT_TRUE(field->isVisible()) << name;
      // As high as a line of its font with its frame, and wide enough for a
      // value such as "e0.25" (the compensation for "g42").
      const int line = field->fontMetrics().height();
      const char* value = std::string(name) == "ComboBoxTurnTyp" ? "g42" : "e0.255";
      EXPECT_GE(field->height(), line + 4) << name << " " << field->width() << "x" << field->height();
      EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(value) + 16) << name;
      const QRect at(field->mapTo(box, QPoint(0, 0)), field->size());
      EXPECT_TRUE(inBox.contains(at)) << name;
    }
    // The caption is shown, and no box covers it.
    auto* caption = w.window.findChild<QLabel*>("PanelSelectCaption");
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(caption->text().toStdString(), refusal);
    const QWidget* view = caption->parentWidget()->parentWidget();
    const QRect captionAt(caption->mapTo(view, QPoint(0, 0)), caption->size());
    for (const char* opener : {"SpeedButtonBufTurn", "SpeedButtonBufThread", "SpeedButtonBufSlot"}) {
      w.Click(opener);
      w.main.PanelSelect.Caption = w.settings.Messages.InvalidInput;
      w.main.Repaint();
      w.Shot("ZARNO_TURN_DIALOG_NONE");
      for (const char* name : {"GroupBoxTurn", "GroupBoxThread", "GroupBoxSlot"}) {
        auto* other = w.window.findChild<QWidget*>(name);
        if (!other || !other->isVisible()) continue;
        EXPECT_FALSE(QRect(other->mapTo(view, QPoint(0, 0)), other->size()).intersects(captionAt)) << name;
      }
    }
  }
}

// A shaft chained into the buffer and the mouse rested on its Ø20, then
// taken over the Ø48 into the left panel to the thread button: the thread
// box opens on the Ø20 with an M20, shows the run-out change ends with the
// direction, and the turning box's refusal of a departure names one that
// passes, on the shown window.
TEST(TurnDialogWindow, TheBoxesOpenOnTheLineThePointerRestedOnAndSayWhatPasses) {
  DialogWindow w;
  w.main.ProjectType = 2;
  w.Line(0, 10, -20, 10);
  w.Line(-20, 10, -20, 24);
  w.Line(-20, 24, -60, 24);
  w.Show();
  w.main.ActionReferensExecute();
  QWidget* view = w.window.findChild<QWidget*>("View");
  QWidget* panel = w.window.findChild<QWidget*>("PanelLeft");
  ASSERT_NE(view, nullptr);
  ASSERT_NE(panel, nullptr);
  const auto move = [&](double x, double y) {
    double sx = 0, sy = 0;
    w.main.WorldToScreen(x, y, 0, sx, sy);
    const QPointF at(sx, sy);
    QMouseEvent e(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &e);
    w.world.Platform.advance(16);
  };
  move(-10, 10);
  move(-10, 10);
  w.world.Platform.advance(400);
  // The view is told of the last move over the Ø48; the panel over the view
  // gets the mouse, and the view no more moves.
  move(-40, 24);
  const QPointF inPanel(2, 2);
  QEnterEvent enter(inPanel, panel->mapTo(&w.window, inPanel), panel->mapToGlobal(inPanel));
  QCoreApplication::sendEvent(panel, &enter);
  w.world.Platform.advance(1000);
  w.Click("SpeedButtonBufThread");
  ASSERT_TRUE(w.main.GroupBoxThread.Visible);
  EXPECT_EQ(w.Combo("ComboBoxThreadTyp2")->currentText().toStdString(), "M20 x 2.5 x 1.53");
  EXPECT_EQ(w.window.findChild<QLineEdit*>("EditThreadF")->text(), "m2.5");
  // A run-in of 2 in front of the face: cut the other way, it is the
  // run-out there, not a run-in through the shoulder.
  w.Combo("ComboBoxThreadL1")->setCurrentText("l1=2");
  w.Run("thread_on_hovered");
  EXPECT_EQ(w.geom.PreviewText, (std::vector<std::string>{"v0 w20 max", "v-20 w20 thread m2.5 h-1.53 p4 l1=2 l2=0"}))
      << w.main.PanelSelect.Caption;
  w.Click("SpeedButtonThreadNorm");
  w.Run("thread_on_hovered_reversed");
  EXPECT_EQ(w.Combo("ComboBoxThreadL1")->currentText().toStdString(), "l1=0");
  EXPECT_EQ(w.Combo("ComboBoxThreadL2")->currentText().toStdString(), "l2=2");
  EXPECT_EQ(w.geom.PreviewText, (std::vector<std::string>{"v-20 w20 max", "v0 w20 thread m2.5 h-1.53 p4 l1=0 l2=2"}))
      << w.main.PanelSelect.Caption;

  // Finishing under g42 with a departure that turns back along the Ø48:
  // refused, and the box names the angle that passes.
  w.Click("SpeedButtonBufTurn");
  QComboBox* cycle = w.Combo("ComboBoxTurn");
  cycle->setCurrentIndex(0);
  emit cycle->activated(0);
  QComboBox* side = w.Combo("ComboBoxTurnTyp");
  side->setCurrentIndex(2);
  emit side->activated(2);
  w.Combo("ComboBoxTurnF")->setCurrentText("f0.2");
  w.Combo("ComboBoxTurnA2")->setCurrentText("a2=0");
  w.Combo("ComboBoxTurnL2")->setCurrentText("l2=3");
  w.Run("departure_refused");
  auto* caption = w.window.findChild<QLabel*>("PanelSelectCaption");
  ASSERT_NE(caption, nullptr);
  EXPECT_TRUE(caption->isVisible());
  const std::string shown = caption->text().toStdString();
  EXPECT_NE(shown.find(w.settings.Messages.TurnLeadThatPasses + " a2="), std::string::npos) << shown;
}

// Roughing under g40 with an allowance typed: the path is previewed on the
// profile, and the caption beside it says, in every language, that the
// allowance is not applied.
TEST(TurnDialogWindow, AnAllowanceUnderG40IsSaidNotToApplyBesideThePath) {
  for (int language : {0, 1, 2}) {
    SCOPED_TRACE(language);
    DialogWindow w;
    w.settings.SetLanguage(language);
    w.main.ProjectType = 2;
    w.Profile();
    w.Show();
    w.main.HandleFormCommand(CmdLanguageChanged);
    w.Click("SpeedButtonBufTurn");
    QComboBox* cycle = w.Combo("ComboBoxTurn");
    cycle->setCurrentIndex(1);
    emit cycle->activated(1);
    w.world.Platform.advance(100);
    w.world.Platform.advance(300);
    EXPECT_EQ(w.Combo("ComboBoxTurnTyp")->currentText().toStdString(), "g40");
    w.Combo("ComboBoxTurnE3")->setCurrentText("e3=0.5");
    w.Combo("ComboBoxTurnF")->setCurrentText("f0.3");
    w.Run("allowance_g40_" + std::to_string(language));
    ASSERT_FALSE(w.geom.PreviewText.empty());
    // The groove's stock, which the roughing leaves, is named after it.
    const std::string leaves = w.settings.Messages.TurnRoughingLeaves + " Z-14…-18 Ø16: 3 mm";
    const std::string said = w.main.TurnCycleName(1) + ": " + w.settings.Messages.TurnAllowanceNotApplied;
    auto* caption = w.window.findChild<QLabel*>("PanelSelectCaption");
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(caption->text().toStdString(), said + " | " + leaves);
    // Chosen g42, the allowance applies and only the groove is named.
    QComboBox* side = w.Combo("ComboBoxTurnTyp");
    side->setCurrentIndex(2);
    emit side->activated(2);
    w.Run("allowance_g42_" + std::to_string(language));
    ASSERT_FALSE(w.geom.PreviewText.empty());
    EXPECT_EQ(w.main.PanelSelect.Caption, w.main.TurnCycleName(1) + ": " + w.settings.Messages.TurnRoughingLeaves +
                                              " Z-14.5…-17.5 Ø17: 3.5 mm");
  }
}

}  // namespace turn_dialogs_window_test
