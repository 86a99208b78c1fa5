// The tapping templates the program ships, loaded from the program folder
// into the process table as a user loads them, on three holes under an
// outline and a pocket: every row is written in every dialect, the tap at
// its template's pitch; a tapping row without a pitch (a template of an
// older program folder, which is never rewritten) is the one row left out,
// named with its reason, and the others are still written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/input_form.h"
#include "core/settings_form.h"
#include "core/textfile.h"
#include "machining/program_form.h"
#include "ncoutput/stringgrid_form.h"
#include "support/input_answer.h"
#include "support/world.h"

namespace shipped_tapping_templates_test {

using nc::PostProcessor;

// A milling project with its process table over the forms it reads, the
// templates those of the program folder the program lays out.
struct TemplateTable {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaInput& input = world.create<TFormaInput>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  TFormaStringGrid& grid = world.create<TFormaStringGrid>();
  TFormaProgram program;

  TemplateTable() {
    FormaProgram = &program;
    program.ProjectType = 3;
    program.ProjectSettingsList = {"x1=-10 x2=130 y1=-10 y2=90 z1=-30 z2=0"};
    grid.SetupProcessGrid();
    settings.PathProcesses = daten.GetProcessesFolder();
    std::string error;
    // An outline the tool finishes from outside, a round pocket and three
    // holes.
    const std::vector<std::string> contours = {"%1", "g42", "x60 y0", "x120 y0", "x120 y80", "x0 y80", "x0 y0",
                                               "x60 y0", "%2", "g41", "x75 y40", "x45 b15", "x75 b15",
                                               "%3", "g81", "x20 y20", "x100 y20", "x100 y60"};
    EXPECT_EQ(geom.CompileContours(contours, error), CompileStatus::Done) << error;
  }
  ~TemplateTable() { FormaProgram = nullptr; }

