#pragma once
#include "ui/form.h"

// The DXF drawing window.
class TFormaDxf : public ui::Form {
public:
  TFormaDxf() : ui::Form("TFormaDxf") {}
};
