// The language switch over the whole window set: its steps in order, the
// texts of every window, the dialogs, and the start-up sequence that runs it.
#include <gtest/gtest.h>

#include <functional>

#include "all_forms.h"
#include "core/form_commands.h"
#include "support/command_log.h"
#include "ui/testing/test_platform.h"

namespace language_switch_test {

constexpr int kGerman = 0, kEnglish = 1, kRussian = 2;

// A window stand-in that runs a probe whenever its form asks for a repaint.
class ProbeView : public ui::FormView {
public:
  ProbeView(ui::Form& form, std::function<void()> probe) : form_(form), probe_(std::move(probe)) {
    form.View = this;
  }
  ~ProbeView() override { form_.View = nullptr; }
  void show() override {}
  void hide() override {}
  bool visible() const override { return false; }
  void repaint() override { probe_(); }
  void setCaption(const std::string&) override {}
  void runModal() override {}
  void setFocus() override {}
  void moveCursorTo(int, int) override {}

private:
  ui::Form& form_;
  std::function<void()> probe_;
};

std::map<std::string, ui::TextTable> AllTexts() {
  std::map<std::string, ui::TextTable> all;
  for (const ui::Form* f : Application.Forms.forms()) all[f->ClassName()] = f->Texts;
  return all;
}

TEST(LanguageSwitchWindows, StepsRunInTheirOrder) {
  World world;
  CreateAllForms(world);
  world.Platform.advance(300);
  TFormaSettings& s = *FormaSettings;
  s.ProjectTypeName = "Turn";
  s.PathProject.clear();
  Forma->OpenDialog.FileName = "/p/job.zo";
  FormaSyntax->FullExpand.Tag = 2;

  // What each step has done so far, seen from outside.
  std::vector<std::string> seen;
  auto look = [&](const char* when) {
    seen.push_back(std::string(when) + ": " + FormaInfo->Texts["SpeedButtonExit"].Caption + " | " +
                   s.Messages.DeleteQuestion + " | project " + (s.PathProject.empty() ? "-" : "set") + " | turn " +
                   (Forma->ProcessTypTurn.Checked ? "1" : "0") + " | tree " +
                   (FormaSyntax->TreeViewSyntaxEn.Visible ? "en" : "ru") + std::to_string(FormaSyntax->FullExpand.Tag) +
                   " | dialog " + Forma->OpenDialog.FileName + " | action " + (s.ActionLanguage.Enabled ? "on" : "off") +
                   " | colours " + (world.Platform.timerArmed(s.TimerColor) ? "armed" : "-"));
  };
  ProbeView info(*FormaInfo, [&] { look("texts"); });
  ProbeView syntax(*FormaSyntax, [&] { look("syntax"); });
  CommandLog log;
  log.OnCommand = [&](int code) { look(code == CmdLanguageChanged ? "2000" : "other"); };

  s.SetLanguage(kEnglish);
  const char* english = "Cancel | Are you sure you want to delete ? | project set";
  // The syntax window takes its texts before the about box does.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "syntax: Закрыть | Are you sure you want to delete ? | project set | turn 0 | tree ru2 | dialog "
                      "/p/job.zo | action on | colours -",
                      std::string("texts: ") + english + " | turn 0 | tree ru2 | dialog /p/job.zo | action on | colours -",
                      std::string("syntax: ") + english + " | turn 1 | tree en0 | dialog /p/job.zo | action on | colours -",
                      std::string("2000: ") + english + " | turn 1 | tree en0 | dialog  | action off | colours armed",
                  }));
}

