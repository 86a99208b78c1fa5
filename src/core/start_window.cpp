/*
 * Shows the TFormaStart dialog in Qt: it builds an editable combo box and an "Ok" button, and
 * mirrors what the user picks or types into the form's ComboBoxStart text and item index. Each
 * showing reloads the items and index from the form and centres the window on its screen. Closing,
 * whether by the close box or Esc, runs the form's FormClose before the base close handling.
 */
#include "core/start_window.h"

#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/start_form.h"

TFormaStartWindow::TFormaStartWindow(TFormaStart& form, QWidget* parent)
    : FormWindow(form, parent), Form(form) {
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  ComboBoxStart = new QComboBox(this);
  ComboBoxStart->setObjectName("ComboBoxStart");
  ComboBoxStart->setEditable(true);
  // Typed text never becomes an item, so the form's ItemIndex stays one of its items or -1.
  ComboBoxStart->setInsertPolicy(QComboBox::NoInsert);
  layout->addWidget(ComboBoxStart);
  auto* ButtonStart = new QPushButton("Ok", this);
  ButtonStart->setObjectName("ButtonStart");
  ButtonStart->setDefault(true);
  layout->addWidget(ButtonStart);
  resize(260, 90);

  // What the user typed selects an item only when it names one.
  connect(ComboBoxStart, &QComboBox::editTextChanged, this, [this](const QString& text) {
    Form.ComboBoxStart.Text = text.toStdString();
    // findText gives -1 for text that names no item exactly, e.g. "Engl", so a partial word leaves
    // no language selected.
    Form.ComboBoxStart.ItemIndex = ComboBoxStart->findText(text, Qt::MatchExactly);
  });
  connect(ComboBoxStart, &QComboBox::currentIndexChanged, this, [this](int index) {
    // A -1 is not stored here: only the edit-text handler clears the selection.
    if (index >= 0) Form.ComboBoxStart.ItemIndex = index;
  });
  connect(ButtonStart, &QPushButton::clicked, this, [this] { Form.ButtonStartClick(); });
}

void TFormaStartWindow::refresh() {
  // Without the blocker, clear() and the refill would fire the handlers above and overwrite the
  // form's text and index with transient values.
  QSignalBlocker block(ComboBoxStart);
  ComboBoxStart->clear();
  for (const auto& item : Form.ComboBoxStart.Items) ComboBoxStart->addItem(QString::fromStdString(item));
  // An ItemIndex of -1 shows no item selected.
  ComboBoxStart->setCurrentIndex(Form.ComboBoxStart.ItemIndex);
}

void TFormaStartWindow::showEvent(QShowEvent* e) {
  refresh();
  if (QScreen* screen = this->screen()) move(screen->geometry().center() - rect().center());
  FormWindow::showEvent(e);
}

void TFormaStartWindow::closeEvent(QCloseEvent* e) {
  // Runs before the base handler, so with Tag still 0 the application is told to terminate while
  // the window closes.
  Form.FormClose();
  FormWindow::closeEvent(e);
}

void TFormaStartWindow::reject() {
  // Esc closes the dialog like its close box.
  close();
}
