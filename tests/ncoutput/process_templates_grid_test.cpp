// The template commands over the process table form: the dialogs, the
// height question, the shell, the replacement panel's files and the
// translation offered per interface language.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/daten_form.h"
#include "core/input_form.h"
#include "core/settings_form.h"
#include "core/textfile.h"
#include "machining/program_form.h"
#include "ncoutput/stringgrid_form.h"
#include "support/input_answer.h"
#include "support/world.h"

namespace fs = std::filesystem;

namespace process_templates_grid_test {

using Lines = std::vector<std::string>;

struct Templates {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaInput& input = world.create<TFormaInput>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  TFormaStringGrid& grid = world.create<TFormaStringGrid>();
  TFormaProgram program;

  explicit Templates(int type = 3) {
    FormaProgram = &program;
    program.ProjectType = type;
    std::vector<std::string> lines;
    grid.SetupColumns(type, lines);
    settings.PathProcesses = daten.GetProcessesFolder();
    settings.Messages.ReplaceFileQuestion = "Replace?";
    settings.Messages.ChangeQuestion = "Change?";
    settings.Messages.WriteFailed = "Not written:";
    grid.Texts["PMuster"].Hint = "Reference plane (abs.) and depth (incr.)";
  }
  ~Templates() { FormaProgram = nullptr; }
  void Answer(std::optional<std::string> text) {
    world.Platform.expectModal([this, text](ui::Form&) {
      AnswerInput(input, text);
    });
  }
  void Language(ui::Action TFormaSettings::*item) {
    for (auto other : {&TFormaSettings::Language_German, &TFormaSettings::Language_English,
                        &TFormaSettings::Language_Russian})
      (settings.*other).Checked = other == item;
  }
};

TEST(TemplateCommands, SaveAsksBeforeReplacingAndOpensTheFile) {
  Templates t;
  t.grid.StringGrid.SetSize(t.grid.StringGrid.ColCount, 3);
  t.grid.SetCell(t.grid.ColumnName, 1, "Bohren");
  t.grid.SetCell(t.grid.ColumnCZ0, 1, "0");
  t.grid.SetCell(t.grid.ColumnName, 2, "Reiben");
  t.grid.ProcessesSaveClick();
  EXPECT_TRUE(t.world.Platform.AskedLog.empty()) << "only in row selection mode";

  t.grid.EnterRowSelection(1, 2);
  const std::string file = t.world.path("Processes/mine.txt");
  t.world.Platform.answerFile(file);
  t.grid.ProcessesSaveClick();
  std::string bytes;
  ASSERT_TRUE(textfile::ReadBytes(file, bytes));
  EXPECT_EQ(bytes, "%\r\nName=Bohren\r\nCZ0=0 {#1}\r\n\r\n%\r\nName=Reiben\r\n");
  EXPECT_EQ(t.world.Platform.ShellOpened, Lines{file});
  EXPECT_EQ(t.grid.SaveDialogProcesses.DefaultExt, "txt");

  t.grid.EnterRowSelection(2, 2);
  t.world.Platform.answerFile(file);
  t.world.Platform.answerMessage(ui::idNo);
  t.grid.ProcessesSaveClick();
  ASSERT_FALSE(t.world.Platform.AskedLog.empty());
  EXPECT_EQ(t.world.Platform.AskedLog.back().text, file + "\r\nReplace?");
  ASSERT_TRUE(textfile::ReadBytes(file, bytes));
  EXPECT_EQ(bytes, "%\r\nName=Bohren\r\nCZ0=0 {#1}\r\n\r\n%\r\nName=Reiben\r\n");
  EXPECT_EQ(t.world.Platform.ShellOpened.size(), 1u);
}

TEST(TemplateCommands, LoadingAsksTheHeightsUntilTwoAreGiven) {
  Templates t;
  t.grid.StringGrid.SetSize(t.grid.StringGrid.ColCount, 2);
  const std::string file = t.daten.GetProcessesFolder() + "02 Bohrungen/Bohren D8.txt";
  t.world.Platform.answerFile(file);
  t.Answer("5");
  t.Answer("5 -3");
  ASSERT_TRUE(t.grid.LoadTemplateFile());
  EXPECT_EQ(t.grid.TempMusterInput, "5 -3");
  ASSERT_EQ(t.grid.StringGrid.RowCount, 3);
  EXPECT_EQ(t.grid.Cell(t.grid.ColumnCZ0, 1), "5");
  EXPECT_EQ(t.grid.Cell(t.grid.ColumnCZ2, 2), "-23");
  EXPECT_EQ(t.grid.Cell(t.grid.ColumnT, 1), "1");
  EXPECT_EQ(t.grid.Cell(t.grid.ColumnT, 2), "2");

  // Cancelling the question inserts nothing; the last input is offered.
  t.world.Platform.answerFile(file);
  t.world.Platform.expectModal([&](ui::Form&) {
    EXPECT_EQ(t.input.Edit.Text, "5 -3");
    t.input.ButtonCancelClick();
  });
  EXPECT_FALSE(t.grid.LoadTemplateFile());
  EXPECT_EQ(t.grid.StringGrid.RowCount, 3);

  // Turning asks nothing; {#1} becomes 0.
  Templates turning(2);
  turning.grid.StringGrid.SetSize(turning.grid.StringGrid.ColCount, 2);
  WriteFile(turning.world.path("Processes/turn.txt"), "%\r\nName=Schruppen\r\nQ=0.8 {#1}\r\nT=7\r\n");
  turning.world.Platform.answerFile(turning.world.path("Processes/turn.txt"));
  ASSERT_TRUE(turning.grid.LoadTemplateFile());
  EXPECT_EQ(turning.grid.Cell(turning.grid.ColumnQ, 1), "0");
  EXPECT_EQ(turning.grid.Cell(turning.grid.ColumnT, 1), "1");
}

// The height box opened with "0", which it refused without a word as one
// value of two: it opens with what it takes, and OK inserts the template at
// the plane 0 with its own depths.
TEST(TemplateCommands, TheHeightBoxTakesWhatItOffers) {
  Templates t;
  t.grid.StringGrid.SetSize(t.grid.StringGrid.ColCount, 2);
  t.world.Platform.answerFile(t.daten.GetProcessesFolder() + "02 Bohrungen/Bohren D8.txt");
  int asked = 0;
  t.world.Platform.expectModal([&](ui::Form&) {
    ++asked;
    t.input.ButtonOkClick();
  });
  ASSERT_TRUE(t.grid.LoadTemplateFile());
  EXPECT_EQ(asked, 1) << "asked again";
  EXPECT_EQ(t.grid.Cell(t.grid.ColumnCZ0, 1), "0");
  EXPECT_EQ(t.grid.Cell(t.grid.ColumnCZ2, 2), "-20");
}

TEST(TemplateCommands, ChangeAllWritesEveryFileThatHoldsTheLine) {
  Templates t;
  TempFolder dir;
  t.settings.PathProcesses = dir.path();
  WriteFile(dir.path("a/one.txt"), "%\r\nName=Bohren\r\nTool=Bohrer 8\r\n");
  WriteFile(dir.path("b/two.TXT"), "%\r\nName=Bohren \r\nName=Reiben\r\n");
  WriteFile(dir.path("c/other.dat"), "Name=Bohren\r\n");
  ASSERT_TRUE(t.grid.FillReplacementPanel());
  EXPECT_EQ(t.grid.TemplateFiles.size(), 2u);
  const auto rows = t.grid.ReplacementRows();
  ASSERT_EQ(rows.size(), 4u);  // Name=Bohren, "Name=Bohren ", Name=Reiben, Tool=Bohrer 8

  t.grid.EditLang1.Text = "Bohren";
  t.grid.EditLang2.Text = "Drilling";
  t.grid.SpeedButtonLangClick();
  ASSERT_TRUE(t.grid.ButtonLangAll.Enabled);
  // A file that vanished since is skipped; the interpreter's scratch lines
  // are not the panel's list.
  t.grid.WorkLines.clear();
  fs::remove(dir.path("b/two.TXT"));
  WriteFile(dir.path("b/two.TXT"), "Name=Bohren\r\n");
  fs::remove(dir.path("a/one.txt"));
  t.world.Platform.answerMessage(ui::idYes);
  t.grid.ButtonLangAllClick();
  ASSERT_FALSE(t.world.Platform.AskedLog.empty());
  EXPECT_EQ(t.world.Platform.AskedLog.back().text, "Change?");
  std::string bytes;
  ASSERT_TRUE(textfile::ReadBytes(dir.path("b/two.TXT"), bytes));
  EXPECT_EQ(bytes, "Name=Drilling\r\n");
  EXPECT_FALSE(fs::exists(dir.path("a/one.txt")));
  std::string other;
  ASSERT_TRUE(textfile::ReadBytes(dir.path("c/other.dat"), other));
  EXPECT_EQ(other, "Name=Bohren\r\n");
  EXPECT_FALSE(t.grid.ButtonLangAll.Enabled);

  // No goes no further.
  WriteFile(dir.path("b/two.TXT"), "Name=Bohren\r\n");
  t.world.Platform.answerMessage(ui::idNo);
  t.grid.ButtonLangAllClick();
  ASSERT_TRUE(textfile::ReadBytes(dir.path("b/two.TXT"), bytes));
  EXPECT_EQ(bytes, "Name=Bohren\r\n");
}

TEST(TemplateCommands, TranslationIsOfferedOncePerLanguage) {
  Templates t;
  const struct {
    ui::Action TFormaSettings::*language;
    bool offered;
  } languages[] = {{&TFormaSettings::Language_German, false},
                   {&TFormaSettings::Language_English, true},
                   {&TFormaSettings::Language_Russian, true}};
  for (const auto& l : languages) {
    t.Language(l.language);
    t.grid.PopupMenuPopup();
    EXPECT_EQ(t.grid.ProcessesTransl.Visible, l.offered);
  }
  EXPECT_FALSE(t.grid.ProcessesSave.Enabled);

  t.Language(&TFormaSettings::Language_Russian);
  t.grid.ProcessesTranslClick();
  const std::string target = t.daten.GetProcessesRuFolder();
  EXPECT_EQ(t.settings.PathProcesses, target);
  EXPECT_EQ(t.grid.OpenDialogProcesses.InitialDir, target);
  std::vector<std::string> lines;
  ASSERT_TRUE(textfile::ReadLines(target + "02 Отверстия/Bohren D8.txt", lines));
  EXPECT_EQ(lines[2], "Name=Центровка D8");
  EXPECT_TRUE(fs::is_regular_file(target + "10 Контур/Kontur начисто.txt"));
  t.grid.PopupMenuPopup();
  EXPECT_FALSE(t.grid.ProcessesTransl.Visible);

  // Asked again: No keeps the translated folder as it is.
  WriteFile(target + "mine.txt", "Name=Meins\r\n");
  t.world.Platform.answerMessage(ui::idNo);
  t.grid.ProcessesTranslClick();
  EXPECT_TRUE(fs::exists(target + "mine.txt"));
  // Yes makes it afresh from the German folder.
  t.world.Platform.answerMessage(ui::idYes);
  t.grid.ProcessesTranslClick();
  EXPECT_FALSE(fs::exists(target + "mine.txt"));
  EXPECT_TRUE(fs::is_regular_file(target + "02 Отверстия/Bohren D8.txt"));
}

}  // namespace process_templates_grid_test
