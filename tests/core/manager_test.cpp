// The file manager: the scan of a real folder tree, the text filter, opening
// files, the folder history and Path.txt.
#include "core/manager_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/daten_form.h"
#include "core/form_commands.h"
#include "support/command_log.h"
#include "support/world.h"
#include "ui/keys.h"
#include "ui/testing/test_platform.h"

namespace fs = std::filesystem;

namespace {

// A program world with the manager shown, as the user sees it.
struct ManagerWorld {
  // The members are built in the order declared, so the data form exists before the manager; the
  // manager is created in its constructor. Each test builds a fresh ManagerWorld, so history,
  // found files and pump counts never carry over between cases.
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaManager& manager = world.create<TFormaManager>();
  // Records what the manager's window shows; the caption check near the end reads it.
  ui::testing::RecordingView view{manager};
  // Showing the form makes Visible() true, which the test of outside callers asserts before it
  // scans.
  ManagerWorld() { manager.Show(); }

  // Chooses the type, then scans the folder through the folder dialog.
  void scan(const std::string& folder, const std::string& type) {
    // The type must be preset before the click, because presetting alone selects the type without
    // scanning, and the click scans with whatever type is selected.
    manager.PresetExtension(type);
    // Queues the answer that the folder dialog returns when the next click opens it.
    world.Platform.answerFolder(folder);
    manager.ButtonDirectoryClick();
  }
  // Keeps only the file names, in list order, so expectations do not depend on where the temporary
  // tree lives.
  std::vector<std::string> listedNames() const {
    std::vector<std::string> names;
    for (const std::string& f : manager.ListBox.Items) names.push_back(fs::path(f).filename().string());
    return names;
  }
};


}  // namespace

TEST(ManagerScan, ListsFilesOfTheTypeBelowPlainFoldersOnly) {
  TempFolder tree;
  WriteFile(tree.path("a.zo"), "");
  WriteFile(tree.path("B.ZO"), "");
  WriteFile(tree.path("c.Zo"), "");
  WriteFile(tree.path("drawing.dxf"), "");
  WriteFile(tree.path("README"), "");
  WriteFile(tree.path("sub/deep/d.zo"), "");
  WriteFile(tree.path("sub/noext"), "");
  WriteFile(tree.path("sub/e.zox"), "");
  WriteFile(tree.path(".hidden/h.zo"), "");
  WriteFile(tree.path("elsewhere/l.zo"), "");
  fs::create_directory_symlink(tree.path("elsewhere"), tree.path("link"));

  struct Case {
    const char* type;
    std::vector<std::string> names;
  } cases[] = {
      {"zo", {"B.ZO", "a.zo", "c.Zo", "l.zo", "d.zo"}},
      {"dxf", {"drawing.dxf"}},
      // The empty type: every file with an extension, never one without.
      {"", {"B.ZO", "a.zo", "c.Zo", "drawing.dxf", "l.zo", "d.zo", "e.zox"}},
  };
  for (const Case& c : cases) {
    ManagerWorld w;
    // Passes tree.path() without its last character.
    w.scan(tree.path().substr(0, tree.path().size() - 1), c.type);
    EXPECT_EQ(w.listedNames(), c.names) << "type " << c.type;
    // With no filter text, the listed items equal the full scan result. The count label, the first
    // selected item, the enabled panel and the cleared hourglass are all restored when the scan
    // ends.
    EXPECT_EQ(w.manager.FoundFiles, w.manager.ListBox.Items) << c.type;
    EXPECT_EQ(w.manager.LabelEditCount.Text, std::to_string(c.names.size())) << c.type;
    EXPECT_EQ(w.manager.ListBox.ItemIndex, 0) << c.type;
    EXPECT_TRUE(w.manager.Panel.Enabled) << c.type;
    EXPECT_FALSE(w.manager.Hourglass) << c.type;
  }
}

