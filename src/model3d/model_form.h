#pragma once
#include "ui/form.h"

// The 3D model window.
class TFormaModel : public ui::Form {
public:
  TFormaModel() : ui::Form("TFormaModel") {}
};
