// `zarno --dxf [FILE]` and `zarno --model [FILE]`: the window alone, in its
// stand-alone mode, every form created as at any start, FILE opened as the
// window's Open opens it; closing the window ends the program by its exit
// steps.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <string>

#include "all_forms.h"
#include "roads/road.h"

namespace stand_alone_window_test {

using roads::Road;
using roads::WindowOf;

// A menu item or control of the window shown to the user.
bool Offered(ui::Form& form, const char* name) {
  QWidget* window = WindowOf(form);
  if (auto* a = window->findChild<QAction*>(name)) return a->isVisible();
  if (auto* menu = window->findChild<QMenu*>(name)) return menu->menuAction()->isVisible();
  if (auto* w = window->findChild<QWidget*>(name)) return w->isVisibleTo(window);
  ADD_FAILURE() << form.ClassName() << " has no " << name;
  return false;
}

TEST(StandAlone, TheDxfWindowOpensItsFileAndClosingItEndsTheProgram) {
  for (const char* close : {"PClose", "close box"}) {
    SCOPED_TRACE(close);
    Road road;
    bool alone = false, loaded = false, standAloneMenus = false, stillAloneAfterLanguage = false;
    int formsCreated = 0;
    const int rc = road.run({StartRequest::Window::Dxf, ZARNO_TEST_DATA "/dxf/entities_r2000.dxf"}, [&] {
      formsCreated = static_cast<int>(Application.Forms.size());
      alone = WindowOf(*FormaDxf)->isVisible() && !WindowOf(*Forma)->isVisible();
      loaded = FormaDxf->ElementCount > 0;
      standAloneMenus = Offered(*FormaDxf, "Info") && Offered(*FormaDxf, "HelpAbout") &&
                        Offered(*FormaDxf, "HelpPdf") && Offered(*FormaDxf, "PTest") &&
                        Offered(*FormaDxf, "PGeomCreate") && Offered(*FormaDxf, "ComboBoxLanguage") &&
                        !Offered(*FormaDxf, "SpeedButtonParent");
      // The window's own language box switches every window and the window
      // stays stand-alone.
      road.step("the DXF window's language box");
      auto* language = WindowOf(*FormaDxf)->findChild<QComboBox*>("ComboBoxLanguage");
      language->setCurrentIndex(2);
      emit language->activated(2);
      stillAloneAfterLanguage = Offered(*FormaDxf, "Info") && Offered(*FormaDxf, "PGeomCreate");
      road.step(std::string("closing the DXF window by ") + close);
      if (std::string(close) == "PClose") Road::Click(*FormaDxf, "PClose");
      else Road::CloseBox(*FormaDxf);
    });
    ASSERT_FALSE(road.stopped());
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(formsCreated, 20);
    EXPECT_TRUE(alone);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(standAloneMenus);
    EXPECT_TRUE(stillAloneAfterLanguage);
    EXPECT_FALSE(Forma);
    EXPECT_NE(FileBytes(road.world.path("Settings.ini")).find("Language_Name=Russian\r\n"), std::string::npos);
    road.world.Platform.expectAllUsed();
  }
}

TEST(StandAlone, TheModelWindowOffersTheTransformationAndAsksOnCloseAfterOne) {
  Road road;
  bool alone = false, loaded = false, menus = false, askedKeepsIt = false;
  const int rc = road.run({StartRequest::Window::Model, ZARNO_TEST_DATA "/step/box.stp"}, [&] {
    Road::Pause(500);
    alone = WindowOf(*FormaModel)->isVisible() && !WindowOf(*Forma)->isVisible();
    loaded = FormaModel->ModelHasFaces();
    for (const char* item : {"Info", "PTransform", "ComboBoxLanguage"})
      EXPECT_TRUE(Offered(*FormaModel, item)) << item;
    menus = true;
    // With the model moved, closing asks; No keeps the window and the
    // program.
    road.step("a transformation, then the close box answered No");
    FormaModel->SpeedButtonTransRefer.Enabled = true;
    road.world.Platform.answerMessage(ui::idNo);
    Road::CloseBox(*FormaModel);
    askedKeepsIt = WindowOf(*FormaModel)->isVisible();
    road.step("the close box answered Yes");
    road.world.Platform.answerMessage(ui::idYes);
    Road::CloseBox(*FormaModel);
  });
  ASSERT_FALSE(road.stopped());
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(alone);
  EXPECT_TRUE(loaded);
  EXPECT_TRUE(menus);
  EXPECT_TRUE(askedKeepsIt);
  EXPECT_EQ(road.world.Platform.AskedLog.size(), 2u);
  EXPECT_FALSE(Forma);
  road.world.Platform.expectAllUsed();
}

TEST(StandAlone, AFileTheReaderRefusesIsToldAndTheWindowStaysEmpty) {
  TempFolder temp;
  const std::string text = temp.path("notes.dxf"), other = temp.path("notes.txt");
  WriteFile(text, "just some words\r\n");
  WriteFile(other, "just some words\r\n");
  const struct Case {
    StartRequest::Window window;
    std::string file;
  } cases[] = {{StartRequest::Window::Dxf, text}, {StartRequest::Window::Model, other}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Road road;
    road.world.Platform.answerMessage(ui::idOk);
    bool shownEmpty = false;
    const int rc = road.run({c.window, c.file}, [&] {
      ui::Form& form = c.window == StartRequest::Window::Dxf ? static_cast<ui::Form&>(*FormaDxf)
                                                             : static_cast<ui::Form&>(*FormaModel);
      shownEmpty = WindowOf(form)->isVisible() &&
                   (c.window == StartRequest::Window::Dxf ? FormaDxf->ElementCount == 0
                                                          : !FormaModel->ModelHasFaces());
      Road::Click(form, "PClose");
    });
    ASSERT_FALSE(road.stopped());
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(shownEmpty);
    ASSERT_EQ(road.world.Platform.AskedLog.size(), 1u);
    EXPECT_EQ(road.world.Platform.AskedLog[0].text, "Invalid format !");
  }
}

}  // namespace stand_alone_window_test
