#include "mainwindow/main_paint.h"

#include "mainwindow/main_form.h"
#include "mainwindow/scene_paint.h"

void PaintScene(QImage& picture, TForma& form) { DrawScene(picture, form); }
