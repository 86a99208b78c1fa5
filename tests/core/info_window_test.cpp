#include "core/info_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "core/info_form.h"
#include "support/world.h"

namespace info_window_test {

TEST(AboutWindow, ShowsTheVersionInformationAndTheTitle) {
  World world;
  world.Platform.Version = {{"StringFileInfo\\040704E4\\ProductVersion", "0.1.0"},
                           {"StringFileInfo\\040704E4\\LegalCopyright", "© Zarno"}};
  auto& info = world.create<TFormaInfo>();
  TFormaInfoWindow window(info);
  for (const char* name : {"VersionTitle", "ImageProduct", "StaticTextRights", "SpeedButtonExit"})
    EXPECT_NE(window.findChild<QWidget*>(name), nullptr) << name;
  window.show();
  EXPECT_EQ(window.windowTitle().toStdString(), Application.Title);
  EXPECT_EQ(window.findChild<QLabel*>("VersionTitle")->text().toStdString(), "0.1.0");
  EXPECT_EQ(window.findChild<QLabel*>("StaticTextRights")->text().toStdString(), "© Zarno");
  EXPECT_EQ(window.findChild<QPushButton*>("SpeedButtonExit")->text().toStdString(), "Отменить");
  window.findChild<QPushButton*>("SpeedButtonExit")->click();
  EXPECT_FALSE(window.isVisible());
}

}  // namespace info_window_test