TEST(ManagerScan, ADialogAnswerTooShortOrCancelledScansNothing) {
  // An empty answer stands for a cancelled dialog, and "/t" is too short. Neither answer changes
  // the folder, adds history or starts a scan, so no pump happens.
  for (const char* answer : {"", "/t"}) {
    ManagerWorld w;
    w.manager.CurrentFolder = "/before";
    w.world.Platform.answerFolder(answer);
    w.manager.ButtonDirectoryClick();
    EXPECT_EQ(w.manager.CurrentFolder, "/before") << answer;
    EXPECT_TRUE(w.manager.ComboBoxDirctory.Items.empty()) << answer;
    EXPECT_EQ(w.world.Platform.PumpCount, 0) << answer;
  }
}

TEST(ManagerScan, PumpsEveryFiveHundredEntriesAndStopsWhenThePanelIsEnabled) {
  TempFolder tree;
  // The names run from f10000 to f11249, all of one length, so their sorted order is plain. 1250
  // entries give pumps at 500 and 1000, which makes two.
  for (int i = 0; i < 1250; ++i) WriteFile(tree.path("f" + std::to_string(10000 + i) + ".zo"), "");
  {
    ManagerWorld w;
    bool disabledWhileRunning = false;
    // The callback runs inside the first pump and sees the panel disabled while the scan runs.
    w.world.Platform.onPump(1, [&] { disabledWhileRunning = !w.manager.Panel.Enabled; });
    w.scan(tree.path(), "zo");
    EXPECT_EQ(w.world.Platform.PumpCount, 2);
    EXPECT_TRUE(disabledWhileRunning);
    EXPECT_EQ(w.manager.ListBox.Items.size(), 1250u);
  }
  {
    // Esc at the second pump: the scan ends with the files found so far.
    ManagerWorld w;
    std::string countAtSecondPump;
    w.world.Platform.onPump(2, [&] {
      // 1000 files are found by the second pump, yet the label reads 500, so the count shown lags
      // one pump behind.
      countAtSecondPump = w.manager.LabelEditCount.Text;
      int key = ui::VK_ESCAPE;
      // Esc stops the scan after this pump. The scan keeps its 1000 files, no third pump follows,
      // and the panel is enabled again.
      w.manager.FormKeyDown(key);
    });
    w.scan(tree.path(), "zo");
    EXPECT_EQ(w.world.Platform.PumpCount, 2);
    EXPECT_EQ(countAtSecondPump, "500");
    EXPECT_EQ(w.manager.FoundFiles.size(), 1000u);
    EXPECT_TRUE(w.manager.Panel.Enabled);
  }
  {
    // A history entry chosen while the scan runs starts no second scan.
    ManagerWorld w;
    TempFolder other;
    WriteFile(other.path("o.zo"), "");
    // The history entry points at another real folder holding o.zo. If the select were honoured,
    // the folder and list would change to it.
    w.manager.ComboBoxDirctory.Items = {other.path().substr(0, other.path().size() - 1)};
    w.world.Platform.onPump(1, [&] {
      w.manager.ComboBoxDirctory.ItemIndex = 0;
      w.manager.ComboBoxDirctorySelect();
    });
    w.scan(tree.path(), "zo");
    // The select during the pump is ignored: the running scan's folder and all 1250 files stay.
    EXPECT_EQ(w.manager.CurrentFolder, tree.path());
    EXPECT_EQ(w.manager.ListBox.Items.size(), 1250u);
  }
  {
    // A click into the list at the first pump, as the user cancels.
    ManagerWorld w;
    // A mouse down in the list at the first pump cancels the scan, leaving the 500 found by then.
    w.world.Platform.onPump(1, [&] { w.manager.ListBoxMouseDown(); });
    w.scan(tree.path(), "zo");
    EXPECT_EQ(w.manager.FoundFiles.size(), 500u);
  }
}

