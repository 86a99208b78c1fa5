#include "core/input_form.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/text.h"
#include "support/world.h"
#include "ui/keys.h"

namespace input_test {

// A fake font: every character is 7 pixels wide.
int FakeWidth(const std::string& s) { return 7 * static_cast<int>(text::CharCount(s)); }

void PressOk(TFormaInput& f) { f.ButtonOkClick(); }
void PressCancel(TFormaInput& f) { f.ButtonCancelClick(); }
void PressEnter(TFormaInput& f) {
  int key = ui::VK_RETURN;
  f.FormKeyDown(key);
  EXPECT_EQ(key, 0);
}
void PressEsc(TFormaInput& f) {
  int key = ui::VK_ESCAPE;
  f.FormKeyDown(key);
  EXPECT_EQ(key, 0);
}

TEST(InputText, Rules) {
  struct Case {
    std::string caption, hint, text;
    // What the dialog shows.
    std::string shownCaption, question;
    int selStart, selLength, width;
    // What the user does: the edit's new text (or none), then the closing.
    std::optional<std::string> typed;
    std::function<void(TFormaInput&)> close;
    bool result;
    std::string textAfter;
  } cases[] = {
      {"&Radius", "Radius", "10", "Radius", "   Radius   ?", 0, 2, 300, "12", PressOk, true, "12"},
      {"Radius", "Radius", "( 10 )", "Radius", "   Radius   ?", 5, 0, 300, std::nullopt, PressEnter, true, "( 10 )"},
      {"C", "Q", "x (ab) (c)", "C", "   Q   ?", 5, 0, 300, std::nullopt, PressOk, true, "x (ab) (c)"},
      {"C", "Q", "a) (b", "C", "   Q   ?", 0, 5, 300, std::nullopt, PressOk, true, "a) (b"},
      {"C", "Q", "(10", "C", "   Q   ?", 0, 3, 300, std::nullopt, PressOk, true, "(10"},
      {"C", "Q", "Радиус (5)", "C", "   Q   ?", 9, 0, 300, std::nullopt, PressOk, true, "Радиус (5)"},
      {"C", "Q", "", "C", "   Q   ?", 0, 0, 300, "7", PressOk, true, "7"},
      {"Save && exit", "&&x", "1", "Save & exit", "   &x   ?", 0, 1, 300, std::nullopt, PressOk, true, "1"},
      {"  Name  ", "  Contour name  ", "a", "Name", "   Contour name   ?", 0, 1, 300, std::nullopt, PressOk, true,
       "a"},
      {"Scale", "", "1", "Scale", "", 0, 1, 300, std::nullopt, PressOk, true, "1"},
      {"C", "&", "1", "C", "", 0, 1, 300, std::nullopt, PressOk, true, "1"},
      {"C", "Q", std::string(50, 'x'), "C", "   Q   ?", 0, 50, 20 + 7 * 52, std::nullopt, PressOk, true,
       std::string(50, 'x')},
      {"C", "Q", std::string(200, 'x'), "C", "   Q   ?", 0, 200, 1000, std::nullopt, PressOk, true,
       std::string(200, 'x')},
      {"C", "Q", "x", "C", "   Q   ?", 0, 1, 300, "  a   b    c  ", PressOk, true, " a b c "},
      {"C", "Q", "a  b", "C", "   Q   ?", 0, 4, 300, std::nullopt, PressEnter, true, "a b"},
      {"C", "Q", "10", "C", "   Q   ?", 0, 2, 300, "99", PressCancel, false, "10"},
      {"C", "Q", "10", "C", "   Q   ?", 0, 2, 300, "99", PressEsc, false, "10"},
      {"C", "Q", "10", "C", "   Q   ?", 0, 2, 300, "99", [](TFormaInput& f) { f.Hide(); }, false, "10"},
  };
  World world;
  auto& input = world.create<TFormaInput>();
  input.TextWidth = FakeWidth;
  for (const auto& c : cases) {
    SCOPED_TRACE("caption \"" + c.caption + "\" hint \"" + c.hint + "\" text \"" + c.text + "\"");
    std::string seenCaption, seenQuestion, seenText;
    int seenStart = -1, seenLength = -1, seenWidth = -1;
    world.Platform.expectModal([&](ui::Form&) {
      seenCaption = input.Caption;
      seenQuestion = input.PanelInfo.Caption;
      seenText = input.Edit.Text;
      seenStart = input.Edit.SelStart;
      seenLength = input.Edit.SelLength;
      seenWidth = input.Width;
      if (c.typed) input.Edit.Text = *c.typed;
      c.close(input);
    });
    std::string text = c.text;
    EXPECT_EQ(input.InputText(c.caption, c.hint, text), c.result);
    EXPECT_EQ(text, c.textAfter);
    EXPECT_EQ(seenCaption, c.shownCaption);
    EXPECT_EQ(seenQuestion, c.question);
    EXPECT_EQ(seenText, c.text);
    EXPECT_EQ(seenStart, c.selStart);
    EXPECT_EQ(seenLength, c.selLength);
    EXPECT_EQ(seenWidth, c.width);
    // The edit follows the window's width; the frame around it stays.
    EXPECT_EQ(input.Width - input.Edit.Width, 10);
  }
  world.Platform.expectAllUsed();
}

TEST(InputText, WithoutAFontTheDialogKeepsItsSmallestWidth) {
  World world;
  auto& input = world.create<TFormaInput>();
  world.Platform.expectModal([&](ui::Form&) { input.ButtonOkClick(); });
  std::string text(80, 'x');
  EXPECT_TRUE(input.InputText("C", "Q", text));
  EXPECT_EQ(input.Width, 300);
}

TEST(InputText, ButtonsAreEquallyWide) {
  struct Case {
    int panelWidth, border, button;
  } cases[] = {{290, 0, 140}, {291, 0, 140}, {400, 2, 193}, {10, 0, 0}};
  TFormaInput input;
  for (const auto& c : cases) {
    input.Panel0.Width = c.panelWidth;
    input.Panel0.BorderWidth = c.border;
    input.Panel0Resize();
    EXPECT_EQ(input.ButtonOk.Width, c.button) << c.panelWidth;
    EXPECT_EQ(input.ButtonCancel.Width, c.button) << c.panelWidth;
  }
}

TEST(InputText, OtherKeysPassThrough) {
  TFormaInput input;
  for (int key : {int(ui::VK_A), int(ui::VK_SPACE), int(ui::VK_TAB), int(ui::VK_BACK)}) {
    int k = key;
    input.ModalResult = ui::mrNone;
    input.FormKeyDown(k);
    EXPECT_EQ(k, key);
    EXPECT_EQ(input.ModalResult, ui::mrNone);
  }
}

TEST(InputText, LayoutTexts) {
  TFormaInput input;
  EXPECT_EQ(input.Texts["ButtonOk"].Caption, "Ввод");
  EXPECT_EQ(input.Texts["ButtonCancel"].Caption, "Отменить");
  EXPECT_EQ(input.Texts["Edit"].Hint, "Ошибка в тексте !");
}

}  // namespace input_test
