#pragma once
// The contour capture window: takes the lines and arcs that the DXF window or
// the model window hands over, shows them, snaps the cursor to the point the
// operator means and lets the contours built from them be saved as text.
//
// The feeding window's order: ResetCaptureWindow; AddSourceElement for each
// element (writing ElementType and Geometry through CurrentSource) and
// AddSpacePoint for each point; no window when SourceCount is 0;
// RemoveDuplicateElements; ActionReferensExecute; ShowSaveButtons; the modal
// run; then SpeedButtonSaveClose.Tag and SavedGeometry are read before
// ResetCaptureWindow and ShowSaveButtons run again.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "dxf/color_box.h"
#include "core/slot_list.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/keys.h"
#include "ui/timer.h"

class TFormaViewer : public ui::Form, public FloatingColorEditor {
public:
  TFormaViewer();
  ~TFormaViewer() override;

  static constexpr std::int32_t MaxStoreRecords = 100000;

  // A source element, an element of the contour under construction or a
  // scratch copy. Line: X1, Y1, X2, Y2, 0 (equal ends: a point); arc: centre
  // X, Y, signed radius (negative clockwise), start and end angle.
  struct SourceElementT {
    std::uint8_t Enabled = 0;  // source: 0 while switched off; contour: 1 when chained
    double ElementType = 0;    // 1 line, 2 arc
    std::array<double, 5> Geometry{};
  };
  // A point in space from the model window: drawn and snapped to, never part
  // of a contour.
  struct SpacePointT {
    double X = 0, Y = 0;
  };

  // ---- Stores ----

  SlotList<SourceElementT> SourceElements{MaxStoreRecords};
  std::int32_t& SourceCount = SourceElements.Count;
  SourceElementT*& CurrentSource = SourceElements.Current;
  SlotList<SourceElementT> ContourElements{MaxStoreRecords};
  std::int32_t& ContourElementCount = ContourElements.Count;
  SourceElementT*& CurrentContourElement = ContourElements.Current;
  SlotList<SpacePointT> SpacePoints{MaxStoreRecords};
  std::int32_t& SpacePointCount = SpacePoints.Count;
  SpacePointT*& CurrentSpacePoint = SpacePoints.Current;
  SlotList<SourceElementT> ScratchElements{MaxStoreRecords};
  std::int32_t& ScratchCount = ScratchElements.Count;
  SourceElementT*& CurrentScratch = ScratchElements.Current;
  // Source elements refused since the last reset because the store was full.
  std::int32_t SourceElementsLeftOut = 0;

  // Appends a record (source: Enabled 1) and makes it current; false,
  // changing nothing, when the store holds MaxStoreRecords.
  bool AddSourceElement();
  bool AddSpacePoint();
  // Also refused while "Сохранить" ("Save") is hidden or "Показать контуры" ("Show contours") is down;
  // runs ComboBoxTypSelect on success.
  bool NewContourElement();
  bool NewScratchElement();
  // Also sets the pole to (0, 0) and frees the points in space.
  void FreeSourceElements();
  void FreeContourElements();
  void FreeSpacePoints();
  void FreeScratchElements();
  // Drops degenerate and near-duplicate source records (a later near
  // duplicate survives), keeping the order.
  void RemoveDuplicateElements();
  void ResetCaptureWindow();
  void ShowSaveButtons();
  // After a hand-over: tells how many elements the full store left out.
  void TellLeftOutElements();

  // What a feeding window hands over of one of its lines or arcs: nothing
  // for a line shorter than 0.001, an arc of radius below 0.001 or any other
  // type; the two halves (0 to pi, pi to 2 pi) of an arc whose ends meet,
  // so that both can be chained; else the element as it is.
  struct HandOverPiecesT {
    int Count = 0;
    std::array<std::array<double, 5>, 2> Geometry{};
  };
  static HandOverPiecesT HandOverPieces(double Type, const std::array<double, 5>& Geometry);
  // Adds a source element unless the store holds exactly this one already,
  // in the same or the other direction; false when it was not added.
  bool AddSourceElementOnce(double Type, const std::array<double, 5>& Geometry);

