// The settings window together with the whole window set: the start timer,
// the first-run choice and Settings.ini at exit.
#include <gtest/gtest.h>

#include <filesystem>

#include "all_forms.h"
#include "core/form_commands.h"
#include "support/command_log.h"

namespace settings_start_test {

const char* const kDefaultColors =
    "[Color]\r\n"
    "Color_Cursor=255\r\n"
    "Color_Axes_X=16711680\r\n"
    "Color_Axes_Y=32768\r\n"
    "Color_Axes_Z=255\r\n"
    "Color_Brush=0\r\n"
    "Color_Text_Normal=16776960\r\n"
    "Color_Text_Cursor=65280\r\n"
    "Color_Text_Message=65535\r\n"
    "Color_Default=16777215\r\n"
    "Color_Default_Additionall=16711935\r\n"
    "Color_Select=65535\r\n"
    "Color_Cont_Create=16711935\r\n"
    "Color_Enabled=8421504\r\n"
    "Color_Tool_Typ_0=16777215\r\n"
    "Color_Tool_Typ_1=32896\r\n"
    "Color_Tool_Typ_2=65280\r\n"
    "Color_Tool_Max=16711935\r\n"
    "Color_Tool_Drill=16776960\r\n"
    "Color_Tool_Thread=32896\r\n"
    "Color_Model=16239092\r\n"
    "Color_Model_Brush=12915849\r\n"
    "Color_Model_Additionall=8388736\r\n"
    "Color_Model_Transparent=16711680\r\n";

std::string Saved(World& world) {
  DestroyForm<TFormaSettings>();
  return FileBytes(world.path("Settings.ini"));
}

TEST(SettingsAtStart, WithoutAFileTheDefaultsAreWrittenAtExit) {
  World world;
  CreateAllForms(world);
  world.Platform.advance(300);
  EXPECT_EQ(Saved(world), std::string(kDefaultColors) + "[Path]\r\nProgram=" + world.path("Program/") +
                              "\r\nProject=" + world.path("Project/") + "\r\nProcesses=" + world.path("Processes/") +
                              "\r\n[Language]\r\nLanguage_Name=Russian\r\n");
}

TEST(SettingsAtStart, TypicalSettingsAreWrittenInTheirOrder) {
  World world;
  std::filesystem::create_directories(world.path("Dxf"));
  CreateAllForms(world);
  world.Platform.advance(300);
  auto& s = *FormaSettings;
  s.ColorBrush = 16777215;
  s.ColorSelect = 255;
  s.ScaleX = 30;
  s.PathDxf = world.path("Dxf/");
  s.PathSketch = world.path("nowhere/");
  Forma->ProcessTypTurnClick();
  s.SetLanguage(0);
  std::string colors = kDefaultColors;
  colors.replace(colors.find("Color_Brush=0"), 13, "Color_Brush=16777215");
  colors.replace(colors.find("Color_Select=65535"), 18, "Color_Select=255");
  EXPECT_EQ(Saved(world), colors + "[Project]\r\nProject_Typ=Turn\r\n[Path]\r\nDxf=" + world.path("Dxf/") +
                              "\r\nProgram=" + world.path("Program/") + "\r\nProject=" + world.path("Project/") +
                              "\r\nProcesses=" + world.path("Processes/") +
                              "\r\n[Scale]\r\nScale_X=30\r\n[Language]\r\nLanguage_Name=German\r\n");
}

TEST(SettingsAtStart, StoredProjectTypeIsSelectedAtTheNextStart) {
  struct Case {
    const char* stored;
    bool mill, turn;
    const char* written;  // the [Project] section written at exit
  } cases[] = {
      {"Turn", false, true, "[Project]\r\nProject_Typ=Turn\r\n"},
      {"Mill", true, false, "[Project]\r\nProject_Typ=Mill\r\n"},
      {"turn", false, false, ""},
      {"Drill", false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    World world;
    WriteFile(world.path("Settings.ini"), std::string("[Project]\r\nProject_Typ=") + c.stored + "\r\n");
    CreateAllForms(world);
    EXPECT_EQ(FormaSettings->ProjectTypeName, c.stored);
    world.Platform.advance(200);
    EXPECT_EQ(Forma->ProcessTypMill.Checked, c.mill);
    EXPECT_EQ(Forma->ProcessTypTurn.Checked, c.turn);
    std::string file = Saved(world);
    EXPECT_EQ(file.find("[Project]") != std::string::npos, *c.written != 0);
    if (*c.written) {
      EXPECT_NE(file.find(c.written), std::string::npos) << file;
    }
  }
}

TEST(SettingsAtStart, ChosenProjectTypeSurvivesALanguageSwitch) {
  World world;
  WriteFile(world.path("Settings.ini"), "[Project]\r\nProject_Typ=Turn\r\n");
  CreateAllForms(world);
  world.Platform.advance(300);
  Forma->ProcessTypMillClick();
  EXPECT_EQ(Forma->ProcessTypMill.Tag, 1);
  EXPECT_EQ(Forma->ProcessTypTurn.Tag, 0);
  EXPECT_EQ(FormaSettings->ProjectTypeName, "Mill");
  FormaSettings->SetLanguage(1);
  EXPECT_TRUE(Forma->ProcessTypMill.Checked);
  EXPECT_FALSE(Forma->ProcessTypTurn.Checked);
  EXPECT_NE(Saved(world).find("[Project]\r\nProject_Typ=Mill\r\n"), std::string::npos);
}

TEST(SettingsAtStart, StartTimerDuringTheFirstRunDialog) {
  World world;
  CreateAllForms(world);
  CommandLog log;
  world.Platform.expectModal([&](ui::Form&) {
    // The user is slow: the start timer ticks in the dialog's modal loop and
    // applies the language checked so far.
    world.Platform.advance(250);
    EXPECT_EQ(log.Codes, std::vector<int>{CmdLanguageChanged});
    EXPECT_EQ(Forma->ComboBoxLanguage.ItemIndex, 2);
    EXPECT_FALSE(FormaSettings->ActionLanguage.Enabled);
    FormaStart->ComboBoxStart.ItemIndex = 1;
    FormaStart->ButtonStartClick();
  });
  ASSERT_TRUE(RunFirstRunLanguageChoice());
  // The confirmed language is applied again.
  EXPECT_EQ(log.Codes, (std::vector<int>{CmdLanguageChanged, CmdLanguageChanged}));
  EXPECT_EQ(Forma->ComboBoxLanguage.ItemIndex, 1);
  // Both switches armed the colour timer; it fires once.
  world.Platform.advance(49);
  EXPECT_EQ(log.Codes, (std::vector<int>{CmdLanguageChanged, CmdLanguageChanged}));
  world.Platform.advance(1);
  EXPECT_EQ(log.Codes, (std::vector<int>{CmdLanguageChanged, CmdLanguageChanged, CmdRefresh}));
  world.Platform.advance(1000);
  EXPECT_EQ(log.Codes, (std::vector<int>{CmdLanguageChanged, CmdLanguageChanged, CmdRefresh}));
  EXPECT_NE(Saved(world).find("Language_Name=English\r\n"), std::string::npos);
}

}  // namespace settings_start_test