TEST(ManagerScan, OtherCallersAreNeverRefusedWhileTheManagerShows) {
  TempFolder tree;
  WriteFile(tree.path("t/a.txt"), "");
  ManagerWorld w;
  ASSERT_TRUE(w.manager.Visible());
  std::vector<std::string> list;
  // The static search runs while the manager is visible, returns true with the one file, and pumps
  // nothing.
  EXPECT_TRUE(TFormaManager::FindFilesRecursive(tree.path("t"), "txt", list));
  EXPECT_EQ(list.size(), 1u);
  EXPECT_EQ(w.world.Platform.PumpCount, 0);
}

TEST(ManagerFilter, IncludeAndExcludeParts) {
  // Every path lies under /p, and the last one holds a non-ASCII capital, which tests case folding
  // beyond ASCII.
  const std::vector<std::string> files = {"/p/Alpha Beta.zo", "/p/alpha.zo", "/p/beta gamma.zo", "/p/delta.zo",
                                          "/p/Kunde/Ölwanne.zo"};
  struct Case {
    const char* include;
    const char* exclude;
    std::vector<std::string> listed;
  } cases[] = {
      {"", "", files},
      {"alpha*beta", "", {"/p/Alpha Beta.zo"}},
      {"**BETA**", "", {"/p/Alpha Beta.zo", "/p/beta gamma.zo"}},
      {"", "alpha*gamma", {"/p/delta.zo", "/p/Kunde/Ölwanne.zo"}},
      {"a", "beta", {"/p/alpha.zo", "/p/delta.zo", "/p/Kunde/Ölwanne.zo"}},
      // The upper case reaches letters beyond ASCII.
      {"ölwanne", "", {"/p/Kunde/Ölwanne.zo"}},
      // A sixth part is ignored: "zzz" would match nothing.
      {"p*alpha.*l*h*.zo*zzz", "", {"/p/alpha.zo"}},
      {"", "*", files},
  };
  for (const Case& c : cases) {
    ManagerWorld w;
    w.manager.FoundFiles = files;
    w.manager.LabelEditTrue.Text = c.include;
    w.manager.LabelEditFalse.Text = c.exclude;
    w.manager.ActionSelectExecute();
    EXPECT_EQ(w.manager.ListBox.Items, c.listed) << c.include << " / " << c.exclude;
    EXPECT_EQ(w.manager.LabelEditCount.Text, std::to_string(c.listed.size())) << c.include << " / " << c.exclude;
    // No case here lists nothing, but an empty result would leave no selection, so the index is -1
    // rather than 0.
    EXPECT_EQ(w.manager.ListBox.ItemIndex, c.listed.empty() ? -1 : 0) << c.include << " / " << c.exclude;
  }
}

TEST(ManagerOpen, KnownTypesGoToTheFormsEveryOtherToTheShell) {
  TempFolder tree;
  struct Case {
    const char* name;
    int code;  // 0: opened with the shell
  } cases[] = {{"p.zo", CmdOpenProject}, {"d.DXF", CmdOpenDxf}, {"m.stl", CmdOpenStl},
               {"m.Stp", CmdOpenStp},    {"m.step", CmdOpenStep}, {"n.pdf", 0}};
  for (const Case& c : cases) {
    ManagerWorld w;
    CommandLog log;
    std::string hintDuringSend;
    // Captures the hint while the command is sent. It holds the file's path then and is cleared
    // once the send returns.
    log.OnCommand = [&](int) { hintDuringSend = Application.HintText; };
    const std::string file = tree.path(c.name);
    WriteFile(file, "");
    w.manager.ListBox.Items = {file};
    w.manager.ListBox.ItemIndex = 0;
    w.manager.ActionAutoExecute();
    if (c.code) {
      EXPECT_EQ(log.Codes, std::vector<int>{c.code}) << c.name;
      EXPECT_EQ(hintDuringSend, file) << c.name;
      EXPECT_TRUE(w.world.Platform.ShellOpened.empty()) << c.name;
    } else {
      EXPECT_TRUE(log.Codes.empty()) << c.name;
      EXPECT_EQ(w.world.Platform.ShellOpened, std::vector<std::string>{file}) << c.name;
    }
    EXPECT_EQ(Application.HintText, "") << c.name;
  }
}

