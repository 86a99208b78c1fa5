#include "ncoutput/stringgrid_window.h"

#include <QAbstractTableModel>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "ncoutput/stringgrid_form.h"
#include "ui/colors.h"
#include "ui/qt/qt_colors.h"
#include "ui/qt/qt_keys.h"
#include "ui/qt/window_parts.h"

namespace {

constexpr int kBorderWidth = 4;
constexpr int kButtonSize = 28;
// Cell texts stand this far right of and below the cell's corner.
constexpr int kTextLeft = 6;
constexpr int kTextTop = 2;

QString Text(const std::string& s) { return QString::fromStdString(s); }

void DrawCellText(QPainter& p, const QRect& cell, const QString& s) {
  p.drawText(cell.adjusted(kTextLeft, kTextTop, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, s);
}

}  // namespace

// The rows of a form's string grid below its fixed rows; the titles come from
// row 0 of Titles (the table's own for the table and the recycle bin).
class ProcessGridModel : public QAbstractTableModel {
public:
  ProcessGridModel(const TFormaStringGrid& form, ui::StringGrid& grid, const ui::StringGrid* titles, QObject* parent)
      : QAbstractTableModel(parent), form_(form), grid_(grid), titles_(titles) {}

  // Called with (column, row) in grid cells and the typed text.
  std::function<void(int, int, const std::string&)> OnSet;

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : std::max(grid_.RowCount - grid_.FixedRows, 0);
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : grid_.ColCount; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const int row = index.row() + grid_.FixedRows;
    if (!grid_.ValidCell(index.column(), row)) return {};
    if (role == Qt::DisplayRole) return Text(form_.ShownCellText(grid_, index.column(), row));
    if (role == Qt::EditRole)
      return Text(grid_.Cells[static_cast<std::size_t>(index.column())][static_cast<std::size_t>(row)]);
    return {};
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::EditRole || !OnSet || !index.isValid()) return false;
    OnSet(index.column(), index.row() + grid_.FixedRows, value.toString().toStdString());
    emit dataChanged(index, index);
    return true;
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (OnSet && index.column() >= grid_.FixedCols) f |= Qt::ItemIsEditable;
    return f;
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !titles_) return {};
    return Text(form_.ShownCellText(*titles_, section, 0));
  }
  // The form's cells changed: a reset only when the counts did, so that an
  // open cell editor survives.
  void cellsChanged() {
    if (rowCount() != shownRows_ || columnCount() != shownColumns_) {
      beginResetModel();
      shownRows_ = rowCount();
      shownColumns_ = columnCount();
      endResetModel();
      return;
    }
    if (shownRows_ > 0 && shownColumns_ > 0) emit dataChanged(index(0, 0), index(shownRows_ - 1, shownColumns_ - 1));
    if (shownColumns_ > 0) emit headerDataChanged(Qt::Horizontal, 0, shownColumns_ - 1);
  }
  const ui::StringGrid& grid() const { return grid_; }

private:
  const TFormaStringGrid& form_;
  ui::StringGrid& grid_;
  const ui::StringGrid* titles_;
  int shownRows_ = -1;
  int shownColumns_ = -1;
};

