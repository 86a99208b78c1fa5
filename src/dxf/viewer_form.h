#pragma once
#include "ui/form.h"

// The contour capture window: turns lines and arcs from drawings and models into
// stored contours.
class TFormaViewer : public ui::Form {
public:
  TFormaViewer() : ui::Form("TFormaViewer") {}

  void HandleFormCommand(int code) override;
};
