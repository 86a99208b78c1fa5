/*
 * Builds the Qt widgets of the floating colour panel and binds them to the editor's records. It
 * passes the panel's mouse events and the bars' leave events to the editor through the binder. On
 * refresh it paints the sample and takes up the editor's front and focus requests. Build must run
 * first, since Filter and Refresh use the pointers it sets.
 */
#include "dxf/color_box_window.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "dxf/color_box.h"
#include "ui/qt/binder.h"
#include "ui/qt/qt_colors.h"
#include "ui/qt/window_controls.h"

void ColorBoxWidgets::Build(ui::qt::Binder& b, QWidget* area, FloatingColorEditor& form, QObject* filter) {
  Box = b.panel(area, "GroupBoxColor", form.GroupBoxColor, true);
  auto* column = new QVBoxLayout(Box);
  Selector = b.comboBox(Box, "ComboBoxColor", &form.ComboBoxColor);
  column->addWidget(Selector);
  Preview = new QFrame(Box);
  Preview->setObjectName("PanelColor");
  Preview->setFrameShape(QFrame::Box);
  Preview->setMinimumHeight(24);
  Preview->setAutoFillBackground(true);
  column->addWidget(Preview);
  // Each bar gets the window's filter and is kept in bars_, so Filter can tell a leave from any of
  // the three.
  for (auto [name, state] : {std::pair{"ScrollBarColorR", &form.ScrollBarColorR},
                             std::pair{"ScrollBarColorG", &form.ScrollBarColorG},
                             std::pair{"ScrollBarColorB", &form.ScrollBarColorB}}) {
    QScrollBar* bar = b.scrollBar(Box, name, state);
    bar->setOrientation(Qt::Horizontal);
    bar->installEventFilter(filter);
    bars_.push_back(bar);
    column->addWidget(bar);
  }
  Buttons = new QHBoxLayout;
  column->addLayout(Buttons);
  Box->installEventFilter(filter);
}

void ColorBoxWidgets::Filter(ui::qt::Binder& b, FloatingColorEditor& form, QObject* watched, QEvent* event) {
  if (watched == Box && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove)) {
    auto* e = static_cast<QMouseEvent*>(event);
    // The position is relative to the panel, the same frame in which the editor subtracts the grab
    // point.
    const QPoint p = e->position().toPoint();
    // Only a left press sets the grab point; moves go on with whatever buttons are held, and the
    // editor ignores those without the left button alone.
    if (event->type() == QEvent::MouseButtonPress && e->button() == Qt::LeftButton)
      b.run([&] { form.GroupBoxColorMouseDown(p.x(), p.y()); });
    else if (event->type() == QEvent::MouseMove)
      b.run([&] { form.GroupBoxColorMouseMove(ui::qt::ShiftOf(e->buttons(), e->modifiers()), p.x(), p.y()); });
  }
  // The three bars share one leave handler.
  if (event->type() == QEvent::Leave && std::ranges::find(bars_, watched) != bars_.end())
    b.run([&form] { form.ScrollBarColorRMouseLeave(); });
}

void ColorBoxWidgets::Refresh(FloatingColorEditor& form) {
  QPalette preview = Preview->palette();
  preview.setColor(QPalette::Window, ui::qt::ToQColor(form.PanelColor.Color));
  Preview->setPalette(preview);
  if (form.ColorBoxToFront) Box->raise();
  if (form.ColorSelectorFocus) Selector->setFocus();
  // The requests are cleared once taken up, so each acts at one refresh only, until the editor
  // sets it again.
  form.ColorBoxToFront = form.ColorSelectorFocus = false;
}