namespace {

// The title row: the titles in maroon on the fixed cells' colour.
class TitleHeader : public QHeaderView {
public:
  explicit TitleHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
  void paintSection(QPainter* p, const QRect& rect, int section) const override {
    p->save();
    p->fillRect(rect, palette().button());
    p->setPen(palette().mid().color());
    p->drawLine(rect.topRight(), rect.bottomRight());
    p->drawLine(rect.bottomLeft(), rect.bottomRight());
    p->setPen(ui::qt::ToQColor(ui::clMaroon));
    DrawCellText(*p, rect, model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString());
    p->restore();
  }
};

// Fills each cell and writes its trimmed text. The process table colours its
// columns by their role; rows inside the row selection are highlighted.
class CellPainter : public QStyledItemDelegate {
public:
  CellPainter(TFormaStringGrid& form, const ui::StringGrid& grid, QObject* parent)
      : QStyledItemDelegate(parent), form_(form), grid_(grid) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QPalette& pal = option.palette;
    const int row = index.row() + grid_.FixedRows;
    const bool table = &grid_ == &form_.StringGrid;
    const bool fixed = index.column() < grid_.FixedCols;
    bool highlighted = false;
    QBrush fill = fixed ? pal.button() : pal.base();
    if (table && form_.RowSelectMode && row >= form_.SelectionTop && row <= form_.SelectionBottom) {
      highlighted = true;
    } else if (table) {
      fill = form_.CellBackground(index.column(), row) == TFormaStringGrid::CellColour::Window ? pal.base()
                                                                                                 : pal.button();
    } else if (!fixed && (option.state & QStyle::State_Selected)) {
      highlighted = true;
    }
    p->save();
    p->fillRect(option.rect, highlighted ? pal.highlight() : fill);
    p->setPen(highlighted ? pal.highlightedText().color() : pal.text().color());
    DrawCellText(*p, option.rect, index.data().toString());
    if (table && !highlighted && (option.state & QStyle::State_HasFocus)) {
      p->setPen(QPen(pal.text().color(), 1, Qt::DotLine));
      p->drawRect(option.rect.adjusted(1, 1, -2, -2));
    }
    p->restore();
  }
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (&grid_ == &form_.StringGrid) form_.StringGridGetEditText();
    return QStyledItemDelegate::createEditor(parent, option, index);
  }
  // An open cell editor takes the cell's text once, when it opens: the
  // window's refreshes while the user types must not put the old value back.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (editor->property(kEditorFilled).toBool()) return;
    editor->setProperty(kEditorFilled, true);
    QStyledItemDelegate::setEditorData(editor, index);
  }

private:
  static constexpr const char* kEditorFilled = "zarnoEditorFilled";

public:

private:
  TFormaStringGrid& form_;
  const ui::StringGrid& grid_;
};

// A grid whose cells are edited as in every grid editor: typing into a
// selected cell replaces its value (the editor opens with it selected), F2
// and a double click edit at the end of the value.
class CellGrid : public QTableView {
public:
  using QTableView::QTableView;

protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
    if (!QTableView::edit(index, trigger, event)) return false;
    if (trigger == DoubleClicked || trigger == EditKeyPressed)
      if (auto* line = qobject_cast<QLineEdit*>(indexWidget(index))) {
        line->deselect();
        line->end(false);
      }
    return true;
  }
};

}  // namespace

// ---- Building the controls ----

QWidget* TFormaStringGridWindow::button(QWidget* parent, const char* name, ui::Action& state, const QString& glyph,
                                        bool checkable, const char* design) {
  return binder().button(parent, name, &state, glyph, kButtonSize, design,
                         checkable ? ui::qt::Check::Auto : ui::qt::Check::None);
}

QWidget* TFormaStringGridWindow::comboBox(QWidget* parent, const char* name, ui::ComboBox& state, const char* hint) {
  QComboBox* c = binder().comboBox(parent, name, &state, true);
  c->setToolTip(QString::fromUtf8(hint));
  c->setMinimumContentsLength(5);
  return c;
}

QWidget* TFormaStringGridWindow::edit(QWidget* parent, const char* name, ui::Edit& state, const char* hint) {
  QLineEdit* e = binder().edit(parent, name, &state);
  e->setToolTip(QString::fromUtf8(hint));
  return e;
}

QTableView* TFormaStringGridWindow::grid(QWidget* parent, const char* name, ui::StringGrid& state, bool editable,
                                         bool titles) {
  const ui::StringGrid* titleRow = nullptr;
  if (titles) titleRow = &state == &Form.StringGridAbort ? &Form.StringGrid : &state;
  auto* model = new ProcessGridModel(Form, state, titleRow, this);
  auto* view = new CellGrid(parent);
  view->setModel(model);
  view->setHorizontalHeader(new TitleHeader(view));
  view->setItemDelegate(new CellPainter(Form, state, view));
  view->verticalHeader()->hide();
  view->verticalHeader()->setMinimumSectionSize(4);
  view->verticalHeader()->setDefaultSectionSize(state.DefaultRowHeight);
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->horizontalHeader()->setFixedHeight(state.DefaultRowHeight);
  view->horizontalHeader()->setMinimumSectionSize(0);
  view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  view->horizontalHeader()->setHighlightSections(false);
  view->horizontalHeader()->setVisible(titles);
  view->setCornerButtonEnabled(false);
  view->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                       QAbstractItemView::AnyKeyPressed
                                 : QAbstractItemView::NoEditTriggers);
  if (editable)
    model->OnSet = [this, &state](int col, int row, const std::string& text) {
      if (&state == &Form.StringGrid) {
        Form.StringGridSetEditText(col, row, text);
      } else if (state.ValidCell(col, row)) {
        state.Cells[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)] = text;
        // The designation table's tag says whether it is filled, not edited.
        if (&state == &Form.StringGridLang) Form.StringGridLangEdited();
        if (&state != &Form.StringGridModif) state.Tag = 1;
      }
    };
  binder().grid(view, name, state);
  Models[view] = model;
  return view;
}