  // The text of the contours saved since the last reset, and of the one
  // being saved.
  std::vector<std::string> SavedGeometry;
  std::vector<std::string> NewContourText;
  // The saved text holds contours that were not written to a file (from the
  // contour editor, "Редактировать текст", Edit text): closing would lose
  // them.
  bool SavedContoursPending = false;

  // ---- View ----

  double ViewCentreX = 0, ViewCentreY = 0;
  double Scale = 1;
  double ScaleMax = 10000, ScaleMin = 0.01;
  double ScreenOriginX = 0, ScreenOriginY = 0;
  // The size of the picture the window is drawn into.
  int BitmapWidth = 0, BitmapHeight = 0;
  // Client size of the window; resize holds it at 800 x 480 at least.
  int ClientWidth = 0, ClientHeight = 0;
  int Left = 0, Top = 0;
  // The hand cursor is shown while true.
  bool HandCursor = false;

  void CaptureToScreen(double X, double Y, double& SX, double& SY) const;
  void ScreenToCapture(double SX, double SY, double& X, double& Y) const;

  // ---- Pick state ----

  // Where PickedRecord points: nothing, a source element, or an element of
  // the contour store. The record is valid while its store's generation is
  // PickedGeneration.
  enum class PickedStore { None, Source, ContourStore };
  const void* PickedRecord = nullptr;
  PickedStore PickedIn = PickedStore::None;
  std::uint64_t PickedGeneration = 0;
  std::int32_t PickedContour = 0;
  std::uint8_t PickedEnabled = 1;
  std::int32_t PickedIndex = 0;
  double PickedType = 0;
  std::array<double, 5> PickedGeometry{};
  double SnapX = 0, SnapY = 0;
  // The picked record, when it is still the record picked.
  const SourceElementT* PickedSource() const;
  void ResetPickState();

  double PoleX = 0, PoleY = 0;
  double CursorX = 0, CursorY = 0;
  // The reference element (type 0: none) and the circle display.
  double ReferenceType = 0;
  std::array<double, 5> ReferenceGeometry{};
  double CircleRadius1 = 0, CircleRadius2 = 0;

  // ---- Mouse state ----

  int MouseX = 0, MouseY = 0, PreviousMouseX = 0, PreviousMouseY = 0;
  bool MouseMovedSinceReset = false;
  double ZoomX1 = 0, ZoomY1 = 0, ZoomX2 = 0, ZoomY2 = 0;
  bool MagnifierHeld = false;
  struct SavedViewT {
    double ViewCentreX = 0, ViewCentreY = 0, Scale = 1, ScreenOriginX = 0, ScreenOriginY = 0;
  };
  SavedViewT SavedView;
  std::uint8_t ZoomMode = 0;  // 0 none, 1 zoom in, 2 zoom out
  ui::Timer Timer;            // 100 ms, re-armed in its tick while a zoom button is held

  // ---- Controls whose state the window's code reads or writes ----

  ui::Action SpeedButtonZoom, SpeedButtonMinus, SpeedButtonPlus, SpeedButtonNormal, SpeedButtonCenter,
      SpeedButtonScan, SpeedButtonBuferRadius, SpeedButtonCursor, SpeedButtonViewPoint, SpeedButtonPolus,
      SpeedButtonScale, SpeedButtonAbort, SpeedButtonViewEditor, SpeedButtonCreateGeomEditor,
      SpeedButtonSave, SpeedButtonSaveClose, SpeedButtonClose, SpeedButtonColorReset;
  ui::Action ActionCreateGeomArc, ActionCreateGeomCircle, ActionCreateGeomCircleCenter, ActionCreateGeomCursor,
      ActionCreateGeomBlock, ActionCreateGeomBlockDirect, ActionCreateGeomEditor, ActionCreateGeomElement,
      ActionCreateGeomPoint, ActionCreateGeomPointX, ActionCreateGeomPointY, ActionBuferRadius, ActionDiametr,
      ActionEnabledAll, ActionEnabledElement, ActionReferens, ActionReferens0, ActionReferensInput,
      ActionReferensX, ActionReferensY, ActionReferensXY;
  // Menus of the pop-up menu.
  ui::Action PReferens, PGeom, CreateGeomPoint0, CreateGeomElement, CreateGeomBlock, EnabledElement0;
  ui::Panel ToolBarWindow, PanelTop, PanelBottom, PanelScrollBar, PanelOption;
  ui::ComboBox ComboBoxTyp;
  ui::Edit EditBlockName, EditBlockListCircle, EditAppr, EditFocus;
  // The hidden edit that takes the focus on every press, so that the wheel
  // reaches the window: the press asks for it, the window tells whether it
  // has it.
  bool EditFocusRequest = false;
  bool EditFocusFocused = false;
  ui::ScrollBar ScrollBarGeomElem;
  // The eight panels of the status bar.
  std::array<std::string, 8> StatusPanels;

