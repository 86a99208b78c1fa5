#include <gtest/gtest.h>

#include "all_forms.h"

TEST(FirstRun, LanguageIsPreselectedFromTheKeyboardLayout) {
  struct Case {
    unsigned layout;
    int index;
  } cases[] = {{0x04070407, 0}, {0x04090409, 1}, {0x04190419, 2}, {0x040C040C, 0}, {0, 0}, {0x08090809, 0}};
  for (const auto& c : cases) EXPECT_EQ(LanguageForLayout(c.layout), c.index) << std::hex << c.layout;

  World world;
  auto& start = world.create<TFormaStart>();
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
  EXPECT_EQ(start.ComboBoxStart.ItemIndex, 2);  // the choice is recorded
  EXPECT_EQ(start.Tag, 1);
  EXPECT_EQ(Application.Title, "Zarno");
  EXPECT_FALSE(start.Visible());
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
    auto& start = world.create<TFormaStart>();
    world.Platform.expectModal([&](ui::Form&) { c.close(start); });
    EXPECT_FALSE(RunFirstRunLanguageChoice()) << c.how;
    EXPECT_EQ(Application.Title, "?") << c.how;
    EXPECT_TRUE(Application.Terminated) << c.how;
  }
}

TEST(FirstRun, ClosingAfterOkOnlyHides) {
  World world;
  auto& start = world.create<TFormaStart>();
  world.Platform.expectModal([&](ui::Form&) {
    start.ButtonStartClick();
    start.FormClose();
  });
  EXPECT_TRUE(RunFirstRunLanguageChoice());
  EXPECT_EQ(Application.Title, "Zarno");
}