TEST(LanguageSwitchWindows, EnglishTexts) {
  World world;
  CreateAllForms(world);
  FormaSettings->SetLanguage(kEnglish);
  EXPECT_EQ(Forma->Texts["FilesOpen"].Caption, "Open");
  EXPECT_EQ(Forma->Texts["FilesOpen"].Hint,
            "The project have been changed. Do you really want to open a new project ?");
  EXPECT_EQ(Forma->Texts["SpeedButtonEnabledKontur"].Hint, "Hide contours");
  EXPECT_EQ(Forma->Texts["LabeledEditDiametr"].Caption, "Diameter");
  EXPECT_EQ(Forma->Texts["ComboBoxTurn"].Items,
            (std::vector<std::string>{"Contour finishing", "Contour roughing (1)", "Contour roughing (2)",
                                      "Groove roughing (1)", "Groove roughing (2)"}));
  EXPECT_EQ(FormaGeom->Texts["StringGrid"].Items, (std::vector<std::string>{"Contour", "Comment", "Type", "Hide"}));
  EXPECT_EQ(FormaSketch->Texts["ComboBoxIndex"].Items,
            (std::vector<std::string>{"1.1  Point", "1.2  Line", "1.3  Circle in center", "1.4  Circle with 3 points",
                                      "1.5  Arch with center", "1.6  Arch without center", "", "2.1  Point on element",
                                      "2.2  Element crossing", "2.3  Connect ends of elements",
                                      "2.4  Conjugation of 2 elements", "2.5  Conjugation of 3 elements",
                                      "2.6  Rounding of elements", "2.7  Chamfer", "", "3.1  Transfer to point",
                                      "3.2  Transfer to points", "3.3  Parallel elements", "3.4  Rotation"}));
  EXPECT_EQ(FormaDxf->ControlTexts["CheckListBoxOption"].Items.size(), 8u);
  EXPECT_EQ(FormaDxf->ControlTexts["CheckListBoxOption"].Items[4], "Hide lines");
  EXPECT_EQ(FormaModel->Texts["ComboBoxColor"].Items.size(), 7u);
  EXPECT_EQ(FormaManager->Texts["LabelEditTrue"].Caption, "Searched string (true)");
  EXPECT_EQ(FormaInput->Texts["ButtonOk"].Caption, "Input");

  const TFormaStringGrid& grid = *FormaStringGrid;
  EXPECT_EQ(grid.CaptionName, "Process");
  EXPECT_EQ(grid.CaptionTool, "Tools");
  EXPECT_EQ(grid.CaptionObject, "Object");
  EXPECT_EQ(grid.CaptionLabel, "Geometry");
  EXPECT_EQ(grid.CaptionPosition, "Position");

  // Without windows no control exists yet: every target is reported.
  const auto& unresolved = FormaSettings->UnresolvedTextTargets;
  EXPECT_EQ(unresolved.size(), 14u);
  EXPECT_EQ(unresolved.at("TFormaInput"), (std::vector<std::string>{"ButtonCancel", "ButtonOk"}));
}

TEST(LanguageSwitchWindows, GermanRussianGermanGivesBackEveryTextAndKeepsTheChoices) {
  World world;
  CreateAllForms(world);
  Forma->ComboBoxThreadTyp1.ItemIndex = 1;
  Forma->ComboBoxTurn.ItemIndex = 3;
  FormaEditor->ComboBoxView.ItemIndex = 2;

  FormaSettings->SetLanguage(kGerman);
  const auto german = AllTexts();
  EXPECT_EQ(german.at("TForma").at("FilesOpen").Caption, "Öffnen");
  EXPECT_EQ(german.at("TForma").at("ComboBoxThreadTyp1").Items,
            (std::vector<std::string>{"Außengewinde", "Innengewinde"}));

  FormaSettings->SetLanguage(kRussian);
  const auto russian = AllTexts();
  EXPECT_EQ(russian.at("TForma").at("FilesOpen").Caption, "Открыть");
  EXPECT_EQ(russian.at("TFormaSketch").at("ComboBoxIndex").Items.size(), 19u);
  for (const auto& [window, texts] : german) EXPECT_EQ(russian.at(window).size(), texts.size()) << window;

  FormaSettings->SetLanguage(kGerman);
  const auto again = AllTexts();
  for (const auto& [window, texts] : german) {
    for (const auto& [control, text] : texts) {
      const ui::ControlText& now = again.at(window).at(control);
      EXPECT_EQ(now.Caption, text.Caption) << window << " " << control;
      EXPECT_EQ(now.Hint, text.Hint) << window << " " << control;
      EXPECT_EQ(now.Items, text.Items) << window << " " << control;
    }
  }
  EXPECT_EQ(Forma->ComboBoxThreadTyp1.ItemIndex, 1);
  EXPECT_EQ(Forma->ComboBoxTurn.ItemIndex, 3);
  EXPECT_EQ(FormaEditor->ComboBoxView.ItemIndex, 2);
}

