#pragma once
#include "ui/form.h"

// The first-run language dialog.
class TFormaStart : public ui::Form {
public:
  TFormaStart() : ui::Form("TFormaStart") {}
};
