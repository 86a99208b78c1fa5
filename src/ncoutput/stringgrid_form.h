#pragma once
#include "ui/form.h"

// The process table window with the NC program panel.
class TFormaStringGrid : public ui::Form {
public:
  TFormaStringGrid() : ui::Form("TFormaStringGrid") {}

  void HandleFormCommand(int code) override;
  // Lays the controls out again.
  void FormResize();
};
