// The main window's view: the 2D view widget, the view's commands of the
// pop-up menu and its navigation and display buttons.
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QToolButton>
#include <QWheelEvent>
#include <tuple>

#include "mainwindow/main_form.h"
#include "mainwindow/main_window_parts.h"
#include "ui/keys.h"
#include "ui/qt/binder.h"
#include "ui/qt/qt_colors.h"
#include "ui/qt/window_controls.h"

using ui::qt::ShiftOf;

TFormaWindow::View::View(TFormaWindow& owner) : QWidget(&owner), owner_(owner) {
  setObjectName("View");
  setContextMenuPolicy(Qt::DefaultContextMenu);
  setMouseTracking(true);
  // The view takes the keyboard focus when clicked; the form knows when it
  // has it.
  setFocusPolicy(Qt::ClickFocus);
}

void TFormaWindow::View::paintEvent(QPaintEvent*) {
  QImage& picture = owner_.DrawBitmap;
  if (picture.size() != size()) {
    // A frozen view copies the picture as it is: never one not yet drawn.
    picture = QImage(size(), QImage::Format_RGB32);
    picture.fill(ui::qt::ToQColor(owner_.Form.Color));
  }
  // The paint brings the commands' states up to date first; the controls
  // show them once the paint is over.
  if (owner_.Form.FormPaint()) PaintScene(picture, owner_.Form, scene_);
  QPainter(this).drawImage(0, 0, picture);
  // The simulation's picture only while its run is kept: a view frozen for
  // the next run must not bring back the picture of one closed before.
  if (owner_.Form.DrawFrozen && owner_.ShowsSimulationBitmap && owner_.Form.SimulationWidth != 0)
    QPainter(this).drawImage(0, 0, owner_.SimulationBitmap);
  owner_.refreshStatusBar();
  owner_.showPaintedStates();
}

void TFormaWindow::View::resizeEvent(QResizeEvent*) { owner_.viewResized(); }

void TFormaWindow::View::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  owner_.Form.FormMouseDown(ShiftOf(e->buttons(), e->modifiers()), p.x(), p.y());
}

void TFormaWindow::View::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  owner_.Form.FormMouseMove(ShiftOf(e->buttons(), e->modifiers()), p.x(), p.y());
}

void TFormaWindow::View::mouseReleaseEvent(QMouseEvent* e) {
  // A left click comes before the button's mouse-up; the released button
  // still counts, as the form's handler expects.
  const QPoint p = e->position().toPoint();
  if (e->button() == Qt::LeftButton) owner_.binder().run([this] { owner_.Form.FormClick(); });
  owner_.Form.FormMouseUp(ShiftOf(e->buttons() | e->button(), e->modifiers()), p.x(), p.y());
}

void TFormaWindow::View::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) owner_.binder().run([this] { owner_.Form.FormDblClick(); });
  mousePressEvent(e);
}

void TFormaWindow::View::focusInEvent(QFocusEvent*) { owner_.Form.EditFocusFocused = true; }

void TFormaWindow::View::focusOutEvent(QFocusEvent*) { owner_.Form.EditFocusFocused = false; }

void TFormaWindow::View::wheelEvent(QWheelEvent* e) { owner_.Form.FormMouseWheel(e->angleDelta().y()); }

bool TFormaWindow::View::event(QEvent* e) {
  if (e->type() == QEvent::ChildAdded) static_cast<QChildEvent*>(e)->child()->installEventFilter(this);
  return QWidget::event(e);
}

bool TFormaWindow::View::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::Enter) owner_.Form.FormMouseLeave();
  return QWidget::eventFilter(watched, e);
}

void TFormaWindow::View::leaveEvent(QEvent*) { owner_.Form.FormMouseLeave(); }

void TFormaWindow::View::contextMenuEvent(QContextMenuEvent* e) {
  if (PopupMenu) PopupMenu->popup(e->globalPos());
}

