#pragma once
#include "ui/form.h"

// The sketch editor.
class TFormaSketch : public ui::Form {
public:
  TFormaSketch() : ui::Form("TFormaSketch") {}
};
