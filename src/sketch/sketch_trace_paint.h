#pragma once
// The text that the sketch traces, rendered for the trace.
#include <QFont>
#include <string>

#include "sketch/sketch_trace.h"
#include "ui/controls.h"

// Renders Text in Font's face and style at a pixel size of 500 without
// smoothing: a white canvas of the text's width plus its height by its
// height plus 50 pixels, the text in black with its top-left corner at
// (5, 0); Bitmap then marks the pure black pixels. Font's height and the
// toolkit's character sets play no part.
// Font's face and style at a size of pixels.
QFont FontAtPixels(const ui::Font& Font, int Pixels);

bool RenderTraceText(const std::string& Text, const ui::Font& Font, sketch::TraceBitmap& Bitmap);
