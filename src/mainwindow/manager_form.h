#pragma once
#include "ui/form.h"

// The file manager window.
class TFormaManager : public ui::Form {
public:
  TFormaManager() : ui::Form("TFormaManager") {}

  void HandleFormCommand(int code) override;
};
