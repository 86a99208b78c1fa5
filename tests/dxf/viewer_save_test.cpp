// Saving captured contours with the real contour compiler: the saved text,
// the contour store it compiles to, the option panel, the cases that save
// nothing, and the round trip through the contour editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contours/editor_form.h"
#include "contours/insel_form.h"
#include "contours/syntax_form.h"
#include "core/input_form.h"
#include "viewer_test_helpers.h"

namespace viewer_save_test {

using Lines = std::vector<std::string>;
using viewertest::ShowContour;
using viewertest::ViewerWorld;

std::string Show(const Lines& lines) {
  std::string out;
  for (const std::string& l : lines) out += "[" + l + "]";
  return out;
}

struct SaveWorld : ViewerWorld {
  TFormaSyntax& syntax = world.create<TFormaSyntax>();
  TFormaEditor& editor = world.create<TFormaEditor>();
  TFormaInput& input = world.create<TFormaInput>();
  TFormaInsel& insel = world.create<TFormaInsel>();
  TempFolder folder;

  // The contour (0,0) (10,0) (10,5) built point by point.
  void Triangle(double dx = 0) {
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 5.0}}) {
      viewer.SnapX = x + dx, viewer.SnapY = y;
      viewer.ActionCreateGeomPointExecute();
    }
  }
  void Kind(int index) {
    viewer.ComboBoxTyp.ItemIndex = index;
    viewer.ComboBoxTypSelect();
  }
  // The contour numbers and element counts of the store, "n:count ...".
  std::string Store() const { return viewertest::StoreCounts(geom); }
};

TEST(CaptureSaving, TwoSavesGiveNumberedBlocksAndTheStoreHoldsBoth) {
  SaveWorld w;
  w.Triangle();
  w.viewer.EditBlockName.Text = "  pl%ate ";
  w.viewer.SpeedButtonSaveClick();
  EXPECT_EQ(w.viewer.ContourElementCount, 0);
  EXPECT_TRUE(w.viewer.EditBlockName.Text.empty());
  w.Triangle(20);
  w.Kind(3);
  w.viewer.EditBlockListCircle.Text = " 6 8 ";
  w.viewer.SpeedButtonSaveClick();
  EXPECT_EQ(Show(w.viewer.SavedGeometry),
            "[%1][(plate)][g40][x0 y0][x10][y5][][%2][()][g81][d6 8][x20 y0][x30][y5][]");
  EXPECT_EQ(w.Store(), "1:2 2:2 ");
  EXPECT_TRUE(w.viewer.NewContourText.empty());
  EXPECT_TRUE(w.viewer.EditBlockListCircle.Text.empty());
  // The kind travels with every element.
  for (std::int32_t i = 1; i <= w.geom.ElementCount; ++i)
    EXPECT_EQ(w.geom.ElementStore.at(i)->Kind, w.geom.ElementStore.at(i)->Contour == 2 ? 3 : 0);
}

TEST(CaptureSaving, TheNextFreeNumberFollowsAPreloadedText) {
  SaveWorld w;
  w.viewer.SavedGeometry = {"%1", "()", "g40", "x0 y0", "x5", "", "%3", "(c)", "g40", "x0 y0", "y5", ""};
  w.Triangle();
  w.viewer.SpeedButtonSaveClick();
  EXPECT_EQ(Show(Lines(w.viewer.SavedGeometry.begin() + 12, w.viewer.SavedGeometry.end())),
            "[%2][()][g40][x0 y0][x10][y5][]");
  EXPECT_EQ(w.Store(), "1:1 2:2 3:1 ");
}

