#pragma once
#include "ui/form.h"

// The modal one-line input dialog.
class TFormaInput : public ui::Form {
public:
  TFormaInput() : ui::Form("TFormaInput") {}
};