  // "Шаблоны" ("Processes"): the template file chosen in the dialog, the
  // reference plane and depth asked for answered with the template's own.
  void Load(const std::string& file) {
    world.Platform.answerFile(settings.PathProcesses + file);
    world.Platform.expectModal([this](ui::Form&) { AnswerInput(input, "0 0"); });
    ASSERT_TRUE(grid.LoadTemplateFile()) << file;
  }
  // Every row whose name starts with the prefix gets the contour.
  void Label(const std::string& prefix, const std::string& contour) {
    for (int r = 1; r < grid.StringGrid.RowCount; ++r)
      if (grid.Cell(grid.ColumnName, r).rfind(prefix, 0) == 0) grid.SetCell(grid.ColumnLabel, r, contour);
  }
  int Row(const std::string& name) const {
    for (int r = 1; r < grid.StringGrid.RowCount; ++r)
      if (grid.Cell(grid.ColumnName, r) == name) return r;
    return -1;
  }
  std::string Program(PostProcessor control) {
    grid.PostProcessorClick(control);
    return textfile::JoinLines(grid.MemoCnc.Lines);
  }
};

struct DialectT {
  const char* name;
  PostProcessor control;
  // What the dialect writes of the tap at the template's pitch, per template.
  std::string tap[3];
  // What it writes of a tap at all.
  const char* anyTap;
};

const DialectT kDialects[] = {
    {"Fanuc", PostProcessor::Fanuc, {"G84 R3 Z-12 F300", "G84 R3 Z-14 F312.5", "G84 R3 Z-18 F300"}, "G84"},
    {"840C", PostProcessor::Siemens840C, {"R9=1 ", "R9=1.25 ", "R9=1.5 "}, "G84"},
    {"840D", PostProcessor::Siemens840D, {",1,0,300,300)", ",1.25,0,250,250)", ",1.5,0,200,200)"}, "CYCLE84"},
    {"TNC 530", PostProcessor::Tnc530, {"Q239=+1 ", "Q239=+1.25 ", "Q239=+1.5 "}, "Q239"},
};

struct TapTemplateT {
  const char* file;
  const char* drilling;
  const char* tapping;
};

const TapTemplateT kTaps[] = {
    {"03 Gewindebohren/Gewindebohren M6.txt", "Bohren D5", "Gewindebohren M6"},
    {"04 Gewindebohren/Gewindebohren M8.txt", "Bohren D6.8", "Gewindebohren M8"},
    {"05 Gewindebohren/Gewindebohren M10.txt", "Bohren D8.5", "Gewindebohren M10"},
};

// Loads the outline, the pocket and the tapping template as a user does.
void FillTable(TemplateTable& t, const TapTemplateT& tap) {
  t.grid.StringGrid.SetSize(t.grid.StringGrid.ColCount, 2);
  t.Load("10 Kontur/Kontur schlichten.txt");
  t.Load("09 Kreistasche/Kreistasche Schruppen.txt");
  t.Load(tap.file);
  t.Label("Kontur", "1");
  t.Label("Kreistasche", "2");
  t.Label("Bohren", "3");
  t.Label("Gewindebohren", "3");
}

TEST(ShippedTappingTemplates, EveryRowIsWrittenInEveryDialectWithTheTemplatesPitch) {
  for (std::size_t k = 0; k < std::size(kTaps); ++k) {
    const TapTemplateT& tap = kTaps[k];
    SCOPED_TRACE(tap.file);
    TemplateTable t;
    FillTable(t, tap);
    for (const char* name : {"Kontur Schlichten", "Kreistasche Schruppen", tap.drilling, tap.tapping})
      ASSERT_GT(t.Row(name), 0) << name << " was not loaded";
    t.grid.ActionAutoExecute();
    ASSERT_EQ(t.grid.Caption, "") << "the table runs";
    ASSERT_TRUE(t.program.Leads);
    EXPECT_TRUE(t.program.Leads->Refused.empty()) << t.program.Leads->Refused.begin()->second;
    for (const DialectT& d : kDialects) {
      SCOPED_TRACE(d.name);
      const std::string text = t.Program(d.control);
      EXPECT_EQ(t.grid.ShownRefusals, "") << "no row left out";
      EXPECT_EQ(t.grid.ShownRowsLeftOut, 0u);
      for (const char* name : {"Kontur Schlichten", "Kreistasche Schruppen", tap.drilling, tap.tapping})
        EXPECT_NE(text.find(name), std::string::npos) << "the row " << name << " is written:\n" << text;
      EXPECT_NE(text.find(d.tap[k]), std::string::npos) << "the tap at the template's pitch:\n" << text;
    }
  }
}

// A program folder laid out by an older program keeps its tapping
// templates without a pitch: the tapping row is left out and named with
// why, the outline, the pocket and the drilling are written.
TEST(ShippedTappingTemplates, ATapWithoutItsPitchIsTheOneRowLeftOut) {
  TemplateTable t;
  FillTable(t, kTaps[1]);
  const int tapRow = t.Row("Gewindebohren M8");
  ASSERT_GT(tapRow, 0);
  ASSERT_EQ(t.grid.Cell(t.grid.ColumnCM, tapRow), "1.25") << "the shipped template carries its pitch";
  t.grid.SetCell(t.grid.ColumnCM, tapRow, "");
  t.grid.ActionAutoExecute();
  ASSERT_EQ(t.grid.Caption, "") << "one row left out does not stop the table";
  ASSERT_TRUE(t.program.Leads);
  ASSERT_EQ(t.program.Leads->Refused.size(), 1u);
  EXPECT_EQ(t.program.Leads->Refused.begin()->second, "Label=3 / Gewindebohren M8: CM=0: a tap needs its pitch");
  for (const DialectT& d : kDialects) {
    SCOPED_TRACE(d.name);
    const std::string text = t.Program(d.control);
    EXPECT_EQ(t.grid.ShownRowsLeftOut, 1u);
    EXPECT_NE(t.grid.ShownRefusals.find("Label=3 / Gewindebohren M8: CM=0: a tap needs its pitch"), std::string::npos)
        << t.grid.ShownRefusals;
    for (const char* name : {"Kontur Schlichten", "Kreistasche Schruppen", "Bohren D6.8"})
      EXPECT_NE(text.find(name), std::string::npos) << "the row " << name << " is written:\n" << text;
    EXPECT_EQ(text.find(d.anyTap), std::string::npos) << "no tap is written:\n" << text;
  }
}

}  // namespace shipped_tapping_templates_test
