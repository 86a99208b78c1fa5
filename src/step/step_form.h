#pragma once
#include "ui/form.h"

// The STEP reader: never shown.
class TFormaStep : public ui::Form {
public:
  TFormaStep() : ui::Form("TFormaStep") {}
};
