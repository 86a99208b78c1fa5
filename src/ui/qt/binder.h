#pragma once
// One way for every window to bind its widgets to its form. Each control is
// built under its object name together with the record of the form that it
// shows (an action, panel, check box, combo box, edit, scroll bar or grid);
// what the user does with it writes the record and runs the form's handler of
// that name; one refresh shows the form's caption, records and texts on every
// control. While the window shows the form's state, the signals that its own
// widgets send run no handler and write no record.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"

class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QTableView;
class QToolButton;
class QWidget;

namespace ui::qt {

// Runs code of a form for an event of the toolkit (a control, a key, a
// timer). Exceptions are for programming errors only; one that escapes is
// shown in an error message and the program goes on.
void RunReporting(const std::function<void()>& code);

// The top-level window whose handler runs now (the innermost when handlers
// run inside a modal run), or null outside every handler and without the Qt
// platform.
QWidget* HandlerWindow();

// How a checkable control keeps its record's Checked.
enum class Check {
  None,     // not checkable
  Auto,     // the user's toggle writes Checked, then the handler runs
  Handler,  // the handler sets Checked; the control only shows it
};

class Binder : public QObject {
public:
  // Refresh is the window's whole refresh, run after every handler.
  Binder(QWidget& window, Form& form, std::function<void()> refresh);

  // A handler table of the form: the factories below connect the control of
  // each name to its handler. Add the tables before building the controls.
  template <class FormT>
  void addHandlers(FormT& form, const HandlerTable<FormT>& table) {
    for (const auto& [name, handler] : table)
      handlers_.emplace(name, [this, &form, h = handler] {
        if (!refused_ || !refused_()) (form.*h)();
      });
  }
  // While refused answers true, the controls run none of the handlers of
  // the tables (a long operation of the form lets events through and takes
  // none of its commands meanwhile).
  void refuseHandlersWhile(std::function<bool()> refused) { refused_ = std::move(refused); }

  // ---- Running the form's code ----

  // Runs code of the form for a user event, reporting failures, then shows
  // the form's state. Nothing runs while the window shows that state.
  void run(const std::function<void()>& code);
  // Runs code (as run does) whenever sender sends signal; the signal's
  // arguments are not passed on.
  template <class Sender, class Signal>
  void on(Sender* sender, Signal signal, std::function<void()> code) {
    QObject::connect(sender, signal, this, [this, code = std::move(code)] { run(code); });
  }
  // A focus move is the form's to know even when a refresh moved the focus
  // (by hiding the control that had it): code runs even then, followed by a
  // refresh of its own.
  void runOnFocusMove(const std::function<void()>& code);

  // ---- Showing the form's state ----

  // While one lives the window is showing the form's state: what its widgets
  // signal then is not the user's doing.
  class Showing {
  public:
    explicit Showing(Binder& binder) : binder_(binder) { ++binder_.showing_; }
    ~Showing() { --binder_.showing_; }
    Showing(const Showing&) = delete;
    Showing& operator=(const Showing&) = delete;

  private:
    Binder& binder_;
  };
  [[nodiscard]] Showing showing() { return Showing(*this); }
  bool isShowing() const { return showing_ > 0; }

  // The one refresh: while showing, the window takes the form's caption,
  // every bound control its texts and record, then `more` shows what the
  // window draws beyond the bound controls.
  void refresh(const std::function<void()>& more = {});
  // A part of the window's refresh that a part of the window builds with its
  // controls (a sample colour, a focus or a box to raise), run after the
  // bound controls are shown and before `more`.
  void addRefreshPart(std::function<void()> part) { parts_.push_back(std::move(part)); }

  // ---- Building controls ----
  // Each control gets its name as its object name; a design text stands
  // until the form's texts give the control one.