TEST(LanguageSwitchWindows, EveryDialogStartsAfreshInItsFolder) {
  struct Case {
    const char* dxf;
    const char* model;
    const char* sketch;
  } cases[] = {{"", "", ""}, {"/d/", "/m/", "/s/"}};
  for (const auto& c : cases) {
    World world;
    CreateAllForms(world);
    TFormaSettings& s = *FormaSettings;
    world.Platform.advance(300);
    s.PathProject = "/project/";
    s.PathProgram = "/program/";
    s.PathProcesses = "/processes/";
    s.PathDxf = c.dxf;
    s.PathModel = c.model;
    s.PathSketch = c.sketch;
    auto orProject = [](const char* folder) { return *folder ? std::string(folder) : std::string("/project/"); };

    struct Dialog {
      const char* name;
      ui::FileDialog& dialog;
      std::string folder;
    } dialogs[] = {
        {"main OpenDialog", Forma->OpenDialog, "/project/"},
        {"main SaveDialog", Forma->SaveDialog, "/project/"},
        {"main OpenDialogISO", Forma->OpenDialogISO, "/program/"},
        {"editor OpenDialog", FormaEditor->OpenDialog, "/project/"},
        {"editor SaveDialog", FormaEditor->SaveDialog, "/project/"},
        {"dxf OpenDialog", FormaDxf->OpenDialog, orProject(c.dxf)},
        {"model OpenDialog", FormaModel->OpenDialog, orProject(c.model)},
        {"model OpenDialogTrans", FormaModel->OpenDialogTrans, orProject(c.model)},
        {"model SaveDialogTrans", FormaModel->SaveDialogTrans, orProject(c.model)},
        {"sketch OpenDialog", FormaSketch->OpenDialog, orProject(c.sketch)},
        {"sketch SaveDialog", FormaSketch->SaveDialog, orProject(c.sketch)},
        {"grid OpenDialogProcesses", FormaStringGrid->OpenDialogProcesses, "/processes/"},
        {"grid SaveDialogProcesses", FormaStringGrid->SaveDialogProcesses, "/processes/"},
        {"grid OpenDialogTool", FormaStringGrid->OpenDialogTool, world.home()},
        {"grid SaveDialogProgram", FormaStringGrid->SaveDialogProgram, "/program/"},
        {"settings OpenDialog", s.OpenDialog, world.home()},
    };
    for (Dialog& d : dialogs) {
      d.dialog.FileName = "/somewhere/file.txt";
      d.dialog.InitialDir = "/somewhere/";
    }
    s.SetLanguage(kGerman);
    for (const Dialog& d : dialogs) {
      SCOPED_TRACE(std::string(d.name) + (*c.dxf ? " with own folders" : ""));
      EXPECT_EQ(d.dialog.InitialDir, d.folder);
      // The settings window's own dialog only starts in the program folder.
      EXPECT_EQ(d.dialog.FileName, &d.dialog == &s.OpenDialog ? "/somewhere/file.txt" : "");
    }
  }
}

TEST(LanguageSwitchWindows, CaptionKeepsTheProjectAndOneChangeIsBroadcast) {
  World world;
  CreateAllForms(world);
  world.Platform.advance(300);
  ui::testing::RecordingView mainView(*Forma);
  CommandLog log;
  Forma->ProjectFileName = "/p/job.zo";
  Forma->OpenDialog.FileName = "/p/job.zo";
  for (int language : {kEnglish, kRussian}) {
    log.Codes.clear();
    FormaSettings->SetLanguage(language);
    EXPECT_EQ(log.Codes, std::vector<int>{CmdLanguageChanged});
    EXPECT_EQ(mainView.Caption, "Zarno | /p/job.zo");
    EXPECT_EQ(Forma->ComboBoxLanguage.ItemIndex, language);
  }
}

