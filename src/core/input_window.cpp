/*
 * Builds the Qt widgets of the one-line input dialog and keeps them in step with the TFormaInput
 * form they show. Text, caret and selection changes flow from the QLineEdit into the form's Edit
 * fields, with positions converted between the form's character counts and QString indices.
 * refresh pushes the form's texts, captions and width back into the widgets. Key presses on the
 * window and its controls go through the form's FormKeyDown, and Ok, Cancel, accept and reject all
 * end in the form's button handlers. The form gets a TextWidth measure in the edit's font, which
 * the destructor takes away again.
 */
#include "core/input_window.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/input_form.h"
#include "core/text.h"
#include "ui/qt/qt_keys.h"
#include "ui/qt/window_parts.h"

namespace {

constexpr int kBorderWidth = 5;
constexpr int kHeight = 140;

// Character position in a UTF-8 text → QString index.
int QtPosition(const std::string& text, int chars) {
  // A negative character position counts as 0; the character count becomes a byte offset, and that
  // offset becomes a QString index.
  return static_cast<int>(text::QtIndex(text, text::ByteIndex(text, static_cast<std::size_t>(std::max(chars, 0)))));
}

// QString index → character position.
int CharPosition(const QString& text, int qtIndex) {
  return static_cast<int>(text::CharCount(text.left(qtIndex).toStdString()));
}

}  // namespace

TFormaInputWindow::TFormaInputWindow(TFormaInput& form, QWidget* parent) : FormWindow(form, parent), Form(form) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(ui::qt::Tahoma(11));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kBorderWidth, kBorderWidth, kBorderWidth, kBorderWidth);
  layout->setSpacing(0);

  PanelInfo = new QLabel(this);
  PanelInfo->setObjectName("PanelInfo");
  PanelInfo->setFixedHeight(25);
  PanelInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  layout->addWidget(PanelInfo);

  Edit = new QLineEdit(this);
  Edit->setObjectName("Edit");
  Edit->setFont(ui::qt::Tahoma(16));
  Edit->setFixedHeight(27);
  layout->addWidget(Edit);
  layout->addStretch(1);

  Panel0 = new QWidget(this);
  Panel0->setObjectName("Panel0");
  Panel0->setFixedHeight(27);
  layout->addWidget(Panel0);
  ButtonOk = new QPushButton(Panel0);
  ButtonOk->setObjectName("ButtonOk");
  // Without auto-default a focused button does not take Enter itself, so Enter reaches FormKeyDown
  // through the event filter.
  ButtonOk->setAutoDefault(false);
  ButtonCancel = new QPushButton(Panel0);
  ButtonCancel->setObjectName("ButtonCancel");
  ButtonCancel->setAutoDefault(false);

  setMinimumWidth(TFormaInput::MinWidth);
  setMaximumWidth(TFormaInput::MaxWidth);
  setFixedHeight(kHeight);
  resize(Form.Width, kHeight);

  // The window previews every key, whichever control has the focus.
  for (QObject* o : {static_cast<QObject*>(this), static_cast<QObject*>(Edit), static_cast<QObject*>(ButtonOk),
                     static_cast<QObject*>(ButtonCancel)})
    o->installEventFilter(this);
  // Panel0 is watched for its resizes, which lay out its two buttons by hand.
  Panel0->installEventFilter(this);

  // The measure captures this window; the destructor clears it so the form keeps no measure bound
  // to a destroyed window.
  Form.TextWidth = [this](const std::string& s) {
    return QFontMetrics(Edit->font()).horizontalAdvance(QString::fromStdString(s));
  };

  // Each edit change is copied into the form at once, so InputText reads the latest text; refresh
  // blocks these signals while it writes the text back.
  connect(Edit, &QLineEdit::textChanged, this, [this](const QString& t) { Form.Edit.Text = t.toStdString(); });
  connect(Edit, &QLineEdit::cursorPositionChanged, this, [this] { reportSelection(); });
  connect(Edit, &QLineEdit::selectionChanged, this, [this] { reportSelection(); });
  connect(ButtonOk, &QPushButton::clicked, this, [this] { Form.ButtonOkClick(); });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { Form.ButtonCancelClick(); });
  publishControls();
}

TFormaInputWindow::~TFormaInputWindow() { Form.TextWidth = nullptr; }

