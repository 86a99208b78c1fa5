// The language switch with the forms of the core alone: the messages, the
// gate of ActionLanguage, the folders and the code page of text files.
#include <gtest/gtest.h>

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

// Every text of the messages in their order.
std::vector<std::string> AllMessages(const TFormaSettings::MessageInfoT& m) {
  std::vector<std::string> all = {m.TransformationPrompt, m.DeleteQuestion,     m.InvalidInput,
                                  m.InvalidFormat,        m.ProjectChangedQuit, m.ProjectChangedOpen,
                                  m.ProjectChangedNew,    m.ChangeQuestion,     m.ReplaceFileQuestion};
  all.insert(all.end(), m.CycleNames.begin(), m.CycleNames.end());
  all.insert(all.end(), m.ColumnHelp.begin(), m.ColumnHelp.end());
  all.push_back(m.ToolNameCaption);
  all.push_back(m.WriteFailed);
  all.push_back(m.ContourNotLoaded);
  all.push_back(m.ReadFailed);
  all.push_back(m.SettingsFileKept);
  all.push_back(m.ProgramFolderUnusable);
  all.push_back(m.RecoveryCopiesKept);
  return all;
}

struct Core {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaInfo& info = world.create<TFormaInfo>();
  TFormaInput& input = world.create<TFormaInput>();
  TFormaSettings& settings = world.create<TFormaSettings>();
};

