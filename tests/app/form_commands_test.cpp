// The form commands over the whole window set.
#include "core/form_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "all_forms.h"
#include "ui/testing/test_platform.h"

namespace form_commands_test {

using ui::testing::RecordingView;

TEST(FormCommands, EveryWindowRunsItsCommonSteps) {
  World world;
  CreateAllForms(world);
  EXPECT_EQ(FormNames(), kCreationOrder);
  RecordingView mainView(*Forma), dxfView(*FormaDxf), modelView(*FormaModel), sketchView(*FormaSketch),
      gridView(*FormaStringGrid), editorView(*FormaEditor), viewerView(*FormaViewer), managerView(*FormaManager);
  FormaSettings->Language_Russian.Checked = false;
  FormaSettings->Language_English.Checked = true;
  FormaModel->OpenDialog.FileName = "/m/part.stl";
  FormaModel->Show();

  FormaDaten->BroadcastToForms(FormCommand, CmdLanguageChanged);
  EXPECT_EQ(Forma->ComboBoxLanguage.ItemIndex, 1);
  EXPECT_EQ(FormaSketch->ComboBoxLanguage.ItemIndex, 1);
  EXPECT_EQ(FormaDxf->ComboBoxLanguage.ItemIndex, 1);  // also while hidden
  EXPECT_EQ(FormaModel->ComboBoxLanguage.ItemIndex, 1);
  EXPECT_EQ(mainView.Caption, "Zarno");
  EXPECT_EQ(managerView.Caption, "Zarno");
  EXPECT_EQ(modelView.Caption, "Zarno | /m/part.stl");
  EXPECT_EQ(mainView.Repaints, 1);
  EXPECT_EQ(dxfView.Repaints, 0);  // hidden
  EXPECT_EQ(sketchView.Repaints, 1);
  EXPECT_EQ(gridView.Repaints, 1);
  EXPECT_EQ(editorView.Repaints, 0);
  EXPECT_EQ(viewerView.Repaints, 1);

  FormaDaten->BroadcastToForms(FormCommand, CmdRefresh);
  EXPECT_EQ(sketchView.Repaints, 1);  // code 0 leaves the sketch alone
  EXPECT_EQ(editorView.Repaints, 1);

  EXPECT_FALSE(Forma->ProjectModified);
  Forma->ProjectFileName = "/p/job.zo";
  FormaModel->Hide();
  FormaDaten->BroadcastToForms(FormCommand, CmdProjectModified);
  EXPECT_TRUE(Forma->ProjectModified);
  EXPECT_EQ(mainView.Caption, "Zarno | /p/job.zo");
  EXPECT_EQ(modelView.Caption, "Zarno");  // hidden: the title alone

  // An unknown code runs only the common steps.
  Forma->ProjectModified = false;
  FormaDaten->BroadcastToForms(FormCommand, 12345);
  EXPECT_FALSE(Forma->ProjectModified);
  EXPECT_EQ(mainView.Repaints, 4);
}

TEST(FormCommandsDeathTest, UsingAFormBeforeItIsCreatedStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  World world;
  // The dying copy of the test removes its own program folder first: its
  // World ends without its destructor.
  EXPECT_DEATH(
      {
        std::error_code ec;
        std::filesystem::remove_all(world.home(), ec);
        FormaGeom->Show();
      },
      "FormaGeom is used before it was created");
}

}  // namespace form_commands_test
