#pragma once
// The main window's view picture, drawn off screen.
#include <QImage>

class TForma;

// Draws the scene of the main window into the picture; while the form's
// DrawFrozen is set the picture stays as it is.
void PaintScene(QImage& picture, TForma& form);
