// Esc on the main window, its keys and its clicks.
#include <algorithm>

#include "contours/geom_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "mainwindow/main_form.h"

void TForma::CancelByEscape() {
  TFormaGeom* geom = FormaGeom.ifCreated();
  if (geom && !geom->PreviewText.empty()) {
    geom->PreviewText.clear();
  } else if (DxfSelectionPending) {
    if (DxfGeometry) DxfGeometry->ClearGroupMarks();
    DxfSelectionPending = false;
  } else if (ScanFirstElement.ElementType != 0) {
    ResetIntersectionScan();
  } else if (PanelGeom.Visible) {
    if (Selection[1] != 0)
      ClearContourSelection();
    else
      ButtonStringGridAbortClick();
  } else if (Application.BusyFlag != 0) {
    Application.BusyFlag = 0;
  } else if (PanelOption.Visible) {
    ButtonAbortClick();
  } else if (!EndShownPathCheck()) {
    Application.BusyFlag = 0;
    Timer.stop();
    TimerRepaint.stop();
    DragAnchorX = MouseX;
    DragAnchorY = MouseY;
    BufferCaption.clear();
    const BufferElementT* last = Buffer.Count > 0 ? Buffer.at(Buffer.Count) : nullptr;
    if (ZoomWindow[0] != ZoomWindow[2] || ZoomWindow[1] != ZoomWindow[3] || SpeedButtonZoom.Checked) {
      SpeedButtonZoom.Checked = false;
      ClearZoomWindow();
    } else if (SpeedButtonScale.Checked) {
      SpeedButtonScale.Checked = false;
    } else if (RadiusDrag.Kind != 0) {
      ResetRadiusDrag();
    } else if (KeptElement.ElementType != 0) {
      ClearCircleAid();
    } else if (Selection[1] != 0) {
      ClearContourSelection();
    } else if (!last) {
      ResetModalState();
      ClearPickedElement();
    } else if (PanelGeomBuf.Visible && (!EditGeomBuf.Text.empty() || EditGeomBuf.Tag != 0)) {
      EditGeomBuf.Text.clear();
      EditGeomBuf.Tag = 0;
      // The emptied line takes its typed point and preview with it.
      EditGeomBufChange();
    } else {
      UndoLastBufferGroup();
    }
  }
  TimerRepaint.armOnce();
  Repaint();
}

void TForma::UndoLastBufferGroup() {
  BufferElementT& last = *Buffer.at(Buffer.Count);
  const auto& g = last.Geometry;
  if (Buffer.Count == 1 && (last.ElementType == kLineType || last.ElementType == kArcType)) {
    double sx = 0, sy = 0, ex = 0, ey = 0;
    GeometryKernel::ElementEndPoints(last.ElementType, g[0], g[1], g[2], g[3], g[4], sx, sy, ex, ey);
    if (sx != ex || sy != ey) {
      // A line keeps its Z in the fifth value; an arc's is an angle.
      last.Geometry = {sx, sy, sx, sy, last.ElementType == kLineType ? g[4] : 0};
      last.ElementType = kLineType;
      return;
    }
  }
  // An element of no group goes alone.
  if (last.Group == 0) last.Group = 999;
  const std::int32_t group = last.Group;
  for (std::int32_t i = 1; i <= Buffer.Count; ++i)
    if (const BufferElementT* e = Buffer.at(i); e && e->Group == group) Buffer.Remove(i);
  CompactBuffer();
  if (Buffer.Count > 0) {
    ResetModalState();
    ClearPickedElement();
    return;
  }
  ClearOffsetBuffer();
  ClearContourBuffer();
  if (ActionGroupHolePath.Enabled || ActionGroupKontPath.Enabled) ClearExternalSelection();
}

// ---- Keys ----

void TForma::FormKeyDown(int& Key) {
  const bool repeated = PressedKey == Key;
  PressedKey = static_cast<ui::Key>(Key);
  if (Key == ui::VK_CONTROL && Buffer.Count > 0 && !repeated) {
    ActionBuferElementExecute();
  } else if (Key == ui::VK_SPACE && PanelGeomBuf.Visible && EditFocusFocused) {
    // Only the view sends the space bar to the input line: in a box's field
    // it is a character of the value typed there.
    FocusRequest = "EditGeomBuf";
  } else if (Key == ui::VK_ESCAPE) {
    if (EquidistantCount == 0) {
      CancelByEscape();
      return;
    }
    SpeedButtonBufferClearClick();
    TimerRepaint.armOnce();
    Repaint();
  }
}

void TForma::FormKeyUp(int&) { PressedKey = ui::VK_NONE; }

// ---- Clicks and activation ----

void TForma::FormClick() {
  StatusBar.Tag = 0;
  BufferCaption.clear();
  PanelParam.Visible = false;
  PanelSelect.Caption.clear();
}

void TForma::FormDblClick() {
  if (Application.BusyFlag != 0) {
    Application.BusyFlag = 0;
  } else if (PanelOption.Visible) {
    ButtonAbortClick();
  } else if (CirclePreviewRadius[0] != 0 && Picked.ElementType != 0) {
    KeptElement.ElementType = Picked.ElementType;
    std::copy_n(Picked.Geometry.begin(), KeptElement.Geometry.size(), KeptElement.Geometry.begin());
    KeptElement.Kind = Picked.Kind;
    // A pick whose store has changed since keeps its values, not its place.
    KeptElement.Source = ElementReferenceCurrent(Picked.Kind, Picked.Source) ? Picked.Source : ElementHandle{};
  } else {
    Picked.PoleX = Picked.PointX;
    Picked.PoleY = Picked.PointY;
    Picked.PoleZ = Picked.PointZ;
  }
  Repaint();
}

void TForma::FormDeactivate() {
  if (PanelOption.Visible) ButtonAbortClick();
}

void TForma::FormActivate() { ResetMouseTracking(); }
