#pragma once
#include "ui/form.h"

// The contour editor: edits one contour's text with a preview.
class TFormaEditor : public ui::Form {
public:
  TFormaEditor() : ui::Form("TFormaEditor") {}

  void HandleFormCommand(int code) override;
};
