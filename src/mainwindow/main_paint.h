#pragma once
// The main window's view picture, drawn off screen.
#include <QImage>

#include "mainwindow/scene_paint.h"

class TForma;

// Draws the scene of the main window into the picture, the layers below the
// cursor from the cache while nothing they show has changed; while the
// form's DrawFrozen is set the picture stays as it is.
void PaintScene(QImage& picture, TForma& form, SceneCache& cache);
