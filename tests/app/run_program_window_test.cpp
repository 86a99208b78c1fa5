// The program from its folder to its exit on the test platform: what is said
// at start, and the exit steps that a signal takes.
#include "app/program_main.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>

#include "all_forms.h"

namespace fs = std::filesystem;

namespace run_program_window_test {

// The first-run dialog's answer.
void Choose(World& world, int languageIndex) {
  world.Platform.expectModal([languageIndex](ui::Form& f) {
    auto& start = static_cast<TFormaStart&>(f);
    start.ComboBoxStart.ItemIndex = languageIndex;
    start.ButtonStartClick();
  });
}

TEST(RunProgram, ASignalRunsTheExitStepsWithoutAQuestion) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    World world;
    Choose(world, 0);  // German, chosen at the first start
    world.Platform.onMessageLoop([&] {
      world.Platform.advance(500);
      EXPECT_EQ(FormaSettings->GetLanguage(), 0);
      raise(signal);
    });
    EXPECT_EQ(RunProgram(), 128 + signal);
    EXPECT_EQ(world.Platform.LoopRuns, 1);
    EXPECT_TRUE(world.Platform.AskedLog.empty());
    EXPECT_FALSE(Forma);  // every window was destroyed
    // The choice is kept: the next start asks no more.
    EXPECT_NE(FileBytes(world.path("Settings.ini")).find("Language_Name=German\r\n"), std::string::npos);
    world.Platform.expectAllUsed();
  }
}

// The recovery copies in a folder, by name.
std::vector<std::string> RecoveryCopies(const std::string& folder) {
  std::vector<std::string> copies;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().starts_with("job.recovery-")) copies.push_back(e.path().string());
  std::sort(copies.begin(), copies.end());
  return copies;
}

TEST(RunProgram, EachSignalKeepsANewRecoveryCopyAndTheNextStartTellsOfThemOnce) {
  World world;
  Choose(world, 1);
  const std::string own = world.path("Project/job.zo");
  WriteFile(own, "saved");
  const std::string told =
      "The program was ended with an unsaved project, which has been kept in recovery copies; open them with "
      "\"Open\":\r\n";
  // Two runs end on a signal with unsaved work; each start after one tells
  // of the copy it left, in the interface language, and only once.
  std::vector<std::string> copies;
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    world.Platform.AskedLog.clear();
    world.Platform.onMessageLoop([&] {
      if (run == 2) {
        world.Platform.quit(0);
        return;
      }
      world.Platform.advance(500);
      Forma->ProcessTypMillClick();
      Forma->ProjectFileName = own;
      FormaGeom->ContourTexts[1] = {"x0 y0", "x5 y" + std::to_string(run)};
      FormaGeom->ContoursModified = 1;
      raise(SIGTERM);
    });
    EXPECT_EQ(RunProgram(), run == 2 ? 0 : 128 + SIGTERM);
    if (run == 0) {
      EXPECT_TRUE(world.Platform.AskedLog.empty());
    } else {
      ASSERT_EQ(world.Platform.AskedLog.size(), 1u);
      EXPECT_EQ(world.Platform.AskedLog[0].text, told + copies.back());
    }
    const std::vector<std::string> now = RecoveryCopies(world.path("Project"));
    for (const std::string& copy : now)
      if (std::find(copies.begin(), copies.end(), copy) == copies.end()) copies.push_back(copy);
    ASSERT_EQ(copies.size(), run == 0 ? 1u : 2u);
  }
  // Each copy holds its own run's work; the project's file is untouched.
  EXPECT_EQ(FileBytes(own), "saved");
  EXPECT_TRUE(FileBytes(copies[0]).starts_with("{Zarno}\r\n{Settings}\r\n"));
  EXPECT_NE(FileBytes(copies[0]).find("x5 y0\r\n"), std::string::npos);
  EXPECT_NE(FileBytes(copies[1]).find("x5 y1\r\n"), std::string::npos);
  // A later start says nothing more.
  world.Platform.AskedLog.clear();
  world.Platform.onMessageLoop([&] { world.Platform.quit(0); });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_TRUE(world.Platform.AskedLog.empty());
}

TEST(RunProgram, ASettingsFileThatCannotBeWrittenAfterASignalIsToldWithoutWaiting) {
  World world;
  Choose(world, 1);  // English
  world.Platform.onMessageLoop([&] {
    world.Platform.advance(500);
    // A folder in the file's place makes the write at exit fail.
    fs::create_directory(world.path("Settings.ini"));
    raise(SIGTERM);
  });
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(), 128 + SIGTERM);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(world.Platform.AskedLog.empty());
  EXPECT_NE(said.find("The file could not be written: " + world.path("Settings.ini")), std::string::npos) << said;
}