TEST(ManagerOpen, AMissingFileDoesNothingAndShowFolderOpensItsFolder) {
  TempFolder tree;
  ManagerWorld w;
  CommandLog log;
  // gone.zo never exists. here.txt is written after the list is set, which is fine because
  // existence is checked at the click.
  w.manager.ListBox.Items = {tree.path("gone.zo"), tree.path("sub/here.txt")};
  WriteFile(tree.path("sub/here.txt"), "");
  w.manager.ListBox.ItemIndex = 0;
  w.manager.ListBoxDblClick();
  // On a missing file, both the double click and show-folder do nothing: no command is sent and
  // the shell opens nothing.
  w.manager.DirectFilesClick();
  EXPECT_TRUE(log.Codes.empty());
  EXPECT_TRUE(w.world.Platform.ShellOpened.empty());

  w.manager.ListBox.ItemIndex = 1;
  w.manager.DirectFilesClick();
  // Show-folder opens the folder holding the selected file, not the file itself.
  EXPECT_EQ(w.world.Platform.ShellOpened, std::vector<std::string>{tree.path("sub")});

  // A double click while a scan runs only ends the scan.
  w.manager.Panel.Enabled = false;
  // With the panel disabled, as during a scan, the double click only re-enables it and opens
  // nothing, so the shell count stays at one.
  w.manager.ListBoxDblClick();
  EXPECT_TRUE(w.manager.Panel.Enabled);
  EXPECT_EQ(w.world.Platform.ShellOpened.size(), 1u);
}

TEST(ManagerHistory, ScansAddFoldersThatHoldFilesAndKeepTheLastTwenty) {
  TempFolder tree;
  for (int i = 1; i <= 21; ++i) WriteFile(tree.path("c" + std::to_string(i) + "/x.zo"), "");
  WriteFile(tree.path("empty/readme.txt"), "");
  ManagerWorld w;
  // The folder holds no zo file, so it is not added to the history.
  w.scan(tree.path("empty"), "zo");
  EXPECT_TRUE(w.manager.ComboBoxDirctory.Items.empty());
  for (int i = 1; i <= 21; ++i) w.scan(tree.path("c" + std::to_string(i)), "zo");
  // Of the 21 folders, the oldest, c1, falls out to keep 20. Scanning c21 again does not append it
  // a second time, so the last entry stays c21.
  w.scan(tree.path("c21"), "zo");  // already there: not again
  ASSERT_EQ(w.manager.ComboBoxDirctory.Items.size(), 20u);
  EXPECT_EQ(w.manager.ComboBoxDirctory.Items.front(), tree.path("c2"));
  EXPECT_EQ(w.manager.ComboBoxDirctory.Items.back(), tree.path("c21"));

  // Choosing an entry scans it and clears the box's choice.
  w.manager.ComboBoxDirctory.ItemIndex = 0;
  // Choosing an entry scans it and resets the box to no choice and empty text.
  w.manager.ComboBoxDirctorySelect();
  EXPECT_EQ(w.manager.CurrentFolder, tree.path("c2"));
  EXPECT_EQ(w.manager.ComboBoxDirctory.ItemIndex, -1);
  EXPECT_EQ(w.manager.ComboBoxDirctory.Text, "");
  EXPECT_EQ(w.manager.ListBox.Items.size(), 1u);

  // An entry naming a missing folder, or of three characters, scans nothing.
  for (const char* entry : {"/tm", "/no/such/folder"}) {
    w.manager.ComboBoxDirctory.Items.push_back(entry);
    w.manager.ComboBoxDirctory.ItemIndex = static_cast<int>(w.manager.ComboBoxDirctory.Items.size()) - 1;
    w.manager.ComboBoxDirctorySelect();
    EXPECT_EQ(w.manager.CurrentFolder, tree.path("c2")) << entry;
  }
}

