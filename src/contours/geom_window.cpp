#include "contours/geom_window.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <vector>

#include "contours/geom_form.h"
#include "contours/table_edit.h"
#include "core/text.h"
#include "ui/colors.h"
#include "ui/qt/qt_colors.h"
#include "ui/qt/qt_keys.h"
#include "ui/qt/window_parts.h"

namespace {

constexpr int kBorderWidth = 5;
// The column of the contours' names, the one cell that takes typed text.
constexpr int kNameColumn = 1;
// Cell texts stand this far right of and below the cell's corner.
constexpr int kTextLeft = 6;
constexpr int kTextTop = 2;

QString CellText(const std::string& s) { return QString::fromStdString(std::string(text::Trim(s))); }

// The title of a column: the language's, else the grid's header cell.
std::string ColumnTitle(const TFormaGeom& form, int column) {
  if (auto it = form.Texts.find("StringGrid"); it != form.Texts.end()) {
    const auto& items = it->second.Items;
    if (column < static_cast<int>(items.size()) && !items[static_cast<std::size_t>(column)].empty())
      return items[static_cast<std::size_t>(column)];
  }
  const auto& cells = form.StringGrid.Cells;
  if (column < static_cast<int>(cells.size()) && !cells[static_cast<std::size_t>(column)].empty())
    return cells[static_cast<std::size_t>(column)][0];
  return {};
}

void DrawCellText(QPainter& p, const QRect& cell, const QString& s) {
  p.drawText(cell.adjusted(kTextLeft, kTextTop, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, s);
}

// The header row: the column titles in maroon on the fixed cells' colour.
class TitleHeader : public QHeaderView {
public:
  TitleHeader(const TFormaGeom& form, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), form_(form) {}

protected:
  void paintSection(QPainter* p, const QRect& rect, int section) const override {
    p->save();
    p->fillRect(rect, palette().button());
    p->setPen(palette().mid().color());
    p->drawLine(rect.topRight(), rect.bottomRight());
    p->drawLine(rect.bottomLeft(), rect.bottomRight());
    p->setPen(ui::qt::ToQColor(ui::clMaroon));
    DrawCellText(*p, rect, CellText(ColumnTitle(form_, section)));
    p->restore();
  }

private:
  const TFormaGeom& form_;
};

// Fills each cell and writes its trimmed text; the fixed column has the
// colour of the header.
class CellPainter : public QStyledItemDelegate {
public:
  CellPainter(const TFormaGeom& form, QObject* parent) : QStyledItemDelegate(parent), form_(form) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool fixed = index.column() < form_.StringGrid.FixedCols;
    const bool selected = !fixed && (option.state & QStyle::State_Selected);
    const QPalette& pal = option.palette;
    p->save();
    p->fillRect(option.rect, fixed ? pal.button() : selected ? pal.highlight() : pal.base());
    p->setPen(selected ? pal.highlightedText().color() : pal.text().color());
    DrawCellText(*p, option.rect, index.data().toString());
    p->restore();
  }

private:
  const TFormaGeom& form_;
};

}  // namespace

