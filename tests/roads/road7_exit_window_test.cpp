// Road 7: the DXF, model and sketch windows each opened from the main window
// and closed once, each another way; then Exit from the main window ends the
// process with the settings written.
#include <gtest/gtest.h>

#include <string>

#include "app/all_forms.h"
#include "roads/road.h"

namespace road7_exit_window_test {

using roads::Road;
using roads::WindowOf;

TEST(Road7, ExitAfterTheDxfModelAndSketchWindowsWereOpenedAndClosedOnce) {
  Road road;
  WriteFile(road.world.path("Settings.ini"), "[Language]\r\nLanguage_Name=Russian\r\n");
  struct Visit {
    const char* button;
    ui::Form& (*form)();
    void (*close)(ui::Form&);
    const char* how;
  };
  const Visit visits[] = {
      {"SpeedButtonDxf", []() -> ui::Form& { return *FormaDxf; }, [](ui::Form& f) { Road::Click(f, "PClose"); },
       "File | Close"},
      {"SpeedButtonModel", []() -> ui::Form& { return *FormaModel; }, [](ui::Form& f) { Road::CloseBox(f); },
       "the close box"},
      {"SpeedButtonSketch", []() -> ui::Form& { return *FormaSketch; }, [](ui::Form& f) { Road::Click(f, "PClose"); },
       "File | Close"},
  };
  std::vector<std::string> seen;
  const int rc = road.run([&] {
    for (const Visit& v : visits) {
      ui::Form& form = v.form();
      road.step(std::string("opening ") + form.ClassName() + " with " + v.button);
      Road::WhenModal(form, [&road, &form, &v, &seen] {
        seen.push_back(form.ClassName());
        road.step(std::string("closing ") + form.ClassName() + " by " + v.how);
        v.close(form);
      });
      Road::Click(*Forma, v.button);
      EXPECT_FALSE(WindowOf(form)->isVisible()) << form.ClassName();
      EXPECT_TRUE(modaltest::TakesAClick(WindowOf(*Forma)->findChild<QWidget*>("StatusBarPanel0")))
          << "the main window takes a click after " << form.ClassName();
    }
    // The language changes in the main window, so that the settings the
    // exit writes differ from those the start read.
    road.step("the language box of the main window");
    auto* language = WindowOf(*Forma)->findChild<QComboBox*>("ComboBoxLanguage");
    ASSERT_NE(language, nullptr);
    language->setCurrentIndex(1);
    emit language->activated(1);
    road.step("the main window's File | Exit");
    Road::Click(*Forma, "FilesExit");
  });
  ASSERT_FALSE(road.stopped());
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"TFormaDxf", "TFormaModel", "TFormaSketch"}));
  EXPECT_FALSE(Forma) << "the process's windows are all gone";
  EXPECT_NE(FileBytes(road.world.path("Settings.ini")).find("Language_Name=English\r\n"), std::string::npos)
      << FileBytes(road.world.path("Settings.ini"));
}

}  // namespace road7_exit_window_test