TEST(ManagerHistory, PathTxtKeepsExistingFoldersAcrossRuns) {
  TempFolder tree;
  fs::create_directories(tree.path("one"));
  fs::create_directories(tree.path("two"));
  World world;
  world.create<TFormaDaten>();
  // The file mixes blank lines, a missing folder and leading spaces before a path. Reading drops
  // the blanks and the missing folder and trims the spaces.
  WriteFile(world.path("Path.txt"), tree.path("two") + "\r\n\r\n/no/such/folder\r\n  " + tree.path("one") + "\r\n\r\n");
  {
    // The manager reads Path.txt as it is created, so the check can follow right away.
    TFormaManager& manager = world.create<TFormaManager>();
    EXPECT_EQ(manager.ComboBoxDirctory.Items, (std::vector<std::string>{tree.path("two"), tree.path("one")}));
    manager.ComboBoxDirctory.Items.push_back(tree.path("three"));
    // Writing the history back keeps every entry, including "three", which was never created. The
    // existence check happens only on reading, and each line ends in CRLF.
    manager.FormDestroy();
  }
  EXPECT_EQ(FileBytes(world.path("Path.txt")), tree.path("two") + "\r\n" + tree.path("one") + "\r\n" +
                                                   tree.path("three") + "\r\n");
}

TEST(ManagerHistory, APathTxtThatCannotBeWrittenIsKeptAndSaidSo) {
  World world;
  world.create<TFormaDaten>();
  TFormaManager& manager = world.create<TFormaManager>();
  // A folder in the way cannot be replaced by the history file, not even by
  // the administrator.
  WriteFile(world.path("Path.txt/keep"), "old");
  manager.ComboBoxDirctory.Items = {"/new/folder"};
  // The failure shows one message naming Path.txt. Answering it with OK lets FormDestroy finish,
  // leaving the folder's content untouched.
  world.Platform.answerMessage(ui::idOk);
  manager.FormDestroy();
  EXPECT_EQ(FileBytes(world.path("Path.txt/keep")), "old");
  ASSERT_EQ(world.Platform.AskedLog.size(), 1u);
  EXPECT_NE(world.Platform.AskedLog[0].text.find(world.path("Path.txt")), std::string::npos);
  // Removes the blocking folder so it does not stay in the world's folder.
  fs::remove_all(world.path("Path.txt"));
}

TEST(ManagerHistory, ClientListFromTheListedFilesAndItsCancel) {
  ManagerWorld w;
  w.manager.ListBox.Items = {"/k/Smith/a.zo", "/k/Smith/b.zo", "/k/SMITH/c.zo", "/k/Jones/d.zo", "/k/Smith/e.zo",
                             "plain.zo"};
  w.manager.ComboBoxDirctory.Items = {"/old"};
  // Builds the history from the listed files' folders and replaces "/old". A duplicate differing
  // only in case keeps the first spelling, SMITH is dropped, and "plain.zo", which has no folder,
  // adds nothing. Each of the six items pumps once.
  w.manager.ClientAddClick();
  EXPECT_EQ(w.manager.ComboBoxDirctory.Items, (std::vector<std::string>{"/k/Smith", "/k/Jones"}));
  EXPECT_EQ(w.manager.ProgressBar.Tag, 0);
  EXPECT_FALSE(w.manager.ProgressBar.Visible);
  EXPECT_EQ(w.world.Platform.PumpCount, 6);

  // Pressing it again during the run cancels the run.
  ManagerWorld c;
  c.manager.ListBox.Items = {"/a/one/x.zo", "/a/two/x.zo", "/a/three/x.zo"};
  // The second click, made inside the second pump, cancels the run, so only the first file's
  // folder is kept and the progress bar hides.
  c.world.Platform.onPump(2, [&] { c.manager.ClientAddClick(); });
  c.manager.ClientAddClick();
  EXPECT_EQ(c.manager.ComboBoxDirctory.Items, std::vector<std::string>{"/a/one"});
  EXPECT_FALSE(c.manager.ProgressBar.Visible);

  c.manager.ClientClearClick();
  EXPECT_TRUE(c.manager.ComboBoxDirctory.Items.empty());
}