  // ---- Handlers ----

  static const ui::HandlerTable<TFormaViewer>& Handlers();

  void FormCreate() override;
  void FormDestroy() override;
  void HandleFormCommand(int code) override;
  void FormActivate();
  void FormClose();
  // Stops the zoom timer; true when the window may close. Where the window
  // offers no "Сохранить и закрыть" (Save and close), closing drops the
  // contours saved in it: when they never went to the contour editor, the
  // operator is asked first.
  bool FormCloseQuery();
  void SpeedButtonCloseClick();
  void SpeedButtonSaveCloseClick();
  // Clears the approach and circle-list edits and enables the one the
  // contour kind uses.
  void ComboBoxTypSelect();

  // Fits the view to the source elements and the contour under construction.
  void ActionReferensExecute();
  void SpeedButtonNormalClick();
  // Updates the enabled states and fits the view on the first paint after a
  // reset or resize; false when nothing is to be painted.
  bool FormPaint();
  void FormResize();
  // The bottom panel took a new width.
  void PanelBottomResize();
  // Widths of "Завершить" ("Exit"), "Сохранить и закрыть" ("Save and close"), the element scroll bar.
  int CloseButtonWidth = 0, SaveCloseButtonWidth = 0, ScrollBarWidth = 0;
  // The texts of the eight status panels and the labels by the mouse.
  std::array<std::string, 8> CaptureStatusTexts() const;
  std::vector<std::string> CaptureLabelLines() const;

  // ---- Snapping and navigation ----

  void SnapCursor();
  // One candidate point of an element; true when it is the nearest so far.
  struct CandidateT {
    const void* Record = nullptr;
    PickedStore In = PickedStore::None;
    std::uint64_t Generation = 0;
    std::int32_t Contour = 0;
    std::uint8_t Enabled = 1;
    std::int32_t Index = 0;
    double Type = 0;
    std::array<double, 5> Geometry{};
  };
  bool TrySnapCandidate(double X, double Y, const CandidateT& Candidate);
  void ZoomToRectangle(double X1, double Y1, double X2, double Y2);
  void CancelStep();
  // Takes back the last step of the contour under construction.
  void TakeBackContourStep();

  void FormMouseMove(ui::ShiftState Shift, int X, int Y);
  // Shift holds the buttons and keys while the button went down.
  void FormMouseDown(ui::ShiftState Shift, int X, int Y);
  // Button is the button released (ssLeft, ssMiddle, ssRight), Shift what is
  // still held.
  void FormMouseUp(ui::ShiftState Button, ui::ShiftState Shift, int X, int Y);
  void FormMouseWheel(int Delta);
  void FormKeyDown(int& Key, ui::ShiftState Shift);
  void SpeedButtonPlusMouseDown();
  void SpeedButtonMinusMouseDown();
  void ZoomButtonUp();
  void TimerTimer();
  void SpeedButtonZoomClick();
  void SpeedButtonAbortClick();
  // Toggle buttons that only snap again or repaint.
  void SpeedButtonCenterClick();
  void SpeedButtonScanClick();
  void SpeedButtonCursorClick();
  void SpeedButtonViewEditorClick();
  void RepaintClick();

  // ---- Building the contour ----