TEST(LanguageSwitchWindows, StartTimerAppliesTheStoredLanguageThenRefreshesOnce) {
  World world;
  WriteFile(world.path("Settings.ini"), "[Language]\r\nLanguage_Name=German\r\n");
  CreateAllForms(world);
  CommandLog log;
  world.Platform.advance(199);
  EXPECT_TRUE(log.Codes.empty());
  EXPECT_EQ(FormaInfo->Texts["SpeedButtonExit"].Caption, "Отменить");  // the layout's own text
  EXPECT_FALSE(Forma->Texts.contains("FilesOpen"));

  world.Platform.advance(1);
  EXPECT_EQ(log.Codes, std::vector<int>{CmdLanguageChanged});
  EXPECT_EQ(FormaInfo->Texts["SpeedButtonExit"].Caption, "Schließen");
  EXPECT_EQ(Forma->Texts["FilesOpen"].Caption, "Öffnen");
  EXPECT_EQ(FormaSettings->Messages.InvalidFormat, "Falsches Format !");

  world.Platform.advance(99);
  EXPECT_EQ(log.Codes, std::vector<int>{CmdLanguageChanged});
  world.Platform.advance(1);
  EXPECT_EQ(log.Codes, (std::vector<int>{CmdLanguageChanged, CmdRefresh}));
  world.Platform.advance(1000);
  EXPECT_EQ(log.Codes, (std::vector<int>{CmdLanguageChanged, CmdRefresh}));
}

TEST(LanguageSwitchWindows, FirstRunChoiceIsAppliedOnce) {
  World world;
  CreateAllForms(world);
  CommandLog log;
  world.Platform.expectModal([](ui::Form&) {
    FormaStart->ComboBoxStart.ItemIndex = kEnglish;
    FormaStart->ButtonStartClick();
  });
  ASSERT_TRUE(RunFirstRunLanguageChoice());
  EXPECT_EQ(Forma->Texts["FilesOpen"].Caption, "Open");
  EXPECT_EQ(FormaSettings->Messages.InvalidFormat, "Invalid format !");
  // The start timer comes later and finds the switch done: colours only.
  world.Platform.advance(1000);
  EXPECT_EQ(log.Codes, (std::vector<int>{CmdLanguageChanged, CmdRefresh, CmdRefresh}));
  EXPECT_EQ(Forma->Texts["FilesOpen"].Caption, "Open");
}

TEST(LanguageSwitchWindows, StartTimerDuringTheFirstRunDialogThenTheChoice) {
  World world;
  CreateAllForms(world);
  CommandLog log;
  world.Platform.expectModal([&](ui::Form&) {
    world.Platform.advance(250);
    // The tick switched to the language checked so far.
    EXPECT_EQ(Forma->Texts["FilesOpen"].Caption, "Открыть");
    EXPECT_EQ(FormaSettings->Messages.DeleteQuestion, "Вы хотите удалить ?");
    FormaStart->ComboBoxStart.ItemIndex = kGerman;
    FormaStart->ButtonStartClick();
  });
  ASSERT_TRUE(RunFirstRunLanguageChoice());
  EXPECT_EQ(log.Codes, (std::vector<int>{CmdLanguageChanged, CmdLanguageChanged}));
  EXPECT_EQ(Forma->Texts["FilesOpen"].Caption, "Öffnen");
  EXPECT_EQ(FormaSettings->Messages.DeleteQuestion, "Wollen Sie wirklich löschen ?");
  EXPECT_TRUE(FormaSyntax->TreeViewSyntaxDe.Visible);
  EXPECT_FALSE(FormaSyntax->TreeViewSyntaxRu.Visible);
}

}  // namespace language_switch_test
