/*
 * Ties a Qt window to a Form: each control is created, named and registered under a name together
 * with a pointer to the form's record for it, and the form's handlers of that name are connected
 * to it. refresh() writes every record and caption back into its control; user changes flow the
 * other way through signal lambdas that write into the records and start the handler through
 * run(), which reports exceptions as error boxes and then calls the refresh callback. refresh()
 * runs under a Showing guard, and the lambdas and run() do nothing while isShowing() holds, so
 * showing the state neither writes it back nor starts handlers. eventFilter turns key presses and
 * releases into virtual keys for the form's preview callbacks.
 */
#include "ui/qt/binder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>
#include <exception>
#include <vector>

#include "ui/platform.h"
#include "ui/qt/qt_platform.h"
#include "ui/qt/qt_keys.h"
#include "ui/qt/window_parts.h"

namespace ui::qt {

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

template <class T>
T* RecordOf(const Binder::Record& record) {
  // Record is a variant of pointers; the result is null when it holds another type, or when the
  // pointer it holds is null.
  const auto* held = std::get_if<T*>(&record);
  return held ? *held : nullptr;
}

// The items of a combo box become items; the chosen index stays where it
// still exists.
void ShowItems(QComboBox* combo, const std::vector<std::string>& items) {
  // Blocks the box's signals, so that an editable box's currentTextChanged does not reach the
  // change lambda while items are rewritten.
  const QSignalBlocker block(combo);
  const int index = combo->currentIndex();
  const int count = static_cast<int>(items.size());
  // Items are rewritten in place and only changed texts are set, so an unchanged list leaves the
  // box and its choice untouched.
  for (int i = 0; i < count; ++i) {
    const QString item = Text(items[static_cast<std::size_t>(i)]);
    if (i < combo->count()) {
      if (combo->itemText(i) != item) combo->setItemText(i, item);
    } else {
      combo->addItem(item);
    }
  }
  while (combo->count() > count) combo->removeItem(combo->count() - 1);
  // The index saved before the change decides: index 4 with 3 items left gives -1, no choice.
  const int keep = index < combo->count() ? index : -1;
  if (combo->currentIndex() != keep) combo->setCurrentIndex(keep);
}

void ShowCombo(QComboBox* combo, const ControlText* text, const ComboBox* state) {
  if (text && !text->Hint.empty()) combo->setToolTip(Text(text->Hint));
  // Items from the form's texts win over items in the state; when both are empty the box keeps
  // what it shows.
  if (text && !text->Items.empty())
    ShowItems(combo, text->Items);
  else if (state && !state->Items.empty())
    ShowItems(combo, state->Items);
  if (!state) return;
  // An editable box shows the state's Text, a fixed one its ItemIndex; the signals this raises
  // reach lambdas that return while the state is being shown.
  if (combo->isEditable()) {
    if (combo->currentText() != Text(state->Text)) combo->setCurrentText(Text(state->Text));
  } else if (combo->currentIndex() != state->ItemIndex) {
    combo->setCurrentIndex(state->ItemIndex);
  }
  combo->setEnabled(state->Enabled);
}

void ShowScrollBar(QScrollBar* bar, const ScrollBar& state) {
  // Max below Min is raised to Min so the range is never inverted; setValue then clamps Position
  // into that range.
  bar->setRange(state.Min, std::max(state.Min, state.Max));
  bar->setValue(state.Position);
  bar->setSingleStep(state.SmallChange);
  bar->setPageStep(state.LargeChange);
  bar->setEnabled(state.Enabled);
  bar->setVisible(state.Visible);
}

// An object counts as its own ancestor.
bool IsAncestor(const QObject* ancestor, const QObject* o) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// Null when the platform in use is not the Qt one, for instance the null or the test platform.
QtPlatform* CurrentQtPlatform() { return dynamic_cast<QtPlatform*>(&platform()); }

// Runs code as a handler of window: dialogs that it opens belong to window.
// The Qt platform keeps the windows whose handlers run: only its dialogs
// ask for them.
void RunAsHandlerOf(QWidget& window, const std::function<void()>& code) {
  // handlerEnded is called only if the same Qt platform is still current, so a platform changed by
  // the code is not told of a handler it never started.
  struct Pop {
    QtPlatform* qt;
    ~Pop() {
      if (qt && CurrentQtPlatform() == qt) qt->handlerEnded();
    }
  } pop{CurrentQtPlatform()};
  if (pop.qt) pop.qt->handlerStarted(window);
  RunReporting(code);
}

}  // namespace

