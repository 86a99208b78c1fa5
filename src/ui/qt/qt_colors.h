/*
 * Converts between the forms' Color and QColor through the red, green and blue parts of Rgb.
 */
#pragma once
#include <QColor>

#include "ui/colors.h"

namespace ui::qt {

inline QColor ToQColor(Color c) {
  Rgb rgb = ToRgb(c);
  return QColor(rgb.r, rgb.g, rgb.b);
}

inline Color FromQColor(const QColor& c) { return FromRgb(c.red(), c.green(), c.blue()); }

}  // namespace ui::qt