  // The commands act on the pick and the snapped point that the last snap
  // left; those that act on a whole element search in scan mode first.
  void ActionCreateGeomPointExecute();
  void ActionCreateGeomCursorExecute();
  void ActionCreateGeomCircleCenterExecute();
  void ActionCreateGeomArcExecute();
  void ActionCreateGeomElementExecute();
  void ActionCreateGeomCircleExecute();
  void ActionCreateGeomPointXExecute();
  void ActionCreateGeomPointYExecute();
  void ActionEnabledElementExecute();
  void ActionEnabledAllExecute();
  void ActionBuferRadiusExecute();
  void ActionReferensXExecute();
  void ActionReferensYExecute();
  void ActionReferensXYExecute();
  void ActionReferensInputExecute();
  void ActionReferens0Execute();
  void FormDblClick();
  // The snapped point added to the contour: a first point, a point growing
  // into a line, or a line from the contour's end.
  void AddSnappedPoint();

  // "Создать контур" ("Create a contour"): the picked element and the source elements joined to
  // it at either end, in one contour that a closed outline starts where it
  // was picked.
  void ActionCreateGeomBlockExecute();
  // Attaches at most one source element at the free end; true when the
  // chaining is to go on.
  bool ChainStep();
  // Whether K repeats an element of the contour, in either direction; K is
  // marked used either way.
  bool IsChainedAlready(std::int32_t K);
  // A copy of source element K at the end of the contour, Enabled 1.
  void AppendChained(std::int32_t K, bool Reversed);
  // "Изменить направление" ("Change direction").
  void ActionCreateGeomBlockDirectExecute();

  // ---- Saving ----

  void SpeedButtonSaveClick();
  void ActionCreateGeomEditorExecute();
  // True while a save runs: the compilation pumps events, and a second
  // click must not save the contour again.
  bool Saving = false;

  // ---- Colour editor and element scroll bar ----

  void SpeedButtonColorResetClick();
  // The mouse entered the element scroll bar.
  void ScrollBarGeomElemEnter();
  void ScrollBarGeomElemScroll();
  // Started by a broadcast refresh; its tick only stops it.
  ui::Timer TimerApplStart;
  void TimerApplStartTimer();
  // The window's background, taken from the settings when it is shown and
  // at a broadcast refresh.
  ui::Color BackgroundColor = ui::clBlack;
  void FormShow();
  void FormKeyUp(int Key, ui::ShiftState Shift);
  int LastKey = 0;
  ui::ShiftState LastShift = 0;

  // The magnifier circle's radius in pixels, and the middle of the drawing
  // area.
  double MagnifierRadius() const { return BitmapHeight * 0.05; }
  double DrawAreaMiddleY() const { return BitmapHeight / 2.0; }

private:
  // The normal-mode candidate points of one element as last computed, with
  // the values they were computed from: a mouse move looks them up instead
  // of computing them again while the element stays as it was.
  struct SnapPointsT {
    double Type = -1;
    std::array<double, 5> Geometry{};
    bool Point = false;  // a line of length up to 1e-7
    std::uint8_t Count = 0;
    std::array<std::array<double, 2>, 9> Measured{};
  };
  std::vector<SnapPointsT> SourceSnapPoints, StoreSnapPoints;
  struct DuplicateTables;
  std::unique_ptr<DuplicateTables> Duplicates;
  double BestSnapDistance = 0;  // squared, in pixels
  bool SnapFound = false;
  void OfferElement(const CandidateT& c, SnapPointsT& cache, bool scan, bool centresOnly);
  void OfferScanned(const CandidateT& c);
  // The element picked by the last snap, from either store; false for the
  // origin, the pole or a point in space.
  bool PickedElement() const;
  void SnapInScanMode();
  // A new last element of the contour; false when the store refused it.
  bool AppendContourElement(double Type, const std::array<double, 5>& Geometry, std::uint8_t Enabled);
  SourceElementT* LastContourElement() const;
  void AddParallelPoint(int Axis);
  // Chaining's state during one "Создать контур" ("Create a contour").
  struct ChainState;
  // Shared only so that the form can be destroyed where the type is unknown.
  std::shared_ptr<ChainState> Chain;
  // The exact geometry of the source elements, direction taken out, with the
  // state of the store it was taken from: anything else that changed the
  // store makes it anew.
  struct SourceKeysT {
    std::unordered_set<std::string> Keys;
    std::uint64_t Generation = ~std::uint64_t{0};
    std::int32_t Count = -1;
  };
  SourceKeysT SourceKeys;
  void ColorPanelChanged() override;
  void ClampScale();
  // Drops the pick when it refers into a store that changed.
  void DropStalePick();
};
