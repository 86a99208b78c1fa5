#pragma once
#include "ui/form.h"

// The process table window with the NC program panel.
class TFormaStringGrid : public ui::Form {
public:
  TFormaStringGrid() : ui::Form("TFormaStringGrid") {}
};
