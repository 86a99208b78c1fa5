#pragma once
#include "ui/form.h"

// The project settings window.
class TFormaProjectSettings : public ui::Form {
public:
  TFormaProjectSettings() : ui::Form("TFormaProjectSettings") {}
};
