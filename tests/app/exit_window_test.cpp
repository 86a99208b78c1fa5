// File, Exit and the main window's close button end the program with the
// program's real windows, whichever other windows are shown: the closing
// asks before a modified project is dropped, the message loop ends, every
// window goes and the settings are written.
#include <gtest/gtest.h>

#include <QAction>
#include <QWidget>

#include "all_forms.h"
#include "app/program_main.h"
#include "core/form_commands.h"

namespace exit_window_test {

QWidget* WindowOf(ui::Form& form) { return dynamic_cast<QWidget*>(form.View); }

void Exit(const std::string& how) {
  QWidget* main = WindowOf(*Forma);
  if (how == "FilesExit") main->findChild<QAction*>("FilesExit")->trigger();
  else main->close();  // the close button and Alt+F4 send the window a close
}

TEST(Exit, EndsTheProgramWithTheToolWindowsShown) {
  struct Case {
    const char* how;
    bool modified;
    ui::Answer answer;  // to the question, when the project is modified
    bool ends;
  } cases[] = {
      {"FilesExit", false, ui::idYes, true},
      {"close", false, ui::idYes, true},
      {"FilesExit", true, ui::idYes, true},
      {"close", true, ui::idYes, true},
      {"FilesExit", true, ui::idNo, false},
      {"close", true, ui::idNo, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.how) + (c.modified ? " modified" : "") + (c.ends ? "" : " No"));
    World world;
    WriteFile(world.path("Settings.ini"), "[Language]\r\nLanguage_Name=English\r\n");
    bool loopEndedByExit = false;
    bool windowsShown = false;
    world.Platform.onMessageLoop([&] {
      world.Platform.advance(500);
      Forma->ProcessTypMillClick();
      FormaSettings->SetLanguage(2);
      for (ui::Form* tool : std::initializer_list<ui::Form*>{FormaStringGrid.get(), FormaGeom.get(), FormaSyntax.get()})
        tool->Show();
      windowsShown = FormaStringGrid->Visible() && FormaGeom->Visible() && FormaSyntax->Visible();
      if (c.modified) {
        FormaGeom->ContourTexts[1] = {"x0 y0", "x5 y0"};
        FormaGeom->ContoursModified = 1;
        world.Platform.answerMessage(c.answer);
      }
      Exit(c.how);
      loopEndedByExit = world.Platform.QuitRequested;
      if (!c.ends) {
        EXPECT_TRUE(WindowOf(*Forma)->isVisible());
        EXPECT_TRUE(FormaStringGrid->Visible());
        world.Platform.quit(0);
      }
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(windowsShown);
    EXPECT_EQ(loopEndedByExit, c.ends);
    EXPECT_EQ(world.Platform.AskedLog.size(), c.modified ? 1u : 0u);
    EXPECT_FALSE(Forma);  // every window is gone
    const std::string settings = FileBytes(world.path("Settings.ini"));
    EXPECT_NE(settings.find("Language_Name=Russian\r\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Project_Typ=Mill\r\n"), std::string::npos) << settings;
    world.Platform.expectAllUsed();
  }
}

// The contour editor runs modally; Exit from within its run ends the loop as
// well once the run is over.
TEST(Exit, EndsTheProgramFromInsideTheContourEditor) {
  World world;
  WriteFile(world.path("Settings.ini"), "[Language]\r\nLanguage_Name=English\r\n");
  bool editorRan = false;
  world.Platform.onMessageLoop([&] {
    world.Platform.advance(500);
    Forma->ProcessTypMillClick();
    FormaGeom->Show();
    world.Platform.expectModal([&](ui::Form& f) {
      editorRan = &f == FormaEditor.get();
      Exit("FilesExit");
      f.Hide();
    });
    FormaDaten->BroadcastToForms(FormCommand, CmdEditContour);
  });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_TRUE(editorRan);
  EXPECT_FALSE(Forma);
  EXPECT_NE(FileBytes(world.path("Settings.ini")).find("Project_Typ=Mill\r\n"), std::string::npos);
}

}  // namespace exit_window_test
