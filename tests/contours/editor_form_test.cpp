#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/form_commands.h"
#include "core/textfile.h"
#include "editor_forms.h"
#include "support/input_answer.h"
#include "ui/keys.h"

namespace editor_form_test {

using Lines = std::vector<std::string>;

std::string Show(const Lines& lines) {
  std::string s;
  for (const auto& l : lines) s += "[" + l + "]";
  return s;
}

struct Editor : editortest::EditorForms {
  Editor() {
    settings.SetLanguage(1);
    editor.Texts["PNew"].Hint = "Text changed: new?";
    editor.Texts["POpen"].Hint = "Text changed: open?";
    editor.Texts["PClose"].Hint = "Text changed: close?";
    editor.Texts["ActionReferensInput"].Caption = "Pole";
  }
  ~Editor() { textfile::SetCurrentCodePage(textfile::CodePage::Windows1252); }

  // The user types a text into the memo.
  void Type(const Lines& text) {
    editor.Memo.Lines = text;
    editor.Memo.Modified = true;
    editor.ActionAutoExecute();
  }
  // The next modal run of the editor runs the script and records the memo
  // as it was when the window was shown.
  Lines shown;
  void Expect(std::function<void()> script) {
    world.Platform.expectModal([this, script](ui::Form& form) {
      EXPECT_EQ(&form, &editor);
      shown = editor.Memo.Lines;
      script();
    });
  }
  void Edit(int row, std::function<void()> script) {
    geom.StringGrid.Row = row;
    Expect(std::move(script));
    editor.HandleFormCommand(CmdEditContour);
  }
  std::string Temp(const std::string& name) { return world.path(name); }
};

const Lines kSquare = {"(Square)", "g41", "x0 y0", "x40", "y20", "x0", "y0"};

TEST(ContourEditor, SaveWritesBackOnlyAChangedTextThatCompiles) {
  struct Case {
    const char* name;
    std::function<void(Editor&)> edit;
    bool written;
    Lines slotAfter;
  } cases[] = {
      {"unchanged", [](Editor& e) { e.editor.SpeedButtonSaveClick(); }, false, kSquare},
      {"changed back",
       [](Editor& e) {
         e.Type({"(Square)", "g41", "x0 y0", "x50", "y20", "x0", "y0"});
         e.Type(kSquare);
         e.editor.SpeedButtonSaveClick();
       },
       false, kSquare},
      {"changed",
       [](Editor& e) {
         e.Type({"(Square)", "g41", "x0 y0", "x50", "y20", "x0", "y0"});
         EXPECT_TRUE(e.editor.SpeedButtonSave.Enabled);
         e.editor.SpeedButtonSaveClick();
       },
       true, {"(Square)", "g41", "x0 y0", "x50", "y20", "x0", "y0"}},
      {"changed to nothing",
       [](Editor& e) {
         e.Type({"(Square)", "g41"});
         EXPECT_FALSE(e.editor.SpeedButtonSave.Enabled);
         e.editor.SpeedButtonSaveClick();
       },
       false, kSquare},
      {"changed to an error",
       [](Editor& e) {
         e.Type({"(Square)", "g41", "x0 y0", "x40 b0", "y20"});
         EXPECT_FALSE(e.editor.SpeedButtonSave.Enabled);
         e.editor.SpeedButtonSaveClick();
       },
       false, kSquare},
      {"changed, closed with Esc",
       [](Editor& e) {
         e.Type({"(Square)", "g41", "x0 y0", "x50"});
         int key = ui::VK_ESCAPE;
         e.editor.FormKeyDown(key);
       },
       false, kSquare},
      {"saved to a file, then Save",
       [](Editor& e) {
         e.Type({"(Square)", "g41", "x0 y0", "x60", "y20"});
         e.world.Platform.answerFile(e.Temp("square.geo"));
         e.editor.PSaveAsClick();
         EXPECT_FALSE(e.editor.Memo.Modified);
         e.editor.SpeedButtonSaveClick();
       },
       true, {"(Square)", "g41", "x0 y0", "x60", "y20"}},
  };
  for (const auto& c : cases) {
    Editor e;
    e.geom.ContourTexts[3] = kSquare;
    e.Edit(3, [&] { c.edit(e); });
    EXPECT_EQ(e.shown, kSquare) << c.name;
    EXPECT_EQ(Show(e.geom.ContourTexts[3]), Show(c.slotAfter)) << c.name;
    EXPECT_EQ(e.world.Platform.timerArmed(e.geom.TimerModif), c.written) << c.name;
    EXPECT_EQ(e.world.Platform.timerArmed(e.geom.TimerDraw), !c.written) << c.name;
    // Every editing ends with an empty new contour and a closed window.
    EXPECT_EQ(Show(e.editor.Memo.Lines), "[()][g40]") << c.name;
    EXPECT_FALSE(e.editor.Memo.Modified) << c.name;
    EXPECT_FALSE(e.editor.Visible()) << c.name;
    EXPECT_TRUE(e.editor.EditText.empty()) << c.name;
    e.world.Platform.expectAllUsed();
  }
}

TEST(ContourEditor, FormCommandsOpenTheEditorWithTheirStartText) {
  struct Case {
    int code;
    const char* shown;
    int savedInto;  // the slot the typed text goes to; 0 none
  } cases[] = {
      {CmdEditContour, "[(Ring)][g42][x0 y0][x10]", 2},
      {CmdNewContourG40, "[()][g40]", 3},
      {CmdNewContourG41, "[()][g41]", 3},
      {CmdNewContourG42, "[()][g42]", 3},
      {CmdNewContourG81, "[()][g81]", 3},
      {3050, "[()]", 3},
      {3080, "[()]", 3},
  };
  for (const auto& c : cases) {
    Editor e;
    e.geom.ContourTexts[1] = kSquare;
    e.geom.ContourTexts[2] = {"(Ring)", "g42", "x0 y0", "x10"};
    e.geom.StringGrid.Row = 2;
    e.Expect([&] {
      e.Type({"(New)", "g40", "x0 y0", "x5"});
      e.editor.SpeedButtonSaveClick();
    });
    e.editor.HandleFormCommand(c.code);
    EXPECT_EQ(Show(e.shown), c.shown) << c.code;
    EXPECT_EQ(Show(e.geom.ContourTexts[static_cast<std::size_t>(c.savedInto)]), "[(New)][g40][x0 y0][x5]") << c.code;
    EXPECT_EQ(e.geom.ContoursModified, 1) << c.code;
    EXPECT_TRUE(e.world.Platform.timerArmed(e.geom.TimerModif)) << c.code;
  }
}

TEST(ContourEditor, EditingAnEmptyRowStartsANewContourThere) {
  Editor e;
  e.Edit(7, [&] {
    e.Type({"()", "g40", "x0 y0", "x5"});
    e.editor.SpeedButtonSaveClick();
  });
  EXPECT_EQ(Show(e.shown), "[()][g40]");
  EXPECT_EQ(Show(e.geom.ContourTexts[7]), "[()][g40][x0 y0][x5]");
}

TEST(ContourEditor, CodesOutsideTheRangeAndAFullStoreOpenNothing) {
  Editor e;
  for (int code : {int(CmdEditContour) - 1, int(CmdNewContourG81) + 1, int(CmdRedraw)}) e.editor.HandleFormCommand(code);
  EXPECT_EQ(e.world.Platform.ModalRuns, 0);
  EXPECT_FALSE(e.world.Platform.timerArmed(e.geom.TimerDraw));

  for (int n = 1; n < TFormaGeom::PreviewSlot; ++n) e.geom.ContourTexts[static_cast<std::size_t>(n)] = {"()", "x0"};
  e.editor.Memo.Lines = {"kept"};
  e.editor.EditText = {"()", "g41"};
  EXPECT_FALSE(e.editor.EditGeometryText(0));
  EXPECT_EQ(e.world.Platform.ModalRuns, 0);
  EXPECT_EQ(Show(e.editor.Memo.Lines), "[kept]");
  EXPECT_EQ(Show(e.editor.EditText), "[()][g41]");
  e.editor.HandleFormCommand(CmdNewContourG41);
  EXPECT_EQ(e.world.Platform.ModalRuns, 0);
  EXPECT_TRUE(e.world.Platform.timerArmed(e.geom.TimerDraw));
  EXPECT_FALSE(e.world.Platform.timerArmed(e.geom.TimerModif));
}

TEST(ContourEditor, EachChangeCompilesAndShowsTheOutcome) {
  Editor e;
  e.editor.AutoShow.Checked = true;
  e.editor.Width = 1000;
  e.editor.Height = 600;
  e.Type({"g40", "x0 y0", "x40", "y20"});
  EXPECT_EQ(TFormaEditor::CompiledElementCount(), 2);
  ASSERT_NE(e.geom.Element(1), nullptr);
  EXPECT_EQ(e.geom.Element(1)->Contour, 1);  // before any "%n" header: contour 1
  EXPECT_EQ(e.geom.StartInContourOne, 0);
  EXPECT_EQ(e.editor.SpeedButtonCaption.Caption, "");
  EXPECT_TRUE(e.editor.ScrollBarIndex.Enabled);
  EXPECT_EQ(e.editor.ScrollBarIndex.Max, 2);
  EXPECT_TRUE(e.editor.SpeedButtonSave.Enabled);
  EXPECT_NE(e.editor.Scale, 1.0);  // fitted: "Авто" ("Auto") is checked

  e.Type({"g40", "x0 y0", "x40 b0"});
  EXPECT_FALSE(e.editor.SpeedButtonCaption.Caption.empty());
  EXPECT_EQ(e.editor.SpeedButtonCaption.Caption.substr(e.editor.SpeedButtonCaption.Caption.size() - 2), " ?");
  EXPECT_TRUE(e.editor.SpeedButtonCaption.Enabled);
  EXPECT_FALSE(e.editor.SpeedButtonSave.Enabled);

  // A compilation cancelled while it pumps is followed by nothing.
  e.world.Platform.onPump(e.world.Platform.PumpCount + 1, [&] { e.geom.Busy = 0; });
  e.Type({"g40", "x0 y0", "x40", "y20", "x0"});
  EXPECT_FALSE(e.editor.SpeedButtonCaption.Caption.empty());
  EXPECT_FALSE(e.editor.ScrollBarIndex.Enabled);
  EXPECT_FALSE(e.editor.SpeedButtonSave.Enabled);

  // A compilation running below the editor is cancelled, not refused.
  e.geom.Busy = 1;
  e.Type({"g40", "x0 y0", "x40"});
  EXPECT_EQ(TFormaEditor::CompiledElementCount(), 1);
  EXPECT_EQ(e.editor.SpeedButtonCaption.Caption, "");

  // Nothing compiles while ActionAuto or the memo is disabled.
  e.editor.ActionAuto.Enabled = false;
  e.Type({"g40", "x0 y0", "x40", "y20"});
  EXPECT_EQ(TFormaEditor::CompiledElementCount(), 1);
}

TEST(ContourEditor, SaveNeedsAModifiedTextWithoutErrorAndElementsUnlessTheTextIsNew) {
  struct Case {
    bool modified;
    Lines text;
    int newText;
    bool enabled;
  } cases[] = {
      {true, {"g40", "x0 y0", "x40"}, 0, true},  {false, {"g40", "x0 y0", "x40"}, 0, false},
      {true, {"g40", "x0 y0", "x40 b0"}, 0, false}, {true, {"(note)"}, 0, false},
      {true, {"(note)"}, 1, true},                 {true, {"g40", "x0 y0", "x20 b0"}, 1, false},
  };
  for (const auto& c : cases) {
    Editor e;
    e.editor.NewText = static_cast<std::uint8_t>(c.newText);
    e.editor.Memo.Lines = c.text;
    e.editor.Memo.Modified = c.modified;
    e.editor.ActionAutoExecute();
    EXPECT_EQ(e.editor.SpeedButtonSave.Enabled, c.enabled) << Show(c.text) << " new " << c.newText;
  }
  // A hidden Save button is left alone.
  Editor e;
  e.editor.SpeedButtonSave.Visible = false;
  e.editor.SpeedButtonSave.Enabled = false;
  e.Type({"g40", "x0 y0", "x40"});
  EXPECT_FALSE(e.editor.SpeedButtonSave.Enabled);
}

TEST(ContourEditor, StartTimerCompilesAndFitsAfterActivation) {
  Editor e;
  e.editor.Width = 800;
  e.editor.Height = 500;
  e.editor.Memo.Lines = {"g40", "x0 y0", "x100", "y10"};
  e.editor.FormActivate();
  e.world.Platform.advance(199);
  EXPECT_EQ(TFormaEditor::CompiledElementCount(), 0);
  e.world.Platform.advance(1);
  EXPECT_EQ(TFormaEditor::CompiledElementCount(), 2);
  EXPECT_FALSE(e.world.Platform.timerArmed(e.editor.TimerStart));
  EXPECT_EQ(e.editor.ViewOrigin, (TFormaEditor::PointT{50, 5}));
  EXPECT_DOUBLE_EQ(e.editor.Scale, 0.75 * 800 / 100);
}

TEST(ContourEditor, GeoFilesRoundTripInTheLanguagesCodePage) {
  struct Case {
    textfile::CodePage page;
    Lines text;
    std::string firstLineBytes;
  } cases[] = {
      {textfile::CodePage::Windows1251, {"(Фланец)", "g41", "x0 y0", "x10"}, "(\xD4\xEB\xE0\xED\xE5\xF6)\r\n"},
      {textfile::CodePage::Windows1252, {"(Größe)", "g40", "x0 y0", "", "x10"}, "(Gr\xF6\xDF" "e)\r\n"},
      // A character the code page lacks: the whole file in UTF-8.
      {textfile::CodePage::Windows1252, {"(Фланец)", "g40", "x0 y0", "x10"}, "(Фланец)\r\n"},
  };
  for (const auto& c : cases) {
    Editor e;
    textfile::SetCurrentCodePage(c.page);
    const std::string path = e.Temp("part.geo");
    e.Type(c.text);
    e.world.Platform.answerFile(path);
    e.editor.PSaveAsClick();
    EXPECT_EQ(e.editor.Caption, path);
    EXPECT_FALSE(e.editor.Memo.Modified);
    const std::string bytes = FileBytes(path);
    EXPECT_EQ(bytes.substr(0, c.firstLineBytes.size()), c.firstLineBytes);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");

    e.editor.PNewClick();  // not modified: no question
    EXPECT_EQ(Show(e.editor.Memo.Lines), "[()][g40]");
    EXPECT_EQ(e.editor.Caption, "");
    e.world.Platform.answerFile(path);
    e.editor.MousePoint = {7, 7};
    e.editor.POpenClick();
    EXPECT_EQ(Show(e.editor.Memo.Lines), Show(c.text));
    EXPECT_EQ(e.editor.Caption, path);
    EXPECT_FALSE(e.editor.Memo.Modified);
    EXPECT_EQ(e.editor.MousePoint.x, 0);
    EXPECT_GT(TFormaEditor::CompiledElementCount(), 0);
    e.world.Platform.expectAllUsed();
  }
}

TEST(ContourEditor, FileCommandsAskFirstAndKeepTheMemoOnNoAndOnErrors) {
  Editor e;
  const std::string path = e.Temp("old.geo");
  WriteFile(path, "old\r\n");
  e.Type({"g40", "x0 y0", "x10"});

  // New and Open on a modified memo ask; No keeps everything.
  e.world.Platform.answerMessage(ui::idNo);
  e.editor.PNewClick();
  e.world.Platform.answerMessage(ui::idNo);
  e.editor.POpenClick();
  ASSERT_EQ(e.world.Platform.AskedLog.size(), 2u);
  EXPECT_EQ(e.world.Platform.AskedLog[0].text, "Text changed: new?");
  EXPECT_EQ(e.world.Platform.AskedLog[1].text, "Text changed: open?");
  EXPECT_EQ(Show(e.editor.Memo.Lines), "[g40][x0 y0][x10]");

  // Replacing a file needs a Yes.
  e.world.Platform.answerFile(path);
  e.world.Platform.answerMessage(ui::idNo);
  e.editor.PSaveAsClick();
  EXPECT_EQ(e.world.Platform.AskedLog.back().text, path + "\r\n" + e.settings.Messages.ReplaceFileQuestion);
  EXPECT_EQ(FileBytes(path), "old\r\n");
  EXPECT_EQ(e.editor.Caption, "");
  EXPECT_TRUE(e.editor.Memo.Modified);

  // A file that cannot be written or read: a message, and the state kept.
  const std::string nowhere = e.Temp("missing/folder/x.geo");
  e.world.Platform.answerFile(nowhere);
  e.editor.PSaveAsClick();
  EXPECT_EQ(e.world.Platform.AskedLog.back().text, e.settings.Messages.WriteFailed + "\r\n" + nowhere);
  EXPECT_TRUE(e.editor.Memo.Modified);
  EXPECT_EQ(e.editor.Caption, "");
  e.world.Platform.answerMessage(ui::idYes);
  e.world.Platform.answerFile(nowhere);
  e.editor.POpenClick();
  EXPECT_EQ(e.world.Platform.AskedLog.back().text, e.settings.Messages.ReadFailed + "\r\n" + nowhere);
  EXPECT_EQ(Show(e.editor.Memo.Lines), "[g40][x0 y0][x10]");
  EXPECT_TRUE(e.editor.Memo.Modified);

  // Save without a file falls back to Save As; with one it writes there.
  e.world.Platform.answerFile(path);
  e.world.Platform.answerMessage(ui::idYes);
  e.editor.PSaveClick();
  EXPECT_EQ(FileBytes(path), "g40\r\nx0 y0\r\nx10\r\n");
  e.Type({"g40"});
  const auto asked = e.world.Platform.AskedLog.size();
  e.editor.PSaveClick();
  EXPECT_EQ(e.world.Platform.AskedLog.size(), asked);
  EXPECT_EQ(FileBytes(path), "g40\r\n");
  EXPECT_FALSE(e.editor.Memo.Modified);
  // Yes to New empties the memo and the caption.
  e.Type({"g41"});
  e.world.Platform.answerMessage(ui::idYes);
  e.editor.PNewClick();
  EXPECT_EQ(Show(e.editor.Memo.Lines), "[()][g40]");
  EXPECT_EQ(e.editor.Caption, "");
  e.world.Platform.expectAllUsed();
}

TEST(ContourEditor, IsoOutputWritesTheContoursWithElementsOrTheOneAsked) {
  Editor e;
  e.Type({"%1", "g40", "x0 y0", "x10", "%3", "g41", "x5 y5", "y15", "%4", "(empty)"});
  Lines one, three;
  ASSERT_TRUE(e.geom.ContourToGCode(one, 1, 18));
  ASSERT_TRUE(e.geom.ContourToGCode(three, 3, 18));
  Lines both = one;
  both.emplace_back();
  both.insert(both.end(), three.begin(), three.end());
  struct Case {
    const char* index;
    Lines expected;
  } cases[] = {{"", both}, {"3", three}, {"x", both}, {"7", {}}, {"4", {}}};
  for (const auto& c : cases) {
    e.editor.MemoIso.Visible = false;
    e.editor.EditIndex.Text = c.index;
    e.editor.SpeedButton_G17Click(18);
    EXPECT_EQ(Show(e.editor.MemoIso.Lines), Show(c.expected)) << c.index;
    EXPECT_EQ(e.editor.MemoIso.Visible, !c.expected.empty()) << c.index;
    EXPECT_TRUE(e.editor.PanelMemo.Visible);
  }
  // The plane decides the words; "<<<" and Esc hide the output.
  e.editor.EditIndex.Text = "1";
  e.editor.SpeedButton_G17Click(17);
  ASSERT_FALSE(e.editor.MemoIso.Lines.empty());
  EXPECT_NE(Show(e.editor.MemoIso.Lines).find(" X10"), std::string::npos);
  e.editor.SpeedButton_G17_AbortClick();
  EXPECT_EQ(e.editor.EditIndex.Text, "");
  EXPECT_FALSE(e.editor.MemoIso.Visible);
  e.editor.SpeedButton_G17Click(19);
  int key = ui::VK_ESCAPE;
  e.editor.FormKeyDown(key);
  EXPECT_FALSE(e.editor.MemoIso.Visible);

  // Nothing compiled: nothing shown.
  e.Type({"(nothing)"});
  e.editor.SpeedButton_G17Click(17);
  EXPECT_TRUE(e.editor.MemoIso.Lines.empty());
  EXPECT_FALSE(e.editor.MemoIso.Visible);
}

TEST(ContourEditor, PoleCommands) {
  Editor e;
  e.editor.SnapPoint = {3, 4};
  e.editor.ActionPolusExecute();
  EXPECT_EQ(e.editor.Pole, (TFormaEditor::PointT{3, 4}));
  e.editor.ActionReferens0Execute();
  EXPECT_EQ(e.editor.Pole, (TFormaEditor::PointT{0, 0}));
  e.editor.SnapPoint = {-2, 9};
  e.editor.ActionReferensXExecute();
  EXPECT_EQ(e.editor.Pole, (TFormaEditor::PointT{-2, 0}));
  e.editor.ActionReferensYExecute();
  EXPECT_EQ(e.editor.Pole, (TFormaEditor::PointT{-2, 9}));
  e.editor.ActionPolusExecute();  // away from the origin: back to it
  EXPECT_EQ(e.editor.Pole, (TFormaEditor::PointT{0, 0}));

  struct Case {
    std::optional<std::string> answer;
    TFormaEditor::PointT pole;
  } cases[] = {
      {"x10 y-5", {10, -5}}, {"X3", {3, -5}}, {"y 7", {3, 7}}, {std::nullopt, {3, 7}}, {"abc", {3, 7}},
  };
  for (const auto& c : cases) {
    e.world.Platform.expectModal([&](ui::Form&) {
      EXPECT_NE(e.input.PanelInfo.Caption.find("x...y"), std::string::npos);
      EXPECT_EQ(e.input.Caption, "Pole");
      AnswerInput(e.input, c.answer);
    });
    e.editor.ActionReferensInputExecute();
    EXPECT_EQ(e.editor.Pole, c.pole) << c.answer.value_or("cancel");
  }
  // A double click cancels a busy run before it moves the pole.
  Application.BusyFlag = 1;
  e.editor.SnapPoint = {1, 1};
  e.editor.FormDblClick();
  EXPECT_EQ(Application.BusyFlag, 0);
  EXPECT_EQ(e.editor.Pole, (TFormaEditor::PointT{3, 7}));
  e.editor.FormDblClick();
  EXPECT_EQ(e.editor.Pole, (TFormaEditor::PointT{1, 1}));
}

TEST(ContourEditor, ColourPanelEditsTheSharedColours) {
  Editor e;
  ui::Color TFormaSettings::*roles[] = {
      &TFormaSettings::ColorCursor,    &TFormaSettings::ColorBrush,   &TFormaSettings::ColorDefault,
      &TFormaSettings::ColorSelect,    &TFormaSettings::ColorEnabled, &TFormaSettings::ColorToolType1,
      &TFormaSettings::ColorToolType2, &TFormaSettings::ColorToolMax, &TFormaSettings::ColorToolDrill,
      &TFormaSettings::ColorTextMessage};
  const ui::Color esc[] = {0x0000FF, 0x000000, 0xFFFFFF, 0x00FFFF, 0x808080,
                           0xFF0000, 0x00FF00, 0xFF00FF, 0xFFFF00, 0x00FFFF};
  for (int i = 0; i < 10; ++i) {
    e.settings.*roles[i] = 0x123456;
    e.editor.ScrollBarColorR.Position = 9;
    e.editor.ComboBoxColor.ItemIndex = i;
    e.editor.ComboBoxColorSelect();
    EXPECT_EQ(e.editor.PanelColor.Color, 0x123456);
    EXPECT_EQ(e.editor.ScrollBarColorR.Position, 0);
    EXPECT_EQ(e.editor.ScrollBarColorR.Tag, 0);
    int key = ui::VK_ESCAPE;
    e.editor.ComboBoxColorKeyDown(key);
    EXPECT_EQ(e.settings.*roles[i], esc[i]) << i;
  }
  e.editor.ComboBoxColor.ItemIndex = 2;
  e.editor.ScrollBarColorR.Position = 1;
  e.editor.ScrollBarColorG.Position = 2;
  e.editor.ScrollBarColorB.Position = 3;
  e.editor.ScrollBarColorRScroll();
  EXPECT_EQ(e.settings.ColorDefault, 0x030201);
  e.editor.ScrollBarColorG.Tag = 1;  // a change the panel makes itself
  e.editor.ScrollBarColorR.Position = 200;
  e.editor.ScrollBarColorRScroll();
  EXPECT_EQ(e.settings.ColorDefault, 0x030201);
  e.editor.ScrollBarColorG.Tag = 0;

  e.world.Platform.answerColor(0x00AA00);
  int enter = ui::VK_RETURN;
  e.editor.ComboBoxColorKeyDown(enter);
  EXPECT_EQ(e.settings.ColorDefault, 0x00AA00);
  EXPECT_EQ(e.editor.ScrollBarColorR.Position, 0);
  e.world.Platform.answerColor(std::nullopt);
  e.editor.ComboBoxColorKeyDown(enter);
  EXPECT_EQ(e.settings.ColorDefault, 0x00AA00);

  e.editor.DefaultClick();
  EXPECT_EQ(e.editor.ComboBoxColor.ItemIndex, -1);
  const ui::Color standard = e.settings.ColorDefault;
  EXPECT_NE(standard, 0x00AA00);
  e.settings.ColorDefault = 1;
  e.settings.ActionDefaultExecute();
  EXPECT_EQ(e.settings.ColorDefault, standard);
  // No role chosen: Esc and the bars touch no colour.
  int key = ui::VK_ESCAPE;
  e.editor.ComboBoxColorKeyDown(key);
  e.editor.ScrollBarColorB.Position = 5;
  e.editor.ScrollBarColorRScroll();
  EXPECT_EQ(e.settings.ColorDefault, standard);
  EXPECT_EQ(e.editor.PanelColor.Color, 5 * 65536);
  e.world.Platform.expectAllUsed();
}

TEST(ContourEditor, TextPanelAndGroupBoxesMoveAsTheUserDoes) {
  Editor e;
  e.editor.Width = 1200;
  e.editor.ActionEditorExecute();
  EXPECT_TRUE(e.editor.PanelMemo.Visible);
  EXPECT_EQ(e.editor.FocusRequest, TFormaEditor::FocusTarget::Memo);
  e.editor.SpeedButtonAlignClick();
  EXPECT_TRUE(e.editor.MemoDockedLeft);
  EXPECT_EQ(e.editor.PanelMemo.Width, 300);
  e.editor.MemoMouseMove();
  EXPECT_TRUE(e.editor.Splitter.Visible);
  e.editor.SpeedButtonAlignClick();
  EXPECT_FALSE(e.editor.MemoDockedLeft);
  EXPECT_FALSE(e.editor.Splitter.Visible);
  e.editor.MemoMouseMove();
  EXPECT_FALSE(e.editor.Splitter.Visible);
  e.editor.ActionEditorExecute();
  EXPECT_FALSE(e.editor.PanelMemo.Visible);

  e.editor.GroupBoxColor.Left = 100;
  e.editor.GroupBoxColor.Top = 50;
  e.editor.GroupBoxInselMouseDown(e.editor.GroupBoxColor, 10, 12);
  EXPECT_EQ(e.editor.FrontPanel, &e.editor.GroupBoxColor);
  e.editor.GroupBoxInselMouseMove(e.editor.GroupBoxColor, ui::ssLeft, 30, 2);
  EXPECT_EQ(e.editor.GroupBoxColor.Left, 120);
  EXPECT_EQ(e.editor.GroupBoxColor.Top, 40);
  e.editor.GroupBoxInselMouseMove(e.editor.GroupBoxColor, ui::ssLeft | ui::ssShift, 90, 90);
  e.editor.GroupBoxInselMouseMove(e.editor.GroupBoxColor, 0, 90, 90);
  EXPECT_EQ(e.editor.GroupBoxColor.Left, 120);
}

TEST(ContourEditor, PaintEnablesByElementsPoleAndMemo) {
  Editor e;
  e.editor.Memo.Lines.clear();
  e.editor.FormPaint();
  EXPECT_FALSE(e.editor.ActionReferensInput.Enabled);
  EXPECT_FALSE(e.editor.ActionPolus.Enabled);
  EXPECT_FALSE(e.editor.SpeedButtonPolus.Enabled);
  EXPECT_FALSE(e.editor.PSave.Enabled);
  EXPECT_FALSE(e.editor.PSaveAs.Enabled);
  e.Type({"g40", "x0 y0", "x5"});
  e.editor.Pole = {0, 1};
  e.editor.FormPaint();
  for (const ui::Action* a : {&e.editor.ActionDiametr, &e.editor.ActionParameter, &e.editor.ActionReferens0,
                              &e.editor.ActionReferensX, &e.editor.ActionReferensY, &e.editor.ActionReferensInput,
                              &e.editor.ActionPolus, &e.editor.SpeedButtonPolus, &e.editor.PSave, &e.editor.PSaveAs})
    EXPECT_TRUE(a->Enabled);
}

TEST(ContourEditor, EscapeTakesTheFirstStepThatApplies) {
  Editor e;
  e.editor.Show();
  auto esc = [&] {
    int key = ui::VK_ESCAPE;
    e.editor.FormKeyDown(key);
  };
  Application.BusyFlag = 1;
  e.editor.MemoIso.Visible = true;
  e.editor.MemoTemplate.Visible = true;
  e.editor.SpeedButtonWindow.Checked = true;
  e.editor.Timer.armOnce();
  e.editor.MousePoint = {5, 5};
  esc();
  EXPECT_EQ(Application.BusyFlag, 0);
  EXPECT_TRUE(e.editor.MemoIso.Visible);
  esc();
  EXPECT_FALSE(e.editor.MemoIso.Visible);
  EXPECT_TRUE(e.editor.MemoTemplate.Visible);
  esc();
  EXPECT_FALSE(e.editor.MemoTemplate.Visible);
  esc();
  EXPECT_FALSE(e.editor.SpeedButtonWindow.Checked);
  EXPECT_TRUE(e.world.Platform.timerArmed(e.editor.Timer));
  esc();
  EXPECT_FALSE(e.world.Platform.timerArmed(e.editor.Timer));
  esc();
  EXPECT_EQ(e.editor.PressPoint, e.editor.MousePoint);
  EXPECT_TRUE(e.editor.Visible());
  esc();
  EXPECT_FALSE(e.editor.Visible());
}

TEST(ContourEditor, CloseUndoesWhatAnOpenerChanged) {
  Editor e;
  e.editor.Show();
  Application.BusyFlag = 1;
  e.editor.ActionEditor.Enabled = false;
  e.editor.NewText = 1;
  e.editor.MemoIso.Visible = true;
  e.editor.ComboBoxView.ItemIndex = 2;
  e.editor.GroupBoxInsel.Visible = true;
  e.editor.PanelSave.Visible = false;
  e.editor.PFile.Visible = false;
  e.editor.PTools.Visible = false;
  e.editor.SpeedButtonAlign.Enabled = false;
  e.editor.SpeedButtonText.Enabled = false;
  e.editor.SpeedButtonSave.Visible = false;
  e.editor.SpeedButtonSave.Enabled = true;
  e.editor.TimerInsel.armOnce();
  e.editor.ResultText = {"x"};
  e.editor.EditText = {"y"};
  e.editor.Memo.Lines = {"kept for the opener"};
  ASSERT_TRUE(e.insel.ResultElements.Append());
  ASSERT_TRUE(e.geom.NewElement2());
  e.editor.PCloseClick();
  EXPECT_FALSE(e.editor.Visible());
  EXPECT_EQ(Application.BusyFlag, 0);
  EXPECT_TRUE(e.editor.ActionEditor.Enabled);
  EXPECT_EQ(e.editor.NewText, 0);
  EXPECT_FALSE(e.editor.MemoIso.Visible);
  EXPECT_EQ(e.editor.ComboBoxView.ItemIndex, 0);
  EXPECT_FALSE(e.editor.GroupBoxInsel.Visible);
  EXPECT_TRUE(e.editor.PanelSave.Visible && e.editor.PFile.Visible && e.editor.PTools.Visible);
  EXPECT_TRUE(e.editor.SpeedButtonAlign.Enabled && e.editor.SpeedButtonText.Enabled);
  EXPECT_TRUE(e.editor.SpeedButtonSave.Visible);
  EXPECT_FALSE(e.editor.SpeedButtonSave.Enabled);
  EXPECT_FALSE(e.world.Platform.timerArmed(e.editor.TimerInsel));
  EXPECT_TRUE(e.editor.ResultText.empty());
  EXPECT_TRUE(e.editor.EditText.empty());
  EXPECT_EQ(e.insel.ResultElements.Count(), 0);
  EXPECT_EQ(e.geom.SecondElementCount, 0);
  EXPECT_EQ(Show(e.editor.Memo.Lines), "[kept for the opener]");
}

TEST(ContourEditor, AForeignTextIsHandedBackOnlyWhenSaved) {
  // Another window puts its text into the memo and shows the editor.
  for (bool save : {true, false}) {
    Editor e;
    e.editor.Memo.Lines = {"(gear)"};
    e.editor.Memo.Modified = false;
    e.editor.NewText = 1;
    e.world.Platform.expectModal([&](ui::Form&) {
      e.Type({"(gear)", "g40"});
      EXPECT_TRUE(e.editor.SpeedButtonSave.Enabled);
      if (save) {
        e.editor.SpeedButtonSaveClick();
      } else {
        // The changed text is given up on Yes.
        e.world.Platform.answerMessage(ui::idYes);
        e.editor.PCloseClick();
      }
    });
    ui::runModal(e.editor);
    EXPECT_EQ(e.editor.SpeedButtonSave.Tag, save ? 1 : 0);
    EXPECT_EQ(Show(e.editor.Memo.Lines), "[(gear)][g40]");
    EXPECT_EQ(e.editor.NewText, 0);
  }
}

TEST(ContourEditor, SyntaxCommandShowsTheHelp) {
  Editor e;
  e.editor.PSyntaxClick();
  EXPECT_TRUE(e.syntax.Visible());
  e.editor.PScrollBarClick();
  EXPECT_TRUE(e.editor.PanelTool.Visible);
  const bool iso = e.editor.PanelIso.Visible;
  e.editor.PIsoClick();
  EXPECT_NE(e.editor.PanelIso.Visible, iso);
}

}  // namespace editor_form_test

