#pragma once
#include "core/data_text.h"
#include "core/folders.h"
#include "core/geometry_kernel.h"
#include "ui/form.h"

// The data window: never shown; the holder of the services that every window
// uses and of their shared state.
class TFormaDaten : public ui::Form, public DataTextServices, public GeometryKernel, public FolderServices {
public:
  TFormaDaten() : ui::Form("TFormaDaten") {}

  void FormCreate() override;

  // Sends message Msg with the command Code to every form, synchronously, the
  // most recently activated first. The list is taken once at the start, so a
  // receiver that takes the focus neither gets the command twice nor makes
  // another form miss it.
  void BroadcastToForms(int Msg, int Code);
};
