// The language switch with the forms of the core alone: the messages, the
// gate of ActionLanguage, the folders and the code page of text files.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/info_form.h"
#include "core/input_form.h"
#include "core/settings_form.h"
#include "core/textfile.h"
#include "support/command_log.h"
#include "support/world.h"
#include "ui/testing/test_platform.h"

namespace language_switch_test {

constexpr int kGerman = 0, kEnglish = 1, kRussian = 2;

using MessageInfoT = TFormaSettings::MessageInfoT;

// Every message with the member it stands in, in their order.
std::vector<std::pair<std::string, std::string>> AllMessages(const MessageInfoT& m) {
  std::vector<std::pair<std::string, std::string>> all = {
      {"TransformationPrompt", m.TransformationPrompt}, {"DeleteQuestion", m.DeleteQuestion},
      {"InvalidInput", m.InvalidInput},                 {"InvalidFormat", m.InvalidFormat},
      {"ProjectChangedQuit", m.ProjectChangedQuit},     {"ProjectChangedOpen", m.ProjectChangedOpen},
      {"ProjectChangedNew", m.ProjectChangedNew},       {"ChangeQuestion", m.ChangeQuestion},
      {"ReplaceFileQuestion", m.ReplaceFileQuestion}};
  for (std::size_t i = 0; i < m.CycleNames.size(); ++i)
    all.emplace_back("CycleNames " + std::to_string(MessageInfoT::CycleNumbers[i]), m.CycleNames[i]);
  for (std::size_t i = 0; i < m.ColumnHelp.size(); ++i)
    all.emplace_back("ColumnHelp " + std::string(MessageInfoT::ColumnNames[i]), m.ColumnHelp[i]);
  all.insert(all.end(), {{"ToolNameCaption", m.ToolNameCaption},
                         {"ProgramNotGenerated", m.ProgramNotGenerated},
                         {"CharacterNotInCodePage", m.CharacterNotInCodePage},
                         {"LabelClash", m.LabelClash},
                         {"ProgramRowsLeftOut", m.ProgramRowsLeftOut},
                         {"RowNotMachined", m.RowNotMachined},
                         {"HoleRowNoHoleContour", m.HoleRowNoHoleContour},
                         {"TapNeedsPitch", m.TapNeedsPitch},
                         {"LeadOfItsOwn", m.LeadOfItsOwn},
                         {"RowNeedsSpindleSpeed", m.RowNeedsSpindleSpeed},
                         {"RowNeedsSurface", m.RowNeedsSurface},
                         {"RowNeedsSafetyDistance", m.RowNeedsSafetyDistance},
                         {"CircleSmallerThanTool", m.CircleSmallerThanTool},
                         {"CycleNeedsPlungingFeed", m.CycleNeedsPlungingFeed},
                         {"CycleNeedsHorizontalFeed", m.CycleNeedsHorizontalFeed},
                         {"RowTooManyPasses", m.RowTooManyPasses},
                         {"RowNeedsToolNumber", m.RowNeedsToolNumber},
                         {"RowNeedsTool", m.RowNeedsTool},
                         {"RowNeedsLabel", m.RowNeedsLabel},
                         {"HoleCyclesFull", m.HoleCyclesFull},
                         {"CuttingSpeedNeedsDiameter", m.CuttingSpeedNeedsDiameter},
                         {"TapNeedsFeed", m.TapNeedsFeed},
                         {"ThreadNeedsFeed", m.ThreadNeedsFeed},
                         {"RowContourMissing", m.RowContourMissing},
                         {"ContourRowNoCutContour", m.ContourRowNoCutContour},
                         {"RowMovesDoNotFit", m.RowMovesDoNotFit},
                         {"RowTooManyPieces", m.RowTooManyPieces},
                         {"DepthPassesDiffer", m.DepthPassesDiffer},
                         {"HoleContourNoHole", m.HoleContourNoHole},
                         {"TurnNeedsSpindleSpeed", m.TurnNeedsSpindleSpeed},
                         {"TurnNeedsSpindleTurning", m.TurnNeedsSpindleTurning},
                         {"CutNeedsFeed", m.CutNeedsFeed},
                         {"ArcNotRapid", m.ArcNotRapid},
                         {"IsoLeaveContour", m.IsoLeaveContour},
                         {"WriteFailed", m.WriteFailed},
                         {"ContourNotLoaded", m.ContourNotLoaded},
                         {"ReadFailed", m.ReadFailed},
                         {"SketchNotLoaded", m.SketchNotLoaded},
                         {"SketchValueOutOfRange", m.SketchValueOutOfRange},
                         {"DxfEntitiesSkipped", m.DxfEntitiesSkipped},
                         {"DxfStoreFull", m.DxfStoreFull},
                         {"DxfTextStoreFull", m.DxfTextStoreFull},
                         {"DxfTooManyReferences", m.DxfTooManyReferences},
                         {"CaptureStoreFull", m.CaptureStoreFull},
                         {"DxfOtherPlane", m.DxfOtherPlane},
                         {"DxfNothingInPlane", m.DxfNothingInPlane},
                         {"DxfExtrusionUnreadable", m.DxfExtrusionUnreadable},
                         {"DxfUnequalScale", m.DxfUnequalScale},
                         {"DxfBlockCycle", m.DxfBlockCycle},
                         {"DxfLineTooLong", m.DxfLineTooLong},
                         {"CaptureNotCompiled", m.CaptureNotCompiled},
                         {"CaptureContoursNotKept", m.CaptureContoursNotKept},
                         {"NcProgramCutShort", m.NcProgramCutShort},
                         {"NcSubprogramMissing", m.NcSubprogramMissing},
                         {"TurnEndsOnAxis", m.TurnEndsOnAxis},
                         {"TurnBlankSmaller", m.TurnBlankSmaller},
                         {"TurnNoMaterial", m.TurnNoMaterial},
                         {"TurnStartInBlank", m.TurnStartInBlank},
                         {"TurnNotReached", m.TurnNotReached},
                         {"TurnNoCut", m.TurnNoCut},
                         {"TurnNoGroove", m.TurnNoGroove},
                         {"TurnCutIntoPart", m.TurnCutIntoPart},
                         {"TurnRapidThroughPart", m.TurnRapidThroughPart},
                         {"TurnRapidThroughStock", m.TurnRapidThroughStock},
                         {"ThreadBeyondElement", m.ThreadBeyondElement},
                         {"ThreadIntoPart", m.ThreadIntoPart},
                         {"TurnGrooveTooLarge", m.TurnGrooveTooLarge},
                         {"TurnRecessTooNarrow", m.TurnRecessTooNarrow},
                         {"TurnOffsetsNotJoined", m.TurnOffsetsNotJoined},
                         {"TurnContourFull", m.TurnContourFull},
                         {"TurnFromChuck", m.TurnFromChuck},
                         {"TurnLeadTooNear", m.TurnLeadTooNear},
                         {"TurnAllowanceNotApplied", m.TurnAllowanceNotApplied},
                         {"NcSubprogramCallsItself", m.NcSubprogramCallsItself},
                         {"NcSubprogramTooDeep", m.NcSubprogramTooDeep},
                         {"NcParameterUnset", m.NcParameterUnset},
                         {"NcLineTooLong", m.NcLineTooLong},
                         {"NcValueOutOfRange", m.NcValueOutOfRange},
                         {"NcReadingStopped", m.NcReadingStopped},
                         {"NcReadingStoppedAtLine", m.NcReadingStoppedAtLine},
                         {"NcValueUnreadable", m.NcValueUnreadable},
                         {"NcMoveFromUnknownPoint", m.NcMoveFromUnknownPoint},
                         {"NcTapWithoutFeed", m.NcTapWithoutFeed},
                         {"NcReturnBelowBottom", m.NcReturnBelowBottom},
                         {"NcProgramNoMove", m.NcProgramNoMove},
                         {"NcToolsNotInProject", m.NcToolsNotInProject},
                         {"NcNothingToSimulate", m.NcNothingToSimulate},
                         {"SettingsFileKept", m.SettingsFileKept},
                         {"ProgramFolderUnusable", m.ProgramFolderUnusable},
                         {"ModelNotLoaded", m.ModelNotLoaded},
                         {"ModelNoGeometry", m.ModelNoGeometry},
                         {"ModelFileUnreadable", m.ModelFileUnreadable},
                         {"ModelLoadIncomplete", m.ModelLoadIncomplete},
                         {"ModelValuesSkipped", m.ModelValuesSkipped},
                         {"ModelFileShort", m.ModelFileShort},
                         {"ModelRowsCut", m.ModelRowsCut},
                         {"ModelStoreFull", m.ModelStoreFull},
                         {"NoOpenGl", m.NoOpenGl},
                         {"CaptureNotStored", m.CaptureNotStored},
                         {"ModelOutOfMemory", m.ModelOutOfMemory},
                         {"ModelLineTooLong", m.ModelLineTooLong},
                         {"ModelTransformRefused", m.ModelTransformRefused},
                         {"RecoveryCopiesKept", m.RecoveryCopiesKept},
                         {"ChainingNeedsProject", m.ChainingNeedsProject},
                         {"NoFreeContour", m.NoFreeContour},
                         {"IslandListFull", m.IslandListFull},
                         {"IslandTooManyLines", m.IslandTooManyLines},
                         {"IslandOffsetsCross", m.IslandOffsetsCross},
                         {"IslandOutOfRange", m.IslandOutOfRange},
                         {"BufferElementAlreadyIn", m.BufferElementAlreadyIn},
                         {"TurnLeadThatPasses", m.TurnLeadThatPasses},
                         {"PostProcessorTaken", m.PostProcessorTaken},
                         {"ProgramNeedsProject", m.ProgramNeedsProject},
                         {"TurnMove", m.TurnMove},
                         {"OperationNeedsLine", m.OperationNeedsLine},
                         {"TurnBlankFromProfile", m.TurnBlankFromProfile},
                         {"TurnRoughingLeaves", m.TurnRoughingLeaves},
                         {"TurnMeetsLeftStock", m.TurnMeetsLeftStock}});
  return all;
}

struct Core {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaInfo& info = world.create<TFormaInfo>();
  TFormaInput& input = world.create<TFormaInput>();
  TFormaSettings& settings = world.create<TFormaSettings>();
};

// The messages hold strings only, so their count tells whether AllMessages
// has left one out.
static_assert(sizeof(MessageInfoT) % sizeof(std::string) == 0);

// The table's rows are not copied here: every message has a text in every
// language, no two messages share one (as they would when one took another's
// id), and a few messages show that each language gives its own text.
TEST(LanguageSwitch, MessagesInEveryLanguage) {
  Core core;
  ASSERT_EQ(AllMessages(core.settings.Messages).size(), sizeof(MessageInfoT) / sizeof(std::string))
      << "a message missing from AllMessages";
  for (int language : {kEnglish, kGerman, kRussian}) {
    core.settings.SetLanguage(language);
    SCOPED_TRACE(core.settings.ActionLanguage.Caption);
    std::map<std::string, std::string> memberOf;
    for (const auto& [member, text] : AllMessages(core.settings.Messages)) {
      EXPECT_FALSE(text.empty()) << member;
      const std::string& first = memberOf.emplace(text, member).first->second;
      // The help of CS and M is one text: both columns give the spindle direction.
      if (first != member && !(first == "ColumnHelp CS" && member == "ColumnHelp M"))
        ADD_FAILURE() << member << " has the text of " << first << ": " << text;
    }
  }

  struct Case {
    const char* member;
    const char* english;
    const char* german;
    const char* russian;
  } cases[] = {
      {"DeleteQuestion", "Are you sure you want to delete ?", "Wollen Sie wirklich löschen ?", "Вы хотите удалить ?"},
      {"CycleNames 85", "Circular pocket", "Kreistasche", "Круглый карман"},
      {"ColumnHelp G", "Constant surface speed:  96 / 97", "Konstante Schnittgeschwindigkeit:  96 / 97",
       "Режим постоянной скорости резания:  96 / 97"},
      {"ReadFailed", "The file could not be read:", "Die Datei konnte nicht gelesen werden:",
       "Не удалось прочитать файл:"},
      {"RecoveryCopiesKept",
       "The program was ended with an unsaved project, which has been kept in recovery copies; open them with "
       "\"Open\":",
       "Das Programm wurde mit einem ungespeicherten Projekt beendet, das in Wiederherstellungskopien aufbewahrt "
       "wurde; öffnen Sie sie mit \"Öffnen\":",
       "Программа была завершена с несохранённым проектом, который сохранён в копиях для восстановления; откройте "
       "их командой «Открыть»:"},
      {"ModelFileShort", "The file ends before its announced facet count; missing:",
       "Die Datei endet vor der angegebenen Facettenzahl; es fehlen:",
       "Файл заканчивается раньше заявленного числа граней; не хватает:"},
  };
  for (int language : {kEnglish, kGerman, kRussian, kEnglish}) {
    core.settings.SetLanguage(language);
    std::map<std::string, std::string> texts;
    for (const auto& [member, text] : AllMessages(core.settings.Messages)) texts[member] = text;
    for (const Case& c : cases) {
      const char* expected = language == kEnglish ? c.english : language == kGerman ? c.german : c.russian;
      EXPECT_EQ(texts[c.member], expected) << c.member << " in " << core.settings.ActionLanguage.Caption;
    }
  }
}

TEST(LanguageSwitch, RunsOnlyWhileItsActionIsEnabled) {
  Core core;
  CommandLog log;
  TFormaSettings& s = core.settings;
  s.SetLanguage(kRussian);
  core.world.Platform.advance(100);
  ASSERT_EQ(log.Codes, (std::vector<int>{CmdLanguageChanged, CmdRefresh}));
  EXPECT_FALSE(s.ActionLanguage.Enabled);
  const auto messages = AllMessages(s.Messages);
  const std::string exit = core.info.Texts.at("SpeedButtonExit").Caption;

  // Another language checked, but the action stays disabled: nothing at all.
  s.CheckLanguage(kGerman);
  s.PathProject.clear();
  s.OpenDialog.InitialDir = "/elsewhere/";
  s.ActionLanguageExecute();
  EXPECT_EQ(log.Codes, (std::vector<int>{CmdLanguageChanged, CmdRefresh}));
  EXPECT_EQ(s.ActionLanguage.Caption, "Russian");
  EXPECT_EQ(AllMessages(s.Messages), messages);
  EXPECT_EQ(core.info.Texts.at("SpeedButtonExit").Caption, exit);
  EXPECT_EQ(s.PathProject, "");
  EXPECT_EQ(s.OpenDialog.InitialDir, "/elsewhere/");
  EXPECT_FALSE(core.world.Platform.timerArmed(s.TimerColor));
  EXPECT_EQ(textfile::CurrentCodePage(), textfile::CodePage::Windows1251);

  // The start timer finds the action disabled too; only its colour refresh
  // follows.
  core.world.Platform.advance(200);
  EXPECT_EQ(s.ActionLanguage.Caption, "Russian");
  EXPECT_EQ(log.Codes, (std::vector<int>{CmdLanguageChanged, CmdRefresh, CmdRefresh}));
}

// What start-up says before the first switch is already in the language that
// Settings.ini names; nothing else changes.
TEST(LanguageSwitch, MessagesCanBeTranslatedBeforeTheFirstSwitch) {
  struct Case {
    const char* stored;
    const char* deleteQuestion;
  } cases[] = {
      {"German", "Wollen Sie wirklich löschen ?"},
      {"English", "Are you sure you want to delete ?"},
      {"Klingon", "Вы хотите удалить ?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    World world;
    WriteFile(world.path("Settings.ini"), std::string("[Language]\r\nLanguage_Name=") + c.stored + "\r\n");
    world.create<TFormaDaten>();
    auto& info = world.create<TFormaInfo>();
    auto& s = world.create<TFormaSettings>();
    CommandLog log;
    const std::string exitCaption = info.Texts["SpeedButtonExit"].Caption;
    s.TranslateMessages();
    EXPECT_EQ(s.Messages.DeleteQuestion, c.deleteQuestion);
    EXPECT_FALSE(s.Messages.SettingsFileKept.empty());
    EXPECT_TRUE(log.Codes.empty());
    EXPECT_TRUE(s.ActionLanguage.Enabled);
    EXPECT_EQ(info.Texts["SpeedButtonExit"].Caption, exitCaption);
  }
}

TEST(LanguageSwitch, GermanTextsHaveTheirLetters) {
  Core core;
  core.settings.SetLanguage(kGerman);
  EXPECT_EQ(core.settings.Messages.DeleteQuestion, "Wollen Sie wirklich l\xC3\xB6schen ?");
  EXPECT_EQ(core.info.Texts["SpeedButtonExit"].Caption, "Schließen");
  EXPECT_EQ(core.input.Texts["ButtonOk"].Caption, "Eingabe");
  core.settings.SetLanguage(kEnglish);
  EXPECT_EQ(core.settings.Messages.DeleteQuestion, "Are you sure you want to delete ?");
  EXPECT_EQ(core.info.Texts["SpeedButtonExit"].Caption, "Cancel");
}

TEST(LanguageSwitch, FoldersAndCodePageFollow) {
  struct Case {
    int language;
    const char* name;
    textfile::CodePage codePage;
  } cases[] = {
      {kRussian, "Russian", textfile::CodePage::Windows1251},
      {kGerman, "German", textfile::CodePage::Windows1252},
      {kRussian, "Russian", textfile::CodePage::Windows1251},
      {kEnglish, "English", textfile::CodePage::Windows1252},
  };
  Core core;
  TFormaSettings& s = core.settings;
  s.PathProgram = "/kept/Program/";
  for (const auto& c : cases) {
    s.OpenDialog.InitialDir.clear();
    s.PathProject.clear();
    s.SetLanguage(c.language);
    EXPECT_EQ(s.ActionLanguage.Caption, c.name);
    EXPECT_EQ(s.Language.Caption, c.name);
    EXPECT_EQ(textfile::CurrentCodePage(), c.codePage) << c.name;
    EXPECT_EQ(s.OpenDialog.InitialDir, core.world.home()) << c.name;
    EXPECT_EQ(s.PathProject, core.world.path("Project/")) << c.name;
    EXPECT_EQ(s.PathProgram, "/kept/Program/") << c.name;
    EXPECT_EQ(s.PathProcesses, core.world.path("Processes/")) << c.name;
  }
}

// A form of a higher window, as the core sees it: it records every step of a
// change that reaches it, and its repaints, and keeps what the change told it.
class StepProbe : public ui::Form {
public:
  StepProbe(std::string name, std::vector<std::string>& log) : ui::Form(std::move(name)), log_(log) {
    Application.Forms.add(*this);
  }
  void LanguageChanged(const ui::LanguageChange& change) override {
    static const char* const kSteps[] = {"texts", "settings", "views", "dialogs"};
    log_.push_back(ClassName() + " " + kSteps[static_cast<int>(change.Step)]);
    Language = change.Language;
    DeleteQuestion = change.Lookup("536152");
    ProjectTypeName = change.ProjectTypeName;
    Folders = {change.Folders.Program, change.Folders.Project, change.Folders.Programs, change.Folders.Processes,
               change.OrProject(change.Folders.Dxf), change.OrProject(change.Folders.Model)};
  }
  std::string Language, DeleteQuestion, ProjectTypeName;
  std::vector<std::string> Folders;

private:
  class LoggingView : public ui::testing::RecordingView {
  public:
    LoggingView(StepProbe& form) : RecordingView(form), form_(form) {}
    void repaint() override { form_.log_.push_back(form_.ClassName() + " repaint"); }

  private:
    StepProbe& form_;
  };
  std::vector<std::string>& log_;
  LoggingView view_{*this};
};

TEST(LanguageSwitch, EveryFormTakesEachStepBeforeAnyTakesTheNext) {
  Core core;
  TFormaSettings& s = core.settings;
  std::vector<std::string> log;
  // TFormaInfo has texts in the map; the probes, like most windows, have none.
  StepProbe first("First", log), second("Second", log);
  Application.activated(second);
  // A second form of a class that has texts: the map's texts go to the first.
  StepProbe info("TFormaInfo", log);
  CommandLog commands;
  commands.OnCommand = [&](int code) { log.push_back("broadcast " + std::to_string(code)); };
  s.PathProject = "/p/";
  s.PathDxf = "/d/";
  s.ProjectTypeName = "Turn";

  s.SetLanguage(kEnglish);
  EXPECT_EQ(log, (std::vector<std::string>{
                     "Second texts", "Second repaint", "First texts", "First repaint", "TFormaInfo texts",
                     "TFormaInfo repaint",                                                        //
                     "Second settings", "First settings", "TFormaInfo settings",                  //
                     "Second views", "First views", "TFormaInfo views",                           //
                     "Second dialogs", "First dialogs", "TFormaInfo dialogs",                     //
                     "broadcast " + std::to_string(CmdLanguageChanged)}));
  EXPECT_EQ(core.info.Texts["SpeedButtonExit"].Caption, "Cancel");
  EXPECT_TRUE(info.Texts.empty());

  // What a form needs to follow: the language, its texts, the settings.
  EXPECT_EQ(first.Language, "English");
  EXPECT_EQ(first.DeleteQuestion, "Are you sure you want to delete ?");
  EXPECT_EQ(first.ProjectTypeName, "Turn");
  EXPECT_EQ(first.Folders, (std::vector<std::string>{core.world.home(), "/p/", core.world.path("Program/"),
                                                     core.world.path("Processes/"), "/d/", "/p/"}));
}

}  // namespace language_switch_test
