#pragma once
#include "ui/form.h"

// The contour table window: owns the 254 contour slots, their texts and compiled elements.
class TFormaGeom : public ui::Form {
public:
  TFormaGeom() : ui::Form("TFormaGeom") {}
};