void BuildViewWindow(MainWindowPlaces& at) {
  TForma& form = at.form;
  ui::qt::Binder& b = at.b;

  // The geometry checks of the pop-up menu.
  b.action("ActionDiametr", &form.ActionDiametr, "Диаметральные размеры", "", ui::qt::Check::Auto);
  BuildActions(b, {{"ActionReferens", form.ActionReferens},
                   {"ActionReferensX", form.ActionReferensX},
                   {"ActionReferensY", form.ActionReferensY},
                   {"ActionReferensXY", form.ActionReferensXY},
                   {"ActionReferensInput", form.ActionReferensInput},
                   {"ActionReferens0", form.ActionReferens0}});

  // Navigation. The zoom buttons zoom while they are held: pressing starts
  // the zoom timer, releasing stops it.
  QWidget* bar = at.toolBar;
  MainButton(b, bar, "SpeedButtonZoom", form.SpeedButtonZoom, "⬚", true, "Выделить область");
  for (auto [name, state, glyph, design, down] :
       {std::tuple{"SpeedButtonMinus", &form.SpeedButtonMinus, "−", "Уменьшить", &TForma::SpeedButtonMinusMouseDown},
        std::tuple{"SpeedButtonPlus", &form.SpeedButtonPlus, "+", "Увеличить", &TForma::SpeedButtonPlusMouseDown}}) {
    QToolButton* held = MainButton(b, bar, name, *state, glyph, false, design);
    b.on(held, &QToolButton::pressed, [&form, down = down] { (form.*down)(); });
    b.on(held, &QToolButton::released, [&form] { form.TimeStop(); });
  }
  MainButton(b, bar, "SpeedButtonNormal", form.SpeedButtonNormal, "1:1", false, "Вернуть");
  // The tilt button also runs the zoom timer while held, in the mode of its
  // tag.
  QToolButton* tilt = MainButton(b, bar, "SpeedButtonRotX", form.SpeedButtonRotX, "↻X", true);
  b.on(tilt, &QToolButton::pressed, [&form] { form.TimeDown(form.SpeedButtonRotX.Tag); });
  b.on(tilt, &QToolButton::released, [&form] { form.TimeStop(); });
  MainButton(b, bar, "SpeedButtonRotZ", form.SpeedButtonRotZ, "↻Z", true);
  // Picking, the cursor, the pole and the magnifier.
  MainButton(b, bar, "SpeedButtonCenter", form.SpeedButtonCenter, "⊙", true, "Поиск центра отверстий");
  MainButton(b, bar, "SpeedButtonScan", form.SpeedButtonScan, "≋", true, "Сканировать");
  MainButton(b, bar, "SpeedButtonCursor", form.SpeedButtonCursor, "✛", true, "Включить курсор");
  MainButton(b, bar, "SpeedButtonPolus", form.SpeedButtonPolus, "⌂", false, "Вернуть полюс на место");
  MainButton(b, bar, "SpeedButtonScale", form.SpeedButtonScale, "⊕", true, "Лупа");
  // What the view hides.
  QWidget* side = at.rightPanel;
  MainButton(b, side, "SpeedButtonEnabledKontur", form.SpeedButtonEnabledKontur, "K", true, "Скрыть контуры");
  MainButton(b, side, "SpeedButtonEnabledProcess", form.SpeedButtonEnabledProcess, "P", true, "Скрыть процессы");
  MainButton(b, side, "SpeedButtonForm", form.SpeedButtonForm, "F", true, "Скрыть форму");
  MainButton(b, side, "SpeedButtonEnabledGeom", form.SpeedButtonEnabledGeom, "G", true, "Скрыть внешнюю геометрию");

  b.panel(at.view, "Panel0", form.Panel0, false);
  auto* progress = new QProgressBar(at.view);
  progress->setTextVisible(false);
  b.bind("ProgressBar", progress, &form.ProgressBar);
}
