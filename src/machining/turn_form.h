#pragma once
#include "ui/form.h"

// The turning cycles window.
class TFormaTurn : public ui::Form {
public:
  TFormaTurn() : ui::Form("TFormaTurn") {}
};