TFormaStringGridWindow::TFormaStringGridWindow(TFormaStringGrid& form, QWidget* parent)
    : FormWindow(form, parent), Form(form) {
  binder().addHandlers(form, TFormaStringGrid::Handlers());
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setMinimumSize(800, 480);
  resize(800, 480);

  // ---- Main menu ----
  menuBar()->addAction(binder().action("PMuster", &form.PMuster, "Шаблоны"));
  menuBar()->addAction(binder().action("PTool", &form.PTool, "Инструменты"));
  menuBar()->addAction(binder().action("PProgram", &form.PProgram, "Программа"));
  QMenu* post = binder().menu(this, "Postprocessor", &form.Postprocessor, "Постпроцессор");
  auto* posts = new QActionGroup(this);
  posts->setExclusive(true);
  for (const auto& item : ProgramPanel::PostProcessorItems) {
    QAction* a = binder().action(item.Name, &(form.*item.Item), item.Caption, "", ui::qt::Check::Auto);
    posts->addAction(a);
    post->addAction(a);
  }
  menuBar()->addMenu(post);
  menuBar()->addAction(binder().action("PAbort", &form.PAbort, "<<<"));

  // ---- Pop-up menu of the table ----
  PopupMenu = binder().menu(this, "PopupMenu", nullptr);
  QMenu* table = binder().menu(PopupMenu, "Table", &form.Table, "Таблица");
  table->addAction(binder().action("InsertRows", &form.InsertRows, "Вставить пустую строку", "F3"));
  table->addAction(binder().action("ClearRows", &form.ClearRows, "Очистить строку"));
  table->addAction(binder().action("ClearCols", &form.ClearCols, "Очистить столбец"));
  table->addSeparator();
  table->addAction(binder().action("ActionDeleteRow", &form.ActionDeleteRow, "Удалить строку", "Del"));
  table->addAction(binder().action("DeleteObjRowsAll", &form.DeleteObjRowsAll, "Удалить все"));
  table->addSeparator();
  table->addAction(binder().action("DeleteObjRowsAbort", &form.DeleteObjRowsAbort, "Корзина"));
  PopupMenu->addMenu(table);
  PopupMenu->addSeparator();
  PopupMenu->addAction(binder().action("ProcessCopy", &form.ProcessCopy, "Копировать", "Alt+C"));
  PopupMenu->addAction(binder().action("ProcessCopyDelete", &form.ProcessCopyDelete, "Вырезать", "Alt+X"));
  PopupMenu->addAction(binder().action("ProcessPaste", &form.ProcessPaste, "Вставить", "Alt+V"));
  PopupMenu->addSeparator();
  QMenu* select = binder().menu(PopupMenu, "ProcessSelect", &form.ProcessSelect, "Выбрать");
  select->addAction(binder().action("ActionParameterGeom", &form.ActionParameterGeom, "Геометрия", "F2"));
  select->addAction(binder().action("ActionParameterTool", &form.ActionParameterTool, "Инструмент", "F1"));
  select->addAction(binder().action("RowsIndex", &form.RowsIndex, "Последовательность", "F4"));
  PopupMenu->addMenu(select);
  PopupMenu->addAction(binder().action("Formel_Z", &form.Formel_Z, "Рассчитать глубину", "F5"));
  PopupMenu->addSeparator();
  QMenu* processes = binder().menu(PopupMenu, "Processes", &form.Processes, "Процессы");
  processes->addAction(binder().action("ProcessesSave", &form.ProcessesSave, "Сохранить"));
  processes->addAction(binder().action("ProcessesEdit", &form.ProcessesEdit, "Редактировать"));
  processes->addAction(binder().action("ProcessesTransl", &form.ProcessesTransl, "Перевести на русский"));
  PopupMenu->addMenu(processes);
  PopupMenu->addAction(binder().action("Quell", &form.Quell, "Показать формат"));
  PopupMenu->addSeparator();
  PopupMenu->addAction(binder().action("PAuto", &form.PAuto, "Автоматический режим", "", ui::qt::Check::Auto));

  // Esc anywhere in the window returns to the table while an overlay is open
  // ("<<<" enabled); the action is enabled only then, so otherwise the key
  // reaches the control.
  EscapeToTable = ui::qt::WindowAction(this, "", QKeySequence(Qt::Key_Escape));
  binder().on(EscapeToTable, &QAction::triggered, [this] {
    int key = ui::VK_ESCAPE;
    Form.FormKeyDown(key);
  });

  // ---- Client: toolbar, the table with its overlays, the help line ----
  auto* client = new QWidget(this);
  client->setObjectName("Client");
  auto* column = new QVBoxLayout(client);
  column->setContentsMargins(kBorderWidth, 0, kBorderWidth, kBorderWidth);
  column->setSpacing(2);
  setCentralWidget(client);

  ToolBar = new QWidget(client);
  ToolBar->setObjectName("ToolBar");
  auto* tools = new QHBoxLayout(ToolBar);
  tools->setContentsMargins(0, 2, 0, 2);
  tools->setSpacing(1);
  tools->addWidget(button(ToolBar, "SpeedButtonSave", form.SpeedButtonSave, "⇩", false, "Сохранить"));
  tools->addSpacing(8);
  tools->addWidget(button(ToolBar, "SpeedButtonProcess", form.SpeedButtonProcess, "<>", false, "Выбрать процесс"));
  tools->addWidget(
      button(ToolBar, "SpeedButtonRadius", form.SpeedButtonRadius, "E", false, "Проверить траекторию инструмента"));
  tools->addWidget(button(ToolBar, "SpeedButtonIndex", form.SpeedButtonIndex, "1..", true, "Упорядочить инструменты"));
  tools->addSpacing(8);
  tools->addWidget(button(ToolBar, "SpeedButtonEnabledObject", form.SpeedButtonEnabledObject, "/ \"G\"", true,
                          "Скрыть параметры группы"));
  tools->addWidget(button(ToolBar, "SpeedButtonEnabledName", form.SpeedButtonEnabledName, "/ \"P\"", true,
                          "Скрыть параметры процесса"));
  tools->addWidget(
      button(ToolBar, "SpeedButtonEnabledGeom", form.SpeedButtonEnabledGeom, "/ G", true, "Скрыть параметры геометрии"));
  tools->addWidget(button(ToolBar, "SpeedButtonEnabledTool", form.SpeedButtonEnabledTool, "/ T", true,
                          "Скрыть параметры инструмента"));
  tools->addWidget(
      button(ToolBar, "SpeedButtonEnabledCycle", form.SpeedButtonEnabledCycle, "/ C", true, "Скрыть параметры цикла"));
  tools->addSpacing(8);
  tools->addWidget(button(ToolBar, "SpeedButtonInfo", form.SpeedButtonInfo, "?", true));
  tools->addStretch(1);
  column->addWidget(ToolBar);

  auto* stack = new QWidget(client);
  stack->setObjectName("Overlays");
  auto* overlays = new QGridLayout(stack);
  overlays->setContentsMargins(0, 0, 0, 0);
  column->addWidget(stack, 1);

  StringGrid = grid(stack, "StringGrid", form.StringGrid, true, true);
  StringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
  StringGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  overlays->addWidget(StringGrid, 0, 0);
  form.TextWidth = [this](const std::string& s) {
    return QFontMetrics(StringGrid->font()).horizontalAdvance(Text(s));
  };

  StringGridAbort = grid(stack, "StringGridAbort", form.StringGridAbort, false, true);
  StringGridAbort->setSelectionMode(QAbstractItemView::ExtendedSelection);
  StringGridAbort->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGridAbort->hide();
  overlays->addWidget(StringGridAbort, 0, 0);

  // The hidden grid that draws like the table.
  StringGridSelect = grid(stack, "StringGridSelect", form.StringGrid, false, true);
  StringGridSelect->hide();

  QWidget* cnc = binder().panel(stack, "PanelCnc", form.PanelCnc, false);
  buildProgramPanel(cnc);
  overlays->addWidget(cnc, 0, 0);
  buildToolAndTemplatePanels(stack);

  PanelInfo = new QLabel(client);
  binder().bind("PanelInfo", PanelInfo, &form.PanelInfo);
  PanelInfo->setFrameShape(QFrame::StyledPanel);
  PanelInfo->setMinimumHeight(22);
  PanelInfo->setContentsMargins(6, 0, 6, 0);
  PanelInfo->hide();
  column->addWidget(PanelInfo);

  connect(StringGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { PopupMenu->popup(StringGrid->viewport()->mapToGlobal(pos)); });
  connect(StringGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (binder().isShowing() || !current.isValid()) return;
    // The fixed column never holds the current cell.
    if (current.column() < Form.StringGrid.FixedCols) {
      QMetaObject::invokeMethod(this, [this] { showCurrentCell(); }, Qt::QueuedConnection);
      return;
    }
    Form.StringGrid.Col = current.column();
    Form.StringGrid.Row = current.row() + Form.StringGrid.FixedRows;
    if (!Form.RowSelectMode) Form.SelectionTop = Form.SelectionBottom = Form.StringGrid.Row;
    run([this] { Form.StringGridClick(); });
  });
  connect(StringGridAbort, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    const int row = index.row();
    run([this, row] { Form.RestoreFromRecycleBin(row, row); });
  });

  // Key preview: the window sees every key first; the table and the bin then
  // take theirs.
  binder().previewKeys([this](int& key) { Form.FormKeyDown(key); },
                       [this](QObject* watched, int& key, QKeyEvent* k) {
                         if (watched == StringGrid) return gridKey(k, key);
                         if (watched == StringGridAbort) return binKey(key);
                         return false;
                       });
  binder().watchKeys({this, StringGrid, StringGridAbort, PanelInfo, MemoCnc, ListBoxToolLoad});
  StringGrid->installEventFilter(this);
  PanelInfo->installEventFilter(this);
  StringGrid->viewport()->installEventFilter(this);
  MemoCnc->viewport()->installEventFilter(this);

  connectPanels();
  publishControls();
  refresh();
}

