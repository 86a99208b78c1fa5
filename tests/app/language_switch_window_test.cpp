// The language switch with the program's real windows: every control that the
// map names exists in the windows that are built in full, and they show the
// texts of the language at once.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTableView>
#include <QWidget>

#include "all_forms.h"
#include "app/window_set.h"

namespace language_switch_window_test {

// The windows whose layout is complete. Each window that is built in full
// joins this list. The island pocketing window has no controls of its own:
// its panel is the contour editor's.
const char* const kWindowsInFull[] = {"TFormaInfo",       "TFormaInput",  "TFormaGeom",   "TForma",
                                      "TFormaManager",    "TFormaStringGrid", "TFormaSyntax", "TFormaEditor",
                                      "TFormaProjectSettings", "TFormaDxf",
                                      "TFormaSketch", "TFormaViewer", "TFormaModel",
                                      "TFormaMemo",       "TFormaInsel"};

std::string Join(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : " ") + n;
  return s;
}

QString TextOf(ui::Form& form, const char* control) {
  auto* window = dynamic_cast<QWidget*>(form.View);
  if (!window) return "<no window>";
  auto* button = window->findChild<QAbstractButton*>(control);
  return button ? button->text() : QString("<no %1>").arg(control);
}

TEST(LanguageSwitchWindows, WindowsBuiltInFullHaveEveryMappedControl) {
  World world;
  WriteFile(world.path("Settings.ini"), "[Language]\r\nLanguage_Name=English\r\n");
  WindowSet set;
  set.create();
  world.Platform.advance(200);
  ASSERT_FALSE(FormaSettings->ActionLanguage.Enabled);

  const auto& unresolved = FormaSettings->UnresolvedTextTargets;
  for (const char* window : kWindowsInFull) {
    auto it = unresolved.find(window);
    EXPECT_TRUE(it == unresolved.end()) << window << " lacks " << Join(it->second);
  }
  // The contour table's column titles are the language's.
  auto* grid = dynamic_cast<QWidget*>(FormaGeom->View)->findChild<QTableView*>("StringGrid");
  ASSERT_NE(grid, nullptr);
  QStringList titles;
  for (int c = 0; c < 4; ++c) titles << grid->model()->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(titles.join(","), "Contour,Comment,Type,Hide");
}

TEST(LanguageSwitchWindows, WindowsShowTheTextsOfEachLanguageAtOnce) {
  struct Case {
    int language;
    const char* exit;
    const char* ok;
    const char* cancel;
    const char* save;
  } cases[] = {
      {1, "Cancel", "Input", "Cancel", "Save"},
      {0, "Schließen", "Eingabe", "Schließen", "Speichern"},
      {2, "Закрыть", "Ввод", "Закрыть", "Сохранить"},
  };
  World world;
  WriteFile(world.path("Settings.ini"), "");
  WindowSet set;
  set.create();
  world.Platform.advance(300);
  for (const auto& c : cases) {
    FormaSettings->SetLanguage(c.language);
    EXPECT_EQ(TextOf(*FormaInfo, "SpeedButtonExit").toStdString(), c.exit);
    EXPECT_EQ(TextOf(*FormaInput, "ButtonOk").toStdString(), c.ok);
    EXPECT_EQ(TextOf(*FormaInput, "ButtonCancel").toStdString(), c.cancel);
    EXPECT_EQ(TextOf(*FormaMemo, "ButtonClose").toStdString(), c.cancel);
    EXPECT_EQ(TextOf(*FormaMemo, "ButtonSave").toStdString(), c.save);
  }
}

}  // namespace language_switch_window_test
