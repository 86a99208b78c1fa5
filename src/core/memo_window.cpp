/*
 * Qt window for TFormaMemo: a plain text editor that fills the window above a 30-pixel strip
 * holding Save and Close. Typing splits the text into the form's lines and marks it modified.
 * refresh writes the form's lines back only when they differ, with Loading set so that write is
 * not taken for typing. Showing, hiding, losing activation, strip resizes, clicks and Ctrl+wheel
 * over the memo go to the form's handlers. The strip has no layout: PlaceButtons sets the buttons
 * at the widths that PanelResize computes.
 */
#include "core/memo_window.h"

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/memo_form.h"
#include "core/textfile.h"
#include "ui/qt/binder.h"

TFormaMemoWindow::TFormaMemoWindow(TFormaMemo& form, QWidget* parent) : FormWindow(form, parent), Form(form) {
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setMinimumSize(TFormaMemo::MinWidth, TFormaMemo::MinHeight);
  ui::qt::Binder& b = binder();
  b.addHandlers(form, TFormaMemo::Handlers());

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName("Memo");
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo->viewport()->installEventFilter(this);
  layout->addWidget(Memo, 1);
  connect(Memo, &QPlainTextEdit::textChanged, this, [this] {
    // Text written by refresh is not the user's and must not set Modified, which would enable
    // Save.
    if (Loading) return;
    Form.Memo.Lines = textfile::SplitLines(Memo->toPlainText().toStdString());
    Form.Memo.Modified = true;
  });

  Panel = b.panel(this, "Panel", form.Panel, false);
  Panel->setFixedHeight(30);
  // The strip has no layout, so its resizes are watched in order to place the buttons again.
  Panel->installEventFilter(this);
  layout->addWidget(Panel);
  ButtonSave = b.pushButton(Panel, "ButtonSave", &form.ButtonSave, "Сохранить");
  ButtonClose = b.pushButton(Panel, "ButtonClose", &form.ButtonClose, "Закрыть");

  b.previewKeys([this](int& key) { Form.FormKeyDown(key); });
  b.watchKeysOfEveryControl();
  publishControls();
  // Created hidden and without a size; the first show gives it its least size.
  resize(0, 0);
  refresh();
}

void TFormaMemoWindow::refresh() {
  binder().refresh([this] {
    // Both texts are compared after the same split and join, so text that differs only in what the
    // split and join remove is not rewritten; setPlainText would move the cursor to the start.
    const std::string shown = textfile::JoinLines(textfile::SplitLines(Memo->toPlainText().toStdString()));
    if (shown != textfile::JoinLines(Form.Memo.Lines)) {
      Loading = true;
      Memo->setPlainText(QString::fromStdString(textfile::JoinLines(Form.Memo.Lines)));
      Loading = false;
    }
    Memo->setReadOnly(!Form.Memo.Enabled);
    if (Memo->font().pointSize() != Form.MemoFontSize) {
      QFont font = Memo->font();
      font.setPointSize(Form.MemoFontSize);
      Memo->setFont(font);
    }
    if (Form.MemoFocusRequest && isVisible()) {
      Form.MemoFocusRequest = false;
      Memo->setFocus();
    }
    PlaceButtons();
  });
}

void TFormaMemoWindow::PlaceButtons() {
  const int h = Panel->height();
  ButtonSave->setGeometry(0, 0, Form.ButtonSaveWidth, h);
  // Close is aligned to the right edge: on a 361-pixel strip each button is 180 wide, so Close
  // starts at 181 and one pixel stays free between them.
  ButtonClose->setGeometry(Panel->width() - Form.ButtonCloseWidth, 0, Form.ButtonCloseWidth, h);
}

void TFormaMemoWindow::showEvent(QShowEvent* e) {
  if (width() < TFormaMemo::MinWidth || height() < TFormaMemo::MinHeight)
    resize(TFormaMemo::MinWidth, TFormaMemo::MinHeight);
  centerOnFirstShow();
  run([this] { Form.FormShow(); });
  FormWindow::showEvent(e);
}

void TFormaMemoWindow::hideEvent(QHideEvent* e) {
  run([this] { Form.FormHide(); });
  FormWindow::hideEvent(e);
}

void TFormaMemoWindow::changeEvent(QEvent* e) {
  // ActivationChange is sent both when the window gains and when it loses activation; only a loss
  // while the window is shown is reported.
  if (e->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
    run([this] { Form.FormDeactivate(); });
  FormWindow::changeEvent(e);
}

bool TFormaMemoWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Panel && e->type() == QEvent::Resize) {
    // PanelResize computes from the form's width, so the size is copied first, and the buttons are
    // placed at once instead of at the next refresh.
    Form.Panel.Width = Panel->width();
    Form.Panel.Height = Panel->height();
    Form.PanelResize();
    PlaceButtons();
  } else if (watched == Memo->viewport() && e->type() == QEvent::MouseButtonRelease) {
    run([this] { Form.MemoClick(); });
  } else if (watched == Memo->viewport() && e->type() == QEvent::Wheel) {
    auto* wheel = static_cast<QWheelEvent*>(e);
    if (wheel->modifiers() & Qt::ControlModifier) {
      run([this, delta = wheel->angleDelta().y()] { Form.MemoMouseWheel(delta); });
      // Consuming the event keeps the memo from scrolling while the font size changes.
      return true;
    }
  }
  return FormWindow::eventFilter(watched, e);
}