// No exception leaves: each becomes an error box with its message, an unknown one a box with empty
// text, so a handler's failure never unwinds through Qt's signal dispatch.
void RunReporting(const std::function<void()>& code) {
  try {
    code();
  } catch (const std::exception& e) {
    messageBox(e.what(), "", Buttons::Ok, MessageKind::Error);
  } catch (...) {
    messageBox("", "", Buttons::Ok, MessageKind::Error);
  }
}

// Null when the platform in use is not the Qt one.
QWidget* HandlerWindow() {
  const QtPlatform* qt = CurrentQtPlatform();
  return qt ? qt->handlerWindow() : nullptr;
}

Binder::Binder(QWidget& window, Form& form, std::function<void()> refresh)
    : window_(window), form_(form), refresh_(std::move(refresh)) {}

// ---- Running the form's code ----

void Binder::run(const std::function<void()>& code) {
  // A handler started by a signal that refresh raised would run in the middle of showing the
  // state, so it is dropped.
  if (isShowing()) return;
  RunAsHandlerOf(window_, code);
  refresh_();
}

// Unlike run(), this does not check isShowing(), so the code also runs when focus moves while the
// state is being shown.
void Binder::runOnFocusMove(const std::function<void()>& code) {
  RunAsHandlerOf(window_, code);
  refresh_();
}

// Where several handlers share the name, this gives only one of them; comboBox and scrollBar
// connect only that one.
const std::function<void()>* Binder::handler(const std::string& name) const {
  const auto found = handlers_.find(name);
  return found == handlers_.end() ? nullptr : &found->second;
}

// Each handler registered under the name is connected once; a control that is neither an action
// nor a button gets none of them.
void Binder::connectHandler(QObject* control, const std::string& name) {
  const auto [first, last] = handlers_.equal_range(name);
  for (auto h = first; h != last; ++h) {
    if (auto* a = qobject_cast<QAction*>(control)) on(a, &QAction::triggered, h->second);
    if (auto* b = qobject_cast<QAbstractButton*>(control)) on(b, &QAbstractButton::clicked, h->second);
  }
}

// ---- Showing the form's state ----

void Binder::refresh(const std::function<void()>& more) {
  // The title comes first, then each bound control in the order of bound_, then the extra parts,
  // then the caller's own step.
  const Showing showingState(*this);
  window_.setWindowTitle(Text(form_.Title()));
  for (const auto& [name, bound] : bound_) show(name, bound);
  for (const auto& part : parts_) part();
  if (more) more();
}

