#include "core/folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/daten_form.h"
#include "support/world.h"
#include "ui/testing/test_platform.h"

namespace fs = std::filesystem;

TEST(Folders, PlacesOfTheProgramFolder) {
  World world;
  auto& daten = world.create<TFormaDaten>();
  const std::string home = world.home();
  ASSERT_EQ(home.back(), '/');
  struct Case {
    std::string got, want;
  } cases[] = {
      {daten.GetProgramFolder(), home},
      {daten.GetPathFile(), home + "Path.txt"},
      {daten.GetListBoxFolder(), home + "ListBox/"},
      {daten.GetProgramSubfolder(), home + "Program/"},
      {daten.GetProjectFolder(), home + "Project/"},
      {daten.GetProcessesFolder(), home + "Processes/"},
      {daten.GetProcessesEnFolder(), home + "Processes_en/"},
      {daten.GetProcessesRuFolder(), home + "Processes_ru/"},
      {daten.GetSettingsFile(), home + "Settings.ini"},
      {daten.GetInfoFolder(), home + "Info/"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);

  fs::remove_all(world.path("Info"));
  EXPECT_EQ(daten.GetInfoFolder(), "");
}

TEST(Folders, ToolFileOnlyWhenItExists) {
  World world;
  fs::remove(world.path("ListBox/Tool.txt"));
  auto& daten = world.create<TFormaDaten>();
  EXPECT_EQ(daten.ToolFile, "");  // "ListBox" is there, "Tool.txt" is not
  WriteFile(world.path("ListBox/Tool.txt"), "x");
  daten.LocateToolFile();
  EXPECT_EQ(daten.ToolFile, world.path("ListBox/Tool.txt"));
  fs::remove_all(world.path("ListBox"));
  daten.LocateToolFile();
  EXPECT_EQ(daten.ToolFile, "");
}

TEST(Folders, ChooseFolderStartsInAnExistingFolderAndEndsWithASeparator) {
  World world;
  auto& daten = world.create<TFormaDaten>();
  world.Platform.answerFolder(world.path("Program"));
  EXPECT_EQ(daten.ChooseFolder(world.path("Info/")), world.path("Program/"));
  world.Platform.answerFolder("");
  EXPECT_EQ(daten.ChooseFolder("/no/such/folder/"), "");
  ASSERT_EQ(world.Platform.AskedLog.size(), 2u);
  EXPECT_EQ(world.Platform.AskedLog[0].text, world.path("Info/"));
  EXPECT_EQ(world.Platform.AskedLog[1].text, world.path("Project/"));
}

TEST(Folders, CopyFolderCopiesEverythingAndRenamesOnAClash) {
  World world;
  auto& daten = world.create<TFormaDaten>();
  WriteFile(world.path("Processes/Mill.txt"), "mill");
  WriteFile(world.path("Processes/sub/Drill.txt"), "drill");

  EXPECT_TRUE(daten.CopyFolder(world.path("Processes/"), world.path("Processes_ru/copy/")));
  EXPECT_EQ(FileBytes(world.path("Processes_ru/copy/Mill.txt")), "mill");
  EXPECT_EQ(FileBytes(world.path("Processes_ru/copy/sub/Drill.txt")), "drill");

  EXPECT_TRUE(daten.CopyFolder(world.path("Processes"), world.path("Processes_ru/copy")));
  EXPECT_TRUE(daten.CopyFolder(world.path("Processes"), world.path("Processes_ru/copy")));
  EXPECT_EQ(FileBytes(world.path("Processes_ru/copy (2)/Mill.txt")), "mill");
  EXPECT_EQ(FileBytes(world.path("Processes_ru/copy (3)/sub/Drill.txt")), "drill");
}

TEST(Folders, CopyFolderRefusesWhatCannotBeCopied) {
  World world;
  auto& daten = world.create<TFormaDaten>();
  WriteFile(world.path("file.txt"), "x");
  struct Case {
    std::string source, dest;
  } cases[] = {
      {"", world.path("x")},
      {world.path("Processes"), ""},
      {world.path("NoSuchFolder"), world.path("x")},
      {world.path("file.txt"), world.path("x")},
      {world.path("Processes"), world.path("Processes/inner")},  // into itself
  };
  for (const auto& c : cases) EXPECT_FALSE(daten.CopyFolder(c.source, c.dest)) << c.source << " -> " << c.dest;
  EXPECT_FALSE(fs::exists(world.path("x")));
  EXPECT_FALSE(fs::exists(world.path("Processes/inner")));
}

TEST(Folders, DeleteFilesRemovesExactlyThePathGiven) {
  World world;
  auto& daten = world.create<TFormaDaten>();
  WriteFile(world.path("Project/a.zo"), "a");
  WriteFile(world.path("Project/b.zo"), "b");
  WriteFile(world.path("Project/c.geo"), "c");
  WriteFile(world.path("Project/deep/d.zo"), "d");
  WriteFile(world.path("Project/deeper/e.zo"), "e");
  // A long path first, then a shorter one: only what the shorter one names goes.
  std::string longName = world.path("Project/deeper/") + std::string(300, 'n') + ".txt";
  EXPECT_FALSE(daten.DeleteFiles(longName));
  EXPECT_TRUE(fs::exists(world.path("Project/deeper/e.zo")));
  EXPECT_TRUE(daten.DeleteFiles(world.path("Project/a.zo")));
  EXPECT_FALSE(fs::exists(world.path("Project/a.zo")));
  EXPECT_TRUE(fs::exists(world.path("Project/b.zo")));

  EXPECT_TRUE(daten.DeleteFiles(world.path("Project/*.zo")));
  EXPECT_FALSE(fs::exists(world.path("Project/b.zo")));
  EXPECT_TRUE(fs::exists(world.path("Project/c.geo")));
  EXPECT_TRUE(fs::exists(world.path("Project/deep/d.zo")));

  EXPECT_TRUE(daten.DeleteFiles(world.path("Project/deep/")));
  EXPECT_FALSE(fs::exists(world.path("Project/deep")));
  EXPECT_TRUE(daten.DeleteFiles(world.path("Project/deeper/*.*")));
  EXPECT_TRUE(fs::exists(world.path("Project/deeper")));
  EXPECT_TRUE(fs::is_empty(world.path("Project/deeper")));

  EXPECT_FALSE(daten.DeleteFiles(""));
  EXPECT_FALSE(daten.DeleteFiles(world.path("Project/none.*")));
  EXPECT_TRUE(fs::exists(world.path("Project/c.geo")));
  EXPECT_TRUE(fs::exists(world.home()));
}

TEST(Folders, ShellOpensOnlyExistingFolders) {
  World world;
  auto& daten = world.create<TFormaDaten>();
  EXPECT_TRUE(daten.OpenFolderInShell(world.path("Info/")));
  EXPECT_FALSE(daten.OpenFolderInShell(world.path("Nothing/")));
  EXPECT_FALSE(daten.OpenFolderInShell(""));
  EXPECT_EQ(world.Platform.ShellOpened, std::vector<std::string>{world.path("Info/")});
}

TEST(Folders, CursorGoesToTheFormPoint) {
  World world;
  auto& daten = world.create<TFormaDaten>();
  ui::Form target("Target");
  ui::testing::RecordingView view(target);
  daten.SetCursorToFormPoint(target, 120, 45);
  EXPECT_EQ(view.CursorX, 120);
  EXPECT_EQ(view.CursorY, 45);
}

TEST(Folders, ProgramFolderIsTheExecutablesWithoutZarnoHome) {
  TFormaDaten daten;
  unsetenv("ZARNO_HOME");
  std::string folder = daten.GetProgramFolder();
  EXPECT_EQ(fs::path(folder), fs::read_symlink("/proc/self/exe").parent_path() / "");
}
