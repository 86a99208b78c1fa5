#pragma once
// A form that records, in order, the form commands it receives; a test reads
// Codes, or sets OnCommand to look at the program while a command arrives.
#include <functional>
#include <vector>

#include "core/forms.h"
#include "ui/form.h"

class CommandLog : public ui::Form {
public:
  CommandLog() : ui::Form("CommandLog") { Application.Forms.add(*this); }
  void HandleFormCommand(int code) override {
    Codes.push_back(code);
    if (OnCommand) OnCommand(code);
  }
  std::vector<int> Codes;
  std::function<void(int)> OnCommand;
};
