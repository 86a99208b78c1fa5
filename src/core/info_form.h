#pragma once
#include "ui/form.h"

// The about box.
class TFormaInfo : public ui::Form {
public:
  TFormaInfo() : ui::Form("TFormaInfo") {}
};
