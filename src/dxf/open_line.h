#pragma once
// A line of the DXF and capture windows whose end may be open: an X that is
// not given (NotGiven) is an end the line runs to from off the drawing.
#include <QPoint>

#include "core/novalue.h"
#include "ui/paint/canvas.h"

// A line's ends on the screen and which of them is open. The second end is
// tested first: when neither end is given only the second counts as open.
struct OpenLineT {
  double sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
  bool firstOpen = false, secondOpen = false;
};

// The form's ToScreen, its own or a base's, takes a drawing point to the screen.
template <class Form, class Owner>
OpenLineT OpenEndedLine(double X1, double Y1, double X2, double Y2, const Form& form,
                        void (Owner::*ToScreen)(double, double, double&, double&) const) {
  OpenLineT line;
  line.secondOpen = NotGiven(X2);
  line.firstOpen = !line.secondOpen && NotGiven(X1);
  (form.*ToScreen)(X1, Y1, line.sx1, line.sy1);
  (form.*ToScreen)(X2, Y2, line.sx2, line.sy2);
  return line;
}

// The mark of an open end: a square of 7 pixels about at in colour, filled
// when asked; the pen is kept and the brush is left cleared.
inline void MarkOpenEnd(ui::paint::Canvas& layer, QPoint at, ui::Color colour, bool filled) {
  const ui::paint::Pen pen = layer.CurrentPen();
  layer.SetPen({colour, 1, ui::paint::PenStyle::Solid});
  if (filled) layer.SetBrush(colour);
  layer.Rectangle(QRect(at - QPoint(3, 3), at + QPoint(3, 3)), filled);
  layer.ClearBrush();
  layer.SetPen(pen);
}
