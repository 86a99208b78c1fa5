#pragma once
// The sketch's repaint, painted into the back bitmap.
class QImage;
class TFormaSketch;

// Runs the form's paint handler, and so its repaint, into Image (the back
// bitmap: the client area's width × its height less the status bar; 24 bits
// of colour held as Format_RGB32, which the drawing layer writes thin and
// wide lines into directly, as the other views' bitmaps are). Leaves the
// last picture when the repaint draws nothing (no settings window, no cursor
// point yet, or a repaint already running).
void PaintSketch(TFormaSketch& Form, QImage& Image);
