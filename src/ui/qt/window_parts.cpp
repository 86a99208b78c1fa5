/*
 * Holds what the Qt windows share: layout pieces (a central column, a row of status panels, tool
 * buttons built through the Binder), window placement and stacking, a drag that moves grid rows, a
 * picture widget drawn off screen, the display of action records on menus and buttons, and a set
 * of controls to disable together. The stacking helpers store a window's own flags in a dynamic
 * property. A window can then be lifted on top or made transient for a modal run and later get
 * back exactly the flags it had. DialogOwner picks the window that a dialog should stand over.
 */
#include "ui/qt/window_parts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/qt/binder.h"

namespace ui::qt {

// Gives the main window a vertical layout with no margins or spacing as its central widget; the
// caller adds rows to the layout it gets back.
QVBoxLayout* CentralColumn(QMainWindow& window, const char* name) {
  auto* centre = new QWidget(&window);
  centre->setObjectName(name);
  auto* column = new QVBoxLayout(centre);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  window.setCentralWidget(centre);
  return column;
}

// Fills panels in order with new framed labels named by their index (StatusBarPanel0,
// StatusBarPanel1 and so on) in a row 20 pixels high. The size of the span sets how many are made.
QWidget* StatusPanelRow(QWidget* parent, std::span<QLabel*> panels) {
  auto* row = new QWidget(parent);
  row->setObjectName("StatusBar");
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(0);
  for (std::size_t i = 0; i < panels.size(); ++i) {
    auto* text = new QLabel(row);
    text->setObjectName(QString("StatusBarPanel%1").arg(i));
    text->setFrameShape(QFrame::StyledPanel);
    line->addWidget(text);
    panels[i] = text;
  }
  row->setFixedHeight(20);
  return row;
}

namespace {
QString Text(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// Uses the screen's available area, which leaves out task bars; a window with no screen stays
// where it is.
void CenterOnScreen(QWidget* window) {
  if (QScreen* screen = window->screen())
    window->move(screen->availableGeometry().center() - window->rect().center());
}

// Prefers the window whose handler is running, if it is visible. An application-modal widget other
// than that window takes precedence, and with neither one the active window is used, which may be
// null.
QWidget* DialogOwner() {
  QWidget* handler = HandlerWindow();
  if (handler && !handler->isVisible()) handler = nullptr;
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal != handler) return modal;
  return handler ? handler : QApplication::activeWindow();
}

namespace {
// Names of the dynamic properties that hold a window's own flags and whether it was lent as a
// transient for a modal run.
constexpr char kOwnFlags[] = "zarnoOwnFlags";
constexpr char kLentTransient[] = "zarnoLentTransient";

// Flags go only onto a window that is hidden and not being shown.
void Reflag(QWidget& window, Qt::WindowFlags flags) {
  // Changing the flags of a shown window would hide it, so a shown window keeps the flags it has;
  // equal flags are skipped as well.
  if (window.isHidden() && window.windowFlags() != flags) window.setWindowFlags(flags);
}

// Records the flags only the first time, so a later lift never replaces the window's own flags
// with lifted ones.
void KeepOwnFlags(QWidget& window) {
  if (!window.property(kOwnFlags).isValid()) window.setProperty(kOwnFlags, window.windowFlags().toInt());
}

bool OthersStayOnTop(const QWidget& window) {
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w != &window && w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint)) return true;
  return false;
}

// winId creates the native window, so that windowHandle has one to return; the transient parent is
// the owner's top-level window, or none.
void SetTransient(QWidget& window, QWidget* owner) {
  window.winId();
  if (QWindow* handle = window.windowHandle())
    handle->setTransientParent(owner ? owner->window()->windowHandle() : nullptr);
}
}  // namespace

// Makes flags the window's own for later restores, and applies them now if the window is hidden.
void SetWindowFlags(QWidget& window, Qt::WindowFlags flags) {
  window.setProperty(kOwnFlags, flags.toInt());
  Reflag(window, flags);
}

