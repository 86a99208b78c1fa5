// What the process table window shows, over the form without a widget: the
// control states of a project's setup and of a cell change, the overlays, the
// column help, widths and hiding toggles, cell looks, the life cycle and keys.
#include <gtest/gtest.h>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/settings_form.h"
#include "machining/program_form.h"
#include "ncoutput/stringgrid_form.h"
#include "support/world.h"
#include "ui/keys.h"

namespace stringgrid_view_test {

// The main window as the table sees it: its project type, the calls to its
// hooks.
struct Main : TFormaProgram {
  std::vector<int> refreshes;
  int saves = 0;
  void RefreshView(int modified) override { refreshes.push_back(modified); }
  void FilesSaveClick() override { ++saves; }
};

struct Table {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaStringGrid& grid = world.create<TFormaStringGrid>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  Main main;

  explicit Table(int type = 3) {
    FormaProgram = &main;
    main.ProjectType = type;
    grid.SetupProcessGrid();
  }
  ~Table() {
    // Counts set by hand for the command states, without records behind them.
    geom.ElementCount = 0;
    main.ProgramElementCount = 0;
    FormaProgram = nullptr;
  }
  void rows(int count) {
    grid.StringGrid.SetSize(grid.StringGrid.ColCount, count + 1);
    for (int r = 1; r <= count; ++r) grid.SetCell(grid.ColumnName, r, "p" + std::to_string(r));
  }
  int width(const char* header) {
    int c = -1;
    EXPECT_TRUE(grid.FindColumn(header, c)) << header;
    return grid.StringGrid.ColWidths.at(static_cast<std::size_t>(c));
  }
};

TEST(ProcessTableView, SetupSetsTheControlsOfTheProjectType) {
  struct Case {
    int type;
    bool g33, cycleButton, millingOptions, grid;
  } cases[] = {
      {2, true, false, false, true},
      {3, false, true, true, true},
      {0, false, false, false, false},
  };
  for (const Case& c : cases) {
    Table t(c.type);
    TFormaStringGrid& g = t.grid;
    // What a previous project left behind.
    for (ui::Action* a : {&g.SpeedButtonEnabledCycle, &g.SpeedButtonEnabledGeom, &g.SpeedButtonEnabledTool,
                          &g.SpeedButtonEnabledObject})
      a->Checked = true;
    for (ui::Action* a : {&g.ActionParameterTool, &g.ActionParameterGeom, &g.DeleteObjRowsAbort, &g.ProcessPaste,
                          &g.PProgram, &g.SpeedButtonProcess, &g.Fanuc, &g.Tnc530})
      a->Enabled = true;
    g.TempMusterInput = "-10 5";
    g.PanelInfo.Visible = true;
    g.RecycleBinShown = true;
    g.SetCaption("old error");
    g.SetupProcessGrid();
    SCOPED_TRACE(c.type);
    EXPECT_EQ(g.SpeedButtonG33.Enabled, c.g33);
    EXPECT_EQ(g.SpeedButtonEnabledCycle.Enabled, c.cycleButton);
    for (const ui::CheckBox* b : {&g.CheckBoxDepart, &g.CheckBoxPlan}) EXPECT_EQ(b->Enabled, c.millingOptions);
    for (const ui::ComboBox* b : {&g.ComboBoxDepart, &g.ComboBoxLen, &g.ComboBoxRapid})
      EXPECT_EQ(b->Enabled, c.millingOptions);
    for (const ui::Action* a : {&g.ActionParameterTool, &g.ActionParameterGeom, &g.DeleteObjRowsAbort,
                                &g.ProcessPaste, &g.PProgram, &g.SpeedButtonProcess, &g.Fanuc, &g.Tnc530})
      EXPECT_FALSE(a->Enabled);
    for (const ui::Action* a : {&g.SpeedButtonEnabledCycle, &g.SpeedButtonEnabledGeom, &g.SpeedButtonEnabledTool})
      EXPECT_FALSE(a->Checked);
    EXPECT_TRUE(g.SpeedButtonEnabledObject.Checked) << "only the three value toggles are released";
    EXPECT_EQ(g.TempMusterInput, "");
    EXPECT_FALSE(g.PanelInfo.Visible);
    // A typed project returns to the table; type 0 stops before that.
    EXPECT_EQ(!g.RecycleBinShown, c.grid);
    EXPECT_EQ(g.Caption.empty(), c.grid);
  }
}

TEST(ProcessTableView, ShowProcessGridClosesEveryOverlay) {
  Table t;
  TFormaStringGrid& g = t.grid;
  g.RecycleBinShown = true;
  g.PanelCnc.Visible = g.PanelTool.Visible = g.PanelLang.Visible = g.GroupBoxOption.Visible = true;
  g.ListBoxToolLoad.Visible = true;
  g.Postprocessor.Visible = true;
  g.PAbort.Enabled = true;
  g.ToolBarShown = false;
  g.SetCaption("Line 3: unknown tool");
  EXPECT_FALSE(g.TableInFront());
  g.ShowProcessGrid();
  EXPECT_TRUE(g.TableInFront());
  EXPECT_FALSE(g.RecycleBinShown || g.PanelCnc.Visible || g.PanelTool.Visible || g.PanelLang.Visible ||
               g.GroupBoxOption.Visible || g.ListBoxToolLoad.Visible || g.Postprocessor.Visible || g.PAbort.Enabled);
  EXPECT_TRUE(g.ToolBarShown);
  EXPECT_EQ(g.Caption, "");
}

TEST(ProcessTableView, CellClickSetsTheCommandStates) {
  struct Case {
    const char* tool;
    int contourElements;
    const char* caption;
    int type;
    int programElements;
    bool toolLibrary, geometry, program, pathCheck;
  } cases[] = {
      {"", 0, "", 3, 0, true, false, true, false},
      {"Drill 8", 0, "", 3, 0, false, false, true, false},
      {"Drill 8", 4, "error", 3, 2, false, true, false, true},
      {"  ", 4, "", 3, 2, true, false, true, true},
      {"Tool", 4, "", 2, 2, false, true, true, false},
  };
  for (const Case& c : cases) {
    Table t(c.type);
    t.rows(2);
    t.grid.StringGrid.Row = 2;
    t.grid.SetCell(t.grid.ColumnTool, 2, c.tool);
    t.geom.ElementCount = c.contourElements;
    t.main.ProgramElementCount = c.programElements;
    t.grid.SetCaption(c.caption);
    t.main.refreshes.clear();
    t.grid.StringGridClick();
    SCOPED_TRACE(c.tool + std::to_string(c.type));
    EXPECT_EQ(t.grid.ActionParameterTool.Enabled, c.toolLibrary);
    EXPECT_EQ(t.grid.ActionParameterGeom.Enabled, c.geometry);
    EXPECT_EQ(t.grid.PProgram.Enabled, c.program);
    EXPECT_EQ(t.grid.SpeedButtonRadius.Enabled, c.pathCheck);
    EXPECT_TRUE(t.grid.SpeedButtonProcess.Enabled);
    EXPECT_EQ(t.main.refreshes, std::vector<int>{0});
  }
  // With an overlay in front the table does not have the focus.
  Table t;
  t.grid.PanelCnc.Visible = true;
  t.main.refreshes.clear();
  t.grid.StringGridClick();
  EXPECT_TRUE(t.main.refreshes.empty());
  EXPECT_FALSE(t.grid.SpeedButtonProcess.Enabled);
}

TEST(ProcessTableView, ColumnHelpNamesTheCycleOrTheColumn) {
  struct Case {
    int type;
    const char* header;
    const char* cell;
    const char* help;
  } cases[] = {
      {3, "CN", "81", "cycle 81"},    {3, "CN", " 93 ", "cycle 93"}, {3, "CN", "88", ""},  {3, "CN", "81.5", ""},
      {3, "CN", "", ""},              {3, "CN", "x", ""},            {3, "CZ2", "-12", "help CZ2"},
      // Read as every cell is read: a comma as the point, no hexadecimal.
      {3, "CN", "82,0", "cycle 82"},  {3, "CN", "91.", "cycle 91"},  {3, "CN", "0x51", ""}, {3, "CN", "inf", ""},
      {3, "FV", "", "help FV"},       {3, "T", "3", "help T"},       {3, "Name", "Drilling", ""},
      {3, "Label", "3", ""},          {2, "G", "96", "help G"},      {2, "F", "", "help F"},
      {2, "M", "3", "help M"},
  };
  for (const Case& c : cases) {
    Table t(c.type);
    auto& m = t.settings.Messages;
    for (std::size_t i = 0; i < m.CycleNames.size(); ++i)
      m.CycleNames[i] = "cycle " + std::to_string(TFormaSettings::MessageInfoT::CycleNumbers[i]);
    for (std::size_t i = 0; i < m.ColumnHelp.size(); ++i)
      m.ColumnHelp[i] = "help " + std::string(TFormaSettings::MessageInfoT::ColumnNames[i]);
    t.rows(1);
    t.grid.PanelInfo.Visible = true;
    int col = -1;
    ASSERT_TRUE(t.grid.FindColumn(c.header, col)) << c.header;
    t.grid.StringGrid.Col = col;
    t.grid.SetCell(col, 1, c.cell);
    t.grid.StringGridClick();
    EXPECT_EQ(t.grid.PanelInfo.Caption, c.help) << c.header << " " << c.cell;
  }
}

TEST(ProcessTableView, InfoButtonTogglesTheHelpLineAndAClickHidesIt) {
  Table t;
  t.settings.Messages.ColumnHelp[2] = "Depth";
  t.rows(1);
  t.grid.FindColumn("CZ2", t.grid.StringGrid.Col);
  t.grid.StringGridClick();
  EXPECT_EQ(t.grid.PanelInfo.Caption, "") << "hidden: no help written";
  t.grid.SpeedButtonInfoClick();
  EXPECT_TRUE(t.grid.PanelInfo.Visible);
  t.grid.StringGridClick();
  EXPECT_EQ(t.grid.PanelInfo.Caption, "Depth");
  t.grid.SpeedButtonInfoClick();
  EXPECT_FALSE(t.grid.PanelInfo.Visible);
  EXPECT_EQ(t.grid.PanelInfo.Caption, "");
  t.grid.SpeedButtonInfoClick();
  t.grid.PanelInfoClick();
  EXPECT_FALSE(t.grid.PanelInfo.Visible);
}

TEST(ProcessTableView, AutomaticWidthsFollowTheCellsAndTheToggles) {
  Table t;
  TFormaStringGrid& g = t.grid;
  // 8 pixels a character: "WWW" 24, "WWW_WWW_WWW" 88.
  t.rows(2);
  g.SetCell(g.ColumnName, 1, "deep hole drilling");
  g.SetCell(g.ColumnLabel, 1, "1 2 3 4 5 6 7 8 9");
  g.SetCell(g.ColumnT, 2, "12345");
  g.SetCell(g.ColumnCZ2, 2, "-12");
  g.StringGrid.Width = 0;
  g.FormResize();
  EXPECT_EQ(t.width("N"), 24);
  EXPECT_EQ(t.width("Object"), 48);
  EXPECT_EQ(t.width("Name"), 88) << "widened, never beyond w11";
  EXPECT_EQ(t.width("Label"), 48) << "narrowed back to 2 w3";
  EXPECT_EQ(t.width("T"), 40);
  EXPECT_EQ(t.width("CZ2"), 24);

  using G = TFormaStringGrid;
  struct Toggle {
    ui::Action G::*button;
    void (G::*click)();
    std::vector<const char*> hidden;
  } toggles[] = {
      {&G::SpeedButtonEnabledObject, &G::SpeedButtonEnabledObjectClick, {"Object"}},
      {&G::SpeedButtonEnabledName, &G::SpeedButtonEnabledNameClick, {"Name"}},
      {&G::SpeedButtonEnabledGeom, &G::SpeedButtonEnabledGeomClick, {"Label"}},
      {&G::SpeedButtonEnabledTool, &G::SpeedButtonEnabledToolClick, {"T", "S", "Q", "FV", "FH"}},
      {&G::SpeedButtonEnabledCycle, &G::SpeedButtonEnabledCycleClick,
       {"CN", "CZ0", "CZ1", "CZ2", "CZ3", "CI", "CM", "CD"}},
  };
  for (const Toggle& toggle : toggles) {
    // The button is down already when its click handler runs.
    (g.*toggle.button).Checked = true;
    g.PAuto.Checked = false;
    (g.*toggle.click)();
    EXPECT_TRUE(g.PAuto.Checked) << "a toggle switches automatic widths on";
    int hidden = 0;
    for (int c = 0; c < g.StringGrid.ColCount; ++c) hidden += g.StringGrid.ColWidths[static_cast<std::size_t>(c)] == 0;
    EXPECT_EQ(hidden, static_cast<int>(toggle.hidden.size()));
    for (const char* h : toggle.hidden) EXPECT_EQ(t.width(h), 0) << h;
    (g.*toggle.button).Checked = false;
  }

  // A wider grid spreads columns 1.. over it and gives the bin the widths.
  g.FormResize();
  int sum = 0;
  for (int w : g.StringGrid.ColWidths) sum += w;
  g.StringGrid.Width = 2 * sum + g.StringGrid.DefaultColWidth;
  g.FormResize();
  EXPECT_EQ(t.width("N"), 24);
  EXPECT_EQ(t.width("Name"), 88 * 2);
  EXPECT_EQ(g.StringGridAbort.ColWidths, g.StringGrid.ColWidths);
  // Without automatic widths the hand-set widths stay; toggles still hide.
  g.PAuto.Checked = false;
  g.StringGrid.ColWidths.assign(18, 30);
  g.SpeedButtonEnabledCycle.Checked = true;
  g.PAutoClick();
  EXPECT_EQ(t.width("Name"), 30);
  EXPECT_EQ(t.width("CZ2"), 0);
}

TEST(ProcessTableView, ResizeTimerLaysOutOnceAfterAHundredMilliseconds) {
  Table t;
  t.rows(1);
  t.grid.SetCell(t.grid.ColumnName, 1, "deep hole drilling");
  t.grid.StringGrid.ColWidths.assign(18, 5);
  t.grid.TimerResize.armOnce();
  t.world.Platform.advance(60);
  t.grid.TimerResize.armOnce();  // armed already: not restarted
  t.world.Platform.advance(39);
  EXPECT_EQ(t.width("Name"), 5);
  t.world.Platform.advance(1);
  EXPECT_EQ(t.width("Name"), 88);
  EXPECT_FALSE(t.grid.TimerResize.armed());
}

TEST(ProcessTableView, CellsShowTranslatedTitlesAndColumnColours) {
  Table t;
  TFormaStringGrid& g = t.grid;
  g.CaptionTool = "Werkzeug";
  g.CaptionLabel = "Kontur";
  g.CaptionName = "Prozess";
  g.CaptionObject = "Gruppe";
  g.CaptionPosition = "Lage";
  t.rows(1);
  struct Case {
    const char* cell;
    const char* shown;
  } cases[] = {{"tool", "Werkzeug"}, {" Tool ", "Werkzeug"}, {"TOOL 2", "TOOL 2"}, {"label", "Kontur"},
               {"Position", "Lage"}, {"  x1 ", "x1"},        {"object", "Gruppe"}, {"name", "Prozess"}};
  for (const Case& c : cases) {
    g.SetCell(g.ColumnObject, 1, c.cell);
    EXPECT_EQ(g.ShownCellText(g.StringGrid, g.ColumnObject, 1), c.shown) << c.cell;
  }
  EXPECT_EQ(g.ShownCellText(g.StringGrid, g.ColumnTool, 0), "Werkzeug");
  using C = TFormaStringGrid::CellColour;
  const std::pair<const char*, C> colours[] = {
      {"Object", C::Window}, {"Name", C::Window},      {"Label", C::Window},      {"CN", C::Window},
      {"CZ3", C::Window},    {"CD", C::Window},        {"Tool", C::ButtonFace},   {"CZ2", C::ButtonFace},
      {"T", C::ButtonFace},  {"N", C::ButtonFace},
  };
  for (const auto& [header, colour] : colours) {
    int col = -1;
    ASSERT_TRUE(g.FindColumn(header, col));
    EXPECT_EQ(g.CellBackground(col, 1), colour) << header;
    EXPECT_EQ(g.CellBackground(col, 0), C::ButtonFace) << header;
  }
}

TEST(ProcessTableView, LifeCycleAndEscape) {
  Table t;
  TFormaStringGrid& g = t.grid;
  g.ActionAuto.Enabled = false;
  g.FormShow();
  EXPECT_TRUE(g.ActionAuto.Enabled);
  t.main.refreshes.clear();
  g.FormActivate();
  g.FormDeactivate();
  EXPECT_EQ(t.main.refreshes, (std::vector<int>{0, 0}));

  // An overlay open: closing and Esc only return to the table.
  g.DeleteObjRowsAbortClick();
  EXPECT_TRUE(g.RecycleBinShown);
  EXPECT_TRUE(g.PAbort.Enabled);
  bool canClose = true;
  g.FormCloseQuery(canClose);
  EXPECT_FALSE(canClose);
  EXPECT_FALSE(g.RecycleBinShown);
  g.FormCloseQuery(canClose);
  EXPECT_TRUE(canClose);
  g.DeleteObjRowsAbortClick();
  int key = ui::VK_ESCAPE;
  g.FormKeyDown(key);
  EXPECT_EQ(key, 0);
  EXPECT_FALSE(g.RecycleBinShown);
  key = ui::VK_ESCAPE;
  g.FormKeyDown(key);
  EXPECT_EQ(key, ui::VK_ESCAPE) << "nothing to close: the key goes on";
}

TEST(ProcessTableView, TableKeys) {
  Table t;
  TFormaStringGrid& g = t.grid;
  t.rows(3);
  struct Step {
    int key;
    int shift;
    int row;  // current row after the key
    int rowCount;
    bool selecting;
    int top, bottom;
  } steps[] = {
      {ui::VK_DOWN, ui::ssShift, 2, 4, true, 1, 2},
      {ui::VK_DOWN, ui::ssShift, 3, 4, true, 1, 3},
      {ui::VK_UP, ui::ssShift, 2, 4, true, 1, 2},
      {ui::VK_ESCAPE, 0, 2, 4, false, 2, 2},
      {ui::VK_UP, ui::ssShift, 1, 4, true, 1, 2},
      {ui::VK_UP, ui::ssShift, 1, 4, true, 1, 2},
      {ui::VK_ESCAPE, 0, 1, 4, false, 1, 1},
  };
  g.StringGrid.Row = 1;
  for (const Step& s : steps) {
    int key = s.key;
    g.StringGridKeyDown(key, s.shift);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(g.StringGrid.Row, s.row);
    EXPECT_EQ(g.StringGrid.RowCount, s.rowCount);
    EXPECT_EQ(g.RowSelectMode, s.selecting);
    EXPECT_EQ(g.SelectionTop, s.top);
    EXPECT_EQ(g.SelectionBottom, s.bottom);
  }
  // While selecting every key repaints the main window.
  g.EnterRowSelection(1, 2);
  t.main.refreshes.clear();
  int key = ui::VK_RIGHT;
  g.StringGridKeyDown(key, 0);
  EXPECT_EQ(key, ui::VK_RIGHT);
  EXPECT_EQ(t.main.refreshes, std::vector<int>{0});
  g.LeaveRowSelection();

  // Down appends a row only on the last row and without modifiers.
  const struct {
    int row, shift, rowCount;
  } downs[] = {{2, 0, 4}, {3, ui::ssCtrl, 4}, {3, 0, 5}};
  for (const auto& d : downs) {
    g.StringGrid.Row = d.row;
    key = ui::VK_DOWN;
    g.StringGridKeyDown(key, d.shift);
    EXPECT_EQ(g.StringGrid.RowCount, d.rowCount);
  }
  EXPECT_EQ(g.StringGrid.Row, 4);
  EXPECT_TRUE(g.RowEmpty(4));
  // Esc outside row selection returns to the table.
  g.SetCaption("error");
  key = ui::VK_ESCAPE;
  g.StringGridKeyDown(key, 0);
  EXPECT_EQ(g.Caption, "");
}

TEST(ProcessTableView, EditingACellWidensItsColumnAndMarksTheProject) {
  Table t;
  t.rows(1);
  t.grid.StringGrid.ColWidths.assign(18, 20);
  t.main.refreshes.clear();
  t.grid.StringGridGetEditText();
  t.grid.StringGridSetEditText(t.grid.ColumnCZ2, 1, "-12.5");
  EXPECT_EQ(t.grid.Cell(t.grid.ColumnCZ2, 1), "-12.5");
  EXPECT_EQ(t.width("CZ2"), 48);
  EXPECT_EQ(t.main.refreshes, (std::vector<int>{1, 1}));
  t.grid.StringGridSetEditText(t.grid.ColumnCZ2, 1, "1");
  EXPECT_EQ(t.width("CZ2"), 48) << "never narrowed";
}

TEST(ProcessTableView, RowsMovedByDragging) {
  Table t;
  t.rows(4);
  t.grid.StringGridRowMoved(1, 3);
  t.grid.StringGridRowMoved(4, 2);
  const char* names[] = {"p2", "p4", "p3", "p1"};
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(t.grid.Cell(t.grid.ColumnName, r), names[r - 1]);
  EXPECT_EQ(t.grid.StringGrid.Row, 2);
  t.grid.StringGridRowMoved(0, 2);  // the header never moves
  EXPECT_EQ(t.grid.Cell(t.grid.ColumnName, 0), "Name");
}

TEST(ProcessTableView, RecycleBinKeys) {
  Table t;
  TFormaStringGrid& g = t.grid;
  t.rows(3);
  g.EnterRowSelection(1, 3);
  t.world.Platform.answerMessage(ui::idYes);
  g.ActionDeleteRowExecute();
  EXPECT_TRUE(g.DeleteObjRowsAbort.Enabled);
  ASSERT_EQ(g.StringGridAbort.RowCount, 3);
  g.DeleteObjRowsAbortClick();
  int key = ui::VK_RETURN;
  g.StringGridAbortKeyDown(key, 1, 1);
  EXPECT_EQ(g.Cell(g.ColumnName, 1), "p2");
  EXPECT_EQ(g.StringGridAbort.RowCount, 2);
  key = ui::VK_DELETE;
  g.StringGridAbortKeyDown(key, 0, 0);
  EXPECT_TRUE(g.RecycleBinShown) << "rows left: the bin stays";
  EXPECT_TRUE(g.DeleteObjRowsAbort.Enabled);
  key = ui::VK_DELETE;
  g.StringGridAbortKeyDown(key, 0, 0);
  EXPECT_FALSE(g.RecycleBinShown);
  EXPECT_FALSE(g.DeleteObjRowsAbort.Enabled);
  g.DeleteObjRowsAbortClick();
  key = ui::VK_ESCAPE;
  g.StringGridAbortKeyDown(key, 0, 0);
  EXPECT_FALSE(g.RecycleBinShown);
  // Copy offers paste; an overlay makes "Вставить пустую строку" ("Add blank
  // line") only return.
  g.ProcessCopyClick();
  EXPECT_TRUE(g.ProcessPaste.Enabled);
  g.RecycleBinShown = true;
  const int rows = g.StringGrid.RowCount;
  g.InsertRowsClick();
  EXPECT_EQ(g.StringGrid.RowCount, rows);
  EXPECT_FALSE(g.RecycleBinShown);
}

TEST(ProcessTableView, ProgramTextFontFollowsCtrlAndTheWheel) {
  Table t;
  const struct {
    int delta;
    bool ctrl;
    int size;
  } steps[] = {{-120, true, 12}, {-120, false, 12}, {120, true, 10}, {120, true, 10},
               {-120, true, 12}, {-120, true, 14}, {0, true, 14}};
  for (const auto& s : steps) {
    t.grid.MemoCncMouseWheel(s.delta, s.ctrl);
    EXPECT_EQ(t.grid.MemoCncFontSize, s.size);
  }
  for (int i = 0; i < 20; ++i) t.grid.MemoCncMouseWheel(-120, true);
  EXPECT_EQ(t.grid.MemoCncFontSize, 30);
}

TEST(ProcessTableView, SaveButtonAndPathCheckGoToTheMainWindow) {
  Table t;
  t.grid.SpeedButtonSaveClick();
  EXPECT_EQ(t.main.saves, 1);
  // "E" interprets afresh before checking, never while a run is going on.
  const int runs = t.grid.ActionAutoRuns;
  t.main.refreshes.clear();
  t.grid.SpeedButtonRadiusClick();
  EXPECT_EQ(t.grid.ActionAutoRuns, runs + 1);
  EXPECT_EQ(t.main.refreshes, std::vector<int>{0});
  t.grid.ActionAuto.Enabled = false;
  t.grid.SpeedButtonRadiusClick();
  EXPECT_EQ(t.grid.ActionAutoRuns, runs + 1);
}

}  // namespace stringgrid_view_test