void TFormaStringGridWindow::buildProgramPanel(QWidget* cnc) {
  TFormaStringGrid& form = Form;
  auto* rows = new QVBoxLayout(cnc);
  rows->setContentsMargins(2, 2, 2, 2);
  MemoCnc = new QPlainTextEdit(cnc);
  MemoCnc->setObjectName("MemoCnc");
  MemoCnc->setLineWrapMode(QPlainTextEdit::NoWrap);
  rows->addWidget(MemoCnc, 1);

  QWidget* bar = binder().panel(cnc, "PanelProgram", form.PanelProgram, false);
  auto* lines = new QVBoxLayout(bar);
  lines->setContentsMargins(4, 2, 4, 2);
  auto* options = new QHBoxLayout();
  options->addWidget(binder().checkBox(bar, "CheckBoxM8", form.CheckBoxM8, "Охлаждение"));
  options->addWidget(binder().checkBox(bar, "CheckBoxDepart", form.CheckBoxDepart, "Выход"));
  options->addWidget(binder().checkBox(bar, "CheckBoxM0", form.CheckBoxM0, "Стоп"));
  options->addWidget(binder().checkBox(bar, "CheckBoxPlan", form.CheckBoxPlan, "Зона"));
  QWidget* plan = binder().panel(bar, "PanelPlan", form.PanelPlan, false);
  plan->setToolTip("CZ0 <> 0 ");
  plan->setMinimumSize(18, 18);
  options->addWidget(plan);
  options->addWidget(comboBox(bar, "ComboBoxLen", form.ComboBoxLen, "Безопасное расстояние"));
  options->addWidget(comboBox(bar, "ComboBoxDepart", form.ComboBoxDepart, "Завершение инструмента"));
  options->addWidget(comboBox(bar, "ComboBoxRapid", form.ComboBoxRapid, "Подача для выхода в рабочую зону"));
  options->addStretch(1);
  auto* format = static_cast<QToolButton*>(button(bar, "SpeedButtonOption", form.SpeedButtonOption, "Формат", true));
  format->setAutoRaise(false);
  options->addWidget(format);
  lines->addLayout(options);
  auto* files = new QHBoxLayout();
  QPushButton* create = binder().pushButton(bar, "ButtonProgramCreate", &form.ButtonProgramCreate, "Создать");
  QPushButton* save = binder().pushButton(bar, "ButtonProgramSave", &form.ButtonProgramSave, "Сохранить");
  files->addWidget(create, 1);
  files->addWidget(save, 1);
  files->addWidget(edit(bar, "EditProgramName", form.EditProgramName, "Файл программы"), 2);
  files->addWidget(comboBox(bar, "ComboBoxExt", form.ComboBoxExt, ""));
  lines->addLayout(files);
  rows->addWidget(bar);

  // The format options box floats over the program text.
  QWidget* box = binder().panel(cnc, "GroupBoxOption", form.GroupBoxOption, true, "Формат");
  auto* boxLines = new QGridLayout(box);
  const std::pair<const char*, std::pair<ui::CheckBox*, const char*>> checks[] = {
      {"CheckBoxIndex", {&form.CheckBoxIndex, "Номер строки"}},
      {"CheckBoxInfo", {&form.CheckBoxInfo, "Шапка программы"}},
      {"CheckBoxBlock", {&form.CheckBoxBlock, "Габариты обработки"}},
      {"CheckBoxDate", {&form.CheckBoxDate, "Время создания программы"}},
      {"CheckBoxListe", {&form.CheckBoxListe, "Список инструментов"}},
      {"CheckBoxGroup", {&form.CheckBoxGroup, "Обозначение группы"}},
      {"CheckBoxTool", {&form.CheckBoxTool, "Обозначение инструмента"}},
      {"CheckBoxProcess", {&form.CheckBoxProcess, "Обозначение процесса"}},
      {"CheckBoxAll", {&form.CheckBoxAll, "Включить все"}},
      {"CheckBoxReg", {&form.CheckBoxReg, "Верхний регистр"}},
  };
  // Two columns of check boxes, the tool designation table beside them.
  int r = 0;
  for (const auto& [name, c] : checks) {
    boxLines->addWidget(binder().checkBox(box, name, *c.first, c.second), r % 5, r / 5);
    ++r;
  }
  auto* g33 = static_cast<QToolButton*>(button(box, "SpeedButtonG33", form.SpeedButtonG33, "G33", true));
  g33->setAutoRaise(false);
  boxLines->addWidget(g33, 5, 0, Qt::AlignLeft);
  QTableView* modif = grid(box, "StringGridModif", form.StringGridModif, true, false);
  modif->setMinimumWidth(240);
  modif->setMaximumHeight(170);
  modif->horizontalHeader()->setStretchLastSection(true);
  boxLines->addWidget(modif, 0, 2, 6, 1);
  boxLines->addWidget(binder().pushButton(box, "ButtonOptionClose", &form.ButtonOptionClose, "Закрыть"), 6, 0);
  boxLines->addWidget(binder().pushButton(box, "ButtonModivActiv", &form.ButtonModivActiv,
                                          "Изменить обозначения инструментов"),
                      6, 2);
  box->hide();
}

