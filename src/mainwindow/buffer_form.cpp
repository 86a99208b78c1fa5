// The construction buffer's store and the contour selection panel.
#include "mainwindow/buffer_form.h"

#include "contours/geom_form.h"
#include "core/forms.h"
#include "machining/turn_form.h"
#include "mainwindow/main_form.h"
#include "core/memo_form.h"
#include "ncoutput/stringgrid_form.h"

MainBufferForm::MainBufferForm() : TimerCursor(200, [this] { ShowBufferPointMarker(); }), Timer254(200, nullptr) {
  SpeedButtonTyp0.Caption = "40";
  SpeedButtonTyp1.Caption = "41";
  SpeedButtonTyp2.Caption = "42";
  SpeedButtonTyp3.Caption = "81";
  SpeedButtonTyp1.Tag = 1;
  SpeedButtonTyp2.Tag = 2;
  SpeedButtonTyp3.Tag = 3;
  EditRefer.Text = "x20 y50";
}

bool MainBufferForm::AddBufferElement() {
  if (!Buffer.Append()) return false;
  ResetIntersectionScan();
  PanelGeomBuf.Visible = true;
  Repaint();
  return true;
}

bool MainBufferForm::AddOffsetBufferElement() {
  return OffsetBuffer.Append();
}

void MainBufferForm::ClearContourBuffer() {
  Buffer.Clear();
  // A pick or a drag into the freed buffer must not survive it.
  if (Picked.Kind == kBufferPick) Picked.Source = {};
  if (RadiusDrag.Kind == kBufferPick) ResetRadiusDrag();
  ActionKonturDirect.Enabled = true;
  ActionKonturSave.Enabled = true;
  for (ui::Action* b : {&SpeedButtonTyp0, &SpeedButtonTyp1, &SpeedButtonTyp2, &SpeedButtonTyp3}) b->Enabled = true;
  PanelGeomBuf.Visible = false;
}

void MainBufferForm::ClearOffsetBuffer() {
  OffsetBuffer.Clear();
}

void MainBufferForm::ResetIntersectionScan() { ScanFirstElement = {}; }

void MainBufferForm::ClearContourSelection() { Selection.fill(0); }

void MainBufferForm::ResetReferencePoint() {
  ReferenceX = 65535;
  ReferenceY = 65535;
}

// ---- The contour selection panel ----

void MainBufferForm::ButtonStringGridAbortClick() {
  ClearContourSelection();
  PanelGeom.Visible = false;
  FormaStringGrid->Show();
  Repaint();
}

void MainBufferForm::EditContourSelection(const std::vector<std::int32_t>& Numbers) {
  ClearContourSelection();
  for (std::size_t i = 0; i < Numbers.size() && i + 1 < Selection.size(); ++i) Selection[i + 1] = Numbers[i];
  PanelGeom.Visible = true;
  Repaint();
}

void MainBufferForm::ButtonStringGridSaveClick() {
  FormaStringGrid->PutSelectedLabels(Selection);
  ButtonStringGridAbortClick();
}

