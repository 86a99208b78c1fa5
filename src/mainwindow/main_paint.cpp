#include "mainwindow/main_paint.h"

#include "mainwindow/main_form.h"
#include "ui/colors.h"

void PaintScene(QImage& picture, const TForma& form) {
  const ui::Rgb rgb = ui::ToRgb(form.Color);
  picture.fill(QColor(rgb.r, rgb.g, rgb.b));
}