void Binder::show(const std::string& name, const Bound& bound) {
  // t is null when the form has no text for the name; each kind of control takes only the fields
  // it shows, and an empty caption or hint leaves the control's own.
  const ControlText* t = FindText(form_.Texts, name);
  Action* action = RecordOf<Action>(bound.record);
  // More specific classes are tested before QWidget, which catches every other widget, plain
  // panels among them, and gives it only a tool tip.
  if (auto* a = qobject_cast<QAction*>(bound.control)) {
    ShowAction(a, t, action);
    if (t && !t->Hint.empty()) a->setStatusTip(Text(t->Hint));
  } else if (auto* m = qobject_cast<QMenu*>(bound.control)) {
    ShowMenu(m, t, action);
  } else if (auto* b = qobject_cast<QAbstractButton*>(bound.control)) {
    if (bound.hintAsText && t && !t->Hint.empty()) b->setText(Text(t->Hint));
    ShowButton(b, t, action);
    // A check box's own record is applied after ShowButton, so its Enabled and Checked win.
    if (const CheckBox* check = RecordOf<CheckBox>(bound.record)) {
      b->setEnabled(check->Enabled);
      b->setChecked(check->Checked);
    }
  } else if (auto* c = qobject_cast<QComboBox*>(bound.control)) {
    ShowCombo(c, t, RecordOf<ComboBox>(bound.record));
  } else if (auto* g = qobject_cast<QGroupBox*>(bound.control)) {
    if (t && !t->Caption.empty()) g->setTitle(Text(t->Caption));
  } else if (auto* e = qobject_cast<QLineEdit*>(bound.control)) {
    if (t && !t->Hint.empty()) e->setToolTip(Text(t->Hint));
    // The label that labelFor gave the edit takes the caption even when it is empty.
    if (bound.label && t) bound.label->setText(Text(t->Caption));
    if (const Edit* state = RecordOf<Edit>(bound.record)) {
      // Setting only a changed text keeps the cursor and selection while the text stays the same.
      if (e->text() != Text(state->Text)) e->setText(Text(state->Text));
      e->setEnabled(state->Enabled);
    }
  } else if (auto* s = qobject_cast<QScrollBar*>(bound.control)) {
    if (t && !t->Hint.empty()) s->setToolTip(Text(t->Hint));
    if (const ScrollBar* state = RecordOf<ScrollBar>(bound.record)) ShowScrollBar(s, *state);
  } else if (auto* l = qobject_cast<QLabel*>(bound.control)) {
    if (t && !t->Caption.empty()) l->setText(Text(t->Caption));
    if (t && !t->Hint.empty()) l->setToolTip(Text(t->Hint));
  } else if (auto* w = qobject_cast<QWidget*>(bound.control)) {
    if (t && !t->Hint.empty()) w->setToolTip(Text(t->Hint));
  }
  // Panels placed directly on the area take their whole geometry from the record and are always
  // raised; panels elsewhere take only visibility and are raised only when shown.
  if (const Panel* panel = RecordOf<Panel>(bound.record)) {
    if (auto* w = qobject_cast<QWidget*>(bound.control)) {
      if (area_ && w->parentWidget() == area_) {
        w->setGeometry(panel->Left, panel->Top, panel->Width, panel->Height);
        w->setVisible(panel->Visible);
        w->raise();
      } else {
        w->setVisible(panel->Visible);
        if (panel->Visible) w->raise();
      }
    }
  }
}

// Only panels placed directly on the area are filled in: a width or height of zero or below takes
// the widget's size hint, so refresh does not give them an empty size.
void Binder::fillPanelSizes() {
  for (auto& [name, bound] : bound_) {
    Panel* panel = RecordOf<Panel>(bound.record);
    auto* w = qobject_cast<QWidget*>(bound.control);
    if (!panel || !w || !area_ || w->parentWidget() != area_) continue;
    const QSize hint = w->sizeHint();
    if (panel->Width <= 0) panel->Width = hint.width();
    if (panel->Height <= 0) panel->Height = hint.height();
  }
}

// ---- Building controls ----

Binder::Bound& Binder::add(const char* name, QObject* control, Record record) {
  control->setObjectName(name);
  // bound_ keeps several bindings of one name; the reference is to the one just added.
  auto at = bound_.insert({name, Bound{control, record}});
  return at->second;
}

void Binder::bind(const char* name, QObject* control, Record record) { add(name, control, record); }

QAction* Binder::action(const char* name, Action* state, const char* design, const char* shortcut, Check check) {
  QAction* a = WindowAction(&window_, name, QKeySequence(QString::fromUtf8(shortcut)));
  a->setText(QString::fromUtf8(design));
  add(name, a, state);
  // Check::Auto alone copies each toggle into state->Checked; the other checkable kinds leave
  // Checked to the form.
  a->setCheckable(check != Check::None);
  if (check == Check::Auto && state)
    connect(a, &QAction::toggled, this, [this, state](bool on) {
      if (!isShowing()) state->Checked = on;
    });
  connectHandler(a, name);
  return a;
}

QAction* Binder::itemFor(const char* name, Action* state, QAction* target, const char* shortcut) {
  // A second action with empty text that triggers target and copies target's text on every change
  // of it, starting at once.
  QAction* item = action(name, state, "", shortcut);
  connect(item, &QAction::triggered, target, &QAction::trigger);
  const auto follow = [item, target] { item->setText(target->text()); };
  connect(target, &QAction::changed, item, follow);
  follow();
  return item;
}

