#pragma once
// The colour panel of the DXF and capture windows: it floats over the
// drawing, comes to the front on a press and is dragged with the left
// button. The window takes up the requests below at its next refresh.
#include "core/color_editor.h"
#include "ui/keys.h"

class FloatingColorEditor : public ColorEditor {
public:
  using ColorEditor::ColorEditor;

  // Dragging the panel with the left button: it moves by the mouse movement
  // since the press.
  void GroupBoxColorMouseDown(int X, int Y);
  void GroupBoxColorMouseMove(ui::ShiftState Shift, int X, int Y);
  int DragOffsetX = 0, DragOffsetY = 0;
  // Requests the window takes up at its next refresh.
  bool ColorBoxToFront = false;
  bool ColorSelectorFocus = false;

protected:
  void ColorPanelOpened() override { ColorBoxToFront = true; }
  void FocusComboBoxColor() override { ColorSelectorFocus = true; }
};