namespace editor_form_test {

// The texts beside the cursor need a cursor point: before the mouse has been
// over the drawing there is none, and the view shows no "x= 65535".
TEST(ContourEditor, NoCursorTextsBeforeTheMouseHasBeenOverTheDrawing) {
  Editor e;
  e.geom.ContourTexts[3] = kSquare;
  e.Edit(3, [&] {
    EXPECT_TRUE(e.editor.CursorTexts().empty()) << e.editor.CursorTexts().front();
    e.editor.FormMouseMove(0, 100, 100);  // the first move only places the mouse
    e.editor.FormMouseMove(0, 120, 100);
    const Lines texts = e.editor.CursorTexts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0].rfind("x= ", 0), 0u);
    EXPECT_EQ(texts[0].find("65535"), std::string::npos);
  });
}

// Save As proposes the file of the text shown, none for a contour of the
// table; the file of the contour edited before is never proposed.
TEST(ContourEditor, SaveAsProposesTheFileOfTheTextShownOrNone) {
  Editor e;
  e.geom.ContourTexts[1] = kSquare;
  e.geom.ContourTexts[2] = {"(Other)", "g40", "x0 y0", "x10"};
  const std::string first = e.Temp("first.geo");
  e.Edit(1, [&] {
    e.world.Platform.answerFile(first);
    e.editor.PSaveAsClick();
    EXPECT_EQ(e.editor.Caption, first);
    // Proposed again while that text is shown.
    e.world.Platform.answerFile("");
    e.editor.PSaveAsClick();
    EXPECT_EQ(e.editor.SaveDialog.FileName, first);
  });
  e.Edit(2, [&] {
    EXPECT_EQ(e.editor.Caption, "");
    e.world.Platform.answerFile("");
    e.editor.PSaveAsClick();
    EXPECT_EQ(e.editor.SaveDialog.FileName, "");
    // A text opened from a file proposes that file.
    e.world.Platform.answerFile(first);
    e.editor.POpenClick();
    e.world.Platform.answerFile("");
    e.editor.PSaveAsClick();
    EXPECT_EQ(e.editor.SaveDialog.FileName, first);
  });
  e.world.Platform.expectAllUsed();
}