// The grid's rows below the header, read straight from the form's cells.
class ContourGridModel : public QAbstractTableModel {
public:
  ContourGridModel(const TFormaGeom& form, QObject* parent) : QAbstractTableModel(parent), form_(form) {}
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : std::max(form_.StringGrid.RowCount - form_.StringGrid.FixedRows, 0);
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : form_.StringGrid.ColCount;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !index.isValid()) return {};
    const int row = index.row() + form_.StringGrid.FixedRows;
    if (!form_.StringGrid.ValidCell(index.column(), row)) return {};
    return QString::fromStdString(
        form_.StringGrid.Cells[static_cast<std::size_t>(index.column())][static_cast<std::size_t>(row)]);
  }
  // The name column takes typed text; the form stores it on Enter.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == kNameColumn) f |= Qt::ItemIsEditable;
    return f;
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::EditRole || !index.isValid() || index.column() != kNameColumn || !setText) return false;
    setText(index.column(), index.row() + form_.StringGrid.FixedRows, value.toString().toStdString());
    return true;
  }
  std::function<void(int col, int row, const std::string& text)> setText;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    return QString::fromStdString(ColumnTitle(form_, section));
  }
  // The form's cells changed (never their count while the window lives).
  // Only the cells whose text changed are told, so that a name being typed
  // into its cell is not replaced by a refresh.
  void cellsChanged() {
    if (rowCount() != shownRows_ || columnCount() != shownColumns_) {
      beginResetModel();
      shownRows_ = rowCount();
      shownColumns_ = columnCount();
      shown_.clear();
      endResetModel();
    }
    shown_.resize(static_cast<std::size_t>(std::max(shownRows_, 0) * std::max(shownColumns_, 0)));
    for (int r = 0; r < shownRows_; ++r)
      for (int c = 0; c < shownColumns_; ++c) {
        const QModelIndex cell = index(r, c);
        QString& was = shown_[static_cast<std::size_t>(r * shownColumns_ + c)];
        QString now = data(cell, Qt::DisplayRole).toString();
        if (now == was) continue;
        was = std::move(now);
        emit dataChanged(cell, cell);
      }
    if (shownColumns_ > 0) emit headerDataChanged(Qt::Horizontal, 0, shownColumns_ - 1);
  }

private:
  const TFormaGeom& form_;
  int shownRows_ = -1;
  int shownColumns_ = -1;
  std::vector<QString> shown_;  // the cells' texts as last told, row by row
};