// Falls back to the current flags when none have been recorded.
Qt::WindowFlags OwnWindowFlags(const QWidget& window) {
  const QVariant own = window.property(kOwnFlags);
  return own.isValid() ? Qt::WindowFlags(own.toInt()) : window.windowFlags();
}

void TakeOwnFlags(QWidget& window) { Reflag(window, OwnWindowFlags(window)); }

// A dialog given itself as owner counts as having none.
void KeepInFront(QWidget& dialog, QWidget* owner) {
  if (owner == &dialog) owner = nullptr;
  KeepOwnFlags(dialog);
  // A window that stays on top of its own keeps doing so; another one is
  // lifted only while windows that stay on top would cover it.
  Qt::WindowFlags flags = OwnWindowFlags(dialog);
  // With a stay-on-top window showing, a plain dialog gets the hint; once nothing stays on top,
  // the next call on the hidden dialog takes the hint away again.
  if (OthersStayOnTop(dialog)) flags |= Qt::WindowStaysOnTopHint;
  Reflag(dialog, flags);
  // A dialog with a parent widget is already its window's transient.
  if (dialog.parentWidget()) return;
  SetTransient(dialog, owner);
}

// Undoes KeepInFront: a window without a parent loses its transient parent, and its own flags
// return if it is hidden.
void LeaveFront(QWidget& window) {
  if (!window.parentWidget()) SetTransient(window, nullptr);
  TakeOwnFlags(window);
}

// A top-level window without a parent, shown while another modal window runs and not containing
// that window, is kept in front of it and marked as lent. The next show outside a modal run undoes
// this once; other shows only restore its own flags.
void PlaceBesideModalRun(QWidget& window) {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal != &window && !window.isAncestorOf(modal) && !window.parentWidget()) {
    KeepInFront(window, modal);
    window.setProperty(kLentTransient, true);
    return;
  }
  if (window.property(kLentTransient).toBool()) {
    window.setProperty(kLentTransient, false);
    LeaveFront(window);
    return;
  }
  TakeOwnFlags(window);
}

// Sets the size in pixels, not points.
QFont Tahoma(int pixelSize) {
  QFont font("Tahoma");
  font.setPixelSize(pixelSize);
  return font;
}

// Only an action with a shortcut is added to the window, with a window-wide context, so its key
// works wherever the focus is inside that window.
QAction* WindowAction(QWidget* window, const char* name, const QKeySequence& shortcut) {
  auto* action = new QAction(window);
  action->setObjectName(name);
  if (!shortcut.isEmpty()) {
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
  }
  return action;
}

// A flat button that can be checked if asked, shows glyph as its text and the design text as its
// tooltip, and is at least size by size pixels.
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

// Builds one bound button per item, in order, through the Binder, so each one is tied to its
// record and its handler.
std::vector<QToolButton*> ToolButtons(Binder& b, QWidget* parent, std::span<const ToolButtonItem> items, int size) {
  std::vector<QToolButton*> made;
  made.reserve(items.size());
  for (const ToolButtonItem& item : items)
    made.push_back(
        b.button(parent, item.name, item.state, QString::fromUtf8(item.glyph), size, item.design, item.check));
  return made;
}

void AddToolButtons(Binder& b, QWidget* parent, QBoxLayout* line, std::span<const ToolButtonItem> items, int size) {
  for (QToolButton* button : ToolButtons(b, parent, items, size)) line->addWidget(button);
}

// Returns true when the drag takes the event. A left press on a cell of a fixed column starts the
// drag, moves are taken while it lasts, and the release ends it. Pressing on row 3 and releasing
// on row 5 calls moved(3, 5), while a release on the same row or outside the cells moves nothing.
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

