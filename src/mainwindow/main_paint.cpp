/*
 * Passes the whole drawing of the main window's scene to the scene cache.
 */
#include "mainwindow/main_paint.h"

#include "mainwindow/main_form.h"

void PaintScene(QImage& picture, TForma& form, SceneCache& cache) { cache.Draw(picture, form); }