  // A named action of the window, for a menu or a button; a shortcut works
  // wherever the focus is in the window. Runs the handler when triggered.
  QAction* action(const char* name, Action* state, const char* design = "", const char* shortcut = "",
                  Check check = Check::None);
  // A menu item that runs another action and shows that action's caption.
  QAction* itemFor(const char* name, Action* state, QAction* target, const char* shortcut = "");
  // A menu; its item takes the name with "Item" appended.
  QMenu* menu(QWidget* parent, const char* name, Action* state, const char* design = "");
  // A flat tool button showing a glyph, at least size by size, its design
  // text as the tooltip until the texts give it a hint.
  QToolButton* button(QWidget* parent, const char* name, Action* state, const QString& glyph, int size,
                      const char* design = "", Check check = Check::None);
  QPushButton* pushButton(QWidget* parent, const char* name, Action* state, const char* design = "");
  // A button that shows its hint as its text, and its caption when it has one.
  void showHintAsText(QAbstractButton* button);
  QCheckBox* checkBox(QWidget* parent, const char* name, CheckBox& state, const char* design = "");
  // The user's choice writes ItemIndex (and Text, when the box is editable)
  // and runs the handler. The items are those of the texts when they give
  // some, else those of the record when it has some, else the box's own; the
  // chosen index stays when they change.
  QComboBox* comboBox(QWidget* parent, const char* name, ComboBox* state, bool editable = false);
  QLineEdit* edit(QWidget* parent, const char* name, Edit* state);
  // A label for a labelled edit: it shows the edit's caption.
  QLabel* labelFor(QWidget* parent, QLineEdit* edit);
  // Moving the bar writes Position and runs the handler.
  QScrollBar* scrollBar(QWidget* parent, const char* name, ScrollBar* state);
  // A panel (a framed area) or a group box.
  QWidget* panel(QWidget* parent, const char* name, Panel& state, bool groupBox, const char* design = "");
  // A grid the window has built with its model: the user's column widths go
  // into ColWidths.
  void grid(QTableView* view, const char* name, StringGrid& state);
  // Any other control the window has built, with the record it shows.
  using Record = std::variant<std::monostate, Action*, Panel*, CheckBox*, ComboBox*, Edit*, ScrollBar*, StringGrid*>;
  void bind(const char* name, QObject* control, Record record = {});

  // Panels that are children of area stand where their records say, over
  // whatever else is in it.
  void placeOver(QWidget* area) { area_ = area; }
  // A panel placed over the area whose record has no size yet takes the
  // size the panel asks for.
  void fillPanelSizes();

  // ---- The key preview ----

  // The window sees every key before the control with the focus: preview
  // (the form's FormKeyDown) gets it first, and a key it sets to 0 goes no
  // further; otherwise control may take it for the watched object that got
  // it (true: taken). A key that a control ignores and passes to its parent
  // is previewed once, where it came first.
  void previewKeys(std::function<void(int& key)> preview,
                   std::function<bool(QObject* watched, int& key, QKeyEvent* e)> control = {});
  // Every key-up reaches release once, wherever it came first; the
  // keyboard's auto-repeat sends none.
  void previewKeyUps(std::function<void(int key)> release);
  // The objects whose keys are previewed.
  void watchKeys(std::initializer_list<QObject*> objects);
  // The window and every control it has built so far. Keys pressed in an
  // open menu are the menu's and are not previewed.
  void watchKeysOfEveryControl();

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  struct Bound {
    QObject* control = nullptr;
    Record record;
    QLabel* label = nullptr;
    bool hintAsText = false;
  };
  Bound& add(const char* name, QObject* control, Record record);
  // Closes the window's open menus, the one on top first.
  void closeMenus();
  const std::function<void()>* handler(const std::string& name) const;
  void connectHandler(QObject* control, const std::string& name);
  void show(const std::string& name, const Bound& bound);

  QWidget& window_;
  Form& form_;
  std::function<void()> refresh_;
  std::vector<std::function<void()>> parts_;
  std::multimap<std::string, std::function<void()>> handlers_;
  std::function<bool()> refused_;
  std::multimap<std::string, Bound> bound_;
  QWidget* area_ = nullptr;
  int showing_ = 0;
  std::function<void(int&)> preview_;
  std::function<bool(QObject*, int&, QKeyEvent*)> controlKey_;
  // The key event last previewed and where: the same event reaching a parent
  // of that object is on its way up, not a new key.
  const QEvent* previewedKey_ = nullptr;
  QPointer<QObject> previewedAt_;
  std::function<void(int)> release_;
  const QEvent* releasedKey_ = nullptr;
  QPointer<QObject> releasedAt_;
};

}  // namespace ui::qt
