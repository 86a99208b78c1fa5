#include "core/info_form.h"

#include <gtest/gtest.h>

#include <map>

#include "support/world.h"
#include "ui/version_info.h"
#include "ui/keys.h"

namespace info_test {

TEST(AboutBox, VersionInformationGermanTableOverRussian) {
  const std::string ru = "StringFileInfo\\041904E3\\";
  const std::string de = "StringFileInfo\\040704E4\\";
  struct Case {
    const char* name;
    std::map<std::string, std::string> version;
    std::string title, rights, caption;
  } cases[] = {
      {"no version information", {}, "Zarno", "", "Zarno"},
      {"only the German table",
       {{de + "ProductVersion", "2.1"}, {de + "LegalCopyright", "© Die Entwickler"}, {de + "ProductName", "Zarno DE"}},
       "2.1", "© Die Entwickler", "Zarno DE"},
      {"only the Russian table",
       {{ru + "ProductVersion", "1.0"}, {ru + "LegalCopyright", "© Разработчики"}, {ru + "ProductName", "Зарно"}},
       "1.0", "© Разработчики", "Зарно"},
      {"both: German wins where it has a value",
       {{ru + "ProductVersion", "1.0"},
        {ru + "LegalCopyright", "© Разработчики"},
        {ru + "ProductName", "Зарно"},
        {de + "ProductVersion", "2.1"},
        {de + "ProductName", "Zarno DE"}},
       "2.1", "© Разработчики", "Zarno DE"},
      {"other keys are not read", {{"StringFileInfo\\040904E4\\ProductVersion", "9"}}, "Zarno", "", "Zarno"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    world.Platform.Version = c.version;
    Application.Title = "Zarno test";
    auto& info = world.create<TFormaInfo>();
    EXPECT_EQ(info.VersionTitle.Caption, c.title);
    EXPECT_EQ(info.StaticTextRights.Caption, c.rights);
    EXPECT_EQ(info.Caption, c.caption);
    info.FormShow();
    EXPECT_EQ(info.Caption, "Zarno test");
  }
}

TEST(AboutBox, TheLegalNoticeFollowsTheInterfaceLanguage) {
  const std::map<std::string, std::string> all = {
      {"StringFileInfo\\041904E3\\LegalCopyright", "© Разработчики"},
      {"StringFileInfo\\040704E4\\LegalCopyright", "© Die Entwickler"},
      {"StringFileInfo\\040904E4\\LegalCopyright", "© The developers"},
  };
  World world;
  world.Platform.Version = all;
  auto& info = world.create<TFormaInfo>();
  EXPECT_EQ(info.StaticTextRights.Caption, "© Die Entwickler") << "created: the German table wins";
  const auto change = [&](const std::string& language, ui::LanguageStep step = ui::LanguageStep::Texts) {
    ui::LanguageChange c;
    c.Step = step;
    c.Language = language;
    info.LanguageChanged(c);
    return info.StaticTextRights.Caption;
  };
  EXPECT_EQ(change("English"), "© The developers");
  EXPECT_EQ(change("Russian", ui::LanguageStep::Views), "© The developers") << "only the texts step";
  EXPECT_EQ(change("Russian"), "© Разработчики");
  EXPECT_EQ(change("German"), "© Die Entwickler");
  // A language whose table has no notice keeps the one shown.
  world.Platform.Version.erase("StringFileInfo\\040904E4\\LegalCopyright");
  EXPECT_EQ(change("English"), "© Die Entwickler");
}

// The program's own version information has a notice for each language.
TEST(AboutBox, TheProgramHasALegalNoticeInEachLanguage) {
  for (const char* table : {"041904E3", "040704E4", "040904E4"}) {
    const auto notice = ui::BuiltInVersionValue(std::string("StringFileInfo\\") + table + "\\LegalCopyright");
    ASSERT_TRUE(notice.has_value()) << table;
    EXPECT_NE(notice->find("Zarno"), std::string::npos) << table;
  }
}

TEST(AboutBox, ExitButtonAndEscClose) {
  World world;
  auto& info = world.create<TFormaInfo>();
  EXPECT_EQ(info.Texts["SpeedButtonExit"].Caption, "Отменить");
  int other = ui::VK_RETURN;
  info.Show();
  info.FormKeyDown(other);
  EXPECT_EQ(other, ui::VK_RETURN);
  EXPECT_TRUE(info.Visible());
  int esc = ui::VK_ESCAPE;
  info.FormKeyDown(esc);
  EXPECT_EQ(esc, 0);
  EXPECT_FALSE(info.Visible());
  info.Show();
  info.SpeedButtonExitClick();
  EXPECT_FALSE(info.Visible());
}

}  // namespace info_test
