/*
 * Builds the Qt window for TFormaManager: a history box with the folder button, a panel with the
 * two filter fields, the type box and the read-only count, then the file list, a progress bar and
 * a pop-up menu. Signals and events from the widgets become calls of the form's handlers, mostly
 * through run. refresh then copies the form's state back onto the widgets: panel enabled, list
 * names and row, font size, hourglass, progress and the focus request. The form holds all the
 * state; the window only mirrors it and reports what the user does.
 */
#include "core/manager_window.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/manager_form.h"
#include "ui/qt/binder.h"

TFormaManagerWindow::TFormaManagerWindow(TFormaManager& form, QWidget* parent) : FormWindow(form, parent), Form(form) {
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setMinimumSize(TFormaManager::MinWidth, TFormaManager::MinHeight);
  setFont(ui::qt::Tahoma(13));
  setMouseTracking(true);
  ui::qt::Binder& b = binder();
  b.addHandlers(form, TFormaManager::Handlers());

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);
  auto* top = new QHBoxLayout;
  ComboBoxDirctory = b.comboBox(this, "ComboBoxDirctory", &form.ComboBoxDirctory);
  ComboBoxDirctory->setMaxVisibleItems(20);
  ComboBoxDirctory->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  ComboBoxDirctory->setMinimumContentsLength(20);
  // The drop-down list is watched so that its showing and hiding reach the form as drop-down and
  // close-up in eventFilter.
  ComboBoxDirctory->view()->installEventFilter(this);
  top->addWidget(ComboBoxDirctory, 1);
  top->addWidget(b.pushButton(this, "ButtonDirectory", &form.ButtonDirectory, "Дерево папок"));
  outer->addLayout(top);

  Panel = b.panel(this, "Panel", form.Panel, false);
  auto* fields = new QGridLayout(Panel);
  fields->setContentsMargins(0, 0, 0, 0);
  int column = 0;
  // Each filter field gets a label above it and a column stretched 3, so after this loop column is
  // 2 for the type box and then 3 for the count.
  for (auto [name, state, stretch] : {std::tuple{"LabelEditTrue", &form.LabelEditTrue, 3},
                                      std::tuple{"LabelEditFalse", &form.LabelEditFalse, 3}}) {
    QLineEdit* edit = b.edit(Panel, name, state);
    fields->addWidget(b.labelFor(Panel, edit), 0, column);
    fields->addWidget(edit, 1, column);
    fields->setColumnStretch(column++, stretch);
    // textEdited is emitted only for the user's edits, not for text set by code, so a refresh that
    // writes the fields does not run the filter again.
    b.on(edit, &QLineEdit::textEdited, [this] { Form.ActionSelectExecute(); });
  }
  auto* labelExt = new QLabel("Тип", Panel);
  b.bind("LabelExt", labelExt);
  fields->addWidget(labelExt, 0, column);
  QComboBox* ext = b.comboBox(Panel, "ComboBoxExt", &form.ComboBoxExt);
  // The buddy passes the label's mnemonic focus on to the type box.
  labelExt->setBuddy(ext);
  fields->addWidget(ext, 1, column++);
  QLineEdit* count = b.edit(Panel, "LabelEditCount", &form.LabelEditCount);
  count->setReadOnly(true);
  count->setMaximumWidth(110);
  fields->addWidget(b.labelFor(Panel, count), 0, column);
  fields->addWidget(count, 1, column);
  outer->addWidget(Panel);

  ListBox = new QListWidget(this);
  b.bind("ListBox", ListBox);
  ListBox->setUniformItemSizes(true);
  ListBox->setContextMenuPolicy(Qt::CustomContextMenu);
  // The viewport, not the list itself, receives the mouse presses and wheel turns that eventFilter
  // handles.
  ListBox->viewport()->installEventFilter(this);
  outer->addWidget(ListBox, 1);
  connect(ListBox, &QListWidget::currentRowChanged, this, [this](int row) {
    // A row change is taken as the user's choice only while the binder is not showing the form's
    // state, so the row that refresh sets is not written back.
    if (!binder().isShowing()) Form.ListBox.ItemIndex = row;
  });
  b.on(ListBox, &QListWidget::itemDoubleClicked, [this] { Form.ListBoxDblClick(); });

  ProgressBar = new QProgressBar(this);
  b.bind("ProgressBar", ProgressBar);
  outer->addWidget(ProgressBar);

  PopupMenu = b.menu(this, "PopupMenu", nullptr);
  PopupMenu->addAction(b.action("FileOpen", &form.FileOpen, "Открыть файл"));
  PopupMenu->addAction(b.action("DirectFiles", &form.DirectFiles, "Показать папку"));
  PopupMenu->addSeparator();
  PopupMenu->addAction(b.action("ClientAdd", &form.ClientAdd, "Создать список клиентов"));
  PopupMenu->addAction(b.action("ClientClear", &form.ClientClear, "Удалить список клиентов"));
  connect(ListBox, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The form enables the items first, so the menu opens with states that match the list.
    run([this] { Form.PopupMenuPopup(); });
    PopupMenu->popup(ListBox->viewport()->mapToGlobal(at));
  });

  b.previewKeys([this](int& key) { Form.FormKeyDown(key); });
  b.watchKeysOfEveryControl();
  publishControls();
  // Created hidden and without a size; the first show gives it its least size.
  resize(0, 0);
  refresh();
}

