/*
 * A press keeps the grab point and brings the panel to the front; left-button moves then shift it
 * by the difference.
 */
#include "dxf/color_box.h"

void FloatingColorEditor::GroupBoxColorMouseDown(int X, int Y) {
  DragOffsetX = X;
  DragOffsetY = Y;
  ColorBoxToFront = true;
}

void FloatingColorEditor::GroupBoxColorMouseMove(ui::ShiftState Shift, int X, int Y) {
  if (Shift != ui::ssLeft) return;
  GroupBoxColor.Left += X - DragOffsetX;
  GroupBoxColor.Top += Y - DragOffsetY;
}
