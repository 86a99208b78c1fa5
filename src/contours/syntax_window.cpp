/*
 * A Qt window for TFormaSyntax that stacks one QTreeWidget per language in a vertical layout and
 * shows only the form's visible one, above an edit line and a close button. Each item's UserRole
 * data is the index of its node in the form's tree, which links widgets to form state. User input
 * either writes that state (Selected, Expanded, Edit.Text) or calls form handlers through run.
 * refresh copies the form state back into the widgets with syncing_ set, so the signals it raises
 * are not written back.
 */
#include "contours/syntax_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "contours/syntax_form.h"
#include "ui/qt/qt_colors.h"
#include "ui/qt/window_parts.h"

namespace {

// The names follow TreeOf's order: 0 Russian, 1 German, 2 English.
constexpr const char* kTreeNames[] = {"TreeViewSyntaxRu", "TreeViewSyntaxDe", "TreeViewSyntaxEn"};

// Any index other than 0 or 1 gives the English tree.
TFormaSyntax::TreeView& TreeOf(TFormaSyntax& form, int index) {
  return index == 0 ? form.TreeViewSyntaxRu : index == 1 ? form.TreeViewSyntaxDe : form.TreeViewSyntaxEn;
}

}  // namespace

TFormaSyntaxWindow::TFormaSyntaxWindow(TFormaSyntax& form, QWidget* parent) : FormWindow(form, parent), Form(form) {
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setFont(ui::qt::Tahoma(11));
  setMinimumSize(TFormaSyntax::MinWidth, TFormaSyntax::MinHeight);
  // The stored size is used, but never smaller than the minimum.
  resize(std::max(Form.Width, TFormaSyntax::MinWidth), std::max(Form.Height, TFormaSyntax::MinHeight));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // Ctrl+1 and Ctrl+2 work anywhere in the window, and the same actions also fill the context menu
  // of every tree.
  FullExpand = ui::qt::WindowAction(this, "FullExpand", QKeySequence(Qt::CTRL | Qt::Key_1));
  connect(FullExpand, &QAction::triggered, this, [this] { run([this] { Form.FullExpandClick(); }); });
  FullCollapse = ui::qt::WindowAction(this, "FullCollapse", QKeySequence(Qt::CTRL | Qt::Key_2));
  connect(FullCollapse, &QAction::triggered, this, [this] { run([this] { Form.FullCollapseClick(); }); });
  PopupMenuSyntax = new QMenu(this);
  PopupMenuSyntax->setObjectName("PopupMenuSyntax");
  PopupMenuSyntax->addAction(FullExpand);
  PopupMenuSyntax->addAction(FullCollapse);

  for (int i = 0; i < 3; ++i) {
    auto* tree = new QTreeWidget(this);
    tree->setObjectName(kTreeNames[i]);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setIndentation(19);
    tree->setMouseTracking(true);  // hot tracking
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setDragEnabled(true);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree->header()->setStretchLastSection(false);
    connect(tree, &QWidget::customContextMenuRequested, this,
            [this, tree](const QPoint& pos) { PopupMenuSyntax->popup(tree->viewport()->mapToGlobal(pos)); });
    // The selection is only recorded and no handler runs. The change is ignored while refresh sets
    // the current item, so it is not written back.
    connect(tree, &QTreeWidget::currentItemChanged, this, [this, i](QTreeWidgetItem* item) {
      if (syncing_) return;
      TreeOf(Form, i).Selected = item ? item->data(0, Qt::UserRole).toInt() : -1;
    });
    // Selected is set from the clicked item first, since the form's handler reads it to pick the
    // node.
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this, i](QTreeWidgetItem* item) {
      TreeOf(Form, i).Selected = item ? item->data(0, Qt::UserRole).toInt() : -1;
      run([this] { Form.TreeViewSyntaxRuDblClick(); });
    });
    // User expansion is stored on the node so the next refresh keeps it; changes made by refresh
    // itself and indexes outside the tree are ignored.
    auto expanded = [this, i](QTreeWidgetItem* item, bool open) {
      if (syncing_ || !item) return;
      auto& nodes = TreeOf(Form, i).Nodes;
      const int n = item->data(0, Qt::UserRole).toInt();
      if (n >= 0 && n < static_cast<int>(nodes.size())) nodes[static_cast<std::size_t>(n)].Expanded = open;
    };
    connect(tree, &QTreeWidget::itemExpanded, this, [expanded](QTreeWidgetItem* item) { expanded(item, true); });
    connect(tree, &QTreeWidget::itemCollapsed, this, [expanded](QTreeWidgetItem* item) { expanded(item, false); });
    // Wheel events reach the viewport, not the tree, so the filter is installed there.
    tree->viewport()->installEventFilter(this);
    Trees[static_cast<std::size_t>(i)] = tree;
    layout->addWidget(tree, 1);
    // fillTree reads Trees, so the widget must be stored before it is called.
    fillTree(i);
  }

  auto* panelEdit = new QWidget(this);
  panelEdit->setObjectName("PanelEdit");
  panelEdit->setFixedHeight(30);
  auto* editLayout = new QHBoxLayout(panelEdit);
  editLayout->setContentsMargins(0, 2, 0, 2);
  editLayout->setSpacing(0);
  auto* panelLeft = new QWidget(panelEdit);
  panelLeft->setObjectName("PanelLeft");
  panelLeft->setFixedWidth(50);
  editLayout->addWidget(panelLeft);
  Edit = new QLineEdit(panelEdit);
  Edit->setObjectName("Edit");
  QFont editFont = font();
  editFont.setPixelSize(16);
  Edit->setFont(editFont);
  // textEdited fires only on user edits, not on setText, so refresh does not echo the text back
  // here.
  connect(Edit, &QLineEdit::textEdited, this, [this](const QString& s) { Form.Edit.Text = s.toStdString(); });
  editLayout->addWidget(Edit, 1);
  auto* panelRight = new QWidget(panelEdit);
  panelRight->setObjectName("PanelRight");
  panelRight->setFixedWidth(50);
  editLayout->addWidget(panelRight);
  layout->addWidget(panelEdit);

  ButtonClose = new QPushButton(this);
  ButtonClose->setObjectName("ButtonClose");
  connect(ButtonClose, &QPushButton::clicked, this, [this] { run([this] { Form.ButtonCloseClick(); }); });
  layout->addWidget(ButtonClose);

  publishControls();
  refresh();
}