void TFormaStringGridWindow::buildToolAndTemplatePanels(QWidget* stack) {
  TFormaStringGrid& form = Form;
  auto* overlays = static_cast<QGridLayout*>(stack->layout());

  ListBoxToolLoad = new QListWidget(stack);
  ListBoxToolLoad->setObjectName("ListBoxToolLoad");
  QFont listFont = ListBoxToolLoad->font();
  listFont.setPixelSize(16);
  ListBoxToolLoad->setFont(listFont);
  ListBoxToolLoad->setContextMenuPolicy(Qt::CustomContextMenu);
  ListBoxToolLoad->hide();
  overlays->addWidget(ListBoxToolLoad, 0, 0);
  PopupMenuTool = binder().menu(this, "PopupMenuTool", nullptr);
  PopupMenuTool->addAction(binder().action("POpen", &form.POpen, "Открыть"));
  connect(ListBoxToolLoad, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { PopupMenuTool->popup(ListBoxToolLoad->viewport()->mapToGlobal(pos)); });
  connect(ListBoxToolLoad, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!binder().isShowing()) Form.ListBoxToolLoad.ItemIndex = row;
  });

  QWidget* toolPanel = binder().panel(stack, "PanelTool", form.PanelTool, false);
  auto* toolLines = new QVBoxLayout(toolPanel);
  toolLines->setContentsMargins(2, 2, 2, 2);
  toolLines->addWidget(grid(toolPanel, "StringGridTool", form.StringGridTool, true, true));
  overlays->addWidget(toolPanel, 0, 0);

  QWidget* lang = binder().panel(stack, "PanelLang", form.PanelLang, false);
  auto* langLines = new QVBoxLayout(lang);
  langLines->setContentsMargins(2, 2, 2, 2);
  langLines->addWidget(grid(lang, "StringGridLang", form.StringGridLang, true, false), 1);
  auto* replace = new QHBoxLayout();
  replace->addWidget(edit(lang, "EditLang1", form.EditLang1, ""), 1);
  replace->addWidget(edit(lang, "EditLang2", form.EditLang2, ""), 1);
  replace->addWidget(binder().pushButton(lang, "SpeedButtonLang", &form.SpeedButtonLang, "Заменить"));
  replace->addWidget(binder().pushButton(lang, "ButtonLangAll", &form.ButtonLangAll, "Изменить все"));
  langLines->addLayout(replace);
  overlays->addWidget(lang, 0, 0);
}