// File › Exit with a changed, unsaved text asks; No keeps the editor open
// with the text, Yes closes it. An unchanged or saved text closes at once.
TEST(ContourEditor, ExitAsksBeforeDiscardingAnUnsavedText) {
  Editor e;
  e.geom.ContourTexts[1] = kSquare;
  const Lines changed = {"(Square)", "g41", "x0 y0", "x50"};
  e.Edit(1, [&] {
    e.Type(changed);
    e.world.Platform.answerMessage(ui::idNo);
    e.editor.PCloseClick();
    ASSERT_EQ(e.world.Platform.AskedLog.size(), 1u);
    EXPECT_EQ(e.world.Platform.AskedLog[0].text, "Text changed: close?");
    EXPECT_TRUE(e.editor.Visible());
    EXPECT_EQ(e.editor.Memo.Lines, changed);
    e.world.Platform.answerMessage(ui::idYes);
    e.editor.PCloseClick();
    EXPECT_FALSE(e.editor.Visible());
  });
  EXPECT_EQ(e.geom.ContourTexts[1], kSquare) << "discarded, not stored";

  e.world.Platform.AskedLog.clear();
  e.Edit(1, [&] {
    e.editor.PCloseClick();
    EXPECT_FALSE(e.editor.Visible());
  });
  e.Edit(1, [&] {
    e.Type(changed);
    e.world.Platform.answerFile(e.Temp("saved.geo"));
    e.editor.PSaveAsClick();
    const auto asked = e.world.Platform.AskedLog.size();
    e.editor.PCloseClick();
    EXPECT_EQ(e.world.Platform.AskedLog.size(), asked);
    EXPECT_FALSE(e.editor.Visible());
  });
  e.world.Platform.expectAllUsed();
}

}  // namespace editor_form_test
