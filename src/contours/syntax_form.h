#pragma once
#include "ui/form.h"

// The syntax help window of the contour language.
class TFormaSyntax : public ui::Form {
public:
  TFormaSyntax() : ui::Form("TFormaSyntax") {}
};