TFormaStringGridWindow::~TFormaStringGridWindow() {
  delete PanelHook;
  Form.TextWidth = nullptr;
}

// ---- Showing the form's state ----

void TFormaStringGridWindow::refresh() {
  binder().refresh([this] { refreshOwn(); });
}

// What the bound controls do not show: the help line, the grids, the
// overlays, the tool library list and the program text.
void TFormaStringGridWindow::refreshOwn() {
  PanelInfo->setText(Text(Form.PanelInfo.Caption));
  EscapeToTable->setEnabled(Form.PAbort.Enabled);
  ToolBar->setVisible(Form.ToolBarShown);

  // The grids.
  for (auto& [view, model] : Models) model->cellsChanged();
  StringGrid->horizontalHeader()->viewport()->update();
  if (Form.RowSelectMode) {
    StringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  } else {
    StringGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
  }
  applyWidths();
  showCurrentCell();
  StringGrid->viewport()->update();

  // The overlays, one at a time over the table.
  StringGridAbort->setVisible(Form.RecycleBinShown);
  if (Form.RecycleBinShown) {
    StringGridAbort->raise();
    const int binRow = Form.StringGridAbort.Row;
    if (binRow >= 0 && binRow < Form.StringGridAbort.RowCount) StringGridAbort->selectRow(binRow);
  }
  QStringList items;
  for (const std::string& line : Form.ListBoxToolLoad.Items) items << Text(line);
  bool same = ListBoxToolLoad->count() == items.size();
  for (int i = 0; same && i < items.size(); ++i) same = ListBoxToolLoad->item(i)->text() == items[i];
  if (!same) {
    ListBoxToolLoad->clear();
    ListBoxToolLoad->addItems(items);
  }
  if (ListBoxToolLoad->currentRow() != Form.ListBoxToolLoad.ItemIndex)
    ListBoxToolLoad->setCurrentRow(Form.ListBoxToolLoad.ItemIndex);
  ListBoxToolLoad->setVisible(Form.ListBoxToolLoad.Visible);
  if (Form.ListBoxToolLoad.Visible) ListBoxToolLoad->raise();

  // The program text: shown afresh only when the form's lines changed.
  const QString program = [this] {
    QStringList lines;
    for (const std::string& l : Form.MemoCnc.Lines) lines << Text(l);
    return lines.join('\n');
  }();
  if (MemoCnc->property("shown").toString() != program || !MemoCnc->property("shown").isValid()) {
    MemoCnc->setPlainText(program);
    MemoCnc->setProperty("shown", program);
  }
  QFont memoFont = MemoCnc->font();
  if (memoFont.pointSize() != Form.MemoCncFontSize) {
    memoFont.setPointSize(Form.MemoCncFontSize);
    MemoCnc->setFont(memoFont);
  }
  // The options box is titled as the button that opens it.
  if (const ui::ControlText* format = ui::qt::FindText(Form.Texts, "SpeedButtonOption"); format && !format->Caption.empty())
    if (auto* box = findChild<QGroupBox*>("GroupBoxOption")) box->setTitle(Text(format->Caption));
  refreshPanels();
}