QMenu* Binder::menu(QWidget* parent, const char* name, Action* state, const char* design) {
  auto* m = new QMenu(QString::fromUtf8(design), parent);
  add(name, m, state);
  // The menu's own action gets the name plus "Item", so the menu and its entry in a parent can be
  // found apart.
  m->menuAction()->setObjectName(QString(name) + "Item");
  m->setToolTipsVisible(true);
  return m;
}

QToolButton* Binder::button(QWidget* parent, const char* name, Action* state, const QString& glyph, int size,
                            const char* design, Check check) {
  QToolButton* b = ToolButton(parent, name, glyph, check != Check::None, design, size);
  add(name, b, state);
  if (check == Check::Auto && state)
    connect(b, &QToolButton::toggled, this, [this, state](bool down) {
      if (!isShowing()) state->Checked = down;
    });
  connectHandler(b, name);
  return b;
}

QPushButton* Binder::pushButton(QWidget* parent, const char* name, Action* state, const char* design) {
  auto* b = new QPushButton(QString::fromUtf8(design), parent);
  add(name, b, state);
  connectHandler(b, name);
  return b;
}

// Marks every binding of the button; the hint becomes its text from the next refresh on.
void Binder::showHintAsText(QAbstractButton* button) {
  for (auto& [name, bound] : bound_)
    if (bound.control == button) bound.hintAsText = true;
}

QCheckBox* Binder::checkBox(QWidget* parent, const char* name, CheckBox& state, const char* design) {
  auto* c = new QCheckBox(QString::fromUtf8(design), parent);
  add(name, c, &state);
  // state is captured by reference, so the form's record must outlive the check box.
  connect(c, &QCheckBox::toggled, this, [this, &state](bool on) {
    if (!isShowing()) state.Checked = on;
  });
  connectHandler(c, name);
  return c;
}

QComboBox* Binder::comboBox(QWidget* parent, const char* name, ComboBox* state, bool editable) {
  auto* c = new QComboBox(parent);
  c->setEditable(editable);
  add(name, c, state);
  // The handler is looked up once, while building: a handler registered later for this name never
  // reaches the box.
  const std::function<void()>* h = handler(name);
  const std::function<void()> change = h ? *h : std::function<void()>();
  if (editable) {
    // Every text change, typed or chosen, updates Text and the index the box reports, then runs
    // the handler.
    connect(c, &QComboBox::currentTextChanged, this, [this, c, state, change](const QString& text) {
      if (isShowing()) return;
      if (state) {
        state->Text = text.toStdString();
        state->ItemIndex = c->currentIndex();
      }
      if (change) run(change);
    });
  } else {
    // activated fires only for the user's choice, not for setCurrentIndex.
    connect(c, &QComboBox::activated, this, [this, state, change](int index) {
      if (isShowing()) return;
      if (state) state->ItemIndex = index;
      if (change) run(change);
    });
  }
  return c;
}

QLineEdit* Binder::edit(QWidget* parent, const char* name, Edit* state) {
  auto* e = new QLineEdit(parent);
  add(name, e, state);
  if (state)
    connect(e, &QLineEdit::textEdited, this, [state](const QString& text) { state->Text = text.toStdString(); });
  return e;
}

QLabel* Binder::labelFor(QWidget* parent, QLineEdit* edit) {
  auto* label = new QLabel(parent);
  // Only a binding of edit that already exists gets the label, so edit() must come first.
  label->setBuddy(edit);
  for (auto& [name, bound] : bound_)
    if (bound.control == edit) bound.label = label;
  return label;
}

QScrollBar* Binder::scrollBar(QWidget* parent, const char* name, ScrollBar* state) {
  auto* s = new QScrollBar(Qt::Horizontal, parent);
  add(name, s, state);
  const std::function<void()>* h = handler(name);
  const std::function<void()> scroll = h ? *h : std::function<void()>();
  // valueChanged fires for setValue and for clamping as well, hence the isShowing() check.
  connect(s, &QScrollBar::valueChanged, this, [this, state, scroll](int position) {
    if (isShowing()) return;
    if (state) state->Position = position;
    if (scroll) run(scroll);
  });
  return s;
}