TEST(CaptureSaving, TheOptionPanelDecidesWhatIsWritten) {
  struct Case {
    const char* what;
    int kind;
    const char* name;
    const char* circles;
    const char* approach;
    const char* block;
  };
  const Case cases[] = {
      {"a circle list that does not start with a number is dropped", 3, "h", "abc", "",
       "[%1][(h)][g81][x0 y0][x10][y5][]"},
      {"a name of % only is an empty name", 0, "%", "", "", "[%1][()][g40][x0 y0][x10][y5][]"},
      {"the approach of a G41 contour is its last line", 1, "", "", " fl 10 30 ",
       "[%1][()][g41][x0 y0][x10][y5][fl 10 30][]"},
      {"an approach typed for a G40 contour is not saved", 0, "", "", "fl 10 30",
       "[%1][()][g40][x0 y0][x10][y5][]"},
      {"a G42 contour", 2, "", "", "", "[%1][()][g42][x0 y0][x10][y5][]"},
  };
  for (const Case& c : cases) {
    SaveWorld w;
    w.Triangle();
    w.Kind(c.kind);
    w.viewer.EditBlockName.Text = c.name;
    w.viewer.EditBlockListCircle.Text = c.circles;
    w.viewer.EditAppr.Text = c.approach;
    w.viewer.SpeedButtonSaveClick();
    EXPECT_EQ(Show(w.viewer.SavedGeometry), c.block) << c.what;
  }
}

TEST(CaptureSaving, SelectingAKindClearsAndEnablesTheEditsItUses) {
  SaveWorld w;
  struct Case {
    int kind;
    bool approach, circles;
  };
  for (const Case& c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, false}, Case{3, false, true}}) {
    w.viewer.EditAppr.Text = "fl 1 2";
    w.viewer.EditBlockListCircle.Text = "8";
    w.Kind(c.kind);
    EXPECT_EQ(w.viewer.EditAppr.Enabled, c.approach) << c.kind;
    EXPECT_EQ(w.viewer.EditBlockListCircle.Enabled, c.circles) << c.kind;
    EXPECT_EQ(w.viewer.EditAppr.Text + w.viewer.EditBlockListCircle.Text, "") << c.kind;
  }
  // Adding an element clears a typed approach again.
  w.Kind(1);
  w.viewer.EditAppr.Text = "fl 1 2";
  w.Triangle();
  EXPECT_EQ(w.viewer.EditAppr.Text, "");
  EXPECT_TRUE(w.viewer.EditAppr.Enabled);
}

TEST(CaptureSaving, ASaveThatCannotFinishKeepsTheContour) {
  // All 254 numbers taken.
  {
    SaveWorld w;
    for (int n = 1; n <= 254; ++n) {
      w.viewer.SavedGeometry.push_back("%" + std::to_string(n));
      w.viewer.SavedGeometry.push_back("x0 y0");
      w.viewer.SavedGeometry.push_back("x" + std::to_string(n));
    }
    const Lines before = w.viewer.SavedGeometry;
    w.Triangle();
    w.viewer.SpeedButtonSaveClick();
    EXPECT_EQ(w.viewer.SavedGeometry, before);
    EXPECT_EQ(w.viewer.ContourElementCount, 2);
  }
  // A compilation running elsewhere: the save is not numbered from it.
  {
    SaveWorld w;
    w.Triangle();
    w.geom.Busy = 1;
    w.viewer.SpeedButtonSaveClick();
    EXPECT_TRUE(w.viewer.SavedGeometry.empty());
    EXPECT_EQ(w.viewer.ContourElementCount, 2);
    w.geom.Busy = 0;
  }
  // A second click while the first save compiles does not save again.
  {
    SaveWorld w;
    w.viewer.SavedGeometry = {"%1", "()", "g40", "x0 y0", "x5", ""};
    w.Triangle();
    bool clicked = false;
    w.world.Platform.onPump(w.world.Platform.PumpCount + 1, [&] {
      clicked = true;
      w.viewer.SpeedButtonSaveClick();
    });
    w.viewer.SpeedButtonSaveClick();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(Show(w.viewer.SavedGeometry), "[%1][()][g40][x0 y0][x5][][%2][()][g40][x0 y0][x10][y5][]");
  }
}