// Named Canvas. It tracks the mouse with no button held and declares that it paints every pixel,
// so Qt does not clear the background first.
PictureArea::PictureArea(QWidget* parent, std::function<QSize()> prepare, std::function<void(QImage&)> paint)
    : QWidget(parent), prepare_(std::move(prepare)), paint_(std::move(paint)) {
  setObjectName("Canvas");
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// prepare gives the wanted size, and an empty size paints nothing. The picture is rebuilt and
// cleared to black only when the size changes; otherwise paint draws over the previous contents,
// and a disabled area shows the last picture unchanged. AfterPaint, when set, runs after the
// picture is drawn.
void PictureArea::paintEvent(QPaintEvent*) {
  const QSize size = prepare_();
  if (size.isEmpty()) return;
  // Thirty-two bits a pixel: the drawing layer writes thin lines straight
  // into such a picture.
  if (picture_.size() != size) {
    picture_ = QImage(size, QImage::Format_RGB32);
    picture_.fill(Qt::black);
  }
  if (isEnabled()) paint_(picture_);
  QPainter p(this);
  p.drawImage(0, 0, picture_);
  if (AfterPaint) AfterPaint();
}

// Returns null for a name that is not in the table.
const ControlText* FindText(const TextTable& texts, const std::string& name) {
  const auto found = texts.find(name);
  return found == texts.end() ? nullptr : &found->second;
}

namespace {
// A menu item and a button show an action record alike.
template <class Control>
void ShowOn(Control* control, const ControlText* text, const Action* state) {
  // An empty caption or hint keeps the text already shown, so design texts stand until the texts
  // give one. Without a record, enabled state, visibility and check state stay as they are, and
  // Checked is shown only on controls that can be checked.
  if (text && !text->Caption.empty()) control->setText(Text(text->Caption));
  if (text && !text->Hint.empty()) control->setToolTip(Text(text->Hint));
  if (state) {
    control->setEnabled(state->Enabled);
    control->setVisible(state->Visible);
    if (control->isCheckable()) control->setChecked(state->Checked);
  }
}
}  // namespace

void ShowAction(QAction* item, const ControlText* text, const Action* state) { ShowOn(item, text, state); }

void ShowButton(QAbstractButton* button, const ControlText* text, const Action* state) {
  ShowOn(button, text, state);
}

// A caption goes on the menu's title, and the record acts on the menu's own action, so enabling or
// hiding it changes the entry in the parent menu or bar.
void ShowMenu(QMenu* menu, const ControlText* text, const Action* state) {
  if (text && !text->Caption.empty()) menu->setTitle(Text(text->Caption));
  if (state) {
    menu->menuAction()->setEnabled(state->Enabled);
    menu->menuAction()->setVisible(state->Visible);
  }
}

// Collects named actions and named buttons whose names are not in handled; for actions it leaves
// out menu actions and any action that shares its name with a menu. It also collects the listed
// widgets that exist. Unnamed controls and missing widget names are skipped, and a second call
// adds to the lists rather than replacing them.
void LaterControls::collect(QWidget& window, const std::set<std::string>& handled,
                            std::initializer_list<const char*> widgets) {
  for (QAction* a : window.findChildren<QAction*>()) {
    const std::string name = a->objectName().toStdString();
    if (!name.empty() && !a->menu() && !handled.contains(name) && !window.findChild<QMenu*>(a->objectName()))
      actions_.push_back(a);
  }
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    const std::string name = button->objectName().toStdString();
    if (!name.empty() && !handled.contains(name)) buttons_.push_back(button);
  }
  for (const char* name : widgets)
    if (QWidget* w = window.findChild<QWidget*>(QString::fromUtf8(name))) widgets_.push_back(w);
}

// Disables every control collected; nothing in this type enables them again.
void LaterControls::disable() const {
  for (QObject* a : actions_) static_cast<QAction*>(a)->setEnabled(false);
  for (QObject* b : buttons_) static_cast<QAbstractButton*>(b)->setEnabled(false);
  for (QObject* w : widgets_) static_cast<QWidget*>(w)->setEnabled(false);
}

}  // namespace ui::qt
