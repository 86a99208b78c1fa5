#pragma once
// The main window's view picture, drawn off screen.
#include <QImage>

class TForma;

// Draws the scene of the main window into the picture.
void PaintScene(QImage& picture, const TForma& form);
