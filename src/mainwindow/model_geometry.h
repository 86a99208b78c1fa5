#pragma once
// The lines and arcs taken from the 3D model as the main window's external
// geometry: drawn, picked, chained, ignored and grouped while the model
// window shows them in the main window.
#include <memory>

#include "mainwindow/external_geometry.h"

// Reads and marks the model window's extracted elements in place, whenever
// that window exists: without it the source holds nothing.
std::unique_ptr<ExternalGeometry> MakeModelGeometry();
