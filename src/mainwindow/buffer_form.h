#pragma once
// The main window's construction buffer: the elements a contour is built
// from with the mouse, its input line, the contours chosen for the contour
// commands and the process table, the contour templates and the commands on
// whole contours.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/slot_list.h"
#include "mainwindow/view_form.h"
#include "ui/colors.h"
#include "ui/controls.h"
#include "ui/timer.h"

class MainBufferForm : public MainViewForm {
public:
  // One element of the construction buffer.
  struct BufferElementT {
    std::uint8_t Enabled = 1;   // 0: disabled by the buffer's enable toggle
    std::int32_t Group = 0;     // elements added by one action share a non-zero value
    double ElementType = 0;     // 0 point, 1 line, 2 arc
    std::array<double, 5> Geometry{};
    std::uint8_t Compensation = 0;  // 0 G40, 1 G41, 2 G42, 3 G81 (hole point)
  };

  template <class T>
  using ElementList = SlotList<T>;

  static constexpr std::int32_t BufferLimit = 100000;
  ElementList<BufferElementT> Buffer{BufferLimit};
  BufferElementT*& CurrentBufferElement = Buffer.Current;
  // The work copy of the buffer for transformations (type, geometry and
  // compensation only).
  ElementList<BufferElementT> OffsetBuffer{BufferLimit};
  BufferElementT*& CurrentOffsetElement = OffsetBuffer.Current;

  // Appends an element (enabled, group 0, all values 0) and makes it current;
  // false, and nothing changed, when the buffer is full. Also ends a pending
  // intersection scan and offers the input line.
  bool AddBufferElement();
  bool AddOffsetBufferElement();
  // Empties the buffer and re-enables what a buffer may have disabled.
  void ClearContourBuffer();
  void ClearOffsetBuffer();
  // Closes the empty slots of the buffer, the kept elements renumbered
  // 1..n in their order; the last one becomes current.
  void CompactBuffer();
  // "Удалить выделенные элементы" ("Delete selected elements"): ends a shown correction test or path check
  // (the program is built anew); otherwise empties the buffer and everything
  // built on it, the pick and any radius drag included.
  void SpeedButtonBufferClearClick();
  // Ends a shown correction test or path check: the process table builds the
  // plain program again. False, and nothing done, when none is shown.
  bool EndShownPathCheck();

  // ---- Building the buffer from the pick ----

  // The caption of the buffer (its element count and compensation), every
  // element given the buffer's compensation.
  void UpdateBufferCaption();
  // A search in which the picked point may lie anywhere along an element.
  void ScanSearch();
  // Alt+1: the line from the buffer's end to the picked point; the first
  // point of an empty buffer.
  void ActionBuferPointExecute();
  // "Эскизы" ("Sketches"): every compiled contour element into the sketch, which is then
  // fitted and shown.
  void ActionKonturSketchExecute();
  // Alt+2: the same to the cross-hair position.
  void ActionBuferCursorExecute();
  // Alt+3: the same to the centre of the picked arc.
  void ActionBuferCircleCenterExecute();
  // Alt+X / Alt+Y: a line parallel to X (Y) up to the picked X (Y).
  void ActionBuferPointXExecute();
  void ActionBuferPointYExecute();
  // Alt+4: the last line becomes an arc, or the last arc turns the other way.
  void ActionBuferArcExecute();
  // Alt+5 (and Ctrl): adds or extends by the picked element.
  void ActionBuferElementExecute();
  // Alt+6: trims the first or last element to the picked point, or the last
  // one to a crossing with the picked element.
  void ActionBuferTrimExecute();
  // Alt+7: the crossing of two picked elements, in two steps.
  void ActionBuferScanExecute();
  // Alt+8: the last line replaced by the stored contour between its ends.
  void ActionBuferBlockExecute();
  // Alt+9: disables or enables the picked buffer element.
  void ActionBuferEnabledExecute();
  // Alt+D: the buffer becomes the picked circle as two half arcs.
  void ActionBuferCircleExecute();
  // Alt+M: arms the radius drag of the picked buffer or tool-centre element.
  void ActionBuferRadiusMovExecute();
  // Moves the picked buffer vertex to typed coordinates.
  void ActionBuferPointEditExecute();
  void PanelBufClick() { ActionBuferPointEditExecute(); }
  // Sets or clears the circles drawn round the cursor.
  void ActionBuferRadiusExecute();
  // The compensation buttons: Button's tag becomes the buffer's code.
  void SpeedButtonTyp0Click(const ui::Action& Button);
  // The cursor timer: the marker panel on the picked buffer point.
  void ShowBufferPointMarker();
  // The first element of the contour store with a characteristic point
  // within the end tolerance of (x, y); 0 when none.
  std::int32_t FindContourElementAtPoint(double x, double y) const;

