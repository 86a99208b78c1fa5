// The main window's widget: its controls, which of them still wait for the
// Part that gives them their behaviour, its texts by language, and its look.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/settings_form.h"
#include "core/window_texts.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_window.h"
#include "ncoutput/stringgrid_form.h"
#include "support/world.h"

namespace {

// Controls of the main window that have no handler yet, with what gives them
// one. Whoever builds a handler removes its entry.
const std::map<std::string, std::string> kPendingControls = {
    {"ActionNew", "Part 3.102, project file"},
    {"ActionOpen", "Part 3.102, project file"},
    {"FilesSave", "Part 3.102, project file"},
    {"FilesSaveAs", "Part 3.102, project file"},
    {"FilesFolderProject", "Part 3.102, project file"},
    {"FilesFolderProgram", "Part 3.102, project file"},
    {"FilesFolderTemplate", "Part 3.102, project file"},
    {"SpeedButtonSave", "Part 3.102, project file"},
    {"ActionManager", "Part 3.104, file manager"},
    {"ViewProgram", "Part 4.105, NC program reader"},
    {"PEffect", "Part 0.4, effects"},
    {"PEvolw", "Part 3.118, gear pair"},
    {"ButtonEvolStart", "Part 3.118, gear pair"},
    {"ButtonEvolParam", "Part 3.118, gear pair"},
    {"ButtonEvolAdd", "Part 3.118, gear pair"},
    {"ButtonEvolClose", "Part 3.118, gear pair"},
    {"ActionReferens", "Part 3.107, view"},
    {"ActionReferensX", "Part 3.107, view"},
    {"ActionReferensY", "Part 3.107, view"},
    {"ActionReferensXY", "Part 3.107, view"},
    {"ActionReferensInput", "Part 3.107, view"},
    {"ActionReferens0", "Part 3.107, view"},
    {"SpeedButtonZoom", "Part 3.107, view"},
    {"SpeedButtonMinus", "Part 3.107, view"},
    {"SpeedButtonPlus", "Part 3.107, view"},
    {"SpeedButtonNormal", "Part 3.107, view"},
    {"SpeedButtonRotX", "Part 3.107, view"},
    {"SpeedButtonRotZ", "Part 3.107, view"},
    {"SpeedButtonCursor", "Part 3.107, view"},
    {"SpeedButtonPolus", "Part 3.107, view"},
    {"SpeedButtonScale", "Part 3.107, view"},
    {"SpeedButtonCenter", "Parts 3.107 and 3.111, view and picking"},
    {"SpeedButtonScan", "Parts 3.107 and 3.111, view and picking"},
    {"SpeedButtonGrid", "Part 3.110, grid dialog"},
    {"SpeedButtonColor", "Part 3.110, colour panel"},
    {"SpeedButtonColorClose", "Part 3.110, colour panel"},
    {"Default", "Part 3.110, colour panel"},
    {"ComboBoxColor", "Part 3.110, colour panel"},
    {"ScrollBarColor", "Part 3.110, colour panel"},
    {"ActionBuferPoint", "Part 3.112, construction buffer"},
    {"ActionBuferCursor", "Part 3.112, construction buffer"},
    {"ActionBuferCircleCenter", "Part 3.112, construction buffer"},
    {"ActionBuferArc", "Part 3.112, construction buffer"},
    {"ActionBuferElement", "Part 3.112, construction buffer"},
    {"ActionBuferTrim", "Part 3.112, construction buffer"},
    {"ActionBuferScan", "Part 3.112, construction buffer"},
    {"ActionBuferBlock", "Part 3.112, construction buffer"},
    {"ActionBuferEnabled", "Part 3.112, construction buffer"},
    {"ActionBuferCircle", "Part 3.112, construction buffer"},
    {"ActionBuferRadiusMov", "Part 3.112, construction buffer"},
    {"ActionBuferPointX", "Part 3.112, construction buffer"},
    {"ActionBuferPointY", "Part 3.112, construction buffer"},
    {"ActionBuferPointEdit", "Part 3.112, construction buffer"},
    {"ActionBuferClear", "Part 3.112, construction buffer"},
    {"ActionBuferRadius", "Part 3.112, construction buffer"},
    {"SpeedButtonTyp0", "Part 3.112, construction buffer"},
    {"SpeedButtonTyp1", "Part 3.112, construction buffer"},
    {"SpeedButtonTyp2", "Part 3.112, construction buffer"},
    {"SpeedButtonTyp3", "Part 3.112, construction buffer"},
    {"SpeedButtonBufferClear", "Part 3.112, construction buffer"},
    {"EditGeomBuf", "Part 3.113, buffer input line"},
    {"EditRefer", "Part 3.113, buffer input line"},
    {"ActionKonturSave", "Part 3.114, contour saving"},
    {"ActionKonturEquidistTest", "Part 3.115, contour checks"},
    {"ActionKonturRadiusTest", "Part 3.115, contour checks"},
    {"ActionRadius", "Part 4.104, tool-centre path check"},
    {"ComboBoxTool", "simulation panel issue"},
    {"ScrollBarTool", "simulation panel issue"},
    {"SpeedButtonRefer", "Part 3.113, buffer input line"},
    {"ActionKonturCreate", "Part 3.115, contour edits"},
    {"ActionKonturEdit", "Part 3.115, contour edits"},
    {"ActionGeomView", "Part 3.115, contour edits"},
    {"ActionKonturGroupSelect", "Part 3.115, contour edits"},
    {"ActionKonturDirect", "Part 3.115, contour edits"},
    {"PKonturApprox", "Part 3.115, contour edits"},
    {"SpeedButtonEnabledKontur", "Part 3.115, contour edits"},
    {"SpeedButtonEnabledGeom", "Part 3.115, contour edits"},
    {"ActionKonturSelect", "Part 3.150, contour commands"},
    {"ActionKonturVisible", "Part 3.150, contour commands"},
    {"ActionKonturSketch", "Part 3.150, contour commands"},
    {"ActionClearBlock", "Part 3.150, contour commands"},
    {"ActionClearBlockUndo", "Part 3.150, contour commands"},
    {"PKonturAppart", "Part 3.150, contour commands"},
    {"PKonturVisibleAll", "Part 3.150, contour commands"},
    {"PEnabledBlockRad", "Part 3.150, contour commands"},
    {"SpeedButtonKonturCircular", "Part 3.150, templates"},
    {"SpeedButtonKonturRectangular", "Part 3.150, templates"},
    {"SpeedButtonKonturEngraving", "Part 3.150, templates"},
    {"SpeedButtonKonturDrill", "Part 3.150, templates"},
    {"SpeedButtonKonturInsel", "Part 3.150, templates"},
    {"SpeedButtonTemp", "Part 3.150, templates"},
    {"SpeedButtonBufDrill", "Part 3.150, templates"},
    {"SpeedButtonBufTapp", "Part 3.150, templates"},
    {"SpeedButtonBufPlan", "Part 3.150, templates"},
    {"SpeedButtonBufSlot", "Part 3.150, templates"},
    {"SpeedButtonBufPart", "Part 3.150, templates"},
    {"SpeedButtonBufTurn", "Part 3.150, templates"},
    {"SpeedButtonBufThread", "Part 3.150, templates"},
    {"ActionGroupBlock", "Part 3.116, external geometry chaining"},
    {"ActionGroupBlockEdge", "Part 3.116, external geometry chaining"},
    {"ActionGroupEnabled", "Part 3.116, external geometry chaining"},
    {"ActionGroupEnabledAbort", "Part 3.116, external geometry chaining"},
    {"ActionGroupKontPath", "Part 3.116, external geometry chaining"},
    {"ActionGroupHole", "Part 3.117, hole groups"},
    {"ActionGroupHolePath", "Part 3.117, hole groups"},
    {"ActionGroupHoleDelete", "Part 3.117, hole groups"},
    {"ActionGroupList", "Part 3.117, hole groups"},
    {"LabeledEditComment", "Part 3.117, hole groups"},
    {"LabeledEditCount", "Part 3.117, hole groups"},
    {"LabeledEditDiametr", "Part 3.117, hole groups"},
    {"SpeedButtonListBoxClose", "Part 3.117, hole groups"},
    {"ButtonStringGridSave", "Part 0.5, PutSelectedLabels of the process table"},
    {"SpeedButtonSettings", "Part 3.106, project settings window (MemoParam)"},
    {"SpeedButtonModel", "model window issue"},
    {"SpeedButtonHint", "Part 0.4, undercut removal of the turning cycles"},
    {"ButtonStart", "simulation panel issue"},
    {"ButtonMillStart", "simulation panel issue"},
    {"ButtonAbort", "simulation panel issue"},
    {"ButtonNext", "simulation panel issue"},
    {"ButtonRapid", "simulation panel issue"},
    {"ButtonRapid2", "simulation panel issue"},
    {"ScrollBarRapid", "simulation panel issue"},
    {"SpeedButtonStop", "simulation panel issue"},
    {"SpeedButtonStopTool", "simulation panel issue"},
    {"ButtonModalSave", "simulation panel issue"},
    {"ButtonOptionClose", "simulation panel issue"},
    {"ComboBoxTurn", "turning dialog issue"},
    {"ComboBoxTurnF", "turning dialog issue"},
    {"ComboBoxTurnM", "turning dialog issue"},
    {"ComboBoxTurnK", "turning dialog issue"},
    {"ComboBoxTurnL", "turning dialog issue"},
    {"ButtonTurnSave", "turning dialog issue"},
    {"ButtonTurnClose", "turning dialog issue"},
    {"ComboBoxThreadTyp1", "turning dialog issue"},
    {"SpeedButtonThreadNorm", "turning dialog issue"},
    {"ButtonThreadSave", "turning dialog issue"},
    {"ButtonThreadClose", "turning dialog issue"},
    {"ButtonSlotSave", "turning dialog issue"},
    {"ButtonSlotClose", "turning dialog issue"},
};

// Controls that only run an action (a menu item or a button bound to it).
const std::set<std::string> kBoundToActions = {"FilesOpen", "PManager", "PKonturVisible", "SpeedButtonDirect",
                                               "SpeedButtonKonturSave", "SpeedButtonBuferRadius"};

bool Operable(QObject* control) {
  if (auto* a = qobject_cast<QAction*>(control)) return !a->menu() && !a->isSeparator();
  return qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control) ||
         qobject_cast<QLineEdit*>(control) || qobject_cast<QScrollBar*>(control);
}

}  // namespace