void TFormaStringGridWindow::applyWidths() {
  const auto showing = binder().showing();
  auto apply = [](QTableView* view, const ui::StringGrid& grid) {
    const int columns = view->model()->columnCount();
    for (int c = 0; c < columns && c < static_cast<int>(grid.ColWidths.size()); ++c) {
      const int w = grid.ColWidths[static_cast<std::size_t>(c)];
      view->setColumnHidden(c, w <= 0);
      if (w > 0 && view->columnWidth(c) != w) view->setColumnWidth(c, w);
    }
  };
  apply(StringGrid, Form.StringGrid);
  apply(StringGridAbort, Form.StringGridAbort);
  if (auto* tool = findChild<QTableView*>("StringGridTool")) apply(tool, Form.StringGridTool);
}

void TFormaStringGridWindow::showCurrentCell() {
  const auto showing = binder().showing();
  auto* model = Models[StringGrid];
  const QModelIndex want = model->index(Form.StringGrid.Row - Form.StringGrid.FixedRows,
                                        std::max(Form.StringGrid.Col, Form.StringGrid.FixedCols));
  if (want.isValid() && StringGrid->currentIndex() != want)
    StringGrid->selectionModel()->setCurrentIndex(want, QItemSelectionModel::ClearAndSelect);
  if (Form.RowSelectMode) {
    const int last = model->columnCount() - 1;
    const QModelIndex top = model->index(Form.SelectionTop - Form.StringGrid.FixedRows, 0);
    const QModelIndex bottom = model->index(Form.SelectionBottom - Form.StringGrid.FixedRows, last);
    if (top.isValid() && bottom.isValid())
      StringGrid->selectionModel()->select(QItemSelection(top, bottom), QItemSelectionModel::ClearAndSelect);
  }
}