void TFormaInputWindow::refresh() {
  setWindowTitle(QString::fromStdString(Form.Title()));
  PanelInfo->setText(QString::fromStdString(Form.PanelInfo.Caption));
  {
    // Setting the text moves the caret; the form's caret must stay.
    QSignalBlocker block(Edit);
    const QString text = QString::fromStdString(Form.Edit.Text);
    if (Edit->text() != text) Edit->setText(text);
  }
  const auto& texts = Form.Texts;
  if (auto it = texts.find("Edit"); it != texts.end()) Edit->setToolTip(QString::fromStdString(it->second.Hint));
  if (auto it = texts.find("ButtonOk"); it != texts.end())
    ButtonOk->setText(QString::fromStdString(it->second.Caption));
  if (auto it = texts.find("ButtonCancel"); it != texts.end())
    ButtonCancel->setText(QString::fromStdString(it->second.Caption));
  // resizeEvent writes the new width back into Form.Width, so the window and the form agree
  // afterwards.
  if (width() != Form.Width) resize(Form.Width, kHeight);
}

bool TFormaInputWindow::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Edit->setFocus();
  return FormWindow::event(e);
}

void TFormaInputWindow::showEvent(QShowEvent* e) {
  // The texts and width are set before centring, so the window is centred at its final size.
  refresh();
  ui::qt::CenterOnScreen(this);
  FormWindow::showEvent(e);
}

void TFormaInputWindow::setVisible(bool visible) {
  FormWindow::setVisible(visible);
  if (!visible) return;
  // Showing a dialog hands the focus to its first control as if by Tab,
  // which would select the whole text: the caret is placed after that.
  Edit->setFocus();
  placeCaret();
}

void TFormaInputWindow::resizeEvent(QResizeEvent* e) {
  FormWindow::resizeEvent(e);
  // The layout has already given the edit its new width.
  Form.Width = width();
  Form.Edit.Width = Edit->width();
}

bool TFormaInputWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Panel0 && e->type() == QEvent::Resize) {
    layoutButtons();
    return false;
  }
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    int key = ui::qt::VirtualKey(k->key(), k->modifiers());
    if (key == ui::VK_NONE) return false;
    Form.FormKeyDown(key);
    // Only a key that FormKeyDown zeroed (Enter, Esc) is consumed; letters pass on to the edit.
    return key == 0;
  }
  return FormWindow::eventFilter(watched, e);
}

void TFormaInputWindow::accept() { Form.ButtonOkClick(); }

// Closing the window cancels through the form just as the Cancel button does.
void TFormaInputWindow::reject() { Form.ButtonCancelClick(); }

void TFormaInputWindow::placeCaret() {
  // The blocker keeps cursor and selection signals from writing a half-placed caret back into the
  // form through reportSelection.
  QSignalBlocker block(Edit);
  const std::string& text = Form.Edit.Text;
  const int start = QtPosition(text, Form.Edit.SelStart);
  if (Form.Edit.SelLength > 0)
    Edit->setSelection(start, QtPosition(text, Form.Edit.SelStart + Form.Edit.SelLength) - start);
  else
    Edit->setCursorPosition(start);
}

void TFormaInputWindow::reportSelection() {
  const QString text = Edit->text();
  if (Edit->hasSelectedText()) {
    const int start = Edit->selectionStart();
    // The end is the start plus the selected length in QString units, and both ends are then
    // converted to character counts.
    const int end = start + static_cast<int>(Edit->selectedText().size());
    Form.Edit.SelStart = CharPosition(text, start);
    Form.Edit.SelLength = CharPosition(text, end) - Form.Edit.SelStart;
  } else {
    Form.Edit.SelStart = CharPosition(text, Edit->cursorPosition());
    Form.Edit.SelLength = 0;
  }
}

void TFormaInputWindow::layoutButtons() {
  Form.Panel0.Width = Panel0->width();
  Form.Panel0Resize();
  // Panel0Resize gives a negative width for a panel under 10 pixels wide (with no border, 8 / 2 -
  // 0 - 5 = -1), which becomes 0 here.
  const int w = std::max(Form.ButtonOk.Width, 0);
  const int h = Panel0->height();
  ButtonOk->setGeometry(0, 0, w, h);
  // Cancel sits flush with the right edge, which leaves the gap between the two buttons.
  ButtonCancel->setGeometry(Panel0->width() - w, 0, w, h);
}