TEST(CaptureSaving, TheEditorGetsTheSavedTextAndGivesItBackOnlyWhenSaved) {
  for (bool save : {true, false}) {
    SaveWorld w;
    w.Triangle();
    w.viewer.SpeedButtonSaveClick();
    w.editor.PanelIso.Visible = false;
    Lines shown;
    w.world.Platform.expectModal([&](ui::Form& form) {
      EXPECT_EQ(&form, &w.editor);
      shown = w.editor.Memo.Lines;
      EXPECT_TRUE(w.editor.PanelIso.Visible);
      EXPECT_EQ(w.editor.NewText, 1);
      EXPECT_FALSE(w.editor.Memo.Modified);
      w.editor.Memo.Lines = {"%1", "()", "g40", "x0 y0", "x7", "", "%5", "()", "g40", "x0 y0", "y7", ""};
      w.editor.Memo.Modified = true;
      w.editor.ActionAutoExecute();
      if (save) {
        w.editor.SpeedButtonSaveClick();
      } else {
        // Closing gives the changed text up only on Yes.
        w.world.Platform.answerMessage(ui::idYes);
        w.editor.PCloseClick();
      }
    });
    w.viewer.ActionCreateGeomEditorExecute();
    EXPECT_EQ(Show(shown), "[%1][()][g40][x0 y0][x10][y5][]");
    EXPECT_EQ(w.viewer.SavedGeometry.size(), save ? 12u : 7u) << save;
    // Compiled in either case: the store holds what the saved text holds.
    EXPECT_EQ(w.Store(), save ? "1:1 5:1 " : "1:2 ") << save;
  }
}

// A saved text that does not compile (one the model window handed in):
// the contour table's caption says why, and the capture window goes on.
TEST(CaptureSaving, ASavedTextThatDoesNotCompileIsReportedAndTheWindowGoesOn) {
  SaveWorld w;
  w.viewer.SavedGeometry = {"%1", "()", "g40", "x0 y0", "x10 y0 r5 rd2", "x10 y10", ""};
  w.world.Platform.expectModal([&](ui::Form&) { w.editor.PCloseClick(); });
  const int repaints = w.view.Repaints;
  w.viewer.ActionCreateGeomEditorExecute();
  EXPECT_EQ(w.geom.Caption, "1   :   ( x10 y0 r5 rd2 )");
  EXPECT_GT(w.view.Repaints, repaints);
  // Saving goes on from the contours that did compile.
  w.Triangle();
  w.viewer.SpeedButtonSaveClick();
  EXPECT_EQ(w.viewer.ContourElementCount, 0);
  EXPECT_EQ(w.viewer.SavedGeometry[7], "%2");
}