TFormaGeomWindow::TFormaGeomWindow(TFormaGeom& form, QWidget* parent) : FormWindow(form, parent), Form(form) {
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setFont(ui::qt::Tahoma(11));
  setMinimumSize(TFormaGeom::MinWidth, TFormaGeom::MinHeight);
  resize(std::max(Form.Width, TFormaGeom::MinWidth), std::max(Form.Height, TFormaGeom::MinHeight));

  auto* client = new QWidget(this);
  client->setObjectName("Client");
  auto* layout = new QGridLayout(client);
  layout->setContentsMargins(kBorderWidth, kBorderWidth, kBorderWidth, kBorderWidth);
  setCentralWidget(client);

  Model = new ContourGridModel(Form, this);
  StringGrid = new QTableView(client);
  StringGrid->setObjectName("StringGrid");
  StringGrid->setModel(Model);
  StringGrid->setHorizontalHeader(new TitleHeader(Form, StringGrid));
  StringGrid->setItemDelegate(new CellPainter(Form, StringGrid));
  StringGrid->verticalHeader()->hide();
  StringGrid->verticalHeader()->setMinimumSectionSize(4);
  StringGrid->verticalHeader()->setDefaultSectionSize(Form.StringGrid.DefaultRowHeight);
  StringGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid->horizontalHeader()->setFixedHeight(Form.StringGrid.DefaultRowHeight);
  StringGrid->horizontalHeader()->setMinimumSectionSize(4);
  StringGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  StringGrid->horizontalHeader()->setHighlightSections(false);
  StringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
  // Typing into a name cell (or F2) edits it; Enter stores, Esc drops.
  StringGrid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
  // The cell's editor may commit while the window shows the form (a refresh
  // that moves the current cell): the name is stored right after.
  Model->setText = [this](int col, int row, const std::string& text) {
    QMetaObject::invokeMethod(
        this, [this, col, row, text] { run([&] { contour_table::SetCellText(Form, col, row, text); }); },
        Qt::QueuedConnection);
  };
  StringGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  StringGrid->setCornerButtonEnabled(false);
  layout->addWidget(StringGrid, 0, 0);

  ListBox = new QListWidget(client);
  ListBox->setObjectName("ListBox");
  QFont binFont = font();
  binFont.setPixelSize(13);
  ListBox->setFont(binFont);
  ListBox->setContextMenuPolicy(Qt::ActionsContextMenu);
  ListBox->hide();
  layout->addWidget(ListBox, 0, 0);

  ui::qt::Binder& b = binder();
  b.addHandlers(form, TFormaGeom::Handlers());
  b.grid(StringGrid, "StringGrid", form.StringGrid);
  QAction* ActionDelete = b.action("ActionDelete", &form.ActionDelete, "", "Del");
  b.action("ActionDeleteUndo", &form.ActionDeleteUndo);
  QAction* ActionDeleteUndoList = b.action("ActionDeleteUndoList", &form.ActionDeleteUndoList);
  QAction* ActionEdit = b.action("ActionEdit", &form.ActionEdit, "", "Alt+E");
  QAction* PLoad = b.action("PLoad", nullptr);
  QAction* ReplaceName = b.action("ReplaceName", nullptr, "", "Alt+1");
  QAction* ReplaceTyp = b.action("ReplaceTyp", nullptr, "", "Alt+2");
  QAction* PDeleteAll = b.action("PDeleteAll", nullptr);
  QAction* PList = b.action("PList", &form.PList);
  ListBox->addAction(ActionDeleteUndoList);
  b.bind("ListBox", ListBox);

  PopupMenu = b.menu(this, "PopupMenu", nullptr);
  QMenu* PCreate = b.menu(PopupMenu, "PCreate", nullptr);
  PopupMenu->addMenu(PCreate);
  // The four new-contour items tell the form which of them ran.
  for (ui::Action* kind : {&form.PCreate_G40, &form.PCreate_G41, &form.PCreate_G42, &form.PCreate_G81}) {
    const std::string name = "PCreate_G" + std::to_string(kind == &form.PCreate_G40   ? 40
                                                          : kind == &form.PCreate_G41 ? 41
                                                          : kind == &form.PCreate_G42 ? 42
                                                                                      : 81);
    QAction* item = b.action(name.c_str(), kind, name.c_str() + 8);
    b.on(item, &QAction::triggered, [this, kind] { Form.PCreate_G40Click(*kind); });
    PCreate->addAction(item);
  }
  PopupMenu->addAction(PLoad);
  PopupMenu->addSeparator();
  PopupMenu->addAction(ReplaceName);
  PopupMenu->addAction(ReplaceTyp);
  PopupMenu->addAction(ActionEdit);
  PopupMenu->addSeparator();
  PopupMenu->addAction(ActionDelete);
  PopupMenu->addAction(PDeleteAll);
  PopupMenu->addSeparator();
  PopupMenu->addAction(PList);

  connect(StringGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { PopupMenu->popup(StringGrid->viewport()->mapToGlobal(pos)); });
  connect(StringGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (binder().isShowing() || !current.isValid()) return;
            // The fixed column never holds the current cell.
            if (current.column() < Form.StringGrid.FixedCols) {
    QMetaObject::invokeMethod(this, [this] { showCurrentCell(); }, Qt::QueuedConnection);
              return;
            }
            Form.StringGrid.Col = current.column();
            Form.StringGrid.Row = current.row() + Form.StringGrid.FixedRows;
          });
  connect(StringGrid, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (index.column() < Form.StringGrid.FixedCols) return;
    Form.StringGrid.Col = index.column();
    Form.StringGrid.Row = index.row() + Form.StringGrid.FixedRows;
    run([this] { Form.StringGridClick(); });
  });
  connect(ListBox, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!binder().isShowing()) Form.ListBox.ItemIndex = row;
  });
  b.on(ListBox, &QListWidget::itemDoubleClicked, [this] { Form.ListBoxDblClick(); });

  // The window previews every key, whichever control has the focus; Enter
  // in the grid and in the bin goes on to their own handlers.
  b.previewKeys([this](int& key) { Form.FormKeyDown(key); },
                [this](QObject* watched, int& key, QKeyEvent*) {
                  if (key != ui::VK_RETURN) return false;
                  // Enter in a name being typed stores it (the cell's editor
                  // commits it next); only Enter on the grid edits the contour.
                  QWidget* focus = QApplication::focusWidget();
                  if (watched == StringGrid && focus && focus != StringGrid && StringGrid->isAncestorOf(focus))
                    return true;
                  if (watched == StringGrid) run([this, &key] { Form.StringGridKeyDown(key); });
                  else if (watched == ListBox) run([this, &key] { Form.ListBoxKeyDown(key); });
                  else return false;
                  return true;
                });
  b.watchKeys({this, StringGrid, ListBox});
  StringGrid->installEventFilter(this);
  StringGrid->viewport()->installEventFilter(this);

  publishControls();
  refresh();
}

