#include "ui/qt/window_parts.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTableView>
#include <QToolButton>

#include "ui/controls.h"
#include "ui/form.h"

namespace ui::qt {

namespace {
QString Text(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

void CenterOnScreen(QWidget* window) {
  if (QScreen* screen = window->screen())
    window->move(screen->availableGeometry().center() - window->rect().center());
}

QToolButton* ToolButton(QWidget* parent, const char* name, const QString& glyph, bool checkable, const char* design,
                        int size) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setAutoRaise(true);
  b->setCheckable(checkable);
  b->setText(glyph);
  b->setToolTip(QString::fromUtf8(design));
  b->setMinimumSize(size, size);
  return b;
}

bool GridRowDrag::mouse(QTableView* grid, QEvent* e, int fixedCols,
                        const std::function<void(int from, int to)>& moved) {
  auto* m = static_cast<QMouseEvent*>(e);
  const QModelIndex at = grid->indexAt(m->position().toPoint());
  switch (e->type()) {
    case QEvent::MouseButtonPress:
      if (m->button() != Qt::LeftButton || !at.isValid() || at.column() >= fixedCols) return false;
      from_ = at.row();
      grid->viewport()->setCursor(Qt::SizeVerCursor);
      return true;
    case QEvent::MouseMove:
      return from_ >= 0;
    case QEvent::MouseButtonRelease: {
      if (from_ < 0) return false;
      const int from = from_;
      from_ = -1;
      grid->viewport()->unsetCursor();
      if (at.isValid() && at.row() != from) moved(from, at.row());
      return true;
    }
    default:
      return false;
  }
}

void ShowAction(QAction* item, const ControlText* text, const Action* state) {
  if (text && !text->Caption.empty()) item->setText(Text(text->Caption));
  if (text && !text->Hint.empty()) item->setToolTip(Text(text->Hint));
  if (state) {
    item->setEnabled(state->Enabled);
    item->setVisible(state->Visible);
    if (item->isCheckable()) item->setChecked(state->Checked);
  }
}

void ShowMenu(QMenu* menu, const ControlText* text, const Action* state) {
  if (text && !text->Caption.empty()) menu->setTitle(Text(text->Caption));
  if (state) {
    menu->menuAction()->setEnabled(state->Enabled);
    menu->menuAction()->setVisible(state->Visible);
  }
}

}  // namespace ui::qt