void TFormaStringGridWindow::measureGrid() {
  Form.StringGrid.Width = StringGrid->viewport()->width();
  if (auto* tool = findChild<QTableView*>("StringGridTool")) Form.StringGridTool.Width = tool->viewport()->width();
}

void TFormaStringGridWindow::setFocus() {
  activateWindow();
  if (Form.RecycleBinShown)
    StringGridAbort->setFocus();
  else if (Form.ListBoxToolLoad.Visible)
    ListBoxToolLoad->setFocus();
  else if (Form.TableInFront())
    StringGrid->setFocus();
}

// ---- Events ----

bool TFormaStringGridWindow::event(QEvent* e) {
  if (Form.View == this) {
    if (e->type() == QEvent::WindowActivate) run([this] { Form.FormActivate(); });
    if (e->type() == QEvent::WindowDeactivate) run([this] { Form.FormDeactivate(); });
  }
  return FormWindow::event(e);
}

void TFormaStringGridWindow::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) {
    centerOnFirstShow();
    measureGrid();
    Form.FormShow();
  }
  refresh();
  FormWindow::showEvent(e);
}

void TFormaStringGridWindow::closeEvent(QCloseEvent* e) {
  if (ui::qt::CloseAllowed(*this, Form, e)) FormWindow::closeEvent(e);
}

bool TFormaStringGridWindow::gridKey(QKeyEvent* k, int& key) {
  run([this, &key, shift = ui::qt::Shift(k->modifiers())] { Form.StringGridKeyDown(key, shift); });
  return key == 0;
}

bool TFormaStringGridWindow::binKey(int& key) {
  if (key != ui::VK_RETURN && key != ui::VK_DELETE && key != ui::VK_ESCAPE) return false;
  int top = -1, bottom = -1;
  for (const QModelIndex& row : StringGridAbort->selectionModel()->selectedRows()) {
    top = top < 0 ? row.row() : std::min(top, row.row());
    bottom = std::max(bottom, row.row());
  }
  if (top < 0) top = bottom = StringGridAbort->currentIndex().row();
  run([this, &key, top, bottom] { Form.StringGridAbortKeyDown(key, top, bottom); });
  return key == 0;
}

bool TFormaStringGridWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == StringGrid->viewport() &&
      (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove ||
       e->type() == QEvent::MouseButtonRelease))
    return dragRow(rowDrag_, StringGrid, Form, e);  // a row dragged by its N cell
  if (watched == MemoCnc->viewport() && e->type() == QEvent::Wheel) {
    auto* w = static_cast<QWheelEvent*>(e);
    if (!(w->modifiers() & Qt::ControlModifier) || !MemoCnc->hasFocus()) return false;
    run([this, delta = w->angleDelta().y()] { Form.MemoCncMouseWheel(delta, true); });
    return true;
  }
  if (watched == PanelInfo && e->type() == QEvent::MouseButtonPress) {
    run([this] { Form.PanelInfoClick(); });
    return true;
  }
  if (watched == StringGrid && e->type() == QEvent::Resize) {
    measureGrid();
    Form.FormResize();
    applyWidths();
    return false;
  }
  if (watched == StringGrid && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
    const auto reason = static_cast<QFocusEvent*>(e)->reason();
    // A pop-up menu or another window taking the keys leaves the table the
    // control with the focus.
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return false;
    run([this, in = e->type() == QEvent::FocusIn] { in ? Form.StringGridEnter() : Form.StringGridExit(); });
    return false;
  }
  return FormWindow::eventFilter(watched, e);
}
