// The process table window's events of the program panel, the template
// replacement panel and the tool overlays that the handler table cannot
// carry: combo box changes, the program text, dragging and centring the
// options box, the library list's choice and leaving the tool summary.
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "ncoutput/stringgrid_form.h"
#include "ncoutput/stringgrid_window.h"

namespace {

// Calls a function for the events of the objects it watches.
class EventHook : public QObject {
public:
  EventHook(QObject* parent, std::function<bool(QObject*, QEvent*)> filter)
      : QObject(parent), filter_(std::move(filter)) {}

protected:
  bool eventFilter(QObject* watched, QEvent* e) override { return filter_(watched, e); }

private:
  std::function<bool(QObject*, QEvent*)> filter_;
};

}  // namespace

void TFormaStringGridWindow::connectPanels() {
  auto* cnc = findChild<QWidget*>("PanelCnc");
  auto* box = findChild<QGroupBox*>("GroupBoxOption");
  auto* plan = findChild<QWidget*>("PanelPlan");

  // "!" in PanelPlan for a milling row with CZ0 <> 0.
  PlanMark = new QLabel(plan);
  PlanMark->setAlignment(Qt::AlignCenter);
  PlanMark->setStyleSheet("color: red; font-weight: bold;");
  auto* planLayout = new QHBoxLayout(plan);
  planLayout->setContentsMargins(0, 0, 0, 0);
  planLayout->addWidget(PlanMark);

  // A typed or chosen value regenerates at once, and so does leaving the box.
  for (const char* name : {"ComboBoxLen", "ComboBoxDepart", "ComboBoxRapid"}) {
    auto* combo = findChild<QComboBox*>(name);
    binder().on(combo, &QComboBox::currentTextChanged, [this] { Form.ProgramOptionClick(); });
    binder().on(combo->lineEdit(), &QLineEdit::editingFinished, [this] { Form.ProgramOptionClick(); });
  }

  // "Сохранить" ("Save") follows the text as edited, and saves what it shows.
  connect(MemoCnc, &QPlainTextEdit::textChanged, this, [this] {
    if (binder().isShowing()) return;
    Form.MemoCnc.Modified = true;
    Form.ButtonProgramSave.Enabled = !MemoCnc->document()->isEmpty();
    if (auto* save = findChild<QPushButton*>("ButtonProgramSave")) save->setEnabled(Form.ButtonProgramSave.Enabled);
  });
  connect(findChild<QPushButton*>("ButtonProgramSave"), &QPushButton::pressed, this, [this] {
    if (!Form.MemoCnc.Modified) return;
    Form.MemoCnc.Lines.clear();
    for (const QString& line : MemoCnc->toPlainText().split('\n')) Form.MemoCnc.Lines.push_back(line.toStdString());
    if (!Form.MemoCnc.Lines.empty() && Form.MemoCnc.Lines.back().empty()) Form.MemoCnc.Lines.pop_back();
    Form.MemoCnc.Modified = false;
  });

  // The options box: centred whenever it opens or the panel changes its
  // size, dragged with the left button.
  const auto centre = [this, cnc, box] {
    box->adjustSize();
    Form.GroupBoxOption.Width = box->width();
    Form.GroupBoxOption.Height = box->height();
    Form.CenterOptionBox(cnc->width(), cnc->height());
  };
  connect(findChild<QToolButton*>("SpeedButtonOption"), &QToolButton::clicked, this, [this, centre] {
    centre();
    refresh();
  });
  auto dragFrom = std::make_shared<QPoint>();
  auto* hook = new EventHook(this, [this, cnc, box, centre, dragFrom](QObject* watched, QEvent* e) {
    if (watched == cnc && e->type() == QEvent::Resize) {
      centre();
      refreshPanels();
      return false;
    }
    if (watched == MemoCnc->viewport() && e->type() == QEvent::MouseButtonDblClick) {
      run([this] { Form.GenerateProgram(); });
      return true;
    }
    if (watched == box) {
      auto* mouse = static_cast<QMouseEvent*>(e);
      if (e->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        *dragFrom = mouse->globalPosition().toPoint();
        return true;
      }
      if (e->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
        const QPoint now = mouse->globalPosition().toPoint();
        Form.DragOptionBox(now.x() - dragFrom->x(), now.y() - dragFrom->y(), cnc->width(), cnc->height());
        *dragFrom = now;
        refreshPanels();
        return true;
      }
    }
    if (watched->objectName() == "StringGridTool" && e->type() == QEvent::FocusOut) {
      const auto reason = static_cast<QFocusEvent*>(e)->reason();
      if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
        run([this] { Form.StringGridToolExit(); });
    }
    return false;
  });
  cnc->installEventFilter(hook);
  box->installEventFilter(hook);
  box->setCursor(Qt::SizeAllCursor);
  box->setMouseTracking(true);
  MemoCnc->viewport()->installEventFilter(hook);
  findChild<QTableView*>("StringGridTool")->installEventFilter(hook);

  // The pop-up menu offers the translation and the template save as the
  // interface language and row selection mode allow.
  binder().on(PopupMenu, &QMenu::aboutToShow, [this] { Form.PopupMenuPopup(); });

  // Enter or a double click on a library line takes it into the row.
  connect(ListBoxToolLoad, &QListWidget::activated, this, [this](const QModelIndex& index) {
    Form.ListBoxToolLoad.ItemIndex = index.row();
    run([this] { Form.ListBoxToolLoadDblClick(); });
  });
}

void TFormaStringGridWindow::refreshPanels() {
  PlanMark->setText(QString::fromStdString(Form.PanelPlan.Caption));
  // The replacement grid: two columns of half the grid each. The summary:
  // the name column twice as wide as each value column.
  const auto spread = [](QTableView* view, ui::StringGrid& grid, int nameShare) {
    const int columns = view->model()->columnCount();
    if (columns <= 0) return;
    const int unit = view->viewport()->width() / (columns + nameShare - 1);
    grid.ColWidths.assign(static_cast<std::size_t>(columns), unit);
    grid.ColWidths[0] = nameShare * unit;
    for (int c = 0; c < columns; ++c) view->setColumnWidth(c, grid.ColWidths[static_cast<std::size_t>(c)]);
  };
  if (Form.PanelLang.Visible)
    if (auto* lang = findChild<QTableView*>("StringGridLang")) spread(lang, Form.StringGridLang, 1);
  if (Form.PanelTool.Visible)
    if (auto* tool = findChild<QTableView*>("StringGridTool")) spread(tool, Form.StringGridTool, 2);
  if (auto* box = findChild<QWidget*>("GroupBoxOption"); box && box->isVisible()) {
    box->adjustSize();
    box->move(Form.GroupBoxOption.Left, Form.GroupBoxOption.Top);
    box->raise();
  }
  if (auto* index = findChild<QToolButton*>("SpeedButtonIndex"))
    index->setStyleSheet(Form.SpeedButtonIndexRed ? "color: red;" : "");
}