const ui::HandlerTable<MainBufferForm>& MainBufferForm::BufferHandlers() {
  static const ui::HandlerTable<MainBufferForm> handlers = {
      {"ButtonStringGridAbort", &MainBufferForm::ButtonStringGridAbortClick},
      {"ButtonStringGridSave", &MainBufferForm::ButtonStringGridSaveClick},
      {"SpeedButtonHint", &MainBufferForm::SpeedButtonHintClick},
      {"SpeedButtonBufferClear", &MainBufferForm::SpeedButtonBufferClearClick},
      {"ActionBuferPoint", &MainBufferForm::ActionBuferPointExecute},
      {"ActionKonturSketch", &MainBufferForm::ActionKonturSketchExecute},
      {"ActionBuferCursor", &MainBufferForm::ActionBuferCursorExecute},
      {"ActionBuferCircleCenter", &MainBufferForm::ActionBuferCircleCenterExecute},
      {"ActionBuferArc", &MainBufferForm::ActionBuferArcExecute},
      {"ActionBuferElement", &MainBufferForm::ActionBuferElementExecute},
      {"ActionBuferTrim", &MainBufferForm::ActionBuferTrimExecute},
      {"ActionBuferScan", &MainBufferForm::ActionBuferScanExecute},
      {"ActionBuferBlock", &MainBufferForm::ActionBuferBlockExecute},
      {"ActionBuferEnabled", &MainBufferForm::ActionBuferEnabledExecute},
      {"ActionBuferCircle", &MainBufferForm::ActionBuferCircleExecute},
      {"ActionBuferRadiusMov", &MainBufferForm::ActionBuferRadiusMovExecute},
      {"ActionBuferPointX", &MainBufferForm::ActionBuferPointXExecute},
      {"ActionBuferPointY", &MainBufferForm::ActionBuferPointYExecute},
      {"ActionBuferPointEdit", &MainBufferForm::ActionBuferPointEditExecute},
      {"ActionBuferRadius", &MainBufferForm::ActionBuferRadiusExecute},
      {"SpeedButtonTyp0", &MainBufferForm::TypButtonClick<&MainBufferForm::SpeedButtonTyp0>},
      {"SpeedButtonTyp1", &MainBufferForm::TypButtonClick<&MainBufferForm::SpeedButtonTyp1>},
      {"SpeedButtonTyp2", &MainBufferForm::TypButtonClick<&MainBufferForm::SpeedButtonTyp2>},
      {"SpeedButtonTyp3", &MainBufferForm::TypButtonClick<&MainBufferForm::SpeedButtonTyp3>},
      {"PanelBuf", &MainBufferForm::PanelBufClick},
      {"EditGeomBuf", &MainBufferForm::EditGeomBufChange},
      {"EditRefer", &MainBufferForm::EditReferClick},
      {"SpeedButtonRefer", &MainBufferForm::EditReferClick},
      {"ActionKonturDirect", &MainBufferForm::ActionKonturDirectExecute},
      {"ActionKonturGroupSelect", &MainBufferForm::ActionKonturGroupSelectExecute},
      {"ActionKonturCreate", &MainBufferForm::ActionKonturCreateExecute},
      {"ActionKonturEdit", &MainBufferForm::ActionKonturEditExecute},
      {"ActionGeomView", &MainBufferForm::ActionGeomViewExecute},
      {"SpeedButtonKonturInsel", &MainBufferForm::SpeedButtonKonturInselClick},
      {"ActionKonturEquidistTest", &MainBufferForm::ActionKonturEquidistTestExecute},
      {"ActionKonturRadiusTest", &MainBufferForm::ActionKonturRadiusTestExecute},
      {"PKonturVisibleAll", &MainBufferForm::PKonturVisibleAllClick},
      {"PEnabledBlockRad", &MainBufferForm::PEnabledBlockRadClick},
      {"ActionClearBlock", &MainBufferForm::ActionClearBlockExecute},
      {"ActionClearBlockUndo", &MainBufferForm::ActionClearBlockUndoExecute},
      {"ActionKonturSelect", &MainBufferForm::ActionKonturSelectExecute},
      {"ActionKonturVisible", &MainBufferForm::ActionKonturVisibleExecute},
      {"PKonturAppart", &MainBufferForm::PKonturAppartClick},
      {"PKonturApprox", &MainBufferForm::PKonturApproxClick},
  };
  return handlers;
}

void MainBufferForm::CompactBuffer() {
  Buffer.Compact();
}

bool MainBufferForm::EndShownPathCheck() {
  if (ActionKonturEquidistTest.Tag != 1 && ActionRadius.Tag != 1) return false;
  ActionKonturEquidistTest.Tag = 0;
  ActionRadius.Tag = 0;
  ClearProgram();
  if (TFormaStringGrid* grid = FormaStringGrid.ifCreated()) {
    grid->ActionAuto.Enabled = true;
    grid->ActionAutoExecute();
  }
  return true;
}

void MainBufferForm::SpeedButtonBufferClearClick() {
  TForma& form = Main();
  if (EndShownPathCheck()) return;
  BufferCaption.clear();
  PanelSelect.Caption.clear();
  EditGeomBuf.Text.clear();
  PanelGeomBuf.Visible = false;
  ResetIntersectionScan();
  form.ClearExternalSelection();
  ClearOffsetBuffer();
  ClearContourBuffer();
  form.ClearEquidistantElements();
  ClearContourSelection();
  // The pick and a radius drag may refer into the emptied buffer.
  ClearPickedElement();
  ResetRadiusDrag();
  if (TFormaTurn* turn = FormaTurn.ifCreated()) turn->ClearTurnLists();
  if (TFormaGeom* geom = FormaGeom.ifCreated()) geom->PreviewText.clear();
  if (TFormaMemo* memo = FormaMemo.ifCreated()) memo->Hide();
  form.GroupBoxSlot.Visible = false;
  form.GroupBoxTurn.Visible = false;
  form.GroupBoxThread.Visible = false;
  form.TimerRepaint.armOnce();
}
