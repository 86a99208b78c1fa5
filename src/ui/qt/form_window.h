#pragma once
// The Qt side of a form: a widget that shows the form's state, forwards user
// events to the form's handlers and tells the form list when it is activated.
// Base is QWidget, QDialog or QMainWindow.
#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "ui/form.h"
#include "ui/qt/binder.h"
#include "ui/qt/window_parts.h"

namespace ui::qt {

template <class Base>
class FormWindow : public Base, public FormView {
public:
  explicit FormWindow(Form& form, QWidget* parent = nullptr)
      : Base(parent), form_(form), binder_(*this, form, [this] { refresh(); }) {
    form.View = this;
    Base::setObjectName(QString::fromStdString(form.ClassName()));
  }
  ~FormWindow() override {
    if (form_.View == this) form_.View = nullptr;
  }

  // Showing a window brings it to the front, restored when it was
  // minimised; a minimised window counts as not shown, so that the command
  // that shows it brings it back instead of hiding it.
  void show() override {
    if (Base::isMinimized()) Base::setWindowState(Base::windowState() & ~Qt::WindowMinimized);
    // Shown from a window that runs modally, it comes up in front of that
    // window and takes input beside it.
    PlaceBesideModalRun(*this);
    Base::show();
    Base::raise();
  }
  void hide() override { Base::hide(); }
  bool visible() const override { return Base::isVisible() && !Base::isMinimized(); }
  void repaint() override {
    Base::setWindowTitle(QString::fromStdString(form_.Title()));
    refresh();
    Base::update();
  }
  void setCaption(const std::string&) override { Base::setWindowTitle(QString::fromStdString(form_.Title())); }
  void runModal() override {
    QEventLoop loop;
    loop_ = &loop;
    // Modality and flags take effect at a show; a window shown before the
    // run is shown anew.
    if (Base::isVisible()) Base::hide();
    // In front of the window that opened it while it runs, and afterwards a
    // window of its own again.
    KeepInFront(*this, DialogOwner());
    Base::setWindowModality(Qt::ApplicationModal);
    if (Base::isMinimized()) Base::setWindowState(Base::windowState() & ~Qt::WindowMinimized);
    Base::show();
    Base::raise();
    // Every way the window goes ends the run: its own close command, Esc,
    // the close box, the window manager's close, the program's exit (which
    // ends every loop). A window gone before the run starts has none.
    if (Base::isVisible()) loop.exec();
    loop_ = nullptr;
    Base::setWindowModality(Qt::NonModal);
    LeaveFront(*this);
  }
  void setFocus() override {
    Base::activateWindow();
    Base::setFocus();
  }
  void moveCursorTo(int x, int y) override { QCursor::setPos(Base::mapToGlobal(QPoint(x, y))); }

  // Reads the form's state into the controls; windows override it.
  virtual void refresh() {}

  Form& form() { return form_; }
  // The window's controls bound to the form's records and handlers.
  Binder& binder() { return binder_; }

protected:
  // Tells the form the object names of every control and action built so far;
  // windows call it at the end of their layout.
  void publishControls() {
    form_.Controls.clear();
    for (const QWidget* w : Base::template findChildren<QWidget*>())
      if (!w->objectName().isEmpty()) form_.Controls.insert(w->objectName().toStdString());
    for (const QAction* a : Base::template findChildren<QAction*>())
      if (!a->objectName().isEmpty()) form_.Controls.insert(a->objectName().toStdString());
  }

  // Runs a handler of the form, then shows the form's state; a failing
  // handler is reported and the window goes on.
  void run(const std::function<void()>& handler) { binder_.run(handler); }

  // Drags a row of the form's grid by a fixed cell onto another row: the
  // form's StringGridRowMoved gets both rows as the grid numbers them.
  template <class FormT>
  bool dragRow(GridRowDrag& drag, QTableView* grid, FormT& form, QEvent* e) {
    return drag.mouse(grid, e, form.StringGrid.FixedCols, [this, &form](int from, int to) {
      const int fixed = form.StringGrid.FixedRows;
      run([&form, from, to, fixed] { form.StringGridRowMoved(from + fixed, to + fixed); });
    });
  }

  // Centres the window on its screen the first time it is shown; after that
  // it shows where it was left.
  void centerOnFirstShow() {
    if (placed_) return;
    placed_ = true;
    CenterOnScreen(this);
  }

  bool event(QEvent* e) override {
    if (e->type() == QEvent::WindowActivate && form_.List) form_.List->activated(form_);
    // Minimising sends a hide of its own; the run goes on behind the icon.
    if (e->type() == QEvent::Hide && !e->spontaneous() && loop_) loop_->quit();
    return Base::event(e);
  }

private:
  Form& form_;
  Binder binder_;
  QPointer<QEventLoop> loop_;
  bool placed_ = false;
};

}  // namespace ui::qt
