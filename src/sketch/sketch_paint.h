#pragma once
// The sketch's repaint, painted into the back bitmap.
class QImage;
class TFormaSketch;

// Runs the form's repaint into Image (the back bitmap: the client area's
// width × its height less the status bar). Leaves the last picture when the
// repaint draws nothing (no settings window, no cursor point yet, or a
// repaint already running).
void PaintSketch(TFormaSketch& Form, QImage& Image);