QWidget* Binder::panel(QWidget* parent, const char* name, Panel& state, bool groupBox, const char* design) {
  // A group box is no QFrame, so only a plain panel gets the styled frame.
  QWidget* w = groupBox ? static_cast<QWidget*>(new QGroupBox(QString::fromUtf8(design), parent))
                        : static_cast<QWidget*>(new QFrame(parent));
  if (auto* frame = qobject_cast<QFrame*>(w)) frame->setFrameShape(QFrame::StyledPanel);
  w->setAutoFillBackground(true);
  add(name, w, &state);
  return w;
}

void Binder::grid(QTableView* view, const char* name, StringGrid& state) {
  add(name, view, &state);
  // Keeps widths the user sets, only for columns already in ColWidths; others are ignored.
  connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, [this, &state](int column, int, int size) {
    if (isShowing()) return;
    if (column >= 0 && column < static_cast<int>(state.ColWidths.size()))
      state.ColWidths[static_cast<std::size_t>(column)] = size;
  });
}

// ---- The key preview ----

void Binder::previewKeys(std::function<void(int& key)> preview,
                         std::function<bool(QObject* watched, int& key, QKeyEvent* e)> control) {
  // A second call replaces both callbacks; it does not add to them.
  preview_ = std::move(preview);
  controlKey_ = std::move(control);
}

void Binder::previewKeyUps(std::function<void(int key)> release) { release_ = std::move(release); }

void Binder::watchKeys(std::initializer_list<QObject*> objects) {
  for (QObject* o : objects) o->installEventFilter(this);
}

void Binder::closeMenus() {
  // Closes popups from the top down and stops at the first that is not the window's or refuses to
  // close, so other windows' menus stay open.
  while (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
    if (!IsAncestor(&window_, menu) || !menu->close()) break;
  }
}

void Binder::watchKeysOfEveryControl() {
  window_.installEventFilter(this);
  // Only widgets that exist at this call are watched; controls created later are not.
  for (QWidget* w : window_.findChildren<QWidget*>()) w->installEventFilter(this);
}

bool Binder::eventFilter(QObject* watched, QEvent* e) {
  // While one of the window's menus is open the keys are the menu's: Esc
  // closes it, arrows and Enter choose in it. Alt leaves the menus
  // altogether, not only the one on top, so that the digit or letter of an
  // Alt shortcut that follows reaches the window again.
  if (qobject_cast<QMenu*>(watched) && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)) {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Alt) closeMenus();
    return false;
  }
  if (e->type() == QEvent::KeyRelease) {
    // Cleared on every release, so a later press at the same event address is not taken for the
    // old one on its way up.
    previewedKey_ = nullptr;
    auto* k = static_cast<QKeyEvent*>(e);
    // Qt hands an unhandled key event on to the parent, so the filter can see the same event again
    // at an ancestor of where it was first seen; that second sight is skipped, as are auto-repeat
    // releases.
    const bool onItsWayUp = e == releasedKey_ && releasedAt_ && watched != releasedAt_ && IsAncestor(watched, releasedAt_);
    if (!release_ || k->isAutoRepeat() || onItsWayUp) return false;
    const int key = VirtualKey(k->key(), k->modifiers());
    if (key == VK_NONE) return false;
    releasedKey_ = e;
    releasedAt_ = watched;
    // Does nothing while the state is being shown, and refreshes after the callback.
    run([this, key] { release_(key); });
    return false;
  }
  if (e->type() != QEvent::KeyPress || !preview_) return false;
  if (e == previewedKey_ && previewedAt_ && watched != previewedAt_ && IsAncestor(watched, previewedAt_))
    return false;
  auto* k = static_cast<QKeyEvent*>(e);
  int key = VirtualKey(k->key(), k->modifiers());
  if (key == VK_NONE) return false;
  previewedKey_ = e;
  previewedAt_ = watched;
  // key is captured by reference because preview_ may change it; setting it to 0 takes the key,
  // and Qt then drops the event. The (possibly changed) key goes on to controlKey_.
  run([this, &key] { preview_(key); });
  bool taken = key == 0;
  if (!taken && controlKey_) taken = controlKey_(watched, key, k);
  // A taken event goes no further, so nothing is left to recognise on its way up.
  if (taken) previewedKey_ = nullptr;
  return taken;
}

}  // namespace ui::qt
