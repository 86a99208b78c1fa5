#include <gtest/gtest.h>

#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/settings_form.h"
#include "core/start_form.h"
#include "core/textfile.h"
#include "support/command_log.h"
#include "support/world.h"

namespace start_test {

// The forms the first-run choice uses: the data window, the dialog and the
// settings window.
TFormaStart& CreateStartForms(World& world) {
  world.create<TFormaDaten>();
  auto& start = world.create<TFormaStart>();
  world.create<TFormaSettings>();
  return start;
}

TEST(FirstRun, LanguageIsPreselectedFromTheKeyboardLayout) {
  struct Case {
    unsigned layout;
    int index;
  } cases[] = {{0x04070407, 0}, {0x04090409, 1}, {0x04190419, 2}, {0x040C040C, 0}, {0, 0}, {0x08090809, 0}};
  for (const auto& c : cases) EXPECT_EQ(LanguageForLayout(c.layout), c.index) << std::hex << c.layout;

  World world;
  auto& start = CreateStartForms(world);
  EXPECT_EQ(start.ComboBoxStart.Items, (std::vector<std::string>{"German", "English", "Russian"}));
  world.Platform.LayoutId = 0x04090409;
  int shown = -1;
  world.Platform.expectModal([&](ui::Form&) {
    shown = start.ComboBoxStart.ItemIndex;
    start.ComboBoxStart.ItemIndex = 2;
    start.ButtonStartClick();
  });
  EXPECT_TRUE(RunFirstRunLanguageChoice());
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(start.Tag, 1);
  EXPECT_EQ(Application.Title, "Zarno");
  EXPECT_FALSE(start.Visible());
}

TEST(FirstRun, TheChosenLanguageIsCheckedAndApplied) {
  struct Case {
    int chosen;      // the combo box's item index after the dialog
    int before;      // the language checked before the dialog
    int language;    // GetLanguage afterwards
    const char* name;
  } cases[] = {
      {0, 2, 0, "German"},  {1, 2, 1, "English"}, {2, 0, 2, "Russian"},
      {-1, 2, 2, "Russian"},  // typed text that names no item checks nothing
      {-1, 0, 0, "German"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    World world;
    auto& start = CreateStartForms(world);
    auto& settings = *FormaSettings;
    settings.CheckLanguage(c.before);
    CommandLog log;
    world.Platform.expectModal([&](ui::Form&) {
      start.ComboBoxStart.ItemIndex = c.chosen;
      start.ButtonStartClick();
    });
    ASSERT_TRUE(RunFirstRunLanguageChoice());
    EXPECT_EQ(settings.GetLanguage(), c.language);
    EXPECT_EQ(int(settings.Language_Russian.Checked) + settings.Language_German.Checked +
                  settings.Language_English.Checked,
              1);
    EXPECT_EQ(settings.ActionLanguage.Caption, c.name);
    EXPECT_FALSE(settings.ActionLanguage.Enabled);
    EXPECT_EQ(log.Codes, std::vector<int>{CmdLanguageChanged});
    EXPECT_EQ(textfile::CurrentCodePage(), textfile::CodePageForLanguage(c.language));
  }
}

TEST(FirstRun, ClosingWithoutOkAbandonsTheStart) {
  struct Case {
    const char* how;
    std::function<void(TFormaStart&)> close;
  } cases[] = {
      {"close box", [](TFormaStart& s) { s.FormClose(); }},
      {"hidden otherwise", [](TFormaStart& s) { s.Hide(); }},
  };
  for (const auto& c : cases) {
    World world;
    auto& start = CreateStartForms(world);
    world.Platform.expectModal([&](ui::Form&) { c.close(start); });
    EXPECT_FALSE(RunFirstRunLanguageChoice()) << c.how;
    EXPECT_EQ(Application.Title, "?") << c.how;
    EXPECT_TRUE(Application.Terminated) << c.how;
    EXPECT_TRUE(FormaSettings->ActionLanguage.Enabled) << c.how;
    // No settings are left behind, so the next start asks again.
    DestroyForm<TFormaSettings>();
    EXPECT_EQ(FileBytes(world.path("Settings.ini")), "<missing>") << c.how;
  }
}

TEST(FirstRun, ClosingAfterOkOnlyHides) {
  World world;
  auto& start = CreateStartForms(world);
  world.Platform.expectModal([&](ui::Form&) {
    start.ButtonStartClick();
    start.FormClose();
  });
  EXPECT_TRUE(RunFirstRunLanguageChoice());
  EXPECT_EQ(Application.Title, "Zarno");
}

}  // namespace start_test
