#pragma once
// Fills the model window's store of extracted elements as an extraction
// leaves it, from elements written as the main window sees them.
#include <gtest/gtest.h>

#include <vector>

#include "mainwindow/external_geometry.h"
#include "model3d/model_form.h"

inline void ExtractElements(TFormaModel& model, const std::vector<ExternalGeometry::ElementT>& elements) {
  for (const ExternalGeometry::ElementT& e : elements) {
    ASSERT_TRUE(model.AppendExtractedElement());
    TFormaModel::ExtractedElementT& x = *model.CurrentExtractedElement;
    x.ElementType = e.ElementType;
    x.Geometry = e.Geometry;
    x.Z = e.Z;
    x.Contour = e.Contour;
    x.Compensation = e.Compensation;
    x.Enabled = e.Ignored ? 0 : 1;
    x.Mark = e.GroupMark;
  }
}