TEST(MainWindowControls, EveryControlWithoutAHandlerIsListedWithWhatFillsIt) {
  World world;
  TForma& main = world.create<TForma>();
  TFormaWindow window(main);
  std::set<std::string> handled;
  for (const auto& [name, handler] : TForma::Handlers()) handled.insert(name);

  std::set<std::string> waiting;
  for (QObject* control : window.findChildren<QObject*>()) {
    const std::string name = control->objectName().toStdString();
    if (name.empty() || name.starts_with("qt_") || !Operable(control) || handled.contains(name) || kBoundToActions.contains(name)) continue;
    waiting.insert(name);
  }
  for (const std::string& name : waiting) EXPECT_TRUE(kPendingControls.contains(name)) << name << " has no handler";
  for (const auto& [name, filler] : kPendingControls) {
    EXPECT_TRUE(waiting.contains(name)) << name << " is no longer waiting for " << filler;
    EXPECT_FALSE(handled.contains(name)) << name;
  }
}

TEST(MainWindowControls, HooksStillEmptyAreListedWithWhatFillsThem) {
  World world;
  TForma& main = world.create<TForma>();
  const struct {
    const char* hook;
    bool empty;
    const char* filler;
  } hooks[] = {
      {"SetDxfEmbeddedMode", !main.SetDxfEmbeddedMode, "Part 0.7, DXF window"},
      {"SetSketchEmbeddedMode", !main.SetSketchEmbeddedMode, "Part 0.6, sketch window"},
      {"SetModelEmbeddedMode", !main.SetModelEmbeddedMode, "Part 0.8, model window"},
      {"ClearDxfElementMarks", !main.ClearDxfElementMarks, "Part 0.7, DXF window"},
      {"ClearSketchElementMarks", !main.ClearSketchElementMarks, "Part 0.6, sketch window"},
      {"ClearExtractedElementMarks", !main.ClearExtractedElementMarks, "Part 0.8, model window"},
      {"FreeSimulationBuffer", !main.FreeSimulationBuffer, "Part 4.106, milling simulation"},
      {"ActionReferensExecute", !main.ActionReferensExecute, "view issue, Part 3.107"},
      {"ActionOpenExecute", !main.ActionOpenExecute, "project issue, Part 3.102"},
      {"ShowBufferPointMarker", !main.ShowBufferPointMarker, "Parts 3.111 and 3.112, TimerCursor's PanelBuf"},
      {"SpeedButtonModelClick", !main.SpeedButtonModelClick, "model window issue"},
      {"TimerTurn", !main.TimerTurn.OnTick, "turning dialog issue"},
      {"TimerThread", !main.TimerThread.OnTick, "turning dialog issue"},
      {"TimerSlot", !main.TimerSlot.OnTick, "turning dialog issue"},
      {"Timer254", !main.Timer254.OnTick, "memo window issue, Part 3.115"},
  };
  for (const auto& h : hooks) EXPECT_TRUE(h.empty) << h.hook << " is filled now: remove it from this list";
}

