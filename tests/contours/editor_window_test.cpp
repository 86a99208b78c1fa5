/*
 * Drives the Qt editor and syntax windows with real widget events, and checks that the events
 * reach the forms from editortest::EditorForms and that form changes show in the widgets. The
 * fixture wraps the editor and syntax forms in their windows. Language switches texts through the
 * translation tables. The world's Platform advances timers and runs modal callbacks, and
 * ZARNO_GRAB_DIR, when set, receives screenshots. Island tests open the editor modally: the body
 * is registered with expectModal before EditGeometryText opens the window, and pocketing runs only
 * after 100 ms of platform time.
 */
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
#include <QListWidget>
#include <cstdlib>
#include <functional>

#include "contours/syntax_window.h"
#include "core/textfile.h"
#include "core/translation.h"
#include "core/window_texts.h"
#include "editor_forms.h"

namespace editor_window_test {

// Sends a press and a release synchronously to the focused widget when it lies inside target, and
// otherwise to target itself.
void KeyClick(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* receiver = QApplication::focusWidget() && target->isAncestorOf(QApplication::focusWidget())
                          ? QApplication::focusWidget()
                          : target;
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(receiver, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(receiver, &release);
}

// The windows are built over the base's editor and syntax forms, which exist before these members
// are initialised.
struct EditorWindows : editortest::EditorForms {
  TFormaEditorWindow window{editor};
  TFormaSyntaxWindow help{syntax};

  // The texts of a language, as the language switch gives them.
  UnresolvedTargets Language(const std::string& name) {
    // The syntax form is told first, at the Views step. Then the mapped window texts of both forms
    // are looked up in the named language and each form is repainted. The ids that found no target
    // are returned.
    ui::LanguageChange change;
    change.Step = ui::LanguageStep::Views;
    change.Language = name;
    syntax.LanguageChanged(change);
    return ApplyWindowTexts(WindowTextMap(), {&editor, &syntax},
                            [&name](const std::string& id) { return LookupTranslation(id, name); },
                            [](ui::Form& f) { f.Repaint(); });
  }
  // Looks widgets up by object name; the result is null when no such child exists.
  QPlainTextEdit* memo() { return window.findChild<QPlainTextEdit*>("Memo"); }
  template <class T = QAbstractButton>
  T* button(const char* name) {
    return window.findChild<T*>(name);
  }
};

TEST(EditorWindow, EveryMappedControlIsBuilt) {
  EditorWindows w;
  // Neither form name may be left unresolved, so every control the text map names for them must be
  // built.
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
  // Setting the text compiles it as if typed. After g40, the start point and two moves give 2
  // elements, and the memo counts as modified, which enables Save.
  memo->setPlainText("g40\nx0 y0\nx40\ny20");
  EXPECT_EQ(TFormaEditor::CompiledElementCount(), 2);
  EXPECT_TRUE(w.editor.Memo.Modified);
  EXPECT_TRUE(w.button<QPushButton>("SpeedButtonSave")->isEnabled());
  // With b0 on the move the text does not compile: the caption gains " ?" and Save is disabled.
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
    // Letters are sent with the upper-case key code a keyboard reports and the typed character as
    // text; Enter goes as Key_Return with "\r".
    const int key = c == '\n' ? int(Qt::Key_Return) : QChar(c).toUpper().unicode();
    const QString typed = c == '\n' ? QString("\r") : QString(QChar(c));
    // The focus widget is looked up again for each character.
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
  // Activating the window lets the memo's focus count as the application's focus widget, which is
  // asserted before typing.
  QApplication::setActiveWindow(&w.window);
  ASSERT_EQ(QApplication::focusWidget(), memo);
  Type(memo, "aaa\nbbb\nccc");
  EXPECT_EQ(memo->toPlainText().toStdString(), "aaa\nbbb\nccc");
  // The form's lines follow the widget, in the order typed.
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
  // With no panel or mode open, a single Escape closes the window.
  KeyClick(&w.window, Qt::Key_Escape);
  EXPECT_FALSE(w.window.isVisible());
  w.window.show();
  // The file menu's close action hides the window as well.
  w.window.findChild<QAction*>("PClose")->trigger();
  EXPECT_FALSE(w.window.isVisible());
}

TEST(EditorWindow, IsoButtonsWriteIntoTheIsoMemo) {
  EditorWindows w;
  w.window.resize(900, 600);
  w.window.show();
  w.editor.Memo.Lines = {"g40", "x0 y0", "x40"};
  w.editor.ActionAutoExecute();
  // G17 writes the compiled x40 as ISO text into MemoIso and shows it; Abort hides it again.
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
  // Repaint pushes the form's state to the widgets before the ISO memo's visibility is checked.
  w.editor.Repaint();
  auto* iso = w.window.findChild<QPlainTextEdit*>("MemoIso");
  ASSERT_TRUE(iso->isVisible());
  // Only the press is sent, to EditFocus. Each Escape undoes one thing: the first hides the ISO
  // memo, the second unchecks the zoom-window button and the third cancels the press by taking
  // PressPoint to MousePoint. Only the fourth closes the window.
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
  // A wheel notch of −120 over the canvas zooms in by 1.125.
  QWheelEvent wheel(QPointF(300, 300), canvas->mapToGlobal(QPointF(300, 300)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(canvas, &wheel);
  EXPECT_DOUBLE_EQ(w.editor.Scale, 1.125);
  auto* plus = w.button<QToolButton>("SpeedButtonWindowPlus");
  // Pressing the plus button arms the repeat, and 300 ms give three 1.25 steps on top of the
  // wheel's.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), plus->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(plus, &press);
  w.world.Platform.advance(300);
  EXPECT_DOUBLE_EQ(w.editor.Scale, 1.125 * 1.25 * 1.25 * 1.25);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), plus->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  // Release stops the repeat: another 300 ms change nothing, and the timer is left disarmed.
  QApplication::sendEvent(plus, &release);
  w.world.Platform.advance(300);
  EXPECT_DOUBLE_EQ(w.editor.Scale, 1.125 * 1.25 * 1.25 * 1.25);
  EXPECT_FALSE(w.world.Platform.timerArmed(w.editor.Timer));
  w.window.hide();
}

TEST(SyntaxWindow, TreesShowTheLanguageAndCopyALeaf) {
  EditorWindows w;
  // German shows only the German tree, which has 20 top-level groups; group headings are black and
  // their children red.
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
  // FullExpand opens the top level only, and FullCollapse closes it again.
  w.help.findChild<QAction*>("FullExpand")->trigger();
  EXPECT_TRUE(de->topLevelItem(0)->isExpanded());
  EXPECT_FALSE(de->topLevelItem(0)->child(0)->isExpanded());
  w.help.findChild<QAction*>("FullCollapse")->trigger();
  EXPECT_FALSE(de->topLevelItem(0)->isExpanded());
  QTreeWidgetItem* leaf = de->topLevelItem(0)->child(0)->child(0);
  // Double-clicking a leaf copies its text into Edit.
  emit de->itemDoubleClicked(leaf, 0);
  EXPECT_EQ(w.help.findChild<QLineEdit*>("Edit")->text(), "g40 / g41 / g42 / g81");
  EXPECT_EQ(w.help.findChild<QPushButton*>("ButtonClose")->text(), QString::fromUtf8("Schließen"));
  w.help.findChild<QPushButton*>("ButtonClose")->click();
  EXPECT_FALSE(w.help.isVisible());
}

// Renders both windows in English and in Russian; with ZARNO_GRAB_DIR set,
// the pictures are kept there.
TEST(EditorWindow, RendersOffscreenInEnglishAndRussian) {
  // One window pair serves both languages. Each pass ends by hiding its panels and collapsing the
  // tree, so the second pass starts with the same panels hidden.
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
    // Only a non-null picture is checked; files are written only when the variable is set.
    const QPixmap picture = w.window.grab();
    EXPECT_FALSE(picture.isNull());
    w.syntax.FullExpandClick();
    w.syntax.FullExpandClick();
    w.help.resize(480, 360);
    w.help.show();
    const QPixmap help = w.help.grab();
    EXPECT_FALSE(help.isNull());
    // Beyond the first pictures, this branch renders a fitted preview with the cursor over the
    // drawing, the ISO view of a second program and both menus popped up. Each menu is hidden
    // again after its grab.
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
    // Undoes what the pass opened, the ISO view included, whether or not pictures were saved.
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

// A pocket 100 × 60 with round islands, as the main window hands it over.
std::string IslandPocket(double islandRadius, int islands) {
  // Contour 1 is the wall, a rectangle from (0, 0) to (100, 60) with g41. Each island %n, with n
  // from 2, is a circle about (cx, 30) drawn as two half arcs of radius r between (cx − r, 30) and
  // (cx + r, 30).
  std::string text = "%1\ng41\nx0 y0\nx100 y0\nx100 y60\nx0 y60\nx0 y0\n";
  for (int i = 0; i < islands; ++i) {
    // One island sits at x 30; several sit at 30, 70, 110 and so on. Two islands of radius 8
    // therefore span x 22..38 and 62..78. std::to_string writes six decimals, as in x22.000000.
    const double cx = islands == 1 ? 30 : 30 + 40 * i, r = islandRadius;
    text += "%" + std::to_string(i + 2) + "\ng41\nx" + std::to_string(cx - r) + " y30\nx" + std::to_string(cx + r) +
            " y30 b-" + std::to_string(r) + "\nx" + std::to_string(cx - r) + " y30 b-" + std::to_string(r) + "\n";
  }
  return text;
}

// Opens the editor window in island mode and runs body while it is open
// after the first mouse move over the drawing has run the pocketing.
void OpenIslandMode(EditorWindows& w, const std::string& text, int contours, const std::function<void()>& body) {
  // Sets up island mode as the main window would. That means the program text, one ticked list
  // item "n : 1" per contour with the first selected, save, file and tools hidden, and Tag 1 on
  // the island box and its timer.
  w.editor.EditText = textfile::SplitLines(text);
  w.editor.CheckListBoxInsel.Clear();
  for (int n = 1; n <= contours; ++n) w.editor.CheckListBoxInsel.Add(std::to_string(n) + " : 1", true);
  w.editor.CheckListBoxInsel.ItemIndex = 0;
  w.editor.PanelSave.Visible = false;
  w.editor.PFile.Visible = false;
  w.editor.PTools.Visible = false;
  w.editor.GroupBoxInsel.Tag = 1;
  w.editor.TimerInsel.Tag = 1;
  // The callback runs while the modal window is open, so it must be registered before
  // EditGeometryText, which opens that window.
  w.world.Platform.expectModal([&w, body](ui::Form&) {
    w.window.resize(1000, 640);
    QWidget* canvas = w.window.canvas();
    QMouseEvent move(QEvent::MouseMove, QPointF(400, 300), canvas->mapToGlobal(QPointF(400, 300)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    // The move leaves the pocketing timer armed, and 100 ms of platform time run it before body.
    EXPECT_TRUE(w.world.Platform.timerArmed(w.editor.TimerInsel));
    w.world.Platform.advance(100);
    body();
  });
  w.editor.EditGeometryText(0);
}

// Saves the window's picture when ZARNO_GRAB_DIR is set, with the island
// panel moved to the right, off the drawing, as the user would.
void Grab(EditorWindows& w, const char* name) {
  // Placing the box 10 pixels from the right edge keeps it off the drawing in the picture; Repaint
  // passes the new Left to the widget.
  w.editor.GroupBoxInsel.Left = w.window.width() - w.editor.GroupBoxInsel.Width - 10;
  w.editor.Repaint();
  const QPixmap picture = w.window.grab();
  EXPECT_FALSE(picture.isNull());
  if (const char* dir = std::getenv("ZARNO_GRAB_DIR")) picture.save(QString(dir) + "/" + name + ".png");
}

// Opened for island pocketing, the editor shows the island panel and runs
// the pocketing as soon as it is shown, before the mouse has moved.
TEST(EditorWindow, IslandModeShowsThePanelAtOnce) {
  EditorWindows w;
  w.Language("English");
  w.editor.EditText = textfile::SplitLines(IslandPocket(8, 2));
  w.editor.CheckListBoxInsel.Clear();
  for (int n = 1; n <= 3; ++n) w.editor.CheckListBoxInsel.Add(std::to_string(n) + " : 1", true);
  w.editor.CheckListBoxInsel.ItemIndex = 0;
  w.editor.PanelSave.Visible = false;
  w.editor.PFile.Visible = false;
  w.editor.PTools.Visible = false;
  w.editor.GroupBoxInsel.Tag = 1;
  w.editor.TimerInsel.Tag = 1;
  bool ran = false;
  w.world.Platform.expectModal([&](ui::Form&) {
    ran = true;
    auto* box = w.window.findChild<QGroupBox*>("GroupBoxInsel");
    EXPECT_TRUE(box->isVisible());
    // The box's Tag is back to 0 once shown, and the box has become the front panel.
    EXPECT_EQ(w.editor.GroupBoxInsel.Tag, 0);
    EXPECT_EQ(w.editor.FrontPanel, &w.editor.GroupBoxInsel);
    EXPECT_TRUE(w.world.Platform.timerArmed(w.editor.TimerInsel));
    w.world.Platform.advance(100);
    EXPECT_NE(w.editor.GroupBoxInsel.Caption, "");
    EXPECT_NE(w.editor.GroupBoxInsel.Caption, "???");
    // A later mouse move changes nothing of the panel.
    QWidget* canvas = w.window.canvas();
    QMouseEvent move(QEvent::MouseMove, QPointF(400, 300), canvas->mapToGlobal(QPointF(400, 300)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // A move after the run neither hides the box nor arms another run.
    QApplication::sendEvent(canvas, &move);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(w.world.Platform.timerArmed(w.editor.TimerInsel));
  });
  w.editor.EditGeometryText(0);
  EXPECT_TRUE(ran);
}

TEST(EditorWindow, IslandPanelShowsTheRunAndForwardsItsControls) {
  EditorWindows w;
  // In Russian, the Qt box title mirrors the form caption and each Qt control mirrors its form
  // field. The select combo holds the form's items, the diameter combo starts at "d 10" among 15
  // entries and the list has one row per contour.
  w.Language("Russian");
  OpenIslandMode(w, IslandPocket(8, 2), 3, [&] {
    auto* box = w.window.findChild<QGroupBox*>("GroupBoxInsel");
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->title().toStdString(), w.editor.GroupBoxInsel.Caption);
    EXPECT_NE(w.editor.GroupBoxInsel.Caption, "???");
    EXPECT_TRUE(w.button<QPushButton>("ButtonInselSave")->isEnabled());
    auto* view = w.window.findChild<QComboBox*>("ComboBoxView");
    EXPECT_EQ(view->itemText(2), QString::fromUtf8("Отрезки"));
    auto* select = w.window.findChild<QComboBox*>("ComboBoxSelect");
    EXPECT_EQ(select->count(), static_cast<int>(w.editor.ComboBoxSelect.Items.size()));
    EXPECT_TRUE(select->isEnabled());
    auto* diameter = w.window.findChild<QComboBox*>("ComboBoxInsel_D");
    EXPECT_EQ(diameter->currentText(), "d 10");
    EXPECT_EQ(diameter->count(), 15);
    auto* list = w.window.findChild<QListWidget*>("CheckListBoxInsel");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->text(), "2 : 1");
    Grab(w, "editor_insel_all");

    // Unticking an island reaches the form and arms a run.
    list->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(w.editor.CheckListBoxInsel.Checked[2]);
    EXPECT_TRUE(w.world.Platform.timerArmed(w.editor.TimerInsel));
    // Ticking it again before the run leaves all three islands in.
    list->item(2)->setCheckState(Qt::Checked);
    w.world.Platform.advance(100);
    // A typed diameter, then Enter.
    diameter->setCurrentText("d 8");
    EXPECT_EQ(w.editor.ComboBoxInsel_D.Text, "d 8");
    EXPECT_TRUE(w.world.Platform.timerArmed(w.editor.TimerInsel));
    w.world.Platform.advance(100);
    // Enter in the combo's line edit arms a run of its own. After that run, the island form's tool
    // radius is 4, half of the 8 typed.
    diameter->lineEdit()->setFocus();
    KeyClick(diameter->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(w.world.Platform.timerArmed(w.editor.TimerInsel));
    w.world.Platform.advance(100);
    EXPECT_DOUBLE_EQ(w.insel.ToolRadius, 4);
    // The kind of the selected item.
    list->setCurrentRow(1);
    // One click moves row 2 from kind 1 to 2, and two more bring it back to 1.
    w.button<QPushButton>("SpeedButtonInselTyp")->click();
    EXPECT_EQ(list->item(1)->text(), "2 : 2");
    w.button<QPushButton>("SpeedButtonInselTyp")->click();
    w.button<QPushButton>("SpeedButtonInselTyp")->click();
    EXPECT_EQ(list->item(1)->text(), "2 : 1");
    // The diameter goes back to 10 before view 2 is chosen. After the run no offset elements are
    // kept, and the title still follows the caption.
    diameter->setCurrentText("d 10");
    emit view->activated(2);
    EXPECT_EQ(w.editor.ComboBoxView.ItemIndex, 2);
    w.world.Platform.advance(100);
    EXPECT_EQ(box->title().toStdString(), w.editor.GroupBoxInsel.Caption);
    EXPECT_EQ(w.insel.OffsetElements.Count(), 0);
    Grab(w, "editor_insel_segments");
    // "Обработать" ("Edit") shows everything again.
    w.button<QPushButton>("ButtonInselClick")->click();
    EXPECT_EQ(view->currentIndex(), 0);
    w.world.Platform.advance(100);
    // The edit button resets the view to 0, and the next run fills the offset elements again.
    EXPECT_GT(w.insel.OffsetElements.Count(), 0);
    w.button<QPushButton>("ButtonInselClose")->click();
  });
  // Closing from the panel hid the window; the same windows are then reused for the next modal
  // run.
  EXPECT_FALSE(w.window.isVisible());

  // An island whose offset reaches into the wall's: the offsets are drawn
  // and the caption says why there is no path.
  OpenIslandMode(w, IslandPocket(22, 1), 2, [&] {
    auto* box = w.window.findChild<QGroupBox*>("GroupBoxInsel");
    EXPECT_EQ(box->title().toStdString(), "??? " + w.settings.Messages.IslandOffsetsCross);
    EXPECT_FALSE(w.button<QPushButton>("ButtonInselSave")->isEnabled());
    EXPECT_GT(w.insel.OffsetElements.Count(), 0);
    Grab(w, "editor_insel_cross");
    // Every reason fits the box's title in every language.
    for (const char* language : {"English", "German", "Russian"})
      for (const char* id : {"900201", "900202", "900203", "900204"}) {
        // The ids are looked up directly, so every reason's translation is measured with the box's
        // own font, not only the one shown.
        const QString title = QString::fromStdString("??? " + LookupTranslation(id, language));
        EXPECT_LE(box->fontMetrics().horizontalAdvance(title) + 20, box->width()) << language << " " << id;
      }
    w.button<QPushButton>("ButtonInselClose")->click();
  });
}

}  // namespace editor_window_test
