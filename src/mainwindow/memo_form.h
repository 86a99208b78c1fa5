#pragma once
#include "ui/form.h"

// The memo window: shows and edits texts for the main window.
class TFormaMemo : public ui::Form {
public:
  TFormaMemo() : ui::Form("TFormaMemo") {}
};
