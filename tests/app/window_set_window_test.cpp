#include "app/window_set.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "all_forms.h"

namespace window_set_window_test {

TEST(WindowSet, CreatesTwentyWindowsInOrderAndDestroysThemInReverse) {
  World world;
  WriteFile(world.path("Settings.ini"), "");
  std::vector<std::string> destroyed;
  {
    WindowSet set;
    set.create();
    EXPECT_EQ(FormNames(), kCreationOrder);
    EXPECT_EQ(Application.Forms.size(), 20u);
    EXPECT_TRUE(Forma && FormaDaten && FormaGeom && FormaSettings && FormaStep);
    // The windows below the main window reach its tool path through FormaProgram.
    EXPECT_EQ(FormaProgram.ifCreated(), static_cast<TFormaProgram*>(Forma.get()));
    // Every form has its window.
    for (const ui::Form* f : Application.Forms.forms()) EXPECT_NE(f->View, nullptr) << f->ClassName();

    ASSERT_TRUE(set.startUp());
    EXPECT_EQ(world.Platform.ModalRuns, 0);  // Settings.ini exists: no first-run dialog
    EXPECT_TRUE(Forma->Visible());
    EXPECT_EQ(Forma->Caption, "Zarno");

    set.BeforeDestroy = [&](ui::Form& f) {
      destroyed.push_back(f.ClassName());
      // The main window still exists while every later form is destroyed.
      if (f.ClassName() != "TForma") {
        EXPECT_TRUE(Forma) << f.ClassName();
      }
    };
  }
  std::vector<std::string> reversed(kCreationOrder.rbegin(), kCreationOrder.rend());
  EXPECT_EQ(destroyed, reversed);
  EXPECT_FALSE(Forma);
  EXPECT_FALSE(FormaProgram);
  EXPECT_EQ(Application.Forms.size(), 0u);
}

TEST(WindowSet, AbandonedFirstRunNeverShowsTheMainWindow) {
  World world;
  WindowSet set;
  set.create();
  world.Platform.expectModal([](ui::Form& f) { static_cast<TFormaStart&>(f).FormClose(); });
  EXPECT_FALSE(set.startUp());
  EXPECT_FALSE(Forma->Visible());
  EXPECT_EQ(Application.Title, "?");
  set.destroy();
}

// The main form's hooks are its calls into its window, which the window set
// creates: every one is filled.
TEST(WindowSet, TheMainWindowFillsEveryHookOfTheMainForm) {
  World world;
  WindowSet set;
  set.create();
  const struct {
    const char* hook;
    bool filled;
  } hooks[] = {
      {"CloseWindow", static_cast<bool>(Forma->CloseWindow)},
      {"PaintView", static_cast<bool>(Forma->PaintView)},
  };
  for (const auto& h : hooks) EXPECT_TRUE(h.filled) << h.hook;
  set.destroy();
}

TEST(WindowSet, ActivatingAWindowMovesItsFormToTheFront) {
  World world;
  WindowSet set;
  set.create();
  auto* window = dynamic_cast<QWidget*>(FormaGeom->View);
  ASSERT_NE(window, nullptr);
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(window, &activate);
  EXPECT_EQ(FormNames().front(), "TFormaGeom");
  EXPECT_EQ(FormNames()[1], "TForma");
}

}  // namespace window_set_window_test
