#pragma once
#include "ui/form.h"

// The settings window: colours, folders, language and message texts.
class TFormaSettings : public ui::Form {
public:
  TFormaSettings() : ui::Form("TFormaSettings") {}
};
