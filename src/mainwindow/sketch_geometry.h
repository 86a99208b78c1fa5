#pragma once
// The sketch's elements as the main window sees them: drawn, picked, chained,
// ignored and grouped while the sketch shows them in the main window.
#include <memory>

#include "mainwindow/external_geometry.h"

std::unique_ptr<ExternalGeometry> MakeSketchGeometry();
