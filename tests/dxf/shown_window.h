#pragma once
// What the DXF and capture window tests share: the form's window shown at
// 1000 x 700 over the form's world, and mouse events sent to its widgets.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace dxfwindowtest {

// A mouse event of the button (held or just released) at a pixel of the widget.
inline void Mouse(QWidget* to, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at) {
  QMouseEvent e(type, QPointF(at), to->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(to, &e);
}

// The world of a form (which it gives as form()) with the form's window shown
// at 1000 x 700 and laid out.
template <class FormWorld, class Window>
struct ShownWindow : FormWorld {
  Window window{this->form()};

  ShownWindow() {
    window.resize(1000, 700);
    window.show();
    QApplication::processEvents();
  }
  // The widget that shows the picture.
  QWidget* Area() { return window.template findChild<QWidget*>("DrawArea"); }
};

}  // namespace dxfwindowtest
