#pragma once
#include "ui/form.h"

// The island pocketing window.
class TFormaInsel : public ui::Form {
public:
  TFormaInsel() : ui::Form("TFormaInsel") {}
};
