// The program panel over the process table form: start states, what opening
// enables per project type, regeneration with recording generators, the tool
// designation table, saving through the dialogs, and the layout rules.
#include "ncoutput/program_panel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/input_form.h"
#include "core/settings_form.h"
#include "machining/program_form.h"
#include "ncoutput/program_file.h"
#include "ncoutput/stringgrid_form.h"
#include "support/process_cells.h"
#include "support/world.h"

namespace program_panel_test {

using Lines = std::vector<std::string>;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The process table form of a project of the given type (3 milling) over
// the forms it reads, its columns set up.
struct PanelForms {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaInput& input = world.create<TFormaInput>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  TFormaStringGrid& grid = world.create<TFormaStringGrid>();
  TFormaProgram program;

  explicit PanelForms(int type) {
    FormaProgram = &program;
    program.ProjectType = type;
    std::vector<std::string> settingsLines;
    grid.SetupColumns(type, settingsLines);
  }
  ~PanelForms() { FormaProgram = nullptr; }
};

// The panel with recording generators and three milling rows.
struct Panel : PanelForms {
  std::vector<nc::GeneratorInput> calls;
  std::string refusal;

  explicit Panel(int type = 3) : PanelForms(type) {
    grid.StringGrid.SetSize(grid.StringGrid.ColCount, 4);
    const char* tools[] = {"", " Fräser 10 ", "Bohrer 5", "Fräser 10"};
    for (int r = 1; r <= 3; ++r) grid.SetCell(grid.ColumnTool, r, tools[r]);
    const nc::Generator record = [this](const nc::GeneratorInput& in) {
      calls.push_back(in);
      if (!refusal.empty()) return nc::GeneratorResult{{}, refusal, "", {}};
      return nc::GeneratorResult{{"0 BEGIN PGM 0 MM", "0 ; " + std::to_string(calls.size())}, "", "h", {}};
    };
    grid.Generators = {record, record, record};
    grid.LastRunSucceeded = true;
    settings.Messages.InvalidFormat = "Invalid format !";
    settings.Messages.ReplaceFileQuestion = "Replace?";
    settings.Messages.ProgramNotGenerated = "Not generated:";
  }
};

TEST(ProgramPanel, StartStates) {
  ProgramPanel p;
  EXPECT_FALSE(p.PanelCnc.Visible);
  EXPECT_FALSE(p.GroupBoxOption.Visible);
  const struct {
    const char* name;
    const ui::CheckBox& box;
    bool checked;
  } boxes[] = {
      {"M8", p.CheckBoxM8, false},          {"Depart", p.CheckBoxDepart, true}, {"M0", p.CheckBoxM0, true},
      {"Plan", p.CheckBoxPlan, false},      {"Index", p.CheckBoxIndex, false},  {"Info", p.CheckBoxInfo, false},
      {"Block", p.CheckBoxBlock, false},    {"Date", p.CheckBoxDate, false},    {"Liste", p.CheckBoxListe, false},
      {"Group", p.CheckBoxGroup, false},    {"Tool", p.CheckBoxTool, true},     {"Process", p.CheckBoxProcess, true},
      {"All", p.CheckBoxAll, false},        {"Reg", p.CheckBoxReg, false},
  };
  for (const auto& b : boxes) EXPECT_EQ(b.box.Checked, b.checked) << b.name;
  const struct {
    const char* name;
    const ui::ComboBox& box;
    std::string text;
    Lines items;
  } combos[] = {
      {"Len", p.ComboBoxLen, "0", {"0", "0.5", "1.0", "2.0", "3.0", "4.0", "5.0"}},
      {"Depart", p.ComboBoxDepart, "200", {"50", "100", "200", "300", "400", "500"}},
      {"Rapid", p.ComboBoxRapid, "2000", {"max", "2000", "4000", "6000", "8000", "10000", ""}},
      {"Ext", p.ComboBoxExt, "h", {"h", "nc", "txt"}},
  };
  for (const auto& c : combos) {
    EXPECT_EQ(c.box.Text, c.text) << c.name;
    EXPECT_EQ(c.box.Items, c.items) << c.name;
    ASSERT_GE(c.box.ItemIndex, 0) << c.name;
    EXPECT_EQ(c.box.Items[static_cast<std::size_t>(c.box.ItemIndex)], c.text) << c.name;
  }
  EXPECT_FALSE(p.ButtonProgramCreate.Enabled);
  EXPECT_FALSE(p.ButtonProgramSave.Enabled);
  EXPECT_FALSE(p.ButtonModivActiv.Enabled);
  EXPECT_FALSE(p.SpeedButtonG33.Checked);
  EXPECT_FALSE(p.Postprocessor.Visible);
  for (const auto& item : ProgramPanel::PostProcessorItems) {
    EXPECT_FALSE((p.*item.Item).Enabled) << item.Name;
    EXPECT_FALSE((p.*item.Item).Checked) << item.Name;
  }
  EXPECT_EQ(p.CheckedPostProcessor(), nc::PostProcessor::None);
  EXPECT_EQ(p.StringGridModif.RowCount, 1);
  EXPECT_EQ(p.StringGridModif.ColCount, 2);
  // The options the generators get are the controls' start states.
  const nc::OptionsT o = p.PanelOptions(), defaults;
  EXPECT_EQ(o.Len, defaults.Len);
  EXPECT_EQ(o.DepartHeight, defaults.DepartHeight);
  EXPECT_EQ(o.Rapid, defaults.Rapid);
  EXPECT_EQ(std::tie(o.M8, o.Depart, o.M0, o.Plan, o.Index, o.Info, o.Block, o.Date, o.Liste, o.Group, o.Tool,
                     o.Process, o.Reg, o.G33),
            std::tie(defaults.M8, defaults.Depart, defaults.M0, defaults.Plan, defaults.Index, defaults.Info,
                     defaults.Block, defaults.Date, defaults.Liste, defaults.Group, defaults.Tool, defaults.Process,
                     defaults.Reg, defaults.G33));
}

TEST(ProgramPanel, OpeningEnablesWhatTheProjectTypeUses) {
  const struct Case {
    int type;
    const char* items;  // one letter per post-processor item: e enabled
    bool depart, milling, menu;
    const char* mark;
  } cases[] = {
      {2, "eee---", true, false, true, ""},
      {3, "eeeeee", true, true, true, "!"},
      {0, "------", false, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ProgramPanel p;
    // A second opening starts from what the first left.
    p.PreparePanel(3, "old", {"", "1"});
    p.PreparePanel(c.type, "PART7", {"", "0", " -2.5 "});
    for (std::size_t i = 0; i < 6; ++i)
      EXPECT_EQ((p.*ProgramPanel::PostProcessorItems[i].Item).Enabled, c.items[i] == 'e') << i;
    EXPECT_EQ(p.CheckBoxDepart.Enabled, c.depart);
    EXPECT_EQ(p.CheckBoxPlan.Enabled, c.milling);
    EXPECT_EQ(p.ComboBoxLen.Enabled, c.milling);
    EXPECT_EQ(p.ComboBoxDepart.Enabled, c.milling);
    EXPECT_EQ(p.ComboBoxRapid.Enabled, c.milling);
    EXPECT_EQ(p.Postprocessor.Visible, c.menu);
    EXPECT_EQ(p.PanelPlan.Caption, c.mark);
    EXPECT_EQ(p.EditProgramName.Text, "PART7");
  }
  ProgramPanel p;
  p.PreparePanel(3, "", {"0", "", "CZ0=0"});
  EXPECT_EQ(p.PanelPlan.Caption, "");
}

// The post-processor follows the project's kind: opening the panel in a
// turning project after TNC was chosen in a milling one takes the first
// item a turning project offers and says so, so that the panel never stays
// blank under a grey item.
TEST(ProgramPanel, OpeningTakesAPostProcessorTheProjectKindOffers) {
  struct Case {
    const char* fault;
    int type;
    nc::PostProcessor before;  // checked in the project before
    nc::PostProcessor after;
    const char* said;  // after the message's text; "" for nothing said
  } cases[] = {
      {"TNC 530 of a milling project left the turning panel blank", 2, nc::PostProcessor::Tnc530,
       nc::PostProcessor::Fanuc, "TNC 530 → Fanuc"},
      {"every TNC gives way in turning", 2, nc::PostProcessor::Tnc410, nc::PostProcessor::Fanuc, "TNC 410 → Fanuc"},
      {"a Siemens choice turns as well as it mills", 2, nc::PostProcessor::Siemens840D,
       nc::PostProcessor::Siemens840D, ""},
      {"TNC stays in milling", 3, nc::PostProcessor::Tnc530, nc::PostProcessor::Tnc530, ""},
      {"nothing chosen yet: the first item, without a word", 2, nc::PostProcessor::None, nc::PostProcessor::Fanuc,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    Panel f(c.type);
    f.settings.Messages.PostProcessorTaken = "Taken:";
    f.grid.CheckPostProcessor(c.before);
    f.grid.PProgramClick();
    ASSERT_TRUE(f.grid.PanelCnc.Visible);
    EXPECT_EQ(f.grid.CheckedPostProcessor(), c.after);
    for (const auto& item : ProgramPanel::PostProcessorItems)
      EXPECT_TRUE(!(f.grid.*item.Item).Checked || (f.grid.*item.Item).Enabled) << item.Name << " checked grey";
    EXPECT_FALSE(f.grid.MemoCnc.Lines.empty()) << "a blank panel";
    const std::string said = *c.said ? std::string("Taken: ") + c.said : "";
    EXPECT_EQ(f.grid.Caption, said);
    // Said while that program shows, through the table's next run; the
    // operator's own choice then ends it.
    f.grid.ActionAutoExecute();
    EXPECT_EQ(f.grid.Caption, said);
    f.grid.PostProcessorClick(c.after);
    EXPECT_EQ(f.grid.Caption, "");
  }
}

// "Program" before any project did nothing at all: the operator reads how
// to start or open one, and no panel opens.
TEST(ProgramPanel, ProgramBeforeAProjectSaysWhatToDo) {
  Panel f(0);
  f.settings.SetLanguage(1);
  ASSERT_FALSE(f.settings.Messages.ProgramNeedsProject.empty());
  f.grid.PProgramClick();
  EXPECT_FALSE(f.grid.PanelCnc.Visible);
  ASSERT_EQ(f.world.Platform.AskedLog.size(), 1u);
  EXPECT_EQ(f.world.Platform.AskedLog[0].text, f.settings.Messages.ProgramNeedsProject);
  EXPECT_TRUE(f.calls.empty());
}

TEST(ProgramPanel, PostProcessorItemsAreOneRadioGroup) {
  ProgramPanel p;
  for (const auto& item : ProgramPanel::PostProcessorItems) {
    p.CheckPostProcessor(item.Control);
    EXPECT_EQ(p.CheckedPostProcessor(), item.Control) << item.Name;
    int checked = 0;
    for (const auto& other : ProgramPanel::PostProcessorItems) checked += (p.*other.Item).Checked ? 1 : 0;
    EXPECT_EQ(checked, 1) << item.Name;
  }
}

TEST(ProgramPanel, EveryTriggerRegeneratesOnceAndCheckAllLeavesUpperCase) {
  Panel f;
  f.grid.GenerateProgram();
  EXPECT_EQ(f.calls.size(), 0u) << "no post-processor";
  EXPECT_TRUE(f.grid.MemoCnc.Lines.empty());
  EXPECT_FALSE(f.grid.ButtonProgramSave.Enabled);
  EXPECT_TRUE(f.grid.ButtonModivActiv.Enabled);

  f.grid.PostProcessorClick(nc::PostProcessor::Tnc426);
  ASSERT_EQ(f.calls.size(), 1u);
  EXPECT_EQ(f.calls[0].Control, nc::PostProcessor::Tnc426);
  EXPECT_EQ(f.grid.MemoCnc.Lines, (Lines{"0 BEGIN PGM 0 MM", "0 ; 1"}));
  EXPECT_TRUE(f.grid.ButtonProgramSave.Enabled);
  EXPECT_TRUE(f.grid.ButtonProgramCreate.Enabled);
  EXPECT_EQ(f.grid.SaveDialogProgram.DefaultExt, "h");

  f.grid.CheckBoxReg.Checked = true;
  f.grid.ProgramOptionClick();
  f.grid.CheckBoxAll.Checked = true;
  f.grid.CheckBoxAllClick();
  ASSERT_EQ(f.calls.size(), 3u);
  const nc::OptionsT& o = f.calls.back().Options;
  EXPECT_TRUE(o.Index && o.Info && o.Block && o.Date && o.Liste && o.Group && o.Tool && o.Process);
  EXPECT_TRUE(o.Reg);
  EXPECT_TRUE(f.grid.CheckBoxIndex.Enabled);
  EXPECT_FALSE(f.grid.CheckBoxAllBusy);
  f.grid.CheckBoxAll.Checked = false;
  f.grid.CheckBoxAllClick();
  ASSERT_EQ(f.calls.size(), 4u);
  EXPECT_FALSE(f.calls.back().Options.Tool);
  EXPECT_TRUE(f.calls.back().Options.Reg);

  // A click that "Включить все" ("Enable all") makes while it sets the boxes does nothing.
  f.grid.CheckBoxAllBusy = true;
  f.grid.ProgramOptionClick();
  EXPECT_EQ(f.calls.size(), 4u);
}

TEST(ProgramPanel, TheRecordTakesTheControlsAndTheTable) {
  Panel f;
  f.settings.Messages.LabelClash = "Same label:";
  f.grid.ComboBoxLen.Text = "2.0";
  f.grid.ComboBoxRapid.Text = "max";
  f.grid.CheckBoxM8.Checked = true;
  f.grid.SpeedButtonG33.Checked = true;
  f.grid.ProcessList = {"%", "LABEL=1"};
  f.program.SpindleLimit = 2500;
  f.program.SpeedButtonRefer.Checked = true;
  f.grid.EnterRowSelection(2, 3);
  f.grid.PostProcessorClick(nc::PostProcessor::Fanuc);
  ASSERT_EQ(f.calls.size(), 1u);
  const nc::GeneratorInput& in = f.calls[0];
  EXPECT_EQ(in.ProjectType, 3);
  EXPECT_EQ(in.Options.Len, "2.0");
  EXPECT_EQ(in.Options.Rapid, "max");
  EXPECT_TRUE(in.Options.M8);
  EXPECT_TRUE(in.Options.G33);
  EXPECT_EQ(in.ProcessList, (Lines{"%", "LABEL=1"}));
  EXPECT_EQ(in.SpindleLimit, 2500);
  EXPECT_TRUE(in.Refer);
  EXPECT_EQ(in.Contours, &f.geom);
  EXPECT_TRUE(in.HasToolColumn);
  EXPECT_EQ(in.ToolCells, (Lines{"Bohrer 5", "Fräser 10"}));
  EXPECT_FALSE(in.DesignationsFilled);
  EXPECT_EQ(in.LabelClashText, "Same label:");
  // The rows the run left out, and how the program names them.
  EXPECT_EQ(in.Leads, f.program.Leads);
  EXPECT_EQ(in.RowNotMachinedText, "Row not machined:");
  f.settings.Messages.RowNotMachined = "Nicht bearbeitet:";
  f.grid.GenerateProgram();
  EXPECT_EQ(f.calls.back().RowNotMachinedText, "Nicht bearbeitet:");
}

TEST(ProgramPanel, DesignationTableFillsAndEmptiesInTurn) {
  Panel f;
  f.grid.ButtonModivActivClick();
  ASSERT_EQ(f.grid.StringGridModif.RowCount, 3);
  EXPECT_TRUE(f.grid.DesignationsFilled());
  EXPECT_EQ(f.grid.DesignationRows(),
            (std::vector<std::array<std::string, 2>>{{"Fräser 10", ""}, {"Bohrer 5", ""}}));
  f.grid.StringGridModif.Cells[1][1] = "12";
  f.grid.PostProcessorClick(nc::PostProcessor::Tnc530);
  ASSERT_EQ(f.calls.size(), 1u);
  EXPECT_TRUE(f.calls[0].DesignationsFilled);
  EXPECT_EQ(f.calls[0].Designations[0][1], "12");

  f.grid.ButtonModivActivClick();
  EXPECT_EQ(f.grid.StringGridModif.RowCount, 1);
  EXPECT_FALSE(f.grid.DesignationsFilled());
  EXPECT_EQ(f.grid.StringGridModif.Cells[1][0], "");
  f.grid.GenerateProgram();
  EXPECT_FALSE(f.calls.back().DesignationsFilled);

  // A table without tool texts stays empty and unfilled.
  Panel empty;
  for (int r = 1; r <= 3; ++r) empty.grid.SetCell(empty.grid.ColumnTool, r, "  ");
  empty.grid.ButtonModivActivClick();
  EXPECT_EQ(empty.grid.StringGridModif.RowCount, 1);
  EXPECT_FALSE(empty.grid.DesignationsFilled());
}

TEST(ProgramPanel, NoProgramFromAFailedRunAndARefusalDoesNotBlockTheNext) {
  Panel f;
  f.grid.CheckPostProcessor(nc::PostProcessor::Tnc530);
  // The interpreter really fails: the row calls a contour that does not exist.
  f.grid.SetCell(f.grid.ColumnLabel, 1, "7");
  f.grid.SetCell(f.grid.ColumnName, 1, "Tasche");
  f.grid.SetCell(f.grid.ColumnCN, 1, "81");
  f.grid.MemoCnc.Lines = {"old program"};
  f.grid.ActionAutoExecute();
  ASSERT_FALSE(f.grid.LastRunSucceeded);
  const std::string error = f.grid.Caption;
  ASSERT_FALSE(error.empty());
  f.grid.GenerateProgram();
  EXPECT_TRUE(f.calls.empty());
  EXPECT_TRUE(f.grid.MemoCnc.Lines.empty());
  EXPECT_FALSE(f.grid.ButtonProgramSave.Enabled);
  EXPECT_EQ(f.grid.Caption, error);

  f.grid.LastRunSucceeded = true;
  f.refusal = "LABEL=7 / Tasche: CZ1";
  f.grid.GenerateProgram();
  EXPECT_TRUE(f.grid.MemoCnc.Lines.empty());
  EXPECT_EQ(f.grid.Caption, f.settings.Messages.ProgramNotGenerated + " LABEL=7 / Tasche: CZ1 ?");
  f.refusal.clear();
  f.grid.CheckBoxDepart.Checked = false;
  f.grid.ProgramOptionClick();
  EXPECT_EQ(f.grid.Caption, "");
  EXPECT_EQ(f.grid.MemoCnc.Lines.size(), 2u);
}

// The panel over the real interpreter and generators, with compiled
// contours and one row.
struct RealPanel : PanelForms {
  RealPanel(int type, const std::string& contours, const Cells& row) : PanelForms(type) {
    settings.SetLanguage(1);
    grid.StringGrid.SetSize(grid.StringGrid.ColCount, 2);
    Fill(grid, 1, row);
    std::vector<std::string> lines;
    std::istringstream in(contours);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::string error;
    EXPECT_EQ(geom.CompileContours(lines, error), CompileStatus::Done);
    EXPECT_EQ(error, "");
  }
};

// A row the program leaves out is told as soon as the panel opens, and stays
// told while the panel shows that program: when the repaint chain runs the
// table again and after "New". A milling row whose tool does not fit its
// pocket, and a turning row the generator refuses without a feed.
TEST(ProgramPanel, EveryRefusalShowsFromTheOpeningOn) {
  struct Case {
    const char* name;
    int type;
    const char* contours;
    Cells row;
  };
  const Case cases[] = {
      {"a milling row its tool does not fit",
       3,
       "%1\ng41\nx0 y0\nx40 y0\nx40 y8\nx0 y8\nx0 y0",
       {{"N", "1"}, {"NAME", "Pocket"}, {"TOOL", "Mill 10"}, {"T", "1"}, {"Q", "10"}, {"S", "3000"}, {"FV", "100"},
        {"FH", "400"}, {"CN", "92"}, {"CZ0", "0"}, {"CZ1", "2"}, {"CZ2", "5"}, {"LABEL", "1"}}},
      {"a turning row without a feed",
       2,
       "%1\nx2 y15\nx0 y15\nx-30 y15\nx-30 y25",
       {{"N", "1"}, {"NAME", "Finish"}, {"TOOL", "Finisher"}, {"T", "1"}, {"S", "1000"}, {"M", "4"}, {"LABEL", "1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealPanel f(c.type, c.contours, c.row);
    // The milling row is left out of a program of the others; the turning
    // generator refuses the program.
    const std::string told =
        (c.type == 3 ? f.settings.Messages.RowNotMachined : f.settings.Messages.ProgramNotGenerated) + " ";
    ASSERT_NE(told, " ");
    f.grid.PProgramClick();
    ASSERT_TRUE(f.grid.PanelCnc.Visible);
    EXPECT_TRUE(f.grid.LastRunSucceeded);
    const std::string refusal = f.grid.Caption;
    EXPECT_TRUE(refusal.starts_with(told)) << refusal;
    EXPECT_NE(refusal.find(" / " + c.row[1].second), std::string::npos) << refusal;
    const std::vector<std::string> program = f.grid.MemoCnc.Lines;
    EXPECT_EQ(program.empty(), c.type == 2);
    // The main window's repaint tick runs the table again: the panel keeps
    // its program, and the caption what that program left out.
    f.grid.ActionAutoExecute();
    EXPECT_EQ(f.grid.Caption, refusal);
    EXPECT_EQ(f.grid.MemoCnc.Lines, program);
    f.grid.GenerateProgram();
    EXPECT_EQ(f.grid.Caption, refusal);
    f.grid.ActionAutoExecute();
    EXPECT_EQ(f.grid.Caption, refusal);
    // Closed, the table's caption is the run's again.
    f.grid.PProgramClick();
    EXPECT_FALSE(f.grid.PanelCnc.Visible);
    EXPECT_EQ(f.grid.Caption, "");
    f.grid.ActionAutoExecute();
    EXPECT_EQ(f.grid.Caption, "");
  }
}

// "Зона" (Zone) moves the tool path's travel between the holes with the
// program's: a click runs the table again, so that the view and the
// simulation travel where the program does, at the safety plane without the
// zone and at the row's CZ3 with it.
TEST(ProgramPanel, TheZoneMovesThePathBetweenTheHolesWithTheProgram) {
  RealPanel f(3, "%3\ng81\nx10 y10\nx30 y10",
              {{"N", "1"}, {"NAME", "Drilling"}, {"TOOL", "Drill 8"}, {"T", "1"}, {"S", "1000"}, {"FV", "100"},
               {"CN", "81"}, {"CZ0", "0"}, {"CZ1", "2"}, {"CZ2", "10"}, {"CZ3", "20"}, {"LABEL", "3"}});
  f.grid.PProgramClick();
  ASSERT_TRUE(f.grid.PanelCnc.Visible);
  // The height of the move from the first hole to the second.
  auto across = [&f] {
    for (std::int32_t i = 1; i <= f.program.ProgramElementCount; ++i)
      if (const TFormaProgram::GeomT* e = f.program.ProgramElement(i); e && e->X1 != e->X2) return e->Z1;
    return -1.0;
  };
  auto cycle = [&f] {
    for (const std::string& line : f.grid.MemoCnc.Lines)
      if (line.find("G81") != std::string::npos) return line;
    return std::string();
  };
  EXPECT_EQ(across(), 2);
  EXPECT_TRUE(cycle().starts_with("G99 G81")) << cycle();
  for (const bool zone : {true, false}) {
    f.grid.CheckBoxPlan.Checked = zone;
    f.grid.CheckBoxPlanClick();
    EXPECT_EQ(across(), zone ? 20 : 2);
    EXPECT_TRUE(cycle().starts_with(zone ? "G98 G81" : "G99 G81")) << cycle();
  }
}

TEST(ProgramPanel, SavingThroughTheDialogs) {
  Panel f;
  TempFolder dir;
  f.grid.EditProgramName.Text = "PART7";
  f.grid.ComboBoxExt.Text = "nc";
  f.grid.ButtonProgramSaveClick();
  EXPECT_TRUE(f.world.Platform.AskedLog.empty()) << "no text, no dialog";

  f.grid.PostProcessorClick(nc::PostProcessor::Tnc410);
  f.world.Platform.answerFile("");
  f.grid.ButtonProgramSaveClick();
  ASSERT_EQ(f.world.Platform.AskedLog.size(), 1u);
  EXPECT_EQ(f.world.Platform.AskedLog[0].kind, "save");
  EXPECT_EQ(f.grid.SaveDialogProgram.DefaultExt, "nc");
  ASSERT_FALSE(f.grid.MemoCnc.Lines.empty());
  EXPECT_EQ(f.grid.MemoCnc.Lines[0], "0 BEGIN PGM PART7 MM");

  f.world.Platform.answerFile(dir.path("PART7.h"));
  f.grid.ButtonProgramSaveClick();
  EXPECT_EQ(ReadBytes(dir.path("PART7.h")), "0 BEGIN PGM PART7 MM\r\n0 ; 1\r\n");
  ASSERT_FALSE(f.grid.MemoCnc.Lines.empty());
  EXPECT_EQ(f.grid.MemoCnc.Lines[0], "0 BEGIN PGM PART7 MM");

  // Again under another name: the first line no longer reads "0 BEGIN PGM 0 MM".
  f.world.Platform.answerFile(dir.path("other.h"));
  f.grid.ButtonProgramSaveClick();
  EXPECT_EQ(ReadBytes(dir.path("other.h")), "0 BEGIN PGM PART7 MM\r\n0 ; 1\r\n");

  // The project extension is refused with the message, nothing written.
  const std::size_t asked = f.world.Platform.AskedLog.size();
  f.world.Platform.answerFile(dir.path("part.ZO"));
  f.world.Platform.answerMessage(ui::idOk);
  f.grid.ButtonProgramSaveClick();
  ASSERT_EQ(f.world.Platform.AskedLog.size(), asked + 2);
  EXPECT_EQ(f.world.Platform.AskedLog.back().text, f.settings.Messages.InvalidFormat);
  EXPECT_FALSE(std::filesystem::exists(dir.path("part.ZO")));

  // Replacing asks; No keeps the file as it was.
  f.grid.MemoCnc.Lines = {"N10 G0 X1"};
  f.world.Platform.answerFile(dir.path("PART7.h"));
  f.world.Platform.answerMessage(ui::idNo);
  f.grid.ButtonProgramSaveClick();
  EXPECT_EQ(f.world.Platform.AskedLog.back().text,
            dir.path("PART7.h") + "\r\n" + f.settings.Messages.ReplaceFileQuestion);
  EXPECT_EQ(ReadBytes(dir.path("PART7.h")), "0 BEGIN PGM PART7 MM\r\n0 ; 1\r\n");
}

// The save dialog opens on the filter of the extension chosen in the panel,
// all files for an extension of its own.
TEST(ProgramPanel, TheSaveDialogShowsTheFilterOfTheChosenExtension) {
  const struct {
    const char* extension;
    int filter;
  } cases[] = {{"h", 1}, {"nc", 2}, {"txt", 3}, {" nc ", 2}, {"cnc", 4}, {"", 4}};
  Panel f;
  f.grid.PostProcessorClick(nc::PostProcessor::Tnc410);
  for (const auto& c : cases) {
    f.grid.ComboBoxExt.Text = c.extension;
    f.world.Platform.answerFile("");
    f.grid.ButtonProgramSaveClick();
    EXPECT_EQ(f.grid.SaveDialogProgram.FilterIndex, c.filter) << "'" << c.extension << "'";
  }
  EXPECT_EQ(nc::FilterIndexOf("Programs|*.nc", "nc"), 1);
  EXPECT_EQ(nc::FilterIndexOf("", "nc"), 1);
}

TEST(ProgramPanel, OptionsBoxBottomBarAndFontSize) {
  ProgramPanel p;
  p.SpeedButtonOption.Checked = true;
  p.SpeedButtonOptionClick();
  EXPECT_TRUE(p.GroupBoxOption.Visible);
  p.ButtonOptionCloseClick();
  EXPECT_FALSE(p.GroupBoxOption.Visible);
  EXPECT_FALSE(p.SpeedButtonOption.Checked);

  p.GroupBoxOption.Width = 300;
  p.GroupBoxOption.Height = 200;
  p.CenterOptionBox(1000, 600);
  EXPECT_EQ(p.GroupBoxOption.Left, 350);
  EXPECT_EQ(p.GroupBoxOption.Top, 200);
  p.DragOptionBox(-5000, 5000, 1000, 600);
  EXPECT_GT(p.GroupBoxOption.Left + p.GroupBoxOption.Width, 0) << "a part stays to grab";
  EXPECT_LT(p.GroupBoxOption.Top, 600);
  p.CenterOptionBox(1000, 600);
  EXPECT_EQ(p.GroupBoxOption.Left, 350);

  const struct {
    int width, ext;
    ProgramPanel::BottomBarT want;
  } bars[] = {
      {800, 80, {0, 200, 200, 200, 400, 320, 720, 80}},
      {803, 80, {0, 200, 200, 200, 400, 323, 723, 80}},
      {100, 80, {0, 25, 25, 25, 50, 0, 50, 50}},
  };
  for (const auto& b : bars) {
    const auto got = ProgramPanel::LayOutBottomBar(b.width, b.ext);
    EXPECT_EQ(std::tie(got.CreateLeft, got.CreateWidth, got.SaveLeft, got.SaveWidth, got.NameLeft, got.NameWidth,
                       got.ExtLeft, got.ExtWidth),
              std::tie(b.want.CreateLeft, b.want.CreateWidth, b.want.SaveLeft, b.want.SaveWidth, b.want.NameLeft,
                       b.want.NameWidth, b.want.ExtLeft, b.want.ExtWidth))
        << b.width;
  }

  const struct {
    int start, notches, want;
  } wheel[] = {{10, -1, 12}, {12, 1, 10}, {10, 1, 10}, {28, -3, 30}, {20, 2, 16}};
  for (const auto& w : wheel) {
    p.MemoCncFontSize = w.start;
    p.WheelFontSize(w.notches);
    EXPECT_EQ(p.MemoCncFontSize, w.want) << w.start << " " << w.notches;
  }
}

// The main window's status line as the process table reaches it.
struct StatusLineProgram : TFormaProgram {
  std::vector<std::string> shown;
  int drawn = 0;
  void ShowStatusLine(const std::string& Text) override { shown.push_back(Text); }
  void DrawScene() override { ++drawn; }
};

// Saving a program that left rows out says how many in a box over the
// process window, which a maximised process window would hide the main
// window's status line under, and in that status line, drawn at once; any
// other save says nothing of rows.
TEST(ProgramPanel, SavingAProgramThatLeftRowsOutTellsHowManyOverTheWindow) {
  struct Case {
    const char* fault;
    Lines refused;      // the rows the generator left out
    const char* file;   // the file chosen; "" cancels
    Lines told;         // the status lines shown
  } cases[] = {
      {"a program without two rows is saved without a word", {"Row not machined: A", "Row not machined: B"},
       "part.nc", {"Saved without rows: 2"}},
      {"one row left out", {"Row not machined: A"}, "part.nc", {"Saved without rows: 1"}},
      {"a whole program is saved as it always was", {}, "part.nc", {}},
      {"a cancelled save saved nothing to tell of", {"Row not machined: A"}, "", {}},
      {"a save refused for the project's extension saved nothing", {"Row not machined: A"}, "part.zo", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    Panel f;
    TempFolder dir;
    StatusLineProgram status;
    status.ProjectType = 3;
    FormaProgram = &status;
    f.settings.Messages.ProgramRowsLeftOut = "Saved without rows:";
    const nc::Generator leaving = [&c](const nc::GeneratorInput&) {
      return nc::GeneratorResult{{"%", "O100", "(Row not machined: A)", "", "M30"}, "", "nc", c.refused};
    };
    f.grid.Generators = {leaving, leaving, leaving};
    f.grid.PostProcessorClick(nc::PostProcessor::Fanuc);
    f.world.Platform.answerFile(*c.file ? dir.path(c.file) : "");
    if (std::string(c.file).ends_with(".zo")) f.world.Platform.answerMessage(ui::idOk);
    f.grid.ButtonProgramSaveClick();
    EXPECT_EQ(std::filesystem::exists(dir.path("part.nc")), std::string(c.file) == "part.nc");
    EXPECT_EQ(status.shown, c.told);
    EXPECT_EQ(status.drawn, c.told.empty() ? 0 : 1) << "the main window shows it at once";
    Lines boxes;
    for (const auto& asked : f.world.Platform.AskedLog)
      if (asked.kind == "message" && asked.text.starts_with("Saved without rows")) boxes.push_back(asked.text);
    EXPECT_EQ(boxes, c.told) << "the box over the process window";
    FormaProgram = &f.program;
  }
}

}  // namespace program_panel_test