void TFormaManagerWindow::refresh() {
  binder().refresh([this] {
    Panel->setEnabled(Form.Panel.Enabled);
    // The widget is rebuilt only when the names differ, because clear and addItems drop the
    // current row and the scroll position.
    if (shownItems_ != Form.ListBox.Items) {
      shownItems_ = Form.ListBox.Items;
      QStringList names;
      names.reserve(static_cast<int>(shownItems_.size()));
      for (const std::string& name : shownItems_) names << QString::fromStdString(name);
      ListBox->clear();
      ListBox->addItems(names);
    }
    // After a rebuild the current row is -1, so the form's row is set again here.
    if (ListBox->currentRow() != Form.ListBox.ItemIndex) ListBox->setCurrentRow(Form.ListBox.ItemIndex);
    ListBox->setVisible(Form.ListBox.Visible);
    // pixelSize is -1 for a font set in points, so the first refresh always applies the form's
    // size.
    if (ListBox->font().pixelSize() != Form.ListBoxFontSize) {
      QFont font = ListBox->font();
      font.setPixelSize(Form.ListBoxFontSize);
      ListBox->setFont(font);
    }
    if (Form.Hourglass)
      ListBox->setCursor(Qt::WaitCursor);
    else
      ListBox->unsetCursor();
    ProgressBar->setRange(Form.ProgressBar.Min, Form.ProgressBar.Max);
    ProgressBar->setValue(Form.ProgressBar.Position);
    ProgressBar->setVisible(Form.ProgressBar.Visible);
    // The request stays set while the list is hidden and is served by a later refresh.
    if (Form.ListFocusRequest && ListBox->isVisible()) {
      Form.ListFocusRequest = false;
      ListBox->setFocus();
    }
  });
}

void TFormaManagerWindow::showEvent(QShowEvent* e) {
  // A window still below its least size, as after resize(0, 0), grows to it before it is centred.
  if (width() < TFormaManager::MinWidth || height() < TFormaManager::MinHeight)
    resize(TFormaManager::MinWidth, TFormaManager::MinHeight);
  centerOnFirstShow();
  FormWindow::showEvent(e);
}

void TFormaManagerWindow::closeEvent(QCloseEvent* e) {
  run([this] { Form.FormClose(); });
  FormWindow::closeEvent(e);
}

void TFormaManagerWindow::mouseMoveEvent(QMouseEvent* e) {
  // Mouse tracking delivers moves without a pressed button; they reach the form only while the
  // list is hidden.
  if (!Form.ListBox.Visible) run([this] { Form.FormMouseMove(); });
  FormWindow::mouseMoveEvent(e);
}

bool TFormaManagerWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == ComboBoxDirctory->view()) {
    if (e->type() == QEvent::Show) run([this] { Form.ComboBoxDirctoryDropDown(); });
    if (e->type() == QEvent::Hide) run([this] { Form.ComboBoxDirctoryCloseUp(); });
  } else if (watched == ListBox->viewport()) {
    if (e->type() == QEvent::MouseButtonPress) run([this] { Form.ListBoxMouseDown(); });
    if (e->type() == QEvent::Wheel) {
      auto* wheel = static_cast<QWheelEvent*>(e);
      // Only a vertical turn with Ctrl held is taken; a positive y delta is a turn away from the
      // user, which the form gets as Forward.
      if ((wheel->modifiers() & Qt::ControlModifier) && wheel->angleDelta().y() != 0) {
        run([this, wheel] { Form.ListBoxMouseWheel(true, wheel->angleDelta().y() > 0); });
        // Consuming the event keeps the list from also scrolling.
        return true;
      }
    }
  }
  return FormWindow::eventFilter(watched, e);
}