  // The first element of the buffer's intersection scan.
  PlainElement ScanFirstElement;
  void ResetIntersectionScan();

  // The turning start position typed in EditRefer to unset (65535).
  void ResetReferencePoint();
  // The start position field and its toggle: X and Y, or V and W (W a
  // diameter, halved), both or none; arms the repaint.
  void EditReferClick();

  // ---- The input line and whole-contour edits ----

  // The input line: its tag holds the last virtual key (13 Enter carries the
  // line out, 0 after key up, 1 after a mouse activation).
  static constexpr int kEnterTag = 13;
  void EditGeomBufChange();
  void EditGeomBufKeyDown(ui::Key Key);
  // False when the typed character is to be swallowed: an X or Y where the
  // line is empty or already ends with one, so that held X and Y keep
  // locking the rubber band.
  bool EditGeomBufKeyPress(char Key) const;
  void EditGeomBufKeyUp();
  void EditGeomBufMouseActivate();

  // The buffer contour moved by (FX, FY) and offset by FE (left of travel
  // for G41, right for G42, none for G40) element by element into
  // OffsetBuffer. Produced: at least one element; Complete: every element
  // was transformed (no radius turned inside out, no failed join, no full
  // list).
  struct OffsetResult {
    bool Produced = false;
    bool Complete = false;
  };
  OffsetResult ShiftOffsetContour(double FX, double FY, double FE);
  // "Изменить направление" ("Change processing type"): the buffer contour run the other way round.
  void ActionKonturDirectExecute();

  std::string BufferCaption;
  std::uint8_t BufferCompensation = 0;
  bool DxfSelectionPending = false;

  // The contours chosen for contour commands, 1..254 in picking order; the
  // first 0 ends the list, a negative number is a contour picked twice.
  std::array<std::int32_t, 255> Selection{};
  void ClearContourSelection();

  // ---- Commands on whole contours ----

  // Alt+F: the picked contour joins the selection, or flips its direction
  // mark when it is chosen already. The first choice clears the buffer.
  void ActionKonturGroupSelectExecute();
  // Alt+N: a new contour in the editor, stored in the first free slot.
  void ActionKonturCreateExecute();
  // Alt+E: the picked contour in the editor, while the view has the focus.
  void ActionKonturEditExecute();
  // The contour picked with only contour elements taken; n its slot (a
  // derived contour gives its base). False while the view lacks the focus.
  bool PickedContour(int& n);
  // Alt+G: the buffer, or else the selected contours, compiled and shown in
  // the reduced editor; with the island tag set, as an island pocket.
  void ActionGeomViewExecute();
  // The island pocket button: Alt+G in island mode.
  void SpeedButtonKonturInselClick();
  // The compiled elements cut into pieces at their gaps, each piece written
  // into the editor's start text and its island list.
  void SplitIntoIslandPieces();
  // Del: the picked contour into the contour table's recycle bin.
  void ActionClearBlockExecute();
  // Ctrl+Z: the recycle bin's last line restored.
  void ActionClearBlockUndoExecute();
  // Alt+C: the buffer becomes the picked contour.
  void ActionKonturSelectExecute();
  // Alt+A: hides or shows the picked contour; with none shown, shows all.
  void ActionKonturVisibleExecute();
  void PKonturVisibleAllClick();
  void PEnabledBlockRadClick();
  // Alt+V: asks for the approach and offset words and writes them into the
  // picked or selected G41/G42 contours whose changed text compiles.
  void PKonturAppartClick();
  // The buffer as short lines through points at most t apart along it,
  // opened in the editor as a new contour.
  void PKonturApproxClick();
  // The lines "x.. y.." through points along the buffer, a point written when
  // it lies at least Tolerance from the one written before; into Lines.
  void ApproximateBuffer(double Tolerance, std::vector<std::string>& Lines) const;
  // The tool-centre path of the selected contours for a test tool radius
  // asked for, in place of the program.
  void ActionKonturEquidistTestExecute();
  // The smallest arc radius of the selected contours, in a message.
  void ActionKonturRadiusTestExecute();
  // The smallest |radius| of the compiled arcs of the selected contours; 0
  // when there is none.
  double SmallestSelectedRadius() const;

  // ---- Controls ----

