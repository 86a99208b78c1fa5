// The program from its folder to its exit on the test platform: what is said
// at start, and the exit steps that a signal takes.
#include "app/program_main.h"

#include <gtest/gtest.h>
#include <signal.h>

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

TEST(RunProgram, ASignalWritesAModifiedProjectAsARecoveryCopyBesideIt) {
  World world;
  Choose(world, 1);
  const std::string own = world.path("Project/job.zo");
  WriteFile(own, "saved");
  world.Platform.onMessageLoop([&] {
    world.Platform.advance(500);
    Forma->ProcessTypMillClick();
    Forma->ProjectFileName = own;
    FormaGeom->ContourTexts[1] = {"x0 y0", "x5 y0"};
    FormaGeom->ContoursModified = 1;
    raise(SIGTERM);
  });
  EXPECT_EQ(RunProgram(), 128 + SIGTERM);
  EXPECT_EQ(FileBytes(own), "saved");
  const std::string copy = FileBytes(world.path("Project/job.recovery.zo"));
  EXPECT_TRUE(copy.starts_with("{Zarno}\r\n{Settings}\r\n")) << copy;
  EXPECT_NE(copy.find("{Geometry}\r\n%1\r\nx0 y0\r\nx5 y0\r\n"), std::string::npos) << copy;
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
  WriteFile(world.path("Settings.ini.bad"), "older");
  Choose(world, 0);  // kept aside, so this is a first start again
  world.Platform.onMessageLoop([&] { world.Platform.quit(0); });
  EXPECT_EQ(RunProgram(), 0);
  ASSERT_EQ(world.Platform.AskedLog.size(), 1u);
  EXPECT_EQ(world.Platform.AskedLog[0].text,
            "Die Einstellungsdatei konnte nicht gelesen werden. Sie wurde unter diesem Namen aufbewahrt, neue "
            "Einstellungen werden beim Beenden geschrieben:\r\n" +
                world.path("Settings.ini.bad"));
  EXPECT_EQ(FileBytes(world.path("Settings.ini.bad")), damaged);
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