TEST(MainWindowControls, EveryMappedControlExists) {
  World world;
  TForma& main = world.create<TForma>();
  TFormaWindow window(main);
  int mapped = 0;
  for (const WindowText& t : WindowTextMap()) {
    if (t.Window != "TForma") continue;
    ++mapped;
    EXPECT_TRUE(main.Controls.contains(t.Control)) << t.Control;
  }
  EXPECT_EQ(mapped, 191);
}

TEST(MainWindowControls, TogglesWriteTheirStateIntoTheForm) {
  World world;
  TForma& main = world.create<TForma>();
  TFormaWindow window(main);
  for (const char* name : {"SpeedButtonEnabledKontur", "SpeedButtonForm", "SpeedButtonGrid"}) {
    auto* b = window.findChild<QAbstractButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    b->click();
  }
  EXPECT_TRUE(main.SpeedButtonEnabledKontur.Checked);
  EXPECT_TRUE(main.SpeedButtonForm.Checked);
  EXPECT_TRUE(main.SpeedButtonGrid.Checked);
  window.findChild<QAction*>("ActionDiametr")->trigger();
  EXPECT_TRUE(main.ActionDiametr.Checked);
}

TEST(MainWindowLook, ShowsTheTextsOfTheLanguage) {
  World world;
  TForma& main = world.create<TForma>();
  TFormaWindow window(main);
  world.create<TFormaDaten>();
  world.create<TFormaGeom>();
  world.create<TFormaStringGrid>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  world.Platform.advance(1000);
  struct Case {
    int language;
    const char* open;
    const char* table;
  } cases[] = {{1, "Open", "Geometry"}, {0, "Öffnen", "Geometrie"}, {2, "Открыть", "Геометрия"}};
  for (const Case& c : cases) {
    settings.SetLanguage(c.language);
    EXPECT_EQ(window.findChild<QAction*>("FilesOpen")->text().toStdString(), c.open);
    auto* table = window.findChild<QAbstractButton*>("SpeedButtonTable");
    EXPECT_EQ(table->text().toStdString(), c.table);
    EXPECT_EQ(table->toolTip().toStdString(), c.table);
    EXPECT_EQ(window.findChild<QComboBox*>("ComboBoxLanguage")->currentIndex(), c.language);
  }
  // With a project the side panels show; the window is drawn for a look
  // when ZARNO_MAIN_PNG names a file.
  main.PanelRight.Visible = true;
  main.PanelLeft.Visible = true;
  settings.SetLanguage(1);
  window.resize(1280, 800);
  window.QMainWindow::show();
  main.Repaint();
  if (const char* png = std::getenv("ZARNO_MAIN_PNG")) {
    window.grab().save(png);
    auto* menu = window.findChild<QMenu*>("PopupMenuDefault");
    menu->adjustSize();
    menu->grab().save(QString(png).replace(".png", "-popup.png"));
    for (const char* sub : {"PKonturCreateElement", "PDxf", "PKonturVisuel", "PMess"}) {
      auto* m = window.findChild<QMenu*>(sub);
      m->adjustSize();
      m->grab().save(QString(png).replace(".png", QString("-%1.png").arg(sub)));
    }
    auto* files = window.findChild<QMenu*>("Files");
    files->adjustSize();
    files->grab().save(QString(png).replace(".png", "-files.png"));
  }
  EXPECT_TRUE(window.findChild<QWidget*>("PanelRight")->isVisible());
  EXPECT_GE(main.BitmapWidth, 800);
}
