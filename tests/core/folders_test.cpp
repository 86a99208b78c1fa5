#include "core/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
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

TEST(Folders, CopyFolderMakesTheFoldersOnTheWayToItsDestination) {
  World world;
  auto& daten = world.create<TFormaDaten>();
  WriteFile(world.path("Processes/Mill.txt"), "mill");
  EXPECT_TRUE(daten.CopyFolder(world.path("Processes/"), world.path("Processes_en/a/b/")));
  EXPECT_EQ(FileBytes(world.path("Processes_en/a/b/Mill.txt")), "mill");
}

namespace folders_test {

// What a folder holds, one line per entry with "/" after folders and the
// bytes after files, sorted.
std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> lines;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    std::string rel = fs::relative(e.path(), folder).string();
    lines.push_back(e.is_directory() ? rel + "/" : rel + " " + FileBytes(e.path().string()));
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

const HomeDefault kSmallDefaults[] = {
    {"A/", {}}, {"A/one.txt", "1"}, {"A/two.txt", "2"}, {"B/", {}}, {"empty.txt", ""},
};

TEST(Folders, CompleteFolderMakesWhatIsMissingAndChangesNothingElse) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> before;  // file → bytes; "/" ends a folder
    std::vector<std::string> after;
    std::string failed;  // relative to the folder; "-" for none
  } cases[] = {
      {"empty folder", {}, {"A/", "A/one.txt 1", "A/two.txt 2", "B/", "empty.txt "}, "-"},
      {"a user's edit stays",
       {{"A/one.txt", "mine"}, {"A/extra.txt", "x"}},
       {"A/", "A/extra.txt x", "A/one.txt mine", "A/two.txt 2", "B/", "empty.txt "},
       "-"},
      {"a file where a folder belongs is kept and reported",
       {{"A", "file"}},
       {"A file"},
       "A/"},
      {"a folder where a file belongs is kept",
       {{"empty.txt/", ""}},
       {"A/", "A/one.txt 1", "A/two.txt 2", "B/", "empty.txt/"},
       "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    for (const auto& [file, bytes] : c.before) {
      if (file.back() == '/') fs::create_directories(dir.path(file));
      else WriteFile(dir.path(file), bytes);
    }
    std::string failed = CompleteFolder(dir.path(), kSmallDefaults);
    EXPECT_EQ(failed, std::string(c.failed) == "-" ? "" : dir.path(c.failed));
    EXPECT_EQ(Listing(dir.path()), c.after);
  }
}

TEST(Folders, AMissingProgramFolderIsMadeWithTheShippedDefaults) {
  TempFolder dir;
  setenv("ZARNO_HOME", dir.path("new/home").c_str(), 1);
  TFormaDaten daten;
  EXPECT_EQ(daten.CompleteProgramFolder(), "");
  unsetenv("ZARNO_HOME");
  const std::string home = dir.path("new/home/");
  for (const char* folder : {"Default", "Info", "ListBox", "Processes", "Program", "Project"})
    EXPECT_TRUE(fs::is_directory(home + folder)) << folder;
  // Made on demand, not shipped.
  EXPECT_FALSE(fs::exists(home + "Processes_en"));
  EXPECT_FALSE(fs::exists(home + "Processes_ru"));
  EXPECT_FALSE(fs::exists(home + "Settings.ini"));
  EXPECT_FALSE(fs::exists(home + "ListBox/.keep"));
  // The shipped font, byte for byte.
  EXPECT_EQ(FileBytes(home + "Default/Engraving.txt"), FileBytes(ResourceHome() + "Default/Engraving.txt"));
  EXPECT_GT(fs::file_size(home + "Default/Engraving.txt"), 1000u);
}

TEST(Folders, AProgramFolderThatCannotBeMadeOrWrittenIsNamed) {
  TempFolder dir;
  WriteFile(dir.path("file"), "x");
  EXPECT_EQ(CompleteFolder(dir.path("file/home"), kSmallDefaults), dir.path("file/home/"));
  EXPECT_EQ(CompleteFolder(dir.path("file"), kSmallDefaults), dir.path("file/"));
  EXPECT_EQ(FileBytes(dir.path("file")), "x");
  if (geteuid() != 0) {  // root writes everywhere
    fs::create_directories(dir.path("ro"));
    chmod(dir.path("ro").c_str(), 0555);
    EXPECT_EQ(CompleteFolder(dir.path("ro"), kSmallDefaults), dir.path("ro/"));
    chmod(dir.path("ro").c_str(), 0755);
  }
}

}  // namespace folders_test