// Closing drops what was saved: where the window offers no "Сохранить и
// закрыть" (the DXF window's hand-over) and the saved contours were not
// written to a file, the operator is asked first, and No keeps the window.
// The contour editor keeps them only by writing them to a file ("Сохранить
// как", Save as); opening it, or its "Сохранить" (Save), which hands the text
// back to this window alone, does not.
TEST(CaptureSaving, ClosingAsksBeforeItDropsContoursNotWrittenToAFile) {
  enum Answer { None, Yes, No };
  enum Editor { NotOpened, Closed, SavedBack, Written, WrittenThenChanged, WrittenFailed };
  struct Case {
    const char* name;
    bool saveCloseShown;
    bool save;
    Editor editor;
    Answer answer;
    bool closes;
  } cases[] = {
      {"DXF hand-over, saved, Yes", false, true, NotOpened, Yes, true},
      {"DXF hand-over, saved, No", false, true, NotOpened, No, false},
      {"DXF hand-over, nothing saved", false, false, NotOpened, None, true},
      {"DXF hand-over, saved and only looked at in the editor", false, true, Closed, Yes, true},
      {"DXF hand-over, saved and handed back by the editor's Save", false, true, SavedBack, No, false},
      {"DXF hand-over, nothing saved, contours typed in the editor and handed back", false, false, SavedBack, Yes,
       true},
      {"DXF hand-over, saved and written to a file", false, true, Written, None, true},
      {"DXF hand-over, written to a file, then changed and handed back", false, true, WrittenThenChanged, Yes, true},
      {"DXF hand-over, the file could not be written", false, true, WrittenFailed, No, false},
      {"model hand-over: Save and close is offered", true, true, NotOpened, None, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveWorld w;
    w.viewer.SpeedButtonSaveClose.Visible = c.saveCloseShown;
    w.viewer.Show();
    if (c.save) {
      w.Triangle();
      w.viewer.SpeedButtonSaveClick();
    }
    const std::string file = w.folder.path("plate.geo");
    if (c.editor != NotOpened) {
      w.world.Platform.expectModal([&](ui::Form&) {
        if (c.editor == Written || c.editor == WrittenThenChanged || c.editor == WrittenFailed) {
          w.world.Platform.answerFile(c.editor == WrittenFailed ? w.folder.path("no folder/plate.geo") : file);
          w.editor.PSaveAsClick();
        }
        if (c.editor == WrittenThenChanged) {
          ASSERT_FALSE(w.editor.Memo.Lines.empty());
          w.editor.Memo.Lines.back() = "x0 y0";
        }
        if (c.editor == SavedBack && !c.save) w.editor.Memo.Lines = {"%1", "()", "g40", "x0 y0", "x5", ""};
        if (c.editor == SavedBack || c.editor == WrittenThenChanged)
          w.editor.SpeedButtonSaveClick();
        else
          w.editor.PCloseClick();
      });
      if (c.editor == WrittenFailed) w.world.Platform.answerMessage(ui::idOk);
      w.viewer.ActionCreateGeomEditorExecute();
    }
    const std::size_t askedBefore = w.world.Platform.AskedLog.size();
    if (c.answer != None) w.world.Platform.answerMessage(c.answer == Yes ? ui::idYes : ui::idNo);
    w.viewer.SpeedButtonCloseClick();
    EXPECT_EQ(w.viewer.Visible(), !c.closes);
    std::vector<std::string> asked;
    for (std::size_t k = askedBefore; k < w.world.Platform.AskedLog.size(); ++k)
      asked.push_back(w.world.Platform.AskedLog[k].text);
    EXPECT_EQ(asked, c.answer == None ? std::vector<std::string>{}
                                      : std::vector<std::string>{w.settings.Messages.CaptureContoursNotKept});
    // Asked or not, closing keeps the text for the caller to read.
    EXPECT_EQ(w.viewer.SavedGeometry.empty(), !c.save && c.editor != SavedBack);
  }
}

}  // namespace viewer_save_test

namespace viewer_save_far_test {

// A contour beyond what the contour language writes (a drawing at
// x = 1,200,000): nothing is stored, the contour under construction and the
// option panel stay, and the compiler's message with the line is shown.
TEST(CaptureSaving, AContourWhoseTextDoesNotCompileIsNotSaved) {
  viewer_save_test::SaveWorld w;
  w.Triangle(1'200'000);
  w.viewer.EditBlockName.Text = "far";
  w.viewer.SpeedButtonSaveClick();
  EXPECT_TRUE(w.viewer.SavedGeometry.empty());
  EXPECT_EQ(w.viewer.ContourElementCount, 2);
  EXPECT_EQ(w.viewer.EditBlockName.Text, "far");
  EXPECT_EQ(w.Store(), "");
  ASSERT_EQ(w.world.Platform.AskedLog.size(), 1u);
  const std::string& told = w.world.Platform.AskedLog[0].text;
  EXPECT_EQ(told.rfind(w.settings.Messages.CaptureNotCompiled + "\n1   :   ( x1200000", 0), 0u) << told;
}

TEST(CaptureSaving, TheSameContourNearerTheOriginSaves) {
  viewer_save_test::SaveWorld w;
  w.Triangle(999'000);
  w.viewer.SpeedButtonSaveClick();
  EXPECT_EQ(viewer_save_test::Show(w.viewer.SavedGeometry), "[%1][()][g40][x999000 y0][x999010][y5][]");
  EXPECT_EQ(w.viewer.ContourElementCount, 0);
  EXPECT_TRUE(w.world.Platform.AskedLog.empty());
}

}  // namespace viewer_save_far_test
