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
};