TEST(ManagerEvents, PresetPopupWheelAndCaption) {
  TempFolder tree;
  WriteFile(tree.path("a.zo"), "");
  WriteFile(tree.path("b.stp"), "");
  ManagerWorld w;
  w.scan(tree.path(), "zo");
  ASSERT_EQ(w.manager.ListBox.Items.size(), 1u);
  const int pumps = w.world.Platform.PumpCount;
  const std::vector<std::string> before = w.manager.FoundFiles;

  // Presetting selects without a scan; nothing for an unknown type.
  w.manager.PresetExtension(" STP ");
  EXPECT_EQ(w.manager.ComboBoxExt.ItemIndex, 6);
  EXPECT_EQ(w.manager.ComboBoxExt.Tag, 0);
  EXPECT_EQ(w.manager.FoundFiles, before);
  w.manager.PresetExtension("doc");
  EXPECT_EQ(w.manager.ComboBoxExt.ItemIndex, 6);
  // The user's choice rescans.
  w.manager.ComboBoxExtChange();
  EXPECT_EQ(w.listedNames(), std::vector<std::string>{"b.stp"});
  EXPECT_EQ(w.world.Platform.PumpCount, pumps);

  w.manager.ComboBoxDirctory.Items.clear();
  w.manager.ListBox.ItemIndex = -1;
  // With no history, ClientClear is disabled, and with no selected item, DirectFiles is disabled
  // too.
  w.manager.PopupMenuPopup();
  EXPECT_TRUE(w.manager.ClientAdd.Enabled);
  EXPECT_FALSE(w.manager.ClientClear.Enabled);
  EXPECT_FALSE(w.manager.DirectFiles.Enabled);

  const int start = w.manager.ListBoxFontSize;
  // The size stops at 30 going up and at 10 going down, and one step down from 30 gives 28. With
  // the first flag false, the size does not change.
  for (int i = 0; i < 20; ++i) w.manager.ListBoxMouseWheel(true, false);
  EXPECT_EQ(w.manager.ListBoxFontSize, 30);
  w.manager.ListBoxMouseWheel(true, true);
  EXPECT_EQ(w.manager.ListBoxFontSize, 28);
  w.manager.ListBoxMouseWheel(false, true);
  EXPECT_EQ(w.manager.ListBoxFontSize, 28);
  for (int i = 0; i < 20; ++i) w.manager.ListBoxMouseWheel(true, true);
  EXPECT_EQ(w.manager.ListBoxFontSize, 10);
  EXPECT_GE(start, 10);

  Application.Title = "Zarno | job.zo";
  // On redraw, the caption is copied from the application title.
  w.manager.HandleFormCommand(CmdRedraw);
  EXPECT_EQ(w.view.Caption, "Zarno | job.zo");

  // The list hides while the history box is dropped down.
  w.manager.ComboBoxDirctoryDropDown();
  EXPECT_FALSE(w.manager.ListBox.Visible);
  w.manager.ComboBoxDirctoryCloseUp();
  EXPECT_TRUE(w.manager.ListBox.Visible);
  // Closing the dropdown shows the list again and asks for focus on it.
  EXPECT_TRUE(w.manager.ListFocusRequest);
}

TEST(ManagerEvents, ClosingCancelsAScan) {
  TempFolder tree;
  for (int i = 0; i < 600; ++i) WriteFile(tree.path("f" + std::to_string(i) + ".txt"), "");
  ManagerWorld w;
  // Closing the form at the first pump cancels the scan, keeping the 500 files found so far.
  w.world.Platform.onPump(1, [&] { w.manager.FormClose(); });
  w.scan(tree.path(), "txt");
  EXPECT_EQ(w.manager.FoundFiles.size(), 500u);
  // Once the scan has ended, CancelScan reports false.
  EXPECT_FALSE(w.manager.CancelScan());
}
