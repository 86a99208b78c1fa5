#include "core/input_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "core/input_form.h"
#include "ui/qt/qt_platform.h"

namespace input_window_test {

struct InputDialog {
  ui::qt::QtPlatform platform;
  TFormaInput form;
  TFormaInputWindow window{form};

  template <class T>
  T* child(const char* name) {
    return window.findChild<T*>(name);
  }

  // Runs InputText; `script` runs while the dialog is shown. Should it not
  // close the dialog, the dialog is cancelled a little later, so no run hangs.
  bool run(const std::string& start, std::string& text, std::function<void()> script) {
    QTimer::singleShot(50, [script] { script(); });
    QTimer::singleShot(3000, [this] {
      if (form.Visible()) {
        ADD_FAILURE() << "the dialog stayed open";
        form.ButtonCancelClick();
      }
    });
    text = start;
    return form.InputText("Caption", "Hint", text);
  }

  void press(QWidget* target, int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
  }
};

TEST(InputWindow, ControlsCarryTheirNames) {
  InputDialog d;
  EXPECT_EQ(d.window.objectName(), "TFormaInput");
  for (const char* name : {"PanelInfo", "Edit", "Panel0", "ButtonOk", "ButtonCancel"})
    EXPECT_NE(d.window.findChild<QWidget*>(name), nullptr) << name;
}

TEST(InputWindow, CaretOrSelectionIsPlacedOnShowing) {
  struct Case {
    std::string text;
    int cursor;  // QString index
    QString selected;
  } cases[] = {
      {"( 10 )", 5, ""},
      {"10", 2, "10"},
      {"a) (b", 5, "a) (b"},
      {"Радиус (5)", 9, ""},
      {"\xF0\x9D\x91\xA5 (1)", 5, ""},  // a character outside the BMP counts one, Qt counts two
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    InputDialog d;
    auto* edit = d.child<QLineEdit>("Edit");
    int cursor = -1;
    QString selected = "?";
    std::string text;
    bool ok = d.run(c.text, text, [&] {
      cursor = edit->cursorPosition();
      selected = edit->selectedText();
      d.press(edit, Qt::Key_Return);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(cursor, c.cursor);
    EXPECT_EQ(selected.toStdString(), c.selected.toStdString());
  }
}

TEST(InputWindow, ShowsTheQuestionAndTakesTheEditedText) {
  InputDialog d;
  auto* edit = d.child<QLineEdit>("Edit");
  std::string question, caption, text;
  bool ok = d.run("10", text, [&] {
    question = d.child<QLabel>("PanelInfo")->text().toStdString();
    caption = d.window.windowTitle().toStdString();
    edit->setText("Ø  12   mm");
    edit->setCursorPosition(1);
    EXPECT_EQ(d.form.Edit.SelStart, 1);
    d.child<QPushButton>("ButtonOk")->click();
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(text, "Ø 12 mm");
  EXPECT_EQ(question, "   Hint   ?");
  EXPECT_EQ(caption, "Caption");
}

TEST(InputWindow, EscCancelButtonAndCloseBoxCancel) {
  struct Case {
    const char* how;
    std::function<void(InputDialog&)> act;
  } cases[] = {
      {"Esc", [](InputDialog& d) { d.press(d.child<QLineEdit>("Edit"), Qt::Key_Escape); }},
      {"Cancel button",
       [](InputDialog& d) { d.child<QPushButton>("ButtonCancel")->click(); }},
      {"close box", [](InputDialog& d) { d.window.close(); }},
  };
  for (const auto& c : cases) {
    InputDialog d;
    std::string text;
    bool ok = d.run("10", text, [&] {
      d.child<QLineEdit>("Edit")->setText("99");
      c.act(d);
    });
    EXPECT_FALSE(ok) << c.how;
    EXPECT_EQ(text, "10") << c.how;
  }
}

TEST(InputWindow, EnterConfirmsWhicheverControlHasTheFocus) {
  InputDialog d;
  std::string text;
  bool ok = d.run("10", text, [&] { d.press(d.child<QPushButton>("ButtonCancel"), Qt::Key_Enter); });
  EXPECT_TRUE(ok);
}

TEST(InputWindow, WidthFollowsTheTextInTheEditFont) {
  struct Case {
    std::string text;
  } cases[] = {{""}, {"10"}, {std::string(40, 'W')}, {std::string(300, 'W')}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.size());
    InputDialog d;
    auto* edit = d.child<QLineEdit>("Edit");
    const int measured = QFontMetrics(edit->font()).horizontalAdvance(QString::fromStdString(c.text + "  "));
    int frame = -1, shown = -1, okWidth = -1, cancelWidth = -1, panelWidth = -1;
    std::string text;
    d.run(c.text, text, [&] {
      frame = d.window.width() - edit->width();
      shown = d.window.width();
      okWidth = d.child<QPushButton>("ButtonOk")->width();
      cancelWidth = d.child<QPushButton>("ButtonCancel")->width();
      panelWidth = d.child<QWidget>("Panel0")->width();
      d.form.ButtonOkClick();
    });
    const int expected = c.text.empty() ? 300 : std::clamp(2 * frame + measured, 300, 1000);
    EXPECT_EQ(frame, 10);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(d.form.Width, expected);
    EXPECT_EQ(okWidth, panelWidth / 2 - 5);
    EXPECT_EQ(cancelWidth, okWidth);
  }
}

}  // namespace input_window_test