// Nodes are in depth-first order, so a parent's item is always built before its children and
// items[Parent] already exists.
void TFormaSyntaxWindow::fillTree(int index) {
  QTreeWidget* tree = Trees[static_cast<std::size_t>(index)];
  const auto& nodes = TreeOf(Form, index).Nodes;
  tree->clear();
  std::vector<QTreeWidgetItem*> items;
  items.reserve(nodes.size());
  for (std::size_t n = 0; n < nodes.size(); ++n) {
    const auto& node = nodes[n];
    QTreeWidgetItem* item = node.Parent >= 0 ? new QTreeWidgetItem(items[static_cast<std::size_t>(node.Parent)])
                                             : new QTreeWidgetItem(tree);
    item->setText(0, QString::fromStdString(node.Text));
    item->setData(0, Qt::UserRole, static_cast<int>(n));
    item->setForeground(0, ui::qt::ToQColor(TFormaSyntax::NodeColor(node)));
    items.push_back(item);
  }
}

// Fonts, expansion and selection are changed only where they differ from the form, which avoids
// redundant signals and repaints. All three trees are updated, and the visible one is raised.
void TFormaSyntaxWindow::refresh() {
  syncing_ = true;
  setWindowTitle(QString::fromStdString(Form.Title()));
  const auto& texts = Form.Texts;
  auto caption = [&texts](const char* name) -> QString {
    auto it = texts.find(name);
    return it == texts.end() ? QString() : QString::fromStdString(it->second.Caption);
  };
  FullExpand->setText(caption("FullExpand"));
  FullCollapse->setText(caption("FullCollapse"));
  ButtonClose->setText(caption("ButtonClose"));
  for (int i = 0; i < 3; ++i) {
    QTreeWidget* tree = Trees[static_cast<std::size_t>(i)];
    auto& data = TreeOf(Form, i);
    QFont f = font();
    f.setPixelSize(data.FontSize);
    if (tree->font() != f) tree->setFont(f);
    QTreeWidgetItemIterator it(tree);
    for (; *it; ++it) {
      const int n = (*it)->data(0, Qt::UserRole).toInt();
      if (n < 0 || n >= static_cast<int>(data.Nodes.size())) continue;
      const bool open = data.Nodes[static_cast<std::size_t>(n)].Expanded;
      if ((*it)->isExpanded() != open) (*it)->setExpanded(open);
      if (n == data.Selected && tree->currentItem() != *it) tree->setCurrentItem(*it);
    }
    tree->setVisible(data.Visible);
    if (data.Visible) tree->raise();
  }
  // The edit line is replaced only when its text differs from the form's.
  if (Edit->text().toStdString() != Form.Edit.Text) Edit->setText(QString::fromStdString(Form.Edit.Text));
  syncing_ = false;
}

// Centering happens for shows the program requests, not for spontaneous ones from the window
// system.
void TFormaSyntaxWindow::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) centerOnFirstShow();
  refresh();
  FormWindow::showEvent(e);
}

bool TFormaSyntaxWindow::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::Wheel) {
    auto* w = static_cast<QWheelEvent*>(e);
    // The keypad modifier is ignored, so Ctrl plus a keypad key still counts; Ctrl+Shift does not
    // and scrolls as usual.
    const bool ctrlAlone = (w->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    // Qt's positive delta turns away from the user, as the handler expects.
    if (ctrlAlone) {
      // The event is consumed, so the tree does not scroll as well.
      run([this, w] { Form.FormMouseWheel(w->angleDelta().y(), true); });
      return true;
    }
  }
  return FormWindow::eventFilter(watched, e);
}
