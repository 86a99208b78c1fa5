// The memo window's form: what it tells the main window in geometry-edit
// mode, when Save is enabled, closing, the button strip and the font.
#include "core/memo_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/daten_form.h"
#include "core/form_commands.h"
#include "support/world.h"
#include "ui/keys.h"
#include "ui/testing/test_platform.h"

namespace memo_test {

// A window that logs the form commands it receives; Refuse makes it answer
// the save command as a main window without a free contour does.
class Receiver : public ui::Form {
public:
  Receiver() : ui::Form("Receiver") {}
  void HandleFormCommand(int code) override {
    Codes.push_back(code);
    if (code == CmdMemoSaved && Refuse) FormaMemo->KeepOpen = true;
  }
  std::vector<int> Codes;
  bool Refuse = false;
};

struct MemoWorld {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaMemo& memo = world.create<TFormaMemo>();
  ui::testing::RecordingView view{memo};
  Receiver receiver;
  MemoWorld() { Application.Forms.add(receiver); }
};

TEST(Memo, ClickAndDeactivationReportInGeometryEditModeAndEnableSaveByTheModifiedFlag) {
  struct Case {
    const char* name;
    std::uint8_t mode;
    bool modified;
    void (TFormaMemo::*event)();
    std::vector<int> codes;
  } cases[] = {
      {"click, editing, typed", 1, true, &TFormaMemo::MemoClick, {CmdMemoChanged}},
      {"click, editing, nothing typed", 1, false, &TFormaMemo::MemoClick, {CmdMemoChanged}},
      {"click, showing a text", 0, true, &TFormaMemo::MemoClick, {}},
      {"deactivated, editing", 1, true, &TFormaMemo::FormDeactivate, {CmdMemoChanged}},
      {"deactivated, showing a text, nothing typed", 0, false, &TFormaMemo::FormDeactivate, {}},
  };
  for (const Case& c : cases) {
    MemoWorld w;
    w.memo.GeometryEditMode = c.mode;
    w.memo.Show();
    w.memo.FormShow();
    EXPECT_FALSE(w.memo.ButtonSave.Enabled) << c.name;
    w.memo.Memo.Modified = c.modified;
    (w.memo.*c.event)();
    EXPECT_EQ(w.receiver.Codes, c.codes) << c.name;
    EXPECT_EQ(w.memo.ButtonSave.Enabled, c.modified) << c.name;
    // Showing again forgets what was typed until the next change.
    w.memo.FormShow();
    EXPECT_FALSE(w.memo.Memo.Modified) << c.name;
    EXPECT_FALSE(w.memo.ButtonSave.Enabled) << c.name;
  }
}

TEST(Memo, SaveStoresOnlyInGeometryEditModeAndClosesUnlessRefused) {
  struct Case {
    const char* name;
    std::uint8_t mode;
    bool refuse;
    std::vector<int> codes;
    bool open;
  } cases[] = {
      {"editing", 1, false, {CmdMemoSaved}, false},
      {"editing, no free contour", 1, true, {CmdMemoSaved}, true},
      {"showing a text", 0, false, {}, false},
  };
  for (const Case& c : cases) {
    MemoWorld w;
    w.memo.GeometryEditMode = c.mode;
    w.receiver.Refuse = c.refuse;
    w.memo.Memo.Lines = {"( )", "x0 y0"};
    w.memo.Show();
    w.memo.ButtonSaveClick();
    EXPECT_EQ(w.receiver.Codes, c.codes) << c.name;
    EXPECT_EQ(w.memo.Visible(), c.open) << c.name;
    EXPECT_EQ(w.memo.Memo.Lines, (std::vector<std::string>{"( )", "x0 y0"})) << c.name;
    EXPECT_FALSE(w.memo.KeepOpen) << c.name;
  }
}

TEST(Memo, CloseAndEscCloseAndEveryClosingShowsTheButtonsAgain) {
  MemoWorld w;
  w.memo.Panel.Visible = false;
  w.memo.Show();
  w.memo.ButtonCloseClick();
  EXPECT_FALSE(w.memo.Visible());
  EXPECT_TRUE(w.memo.Panel.Visible);

  w.memo.Panel.Visible = false;
  w.memo.Show();
  int key = 'A';
  w.memo.FormKeyDown(key);
  EXPECT_TRUE(w.memo.Visible());
  EXPECT_EQ(key, 'A');
  key = ui::VK_ESCAPE;
  w.memo.FormKeyDown(key);
  EXPECT_EQ(key, 0);
  EXPECT_FALSE(w.memo.Visible());
  EXPECT_TRUE(w.memo.Panel.Visible);
  EXPECT_TRUE(w.receiver.Codes.empty());
}

TEST(Memo, TheButtonsShareTheStripInIntegerHalves) {
  MemoWorld w;
  for (int width : {360, 361, 0, 1}) {
    w.memo.Panel.Width = width;
    w.memo.PanelResize();
    EXPECT_EQ(w.memo.ButtonSaveWidth, width / 2) << width;
    EXPECT_EQ(w.memo.ButtonCloseWidth, width / 2) << width;
  }
}

TEST(Memo, CtrlWheelChangesTheFontByTwoWithinTenToThirty) {
  MemoWorld w;
  struct Step {
    int delta, size;
  } steps[] = {{120, 10}, {-120, 12}, {0, 12}, {-120, 14}, {120, 12}};
  for (const Step& s : steps) {
    w.memo.MemoMouseWheel(s.delta);
    EXPECT_EQ(w.memo.MemoFontSize, s.size) << s.delta;
  }
  for (int i = 0; i < 20; ++i) w.memo.MemoMouseWheel(-120);
  EXPECT_EQ(w.memo.MemoFontSize, TFormaMemo::MaxFontSize);
}

}  // namespace memo_test