TEST(LanguageSwitch, MessagesInEveryLanguage) {
  struct Case {
    const char* member;
    const char* english;
    const char* german;
    const char* russian;
  } cases[] = {
      {"TransformationPrompt", "Create a transformation [0..10]", "Eine Transformation erstellen [0..10]",
       "Создать трансформацию [0..10]"},
      {"DeleteQuestion", "Are you sure you want to delete ?", "Wollen Sie wirklich löschen ?", "Вы хотите удалить ?"},
      {"InvalidInput", "Invalid parameter input !", "Ungültige Parametereingabe !", "Неправильный ввод параметров !"},
      {"InvalidFormat", "Invalid format !", "Falsches Format !", "Неверный формат !"},
      {"ProjectChangedQuit", "The project have been changed. Do you really want to quit ?",
       "Projekt wurde geändert. Wollen Sie wirklich beenden ?", "Проект был изменен. Вы хотите завершить ?"},
      {"ProjectChangedOpen", "The project have been changed. Do you really want to open a new project ?",
       "Projekt wurde geändert. Wollen Sie wirklich eiin anderes Projekt öffnen ?",
       "Проект был изменен. Вы хотите открыть другой проект ?"},
      {"ProjectChangedNew", "The project have been changed. Do you really want to create a new project ?",
       "Projekt wurde geändert. Wollen Sie wirklich neues Projekt erstellen ?",
       "Проект был изменен. Вы хотите создать новый проект ?"},
      {"ChangeQuestion", "Would you like to change ?", "Wollen Sie ändern ?", "Вы хотите изменить ?"},
      {"ReplaceFileQuestion", "Are you sure you want to replace the file?", "Wollen Sie die Datei wirklich ersetzen ?",
       "Вы хотите этот файл изменить ?"},
      {"CycleNames 81", "Centering", "Zentrieren", "Центровать"},
      {"CycleNames 82", "Drilling", "Bohren", "Сверлить"},
      {"CycleNames 83", "Deep drilling", "Tiefbohren", "Глубокое сверление"},
      {"CycleNames 84", "Tapping", "Gewindebohren", "Нарезать резьбу метчиком"},
      {"CycleNames 85", "Circular pocket", "Kreistasche", "Круглый карман"},
      {"CycleNames 86", "Circle milling", "Kreisfraesen", "Окружность"},
      {"CycleNames 87", "Thread milling", "Gewindefraesen", "Нарезать резьбу фрезой"},
      {"CycleNames 91", "Contour type 1 milling", "Kontur nach Typ 1 fraesen", "Фрезеровать контур по типу 1"},
      {"CycleNames 92", "Contour type 2 milling", "Kontur nach Typ 2 fraesen", "Фрезеровать контур по типу 2"},
      {"CycleNames 93", "Contour type 3 milling", "Kontur nach Typ 3 fraesen", "Фрезеровать контур по типу 3"},
      {"ColumnHelp CZ0", "Workpiece surface coordinate (absolute)", "Koord. Werkstuck-Oberflache",
       "Плоскость обработки"},
      {"ColumnHelp CZ1", "Safety distance", "Sicherheitsabstand", "Безопасное расстояние"},
      {"ColumnHelp CZ2", "Depth", "Tiefe", "Глубина обработки"},
      {"ColumnHelp CZ3", "Safety distance 2", "Sicherheitsabstand 2", "Выход из зоны обработки"},
      {"ColumnHelp CI", "Plunging depth", "Zustelltiefe", "Шаг обработки"},
      {"ColumnHelp CM", "Thread pitch", "Gewindesteigung", "Шаг резьбы"},
      {"ColumnHelp CD", "Circle diameter", "Kreisdurchmesser", "Диаметр окружности"},
      {"ColumnHelp CS", "Spindle direction", "Spindelrichtung", "Направление шпинделя"},
      {"ColumnHelp G", "Constant surface speed:  96 / 97", "Konstante Schnittgeschwindigkeit:  96 / 97",
       "Режим постоянной скорости резания:  96 / 97"},
      {"ColumnHelp F", "Feed", "Vorschub", "Подача"},
      {"ColumnHelp FV", "Vertical feed", "vertikaler vorschub", "Вертикальная подача"},
      {"ColumnHelp FH", "Horizontal feed", "Horizontaler vorschub", "Горизонтальная подача"},
      {"ColumnHelp M", "Spindle direction", "Spindelrichtung", "Направление шпинделя"},
      {"ColumnHelp Q", "Tool geometry", "Werkzeuggeometrie", "Геометрия инструмента"},
      {"ColumnHelp T", "Tool number", "Werkzeugnummer", "Номер инструмента"},
      {"ColumnHelp S", "Spindle speed", "Spindeldrehzahl", "Обороты шпинделя"},
      {"ToolNameCaption", "Tool name", "Werkzeugname", "Обозначение инструмента"},
      {"WriteFailed", "The file could not be written:", "Die Datei konnte nicht geschrieben werden:",
       "Не удалось записать файл:"},
      {"ContourNotLoaded", "Contour 254 was not loaded: no free contour slot.",
       "Kontur 254 wurde nicht geladen: kein freier Konturplatz.",
       "Контур 254 не загружен: нет свободного места для контура."},
      {"ReadFailed", "The file could not be read:", "Die Datei konnte nicht gelesen werden:",
       "Не удалось прочитать файл:"},
      {"SettingsFileKept",
       "The settings file could not be read. It has been kept under this name, and new settings will be written at "
       "exit:",
       "Die Einstellungsdatei konnte nicht gelesen werden. Sie wurde unter diesem Namen aufbewahrt, neue "
       "Einstellungen werden beim Beenden geschrieben:",
       "Файл настроек не удалось прочитать. Он сохранён под этим именем, новые настройки будут записаны при выходе:"},
      {"ProgramFolderUnusable",
       "The program folder or a file in it cannot be created or written; the program runs on without it:",
       "Der Programmordner oder eine Datei darin kann nicht angelegt oder geschrieben werden; das Programm arbeitet "
       "ohne sie weiter:",
       "Папку программы или файл в ней невозможно создать или записать; программа работает дальше без них:"},
      {"RecoveryCopiesKept",
       "The program was ended with an unsaved project, which has been kept in recovery copies; open them with "
       "\"Open\":",
       "Das Programm wurde mit einem ungespeicherten Projekt beendet, das in Wiederherstellungskopien aufbewahrt "
       "wurde; öffnen Sie sie mit \"Öffnen\":",
       "Программа была завершена с несохранённым проектом, который сохранён в копиях для восстановления; откройте "
       "их командой «Открыть»:"},
  };
  Core core;
  ASSERT_EQ(AllMessages(core.settings.Messages).size(), std::size(cases));
  for (int language : {kEnglish, kGerman, kRussian, kEnglish}) {
    core.settings.SetLanguage(language);
    const auto texts = AllMessages(core.settings.Messages);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      const char* expected = language == kEnglish ? c.english : language == kGerman ? c.german : c.russian;
      EXPECT_EQ(texts[i], expected) << c.member << " in " << core.settings.ActionLanguage.Caption;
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