TFormaGeomWindow::~TFormaGeomWindow() = default;

void TFormaGeomWindow::refresh() {
  binder().refresh([this] {
    Model->cellsChanged();
    StringGrid->horizontalHeader()->viewport()->update();
    resizeColumns();
    showCurrentCell();

    QStringList items;
    for (const std::string& line : Form.ListBox.Items) items << QString::fromStdString(line);
    bool same = ListBox->count() == items.size();
    for (int i = 0; same && i < items.size(); ++i) same = ListBox->item(i)->text() == items[i];
    if (!same) {
      ListBox->clear();
      ListBox->addItems(items);
    }
    if (ListBox->currentRow() != Form.ListBox.ItemIndex) ListBox->setCurrentRow(Form.ListBox.ItemIndex);
    if (Form.ListBox.Visible) {
      ListBox->show();
      ListBox->raise();
    } else {
      ListBox->hide();
    }
  });
}

void TFormaGeomWindow::showCurrentCell() {
  const auto showing = binder().showing();
  const QModelIndex want = Model->index(Form.StringGrid.Row - Form.StringGrid.FixedRows,
                                        std::max(Form.StringGrid.Col, Form.StringGrid.FixedCols));
  if (want.isValid() && StringGrid->currentIndex() != want) StringGrid->setCurrentIndex(want);
}

void TFormaGeomWindow::resizeColumns() {
  const auto showing = binder().showing();
  const auto& widths = Form.StringGrid.ColWidths;
  for (int c = 0; c < Model->columnCount() && c < static_cast<int>(widths.size()); ++c)
    if (StringGrid->columnWidth(c) != widths[static_cast<std::size_t>(c)])
      StringGrid->setColumnWidth(c, std::max(widths[static_cast<std::size_t>(c)], 4));
}

void TFormaGeomWindow::setFocus() {
  activateWindow();
  if (Form.ListBox.Visible)
    ListBox->setFocus();
  else
    StringGrid->setFocus();
}

bool TFormaGeomWindow::event(QEvent* e) {
  if (e->type() == QEvent::WindowDeactivate && Form.View == this) run([this] { Form.FormDeactivate(); });
  return FormWindow::event(e);
}

void TFormaGeomWindow::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) {
    centerOnFirstShow();
    Form.FormShow();
  }
  refresh();
  FormWindow::showEvent(e);
}

void TFormaGeomWindow::hideEvent(QHideEvent* e) {
  if (!e->spontaneous() && Form.View == this) {
    Form.FormHide();
    refresh();
  }
  FormWindow::hideEvent(e);
}

void TFormaGeomWindow::closeEvent(QCloseEvent* e) {
  if (ui::qt::CloseAllowed(*this, Form, e)) FormWindow::closeEvent(e);
}

bool TFormaGeomWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == StringGrid->viewport()) {
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove ||
        e->type() == QEvent::MouseButtonRelease)
      return dragRow(rowDrag_, StringGrid, Form, e);  // a row dragged by its number cell
    return FormWindow::eventFilter(watched, e);
  }
  if (watched == StringGrid && e->type() == QEvent::Resize) {
    Form.Width = width();
    Form.Height = height();
    Form.StringGrid.Width = StringGrid->width();
    Form.FormResize();
    resizeColumns();
    return false;
  }
  return FormWindow::eventFilter(watched, e);
}
