#include "contours/editor_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>
#include <cstdlib>

#include "contours/syntax_window.h"
#include "core/translation.h"
#include "core/window_texts.h"
#include "editor_forms.h"

namespace editor_window_test {

void KeyClick(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* receiver = QApplication::focusWidget() && target->isAncestorOf(QApplication::focusWidget())
                          ? QApplication::focusWidget()
                          : target;
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(receiver, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(receiver, &release);
}

struct EditorWindows : editortest::EditorForms {
  TFormaEditorWindow window{editor};
  TFormaSyntaxWindow help{syntax};

  // The texts of a language, as the language switch gives them.
  UnresolvedTargets Language(const std::string& name) {
    ui::LanguageChange change;
    change.Step = ui::LanguageStep::Views;
    change.Language = name;
    syntax.LanguageChanged(change);
    return ApplyWindowTexts(WindowTextMap(), {&editor, &syntax},
                            [&name](const std::string& id) { return LookupTranslation(id, name); },
                            [](ui::Form& f) { f.Repaint(); });
  }
  QPlainTextEdit* memo() { return window.findChild<QPlainTextEdit*>("Memo"); }
  template <class T = QAbstractButton>
  T* button(const char* name) {
    return window.findChild<T*>(name);
  }
};

TEST(EditorWindow, EveryMappedControlIsBuilt) {
  EditorWindows w;
  const UnresolvedTargets unresolved = w.Language("English");
  EXPECT_FALSE(unresolved.contains("TFormaEditor"));
  EXPECT_FALSE(unresolved.contains("TFormaSyntax"));
  EXPECT_TRUE(w.window.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(w.window.minimumSize(), QSize(800, 480));
  EXPECT_TRUE(w.help.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(w.help.minimumSize(), QSize(480, 360));
  // The island panel is hidden.
  EXPECT_FALSE(w.window.findChild<QGroupBox*>("GroupBoxInsel")->isVisibleTo(&w.window));
  for (const char* name : {"SpeedButtonWindow", "SpeedButtonWindowMinus", "SpeedButtonWindowPlus"})
    EXPECT_TRUE(w.button(name)->isEnabled()) << name;
  EXPECT_EQ(w.button<QPushButton>("SpeedButtonSave")->text(), "Save");
}

// Shows the editor window with its text panel; null when the panel stays
// hidden.
QPlainTextEdit* ShowTextPanel(EditorWindows& w) {
  w.window.resize(900, 600);
  w.window.show();
  w.editor.ActionEditorExecute();
  QPlainTextEdit* memo = w.memo();
  return memo && memo->isVisible() ? memo : nullptr;
}

TEST(EditorWindow, TypingCompilesAndAnErrorShowsInTheCaption) {
  EditorWindows w;
  QPlainTextEdit* memo = ShowTextPanel(w);
  ASSERT_NE(memo, nullptr);
  memo->setPlainText("g40\nx0 y0\nx40\ny20");
  EXPECT_EQ(TFormaEditor::CompiledElementCount(), 2);
  EXPECT_TRUE(w.editor.Memo.Modified);
  EXPECT_TRUE(w.button<QPushButton>("SpeedButtonSave")->isEnabled());
  memo->setPlainText("g40\nx0 y0\nx40 b0");
  auto* caption = w.button<QToolButton>("SpeedButtonCaption");
  EXPECT_TRUE(caption->text().endsWith(" ?"));
  EXPECT_TRUE(caption->isEnabled());
  EXPECT_FALSE(w.button<QPushButton>("SpeedButtonSave")->isEnabled());
  // A reset from the form reaches the memo without compiling it as typed.
  w.editor.ActionClearExecute();
  EXPECT_EQ(memo->toPlainText(), "()\ng40");
  EXPECT_FALSE(w.editor.Memo.Modified);
  EXPECT_TRUE(caption->text().isEmpty());
  w.window.hide();
}

// Each character as the keyboard sends it, "\n" as Enter, to the widget with
// the focus.
void Type(QWidget* target, const std::string& text) {
  for (const char c : text) {
    const int key = c == '\n' ? int(Qt::Key_Return) : QChar(c).toUpper().unicode();
    const QString typed = c == '\n' ? QString("\r") : QString(QChar(c));
    QWidget* receiver = QApplication::focusWidget() ? QApplication::focusWidget() : target;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
    QApplication::sendEvent(receiver, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
    QApplication::sendEvent(receiver, &release);
  }
}

TEST(EditorWindow, TypedLinesStayInTheOrderTyped) {
  EditorWindows w;
  QPlainTextEdit* memo = ShowTextPanel(w);
  ASSERT_NE(memo, nullptr);
  memo->clear();
  memo->setFocus();
  QApplication::setActiveWindow(&w.window);
  ASSERT_EQ(QApplication::focusWidget(), memo);
  Type(memo, "aaa\nbbb\nccc");
  EXPECT_EQ(memo->toPlainText().toStdString(), "aaa\nbbb\nccc");
  EXPECT_EQ(w.editor.Memo.Lines, (std::vector<std::string>{"aaa", "bbb", "ccc"}));
  // The caret stays behind what was typed, on an empty line after Enter too.
  Type(memo, "\n");
  EXPECT_EQ(memo->textCursor().position(), memo->toPlainText().size());
  EXPECT_EQ(memo->textCursor().blockNumber(), 3);
  w.window.hide();
}

TEST(EditorWindow, EscapeClosesTheModalWindowAndFileCloseToo) {
  EditorWindows w;
  w.window.resize(900, 600);
  w.window.show();
  KeyClick(&w.window, Qt::Key_Escape);
  EXPECT_FALSE(w.window.isVisible());
  w.window.show();
  w.window.findChild<QAction*>("PClose")->trigger();
  EXPECT_FALSE(w.window.isVisible());
}

TEST(EditorWindow, IsoButtonsWriteIntoTheIsoMemo) {
  EditorWindows w;
  w.window.resize(900, 600);
  w.window.show();
  w.editor.Memo.Lines = {"g40", "x0 y0", "x40"};
  w.editor.ActionAutoExecute();
  w.button<QPushButton>("SpeedButton_G17")->click();
  auto* iso = w.window.findChild<QPlainTextEdit*>("MemoIso");
  EXPECT_TRUE(iso->isVisible());
  EXPECT_TRUE(iso->toPlainText().contains("X40"));
  w.button<QPushButton>("SpeedButton_G17_Abort")->click();
  EXPECT_FALSE(iso->isVisible());
  w.window.hide();
}

TEST(EditorWindow, EscapeKeysTakeTheirStepsInOrder) {
  EditorWindows w;
  w.window.resize(900, 600);
  w.window.show();
  QLineEdit* focus = w.window.findChild<QLineEdit*>("EditFocus");
  focus->setFocus();
  w.editor.MemoIso.Visible = true;
  w.editor.PanelMemo.Visible = true;
  w.editor.SpeedButtonWindow.Checked = true;
  w.editor.MousePoint = {40, 40};
  w.editor.Repaint();
  auto* iso = w.window.findChild<QPlainTextEdit*>("MemoIso");
  ASSERT_TRUE(iso->isVisible());
  auto esc = [&] {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(focus, &press);
  };
  esc();
  EXPECT_FALSE(iso->isVisible());
  EXPECT_TRUE(w.button("SpeedButtonWindow")->isChecked());
  esc();
  EXPECT_FALSE(w.button("SpeedButtonWindow")->isChecked());
  esc();
  EXPECT_EQ(w.editor.PressPoint, w.editor.MousePoint);
  EXPECT_TRUE(w.window.isVisible());
  esc();
  EXPECT_FALSE(w.window.isVisible());
}

TEST(EditorWindow, WheelAndZoomButtonsOverTheDrawing) {
  EditorWindows w;
  w.window.resize(900, 600);
  w.window.show();
  w.editor.Scale = 1;
  QWidget* canvas = w.window.canvas();
  QWheelEvent wheel(QPointF(300, 300), canvas->mapToGlobal(QPointF(300, 300)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(canvas, &wheel);
  EXPECT_DOUBLE_EQ(w.editor.Scale, 1.125);
  auto* plus = w.button<QToolButton>("SpeedButtonWindowPlus");
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), plus->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(plus, &press);
  w.world.Platform.advance(300);
  EXPECT_DOUBLE_EQ(w.editor.Scale, 1.125 * 1.25 * 1.25 * 1.25);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), plus->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(plus, &release);
  w.world.Platform.advance(300);
  EXPECT_DOUBLE_EQ(w.editor.Scale, 1.125 * 1.25 * 1.25 * 1.25);
  EXPECT_FALSE(w.world.Platform.timerArmed(w.editor.Timer));
  w.window.hide();
}

TEST(SyntaxWindow, TreesShowTheLanguageAndCopyALeaf) {
  EditorWindows w;
  w.Language("German");
  w.help.show();
  auto* de = w.help.findChild<QTreeWidget*>("TreeViewSyntaxDe");
  auto* ru = w.help.findChild<QTreeWidget*>("TreeViewSyntaxRu");
  ASSERT_TRUE(de && ru);
  EXPECT_TRUE(de->isVisible());
  EXPECT_FALSE(ru->isVisible());
  EXPECT_EQ(de->topLevelItemCount(), 20);
  EXPECT_EQ(de->topLevelItem(0)->text(0), "Kopf");
  EXPECT_EQ(de->topLevelItem(0)->child(0)->foreground(0).color(), QColor(Qt::red));
  EXPECT_EQ(de->topLevelItem(0)->foreground(0).color(), QColor(Qt::black));
  w.help.findChild<QAction*>("FullExpand")->trigger();
  EXPECT_TRUE(de->topLevelItem(0)->isExpanded());
  EXPECT_FALSE(de->topLevelItem(0)->child(0)->isExpanded());
  w.help.findChild<QAction*>("FullCollapse")->trigger();
  EXPECT_FALSE(de->topLevelItem(0)->isExpanded());
  QTreeWidgetItem* leaf = de->topLevelItem(0)->child(0)->child(0);
  emit de->itemDoubleClicked(leaf, 0);
  EXPECT_EQ(w.help.findChild<QLineEdit*>("Edit")->text(), "g40 / g41 / g42 / g81");
  EXPECT_EQ(w.help.findChild<QPushButton*>("ButtonClose")->text(), QString::fromUtf8("Schließen"));
  w.help.findChild<QPushButton*>("ButtonClose")->click();
  EXPECT_FALSE(w.help.isVisible());
}

// Renders both windows in English and in Russian; with ZARNO_GRAB_DIR set,
// the pictures are kept there.
TEST(EditorWindow, RendersOffscreenInEnglishAndRussian) {
  EditorWindows w;
  for (const char* language : {"English", "Russian"}) {
    w.Language(language);
    w.window.resize(1000, 640);
    w.window.show();
    w.editor.SpeedButtonAlignClick();
    w.editor.Memo.Lines = {"(Flange)", "g41", "x0 y0", "x40 b0"};
    w.editor.Memo.Modified = true;
    w.editor.ActionAutoExecute();
    w.editor.PScrollBarClick();
    w.editor.SpeedButtonColorClick();
    w.editor.ComboBoxColor.ItemIndex = 5;
    w.editor.ComboBoxColorSelect();
    const QPixmap picture = w.window.grab();
    EXPECT_FALSE(picture.isNull());
    w.syntax.FullExpandClick();
    w.syntax.FullExpandClick();
    w.help.resize(480, 360);
    w.help.show();
    const QPixmap help = w.help.grab();
    EXPECT_FALSE(help.isNull());
    if (const char* dir = std::getenv("ZARNO_GRAB_DIR")) {
      const QString suffix = QString("_") + language + ".png";
      picture.save(QString(dir) + "/editor" + suffix);
      help.save(QString(dir) + "/syntax" + suffix);
      w.editor.MemoDockedLeft = false;
      w.editor.GroupBoxColor.Visible = false;
      w.editor.PanelMemo.Visible = false;
      w.editor.Memo.Lines = {"g41", "x-60 y-30", "x60", "y30 b50", "x-60", "y-30", "max x-80 y40"};
      w.editor.ActionAutoExecute();
      w.editor.ActionReferensExecute();
      w.editor.MousePoint = {1, 1};
      w.editor.FormMouseMove(0, 700, 300);
      w.window.grab().save(QString(dir) + "/editor_preview" + suffix);
      w.editor.Memo.Lines = {"%1", "g40", "x0 y0", "x40", "y20"};
      w.editor.ActionAutoExecute();
      w.editor.SpeedButton_G17Click(17);
      w.window.grab().save(QString(dir) + "/editor_iso" + suffix);
      QMenu* popup = w.window.findChild<QMenu*>("PopupMenuDefault");
      popup->popup(w.window.mapToGlobal(QPoint(300, 300)));
      popup->grab().save(QString(dir) + "/editor_popup" + suffix);
      popup->hide();
      QMenu* file = w.window.findChild<QMenu*>("PFile");
      file->popup(w.window.mapToGlobal(QPoint(10, 10)));
      file->grab().save(QString(dir) + "/editor_file" + suffix);
      file->hide();
    }
    w.editor.SpeedButton_G17_AbortClick();
    w.editor.MemoDockedLeft = false;
    w.editor.PanelMemo.Visible = false;
    w.editor.PanelTool.Visible = false;
    w.editor.GroupBoxColor.Visible = false;
    w.syntax.FullCollapseClick();
    w.help.hide();
    w.window.hide();
  }
}

}  // namespace editor_window_test
