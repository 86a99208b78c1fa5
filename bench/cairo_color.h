#pragma once
// A colour number (0x00BBGGRR) as cairo's source colour.
#include <cairo.h>

#include "ui/colors.h"

inline void SetCairoColor(cairo_t* cr, ui::Color c) {
  const ui::Rgb rgb = ui::ToRgb(c);
  cairo_set_source_rgb(cr, rgb.r / 255.0, rgb.g / 255.0, rgb.b / 255.0);
}