  // Buffer commands of the pop-up menu.
  ui::Action PKonturCreateElement;
  ui::Action ActionBuferPoint, ActionBuferCursor, ActionBuferCircleCenter, ActionBuferArc, ActionBuferElement,
      ActionBuferTrim, ActionBuferScan, ActionBuferBlock, ActionBuferEnabled, ActionBuferCircle,
      ActionBuferRadiusMov, ActionBuferPointX, ActionBuferPointY, ActionBuferPointEdit, ActionBuferClear,
      ActionBuferRadius;
  // Contour commands of the pop-up menu and their checks.
  ui::Action PKonturCreateEditor, GeomEdit, PKonturAppart, PKonturApprox, PKonturVisuel, PEnabledBlockRad,
      PKonturVisibleAll, PDelete, PKorr;
  ui::Action ActionKonturCreate, ActionKonturEdit, ActionGeomView, ActionKonturSelect, ActionKonturGroupSelect,
      ActionKonturVisible, ActionKonturDirect, ActionKonturSave, ActionKonturSketch, ActionKonturRadiusTest;
  ui::Action ActionClearBlock, ActionClearBlockUndo;
  // The ISO program command has no control in this window; the paint keeps
  // its enabled state all the same.
  ui::Action ActionIsoCreate;
  // Chaining the touching elements of external geometry into the buffer.
  ui::Action PDxf, ActionGroupBlock, ActionGroupBlockEdge, ActionGroupEnabled, ActionGroupEnabledAbort,
      ActionGroupKontPath;
  // Right panel (the direction and save buttons show their actions).
  ui::Action SpeedButtonTyp0, SpeedButtonTyp1, SpeedButtonTyp2, SpeedButtonTyp3, SpeedButtonHint,
      SpeedButtonBufferClear, SpeedButtonBuferRadius;
  // Left panel: the contour templates.
  ui::Action SpeedButtonKonturCircular, SpeedButtonKonturRectangular, SpeedButtonKonturEngraving,
      SpeedButtonKonturDrill, SpeedButtonKonturInsel, SpeedButtonTemp, SpeedButtonBufDrill, SpeedButtonBufPart,
      SpeedButtonBufPlan, SpeedButtonBufTapp;
  // The contour selection panel and the buffer's input line.
  ui::Action ButtonStringGridSave, ButtonStringGridAbort;
  ui::Edit EditGeomBuf, EditRefer;
  ui::Panel PanelGeom, PanelSelect, PanelGeomBuf, PanelBuf, PanelCursor, PanelTurn, PanelRefer, PanelMill;
  // The colour of the marker panel on a picked buffer point.
  ui::Color PanelBufColor = ui::clWhite;
  // The header button beside the contour save button; every paint and every
  // click on the window hide it.
  ui::Panel PanelParam;

  ui::Timer TimerCursor;  // 200 ms: the marker of a picked buffer point
  ui::Timer Timer254;     // 200 ms: the memo contour check

  // ---- Commands ----

  // The geometry panel's "Сохранить" (Save): the selected contours into the
  // process table's LABEL cell, then as "Закрыть" (Cancel).
  void ButtonStringGridSaveClick();
  // Closes the contour selection panel and returns to the process table.
  void ButtonStringGridAbortClick();
  // "Геометрия" (Geometry) of the process table: its row's contours become
  // the selection and the geometry panel shows.
  void EditContourSelection(const std::vector<std::int32_t>& Numbers) override;
  // "Удалить поднутрения" (Remove undercuts): the buffer, read as a turning
  // contour, without the parts that run back against its main direction. On
  // failure the buffer stays; the freed contours are recompiled either way.
  void SpeedButtonHintClick();

  static const ui::HandlerTable<MainBufferForm>& BufferHandlers();

protected:
  MainBufferForm();

private:
  template <ui::Action MainBufferForm::*Button>
  void TypButtonClick() {
    SpeedButtonTyp0Click(this->*Button);
  }
  // The last element of the buffer; nullptr when it is empty.
  BufferElementT* LastBufferElement() const;
  // Whether the buffer holds a line or arc with the ends (either way round)
  // and, for an arc, the circle of e.
  bool HoldsElement(const struct ElementGeometry& e) const;
  // The last element of OffsetBuffer; nullptr when it is empty.
  BufferElementT* LastOffsetElement() const;
  // Joins a new offset element onto the last one produced (both may move):
  // kept, dropped (an arc the join turned round) or failed (no crossing).
  enum class JoinOutcome { Kept, Dropped, Failed };
  JoinOutcome JoinOffsetElement(BufferElementT& next);
  // The radius branch and the point branch of the input line; false when
  // nothing was found to carry out.
  void ApplyTypedRadius(double R);
  bool TypeNextPoint(double X, double Y, double IX, double IY, double A, double L);
  void PreviewTransformation(double FX, double FY, double FE);
  // Appends a copy of an element; false when the buffer is full.
  bool AppendBufferElement(double type, const std::array<double, 5>& geometry);
};
