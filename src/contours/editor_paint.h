#pragma once
// The contour editor's preview, painted into the back bitmap.
class QImage;
class TFormaEditor;

// Draws the whole preview into Image (the back bitmap: as wide as the window,
// as high as the window less the status bar) and updates the status bar's
// texts. Draws nothing, leaving the last picture, while the settings window
// does not exist or a long run holds the busy flag.
void PaintGeometryPreview(TFormaEditor& Form, QImage& Image);
