#pragma once
// The DXF window's drawing as the main window's external geometry.
#include <memory>

#include "mainwindow/external_geometry.h"

// Reads and marks the DXF window's elements in place, whenever that window
// exists: without it the source holds nothing.
std::unique_ptr<ExternalGeometry> MakeDxfGeometry();