TEST(RunProgram, ASignalDuringTheFirstRunDialogAbandonsTheStart) {
  World world;
  world.Platform.expectModal([&](ui::Form&) {
    raise(SIGTERM);
    world.Platform.advance(10);
    EXPECT_TRUE(world.Platform.QuitRequested);
  });
  EXPECT_EQ(RunProgram(), 128 + SIGTERM);
  EXPECT_EQ(world.Platform.LoopRuns, 0);
  EXPECT_EQ(FileBytes(world.path("Settings.ini")), "<missing>");
}

TEST(RunProgram, ClosingTheMainWindowEndsNormally) {
  World world;
  WriteFile(world.path("Settings.ini"), "[Language]\r\nLanguage_Name=English\r\n");
  world.Platform.onMessageLoop([&] { world.Platform.quit(0); });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(world.Platform.ModalRuns, 0);
  EXPECT_TRUE(world.Platform.AskedLog.empty());
}

TEST(RunProgram, AnEmptyProgramFolderIsCompletedAndAUserFileKept) {
  World world;
  fs::remove_all(world.path(""));
  WriteFile(world.path("Default/Engraving.txt"), "my own font");
  WriteFile(world.path("Settings.ini"), "[Language]\r\nLanguage_Name=English\r\n");
  world.Platform.onMessageLoop([&] { world.Platform.quit(0); });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(FileBytes(world.path("Default/Engraving.txt")), "my own font");
  EXPECT_EQ(FileBytes(world.path("Default/Engraving.NOTICE.txt")),
            FileBytes(ResourceHome() + "Default/Engraving.NOTICE.txt"));
  for (const char* folder : {"Info", "ListBox", "Processes", "Program", "Project"})
    EXPECT_TRUE(fs::is_directory(world.path(folder))) << folder;
  EXPECT_TRUE(world.Platform.AskedLog.empty());
}

TEST(RunProgram, AProgramFolderThatCannotBeMadeIsToldWithItsPathAndTheProgramRunsOn) {
  World world;
  WriteFile(world.path("file"), "x");
  const std::string home = world.path("file/home/");
  setenv("ZARNO_HOME", home.c_str(), 1);
  Choose(world, 1);
  world.Platform.onMessageLoop([&] { world.Platform.quit(0); });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(world.Platform.LoopRuns, 1);
  // Told at start in the chosen language; at exit, the settings cannot be
  // written there either.
  ASSERT_GE(world.Platform.AskedLog.size(), 1u);
  EXPECT_EQ(world.Platform.AskedLog[0].text,
            "The program folder or a file in it cannot be created or written; the program runs on without it:\r\n" +
                home);
  EXPECT_EQ(FileBytes(world.path("file")), "x");
}

TEST(RunProgram, AnUnreadableSettingsFileIsKeptAndToldOnceInTheChosenLanguage) {
  World world;
  const std::string damaged("\x00\x01garbage\xFF", 10);
  WriteFile(world.path("Settings.ini"), damaged);
  // Files kept at earlier starts stay beside it.
  WriteFile(world.path("Settings.ini.bad"), "older");
  WriteFile(world.path("Settings.ini.bad2"), "old");
  Choose(world, 0);  // kept aside, so this is a first start again
  world.Platform.onMessageLoop([&] { world.Platform.quit(0); });
  EXPECT_EQ(RunProgram(), 0);
  ASSERT_EQ(world.Platform.AskedLog.size(), 1u);
  EXPECT_EQ(world.Platform.AskedLog[0].text,
            "Die Einstellungsdatei konnte nicht gelesen werden. Sie wurde unter diesem Namen aufbewahrt, neue "
            "Einstellungen werden beim Beenden geschrieben:\r\n" +
                world.path("Settings.ini.bad3"));
  EXPECT_EQ(FileBytes(world.path("Settings.ini.bad3")), damaged);
  EXPECT_EQ(FileBytes(world.path("Settings.ini.bad2")), "old");
  EXPECT_EQ(FileBytes(world.path("Settings.ini.bad")), "older");
  EXPECT_NE(FileBytes(world.path("Settings.ini")).find("Language_Name=German\r\n"), std::string::npos);
}

TEST(RunProgram, AFolderInPlaceOfTheSettingsFileIsToldAndLeftAlone) {
  World world;
  fs::create_directories(world.path("Settings.ini/inner"));
  world.Platform.onMessageLoop([&] { world.Platform.quit(0); });
  EXPECT_EQ(RunProgram(), 0);
  ASSERT_GE(world.Platform.AskedLog.size(), 1u);
  // Nothing could be read, so the interface has its first language.
  EXPECT_EQ(world.Platform.AskedLog[0].text,
            "Папку программы или файл в ней невозможно создать или записать; программа работает дальше без них:\r\n" +
                world.path("Settings.ini"));
  EXPECT_TRUE(fs::is_directory(world.path("Settings.ini/inner")));
  EXPECT_FALSE(fs::exists(world.path("Settings.ini.bad")));
}

}  // namespace run_program_window_test
