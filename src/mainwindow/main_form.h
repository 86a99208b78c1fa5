#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contours/compile_state.h"
#include "core/novalue.h"
#include "machining/program_form.h"
#include "ui/colors.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/timer.h"

// The main window: the 2D view, contour construction, the project and its
// processes. The tool-path stores come from TFormaProgram; the construction
// buffer, the view and the pick live here.
class TFormaGeom;
class ViewPainter;

class TForma : public ui::Form, public TFormaProgram {
public:
  TForma();
  ~TForma() override;

  // ---- Element stores of the construction buffer ----

  // One element of the construction buffer.
  struct BufferElementT {
    std::uint8_t Enabled = 1;   // 0: disabled by the buffer's enable toggle
    std::int32_t Group = 0;     // elements added by one action share a non-zero value
    double ElementType = 0;     // 0 point, 1 line, 2 arc
    std::array<double, 5> Geometry{};
    std::uint8_t Compensation = 0;  // 0 G40, 1 G41, 2 G42, 3 G81 (hole point)
  };

  // A list of heap records used from index 1 to Count (slot 0 stays empty). A
  // deleted record leaves an empty slot that loops skip. Generation rises with
  // every clear, compaction and deletion: whoever keeps an index or a pointer
  // into the list keeps the generation with it and drops the reference when it
  // changed.
  template <class T>
  struct ElementList {
    std::vector<std::unique_ptr<T>> Slots{1};
    std::int32_t Count = 0;
    std::uint64_t Generation = 0;

    T* at(std::int32_t index) const {
      return index >= 1 && index <= Count ? Slots[static_cast<std::size_t>(index)].get() : nullptr;
    }
  };

  static constexpr std::int32_t BufferLimit = 100000;
  ElementList<BufferElementT> Buffer;
  BufferElementT* CurrentBufferElement = nullptr;
  // The work copy of the buffer for transformations (type, geometry and
  // compensation only).
  ElementList<BufferElementT> OffsetBuffer;
  BufferElementT* CurrentOffsetElement = nullptr;

  // Appends an element (enabled, group 0, all values 0) and makes it current;
  // false, and nothing changed, when the buffer is full. Also ends a pending
  // intersection scan and offers the input line.
  bool AddBufferElement();
  bool AddOffsetBufferElement();
  // Empties the buffer and re-enables what a buffer may have disabled.
  void ClearContourBuffer();
  void ClearOffsetBuffer();

  // ---- The pick, the buffer's helpers and the gear pair ----

  // Where a picked or dragged element lives: its index in the store of the
  // pick's kind and that store's generation at the time of the pick.
  struct ElementHandle {
    std::int32_t Index = 0;
    std::uint64_t Generation = 0;
  };

  // The picked element and the pole.
  struct MessenT {
    ElementHandle Source;
    std::string Name;
    std::int32_t Contour = 0;
    double Offset = 0;
    double ElementType = 0;
    std::array<double, 6> Geometry{};
    std::int32_t Kind = 0;
    std::int32_t ToolNumber = 0;
    std::uint8_t Compensation = 0;
    double PointX = 0, PointY = 0, PointZ = 0;
    double PoleX = 0, PoleY = 0, PoleZ = 0;
    double TypedX = NoValue, TypedY = NoValue;
  };
  MessenT Picked;

  // An element with its type and five geometry values; type 0 is none.
  // Kind and Source say where it was taken from, as for the pick.
  struct PlainElement {
    double ElementType = 0;
    std::array<double, 5> Geometry{};
    std::int32_t Kind = 0;
    ElementHandle Source;
  };
  // The element kept by a double click while a circle preview is on.
  PlainElement KeptElement;
  // The first element of the buffer's intersection scan.
  PlainElement ScanFirstElement;

  // The armed radius drag of a buffer (kind 110) or tool-centre (kind 120)
  // element; kind 0 when none.
  struct RadiusDragT {
    std::int32_t Kind = 0;
    ElementHandle Element;
    double StartX = 0, StartY = 0, EndX = 0, EndY = 0;
    std::array<double, 5> Geometry{};
  };
  RadiusDragT RadiusDrag;

  // Radii of up to two circles drawn round the cursor; 0 = none.
  std::array<double, 2> CirclePreviewRadius{};
  std::string BufferCaption;
  std::uint8_t BufferCompensation = 0;
  bool DxfSelectionPending = false;

  // The involute gear pair shown by the gear dialog; Module 0 = none.
  struct GearPairT {
    double PressureAngle = 0;
    std::int32_t Teeth1 = 0, Teeth2 = 0;
    double PitchRadius1 = 0, TipRadius1 = 0, BaseRadius1 = 0, FilletRadius1 = 0, RootRadius1 = 0;
    double PitchRadius2 = 0, TipRadius2 = 0, BaseRadius2 = 0, FilletRadius2 = 0, RootRadius2 = 0;
    double PairType = 0;
    double Module = 0;
    double CentreDistance = 0;
    std::array<double, 4> ActionLine{};
  };
  GearPairT GearPair;

  // The contours chosen for contour commands, 1..254 in picking order; the
  // first 0 ends the list, a negative number is a contour picked twice.
  std::array<std::int32_t, 255> Selection{};
  // Hole radius of the current hole group; 0 = none.
  double HoleRadius = 0;

  // ---- View state ----

  struct GridT {
    bool Shown = false;
    double Spacing = 0;
    double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
  };
  GridT Grid;

  double RotationX = 0, RotationZ = 0;
  double ViewOriginX = 0, ViewOriginY = 0, ViewOriginZ = 0;
  double ViewScale = 1, ViewScaleMin = 0.01, ViewScaleMax = 10000;
  double ViewAnchorX = 0, ViewAnchorY = 0;
  double DragAnchorX = 0, DragAnchorY = 0;
  bool MouseMoved = false;
  std::array<double, 4> ZoomWindow{};
  // Set by every paint; external geometry takes part only after one.
  int ViewReady = 0;
  // Raised by every change that the view's cached picture cannot see in the
  // stores' counts and generations (every RefreshView): the next paint
  // draws the whole scene.
  std::uint64_t SceneChanges = 0;
  // While set, the scene drawing only copies the simulation's picture.
  bool DrawFrozen = false;
  // Virtual key code of the key last pressed over the window; 0 after release.
  std::uint16_t PressedKey = 0;

  // The window's colour (the settings' background colour).
  ui::Color Color = ui::clWhite;
  // The window's place and size. The window writes them before FormResize
  // and takes them back after.
  int Left = 0, Top = 0, Width = 0, Height = 0;
  static constexpr int MinWidth = 800, MinHeight = 600;
  // The window's client area, under the menu bar.
  int ClientWidth = 0, ClientHeight = 0;
  // The view pictures (the draw bitmap and the simulation bitmap) belong to
  // the window; the form keeps their size, which is the client area's.
  bool BitmapsCreated = false;
  int BitmapWidth = 0, BitmapHeight = 0;

  // ---- Project ----

  // The open project's file; the caption shows it and Save writes to it.
  std::string ProjectFileName;
  // Unsaved changes in the process table or the project settings.
  bool ProjectModified = false;
  // Work text of many operations; the repaint chain joins the contour texts in it.
  std::vector<std::string> ScratchText;
  // The tool filter list's text as the last repaint tick left it.
  std::string LastToolListText;

  // ---- Controls ----

  // Main menu.
  ui::Action Files, FilesNew, FilesOpen, PManager, FilesSave, FilesSaveAs, FilesFolder, FilesFolderProject,
      FilesFolderProgram, FilesFolderTemplate, FilesExit, ViewProgram;
  ui::Action Tools, PEffect, PEvolw, Calc;
  ui::Action Info, HelpAbout, HelpPdf;
  // The project type items under File, New; their captions hold the hints
  // "Mill" and "Turn" that Settings.ini stores. The item clicked last has
  // tag 1 and is checked.
  ui::Action ProcessTypMill;
  ui::Action ProcessTypTurn;

  // Actions of the view's pop-up menu and the buttons bound to them.
  ui::Action ActionNew, ActionOpen, ActionManager;
  ui::Action ActionDiametr, ActionReferens, ActionReferensX, ActionReferensY, ActionReferensXY, ActionReferensInput,
      ActionReferens0;
  ui::Action ActionKonturRadiusTest;
  ui::Action ActionGroupBlock, ActionGroupBlockEdge, ActionGroupHole, ActionGroupHolePath, ActionGroupHoleDelete,
      ActionGroupEnabled, ActionGroupEnabledAbort, ActionGroupList, ActionGroupKontPath;
  ui::Action ActionBuferPoint, ActionBuferCursor, ActionBuferCircleCenter, ActionBuferArc, ActionBuferElement,
      ActionBuferTrim, ActionBuferScan, ActionBuferBlock, ActionBuferEnabled, ActionBuferCircle,
      ActionBuferRadiusMov, ActionBuferPointX, ActionBuferPointY, ActionBuferPointEdit, ActionBuferClear,
      ActionBuferRadius;
  ui::Action ActionKonturCreate, ActionKonturEdit, ActionGeomView, ActionKonturSelect, ActionKonturGroupSelect,
      ActionKonturVisible, ActionKonturDirect, ActionKonturSave, ActionKonturSketch;
  ui::Action ActionClearBlock, ActionClearBlockUndo;
  // Items of the pop-up menu.
  ui::Action PMess, PKorr, PDxf, PKonturCreateElement, PKonturCreateEditor, GeomEdit, PKonturAppart, PKonturApprox,
      PKonturVisuel, PEnabledBlockRad, PKonturVisibleAll, PDelete;

  // Toolbar.
  ui::Action SpeedButtonZoom, SpeedButtonMinus, SpeedButtonPlus, SpeedButtonNormal, SpeedButtonRotX,
      SpeedButtonRotZ;
  ui::Action SpeedButtonProcess, SpeedButtonTable, SpeedButtonDxf, SpeedButtonSketch, SpeedButtonModel;
  ui::Action SpeedButtonCenter, SpeedButtonScan, SpeedButtonBuferRadius, SpeedButtonGrid, SpeedButtonCursor,
      SpeedButtonPolus, SpeedButtonScale, SpeedButtonSave, SpeedButtonColor;
  // Right panel.
  ui::Action SpeedButtonDirect, SpeedButtonTyp0, SpeedButtonTyp1, SpeedButtonTyp2, SpeedButtonTyp3, SpeedButtonHint,
      SpeedButtonBufferClear, SpeedButtonKonturSave, SpeedButtonEnabledKontur, SpeedButtonForm, SpeedButtonSettings, SpeedButtonEnabledGeom;
  // Left panel: contour templates and operation dialogs.
  ui::Action SpeedButtonKonturCircular, SpeedButtonKonturRectangular, SpeedButtonKonturEngraving,
      SpeedButtonKonturDrill, SpeedButtonKonturInsel, SpeedButtonTemp, SpeedButtonBufDrill, SpeedButtonBufPart,
      SpeedButtonBufPlan, SpeedButtonBufSlot, SpeedButtonBufTapp, SpeedButtonBufThread, SpeedButtonBufTurn;
  // Simulation panel and program filter box.
  ui::Action ButtonAbort, ButtonNext, ButtonRapid2, ButtonOptionClose,
      SpeedButtonStop, SpeedButtonStopTool;
  ui::ScrollBar ScrollBarRapid;
  // Colour panel.
  ui::Action SpeedButtonColorClose, Default;
  ui::ComboBox ComboBoxColor;
  ui::ScrollBar ScrollBarColor;
  // The contour selection panel, the hole list and the buffer's input line.
  ui::Action ButtonStringGridSave, ButtonStringGridAbort, SpeedButtonListBoxClose;
  ui::Edit EditGeomBuf, EditRefer;
  ui::Edit LabeledEditComment, LabeledEditCount, LabeledEditDiametr;
  // Gear dialog.
  ui::Action ButtonEvolStart, ButtonEvolParam, ButtonEvolAdd, ButtonEvolClose;
  // Turning, thread and slot dialogs.
  ui::Action ButtonTurnSave, ButtonTurnClose, ButtonThreadSave, ButtonThreadClose, ButtonSlotSave, ButtonSlotClose,
      ButtonModalSave, SpeedButtonThreadNorm;
  ui::ComboBox ComboBoxTurnF, ComboBoxTurnM, ComboBoxTurnK, ComboBoxTurnL;
  // Thread kind (external, internal) and turning cycle of the turning
  // dialogs; the language switch replaces their items and keeps the choice.
  ui::ComboBox ComboBoxThreadTyp1;
  ui::ComboBox ComboBoxTurn;
  // Interface language selector: items de, en, ru (LanguageIndex).
  ui::ComboBox ComboBoxLanguage;

  // Panels and floating boxes.
  ui::Panel ToolBarWindow, PanelLeft, PanelRight, Panel0, PanelGeom, PanelSelect,
      PanelGeomBuf, PanelBuf, PanelCursor, PanelTurn, PanelRefer, PanelMill, ProgressBar;
  ui::Panel GroupBoxColor, GroupBoxOption, GroupBoxEvol, GroupBoxSlot, GroupBoxThread, GroupBoxTurn,
      GroupBoxListBox, GroupBoxTurnAppr, GroupBoxTurnParam, GroupBoxTurnTrans;
  // The status bar: eight centred panels of fixed width. Tag 0 is the
  // measuring state (the scene writes the distance from the pole), tag 1 the
  // program state (ShowStatusBar wrote a program element).
  struct StatusPanelT {
    std::string Text;
    int Width = 0;  // pixels; the last panel takes the rest while 0
  };
  struct StatusBarT : ui::Panel {
    std::array<StatusPanelT, 8> Panels;
  };
  StatusBarT StatusBar;

  // Projects are opened and saved in PathProject, NC programs opened in
  // PathProgram.
  ui::FileDialog OpenDialog;
  ui::FileDialog SaveDialog;
  ui::FileDialog OpenDialogISO;

  // ---- Timers ----

  ui::Timer TimerRepaint;    // 300 ms, armed at creation: the repaint chain
  ui::Timer TimerDrawModus;  // 100 ms: fit the view after a project was opened
  ui::Timer TimerCursor;     // 200 ms: the marker of a picked buffer point
  ui::Timer Timer254;        // 200 ms: the memo contour check
  ui::Timer Timer;           // 100 ms: auto-zoom, repeating until stopped
  ui::Timer TimerTurn;       // 100 ms: turning dialog preview
  ui::Timer TimerThread;     // 200 ms: thread dialog preview
  ui::Timer TimerSlot;       // 100 ms: slot dialog preview

  // ---- Hooks filled by the windows and commands that are built elsewhere ----

  // The embedded mode of the DXF, sketch and model windows.
  std::function<void()> SetDxfEmbeddedMode, SetSketchEmbeddedMode, SetModelEmbeddedMode;
  // The marks that the main window leaves on external elements.
  std::function<void()> ClearDxfElementMarks, ClearExtractedElementMarks, ClearSketchElementMarks;
  // Frees the milling simulation's depth buffer.
  std::function<void()> FreeSimulationBuffer;
  // Fits the view to the drawing's extents.
  std::function<void()> ActionReferensExecute = [this] { ZoomToExtents(); };
  // Opens a project (the file dialog, or the hint text while ActionOpen's tag is 1).
  std::function<void()> ActionOpenExecute = [this] { ActionOpenClick(); };
  // Empties the marker points of the tool-path check.
  std::function<void()> ClearMarkerPoints;
  // Places and shows the marker of a picked buffer point.
  std::function<void()> ShowBufferPointMarker;
  // The model window's button.
  std::function<void()> SpeedButtonModelClick;
  // Set by the window: closes it through its close event, which asks
  // FormCloseQuery. Without a window Close() asks directly.
  std::function<void()> CloseWindow;

  // ---- Life cycle ----

  void FormCreate() override;
  void FormShow();
  // Keeps the window at least MinWidth x MinHeight, sizes the view pictures
  // to it and places the floating panels.
  void FormResize();
  // True when the window may close: asks before a modified project is dropped.
  bool FormCloseQuery();
  void FormClose();
  void FormDestroy() override;
  // Closes the window as File, Exit does.
  void Close();

  // ---- Repaint chain ----

  // The one entry to the repaint chain: arms the repaint tick, marks the
  // project modified when asked (1), repaints at once.
  void RefreshView(int modified) override;
  // The repaint tick: recompile all contours, then run the process table.
  void TimerRepaintTimer();
  // Compiles the text of every contour slot, with the project's
  // transformation lines while the project settings ask for them.
  CompileStatus RebuildGeometryFromContourTexts(std::string& error);
  // Appends "%n", the lines and an empty line for every contour slot n that
  // holds text, in slot order.
  static void JoinContourTexts(const TFormaGeom& geom, std::vector<std::string>& lines);
  // The transformation lines among project settings lines, trimmed and in
  // lower case: "//" ends them, a line starting with "/" is skipped.
  static std::vector<std::string> CollectTransformLines(const std::vector<std::string>& settingsLines);
  // While the gear dialog shows a computed pair the repaint tick only repaints.
  bool GearPairShown() const { return GroupBoxEvol.Visible && GearPair.Module != 0; }

  void TimerDrawModusTimer();
  void TimerCursorTimer();
  void TimerTimer();

  void HandleFormCommand(int code) override;
  void LanguageChanged(const ui::LanguageChange& change) override;
  // Puts the sketch, DXF and model windows into their embedded mode.
  void EmbedToolWindows();

  // ---- Resets of small state ----

  void ResetRadiusDrag();
  void ClearStatusBar() override;
  void ResetIntersectionScan();
  void HideGrid();
  void ResetGrid();
  void ResetGearPreview();
  void ClearExternalSelection();
  void ResetViewTransform();
  void ResetMouseTracking();
  void ClearZoomWindow();
  void ClearContourSelection();
  void ClearCircleAid();
  // The turning start position to unset (65535).
  void ResetReferencePoint();
  // Empties the pick, its source reference included; the pole stays.
  void ClearPickedElement() override;
  // The pole to the origin and no gear pair: part of ClearProgram.
  void ClearPoleAndGearModule() override;

  // ---- Commands ----

  // A click on a project type item also records the type in the settings, so
  // that a later language switch keeps it and Settings.ini saves it.
  void ProcessTypMillClick();
  void ProcessTypTurnClick();
  void ComboBoxLanguageChange();
  void HelpAboutClick();
  void HelpPdfClick();
  void CalcClick();
  void SpeedButtonProcessClick();
  void SpeedButtonTableClick();
  void SpeedButtonSketchClick();
  void SpeedButtonDxfClick();
  void SpeedButtonFormClick();
  void SpeedButtonEnabledProcessClick();
  void ActionDiametrExecute();
  // Closes the contour selection panel and returns to the process table.
  void ButtonStringGridAbortClick();
  // Shows the tool-centre path of the freshly interpreted program, or the
  // plain path again when it is shown (tag 1).
  void ActionRadiusExecute();
  // Moves the pointer onto a world point that lies in the view.
  void MovePointerToWorld(double X, double Y, double Z) override;
  // The geometry panel's "Сохранить": the selected contours into the
  // process table's LABEL cell, then as "Закрыть".
  void ButtonStringGridSaveClick();
  // "Геометрия" of the process table: its row's contours become the
  // selection and the geometry panel shows.
  void EditContourSelection(const std::vector<std::int32_t>& Numbers) override;
  void FilesExitClick();
  // "Удалить поднутрения": the buffer, read as a turning contour, without the
  // parts that run back against its main direction. On failure the buffer
  // stays; the freed contours are recompiled either way.
  void SpeedButtonHintClick();

  // The calculator Calc starts: the first of the known desktop calculators
  // found on PATH; empty when there is none.
  static std::string FindCalculator();


  // ---- View transform and navigation ----

  // What the magnifier and the simulations keep of the view while they
  // change it.
  struct SavedViewT {
    double RotationX = 0, RotationZ = 0;
    double ViewOriginX = 0, ViewOriginY = 0;
    double ViewScale = 1;
    double ViewAnchorX = 0, ViewAnchorY = 0;
  };
  SavedViewT SavedView;
  // Pixel position of the last tracked mouse position; its world position is
  // the tool path's MouseWorldX/Y, which the path check also sets.
  int MouseX = 0, MouseY = 0;
  // A button or modifier was down at the last mouse move: arcs are drawn
  // coarser meanwhile.
  bool ButtonHeld = false;
  // 0 none, 1 zoom in, 2 zoom out; stepped by Timer.
  std::uint8_t AutoZoom = 0;
  bool Magnified = false;
  // The next arc or helix is filled; the next point is drawn marked.
  bool FillNextShape = false;
  bool MarkNextPoint = false;

  // World point to bitmap pixel: shift by the origin, turn about Z, tilt about
  // X, scale about the anchor; screen Y grows downwards.
  void WorldToScreen(double x, double y, double z, double& sx, double& sy) const;
  // WorldToScreen with the view's turn and tilt worked out once, for drawing
  // many points; it gives the same numbers.
  struct ScreenMapT {
    double CosZ, SinZ, CosX, SinX, OriginX, OriginY, OriginZ, Scale, AnchorX, AnchorY;
    void operator()(double x, double y, double z, double& sx, double& sy) const {
      const double dx = x - OriginX, dy = y - OriginY, dz = z - OriginZ;
      const double u = dx * CosZ - dy * SinZ;
      const double v = dx * SinZ + dy * CosZ;
      const double w = v * CosX + dz * SinX;
      sx = u * Scale + AnchorX;
      sy = AnchorY - w * Scale;
    }
  };
  ScreenMapT ScreenMap() const;
  // The same for the plain view, without turn, tilt and Z.
  void WorldToScreenFlat(double x, double y, double& sx, double& sy) const;
  // Inverse of WorldToScreenFlat.
  void ScreenToWorld(double sx, double sy, double& x, double& y) const;

  // The extents of what the view shows; empty as 65535 / -65535.
  struct ViewBoxT {
    double MinX = 65535, MinY = 65535, MaxX = -65535, MaxY = -65535;
  };
  static void ExtendBoxByPoint(ViewBoxT& box, double x, double y);
  // Kind 1 adds both ends of a line, kind 2 seven points along an arc; other
  // kinds add nothing.
  static void ExtendBoundingBox(ViewBoxT& box, double kind, double v1, double v2, double v3, double v4, double v5);
  // The box of everything the view shows.
  ViewBoxT ViewExtents() const;
  // Centres the box on the bitmap with a margin; an empty box gives scale 1
  // at the origin.
  void FitViewToBox(const ViewBoxT& box);
  // Zoom to extents: fit, clear the pick, end turning and tilting.
  void ZoomToExtents();
  // Shows the world rectangle filling the bitmap; thinner than 0.001 ignored.
  void ZoomToRect(double x1, double y1, double x2, double y2);
  // True while the zoom window, turn or tilt tool is down.
  bool IsViewToolDown() const;
  bool TurnedView() const { return RotationX != 0 || RotationZ != 0; }

  // Stepwise zoom about the anchor pixel (multiply or divide the scale),
  // kept within the scale limits.
  void ZoomIn(double factor);
  void ZoomOut(double factor);
  // One tick of the held zoom buttons.
  void AutoZoomStep();
  // Turn about Z and tilt about X by pixel motion, each kept within -pi..pi.
  void TurnBy(double pixels);
  void TiltBy(double pixels);
  void SpeedButtonPlusMouseDown();
  void SpeedButtonMinusMouseDown();
  // Mouse-down of the tilt button: the pressed button's tag as the zoom mode.
  void TimeDown(int tag);
  void TimeStop();
  void SpeedButtonNormalClick();
  void SpeedButtonZoomClick();
  void SpeedButtonScaleClick();
  // Wheel over the view (only while EditFocus has the focus).
  bool EditFocusFocused = false;
  void FormMouseWheel(int delta);
  void FormMouseWheelDown();

  // The mouse over the view; Shift holds ui::ShiftFlag bits.
  void FormMouseDown(int Shift, int X, int Y);
  void FormMouseMove(int Shift, int X, int Y);
  void FormMouseUp(int Shift, int X, int Y);
  // The magnifier: a view of radius 5 % of the bitmap height about the point.
  void MagnifyAtPoint(double x, double y);
  void EndMagnifier();
  // The arc of a radius drag through the dragged element's ends and the
  // mouse; radius 0 is the straight line.
  double DragRadius = 0, DragCentreX = 0, DragCentreY = 0, DragStartAngle = 0, DragEndAngle = 0;
  void UpdateRadiusDrag(double mouseX, double mouseY);
  // Snaps to the nearest element when the mouse moves with no button or key.
  std::function<void()> SnapToNearestElement;
  // Adds the picked point to the construction buffer.
  std::function<void()> ActionBuferPointExecute;

  // The fit command of the menu and toolbar runs the fit that a resize runs.
  void ActionReferensClick() { ActionReferensExecute(); }
  // The pole commands.
  void ActionReferensXExecute();
  void ActionReferensYExecute();
  void ActionReferensXYExecute();
  void ActionReferens0Execute();
  void SpeedButtonPolusClick();
  void ActionReferensInputExecute();

  // ---- Scene drawing and status bar ----

  // The display filter of program elements: the option box's buttons and
  // tool choice while it is shown, the tool choice of the simulation panel,
  // nothing while the contour table window is shown. False for no element.
  bool IsProgramElementVisible(const GeomT* e) const;
  // The display filter of contour elements: hidden contours, rapid moves
  // while the option box hides them, depth-pass copies of hidden contours.
  bool GeomElementVisible(const TFormaGeom::GeomT* e) const;
  // Program element Index is the one the stepping bar of the option box
  // stands at, and it is a line or an arc.
  bool IsSteppedProgramElement(std::int32_t Index) const;
  // Whether an element taken from a store of the given kind still refers to
  // that store as it was: a clear, compaction or deletion since drops it.
  // Program (0), buffer (110) and tool-centre (120) elements keep their
  // index and the store's generation; a contour element (100) keeps only the
  // contour store's generation. Origin, pole and grid points (kind 0 without
  // index) refer to no store.
  bool ElementReferenceCurrent(std::int32_t Kind, const ElementHandle& Source) const;
  // Set by the window: paints the view now (the scene, then the copy onto
  // the window). Without a window DrawScene only refreshes.
  std::function<void()> PaintView;
  void DrawScene() override;
  // The scene steps whose drawing comes with other windows: the gear pair's
  // preview (drawn instead of the tool path, contours and buffer while the
  // gear dialog shows a pair), the sketch, DXF and model geometry, and the
  // stepping bar of contour 254.
  std::function<void(ViewPainter&)> DrawGearPreview, DrawExternalGeometry, DrawContour254Stepper;

  // The texts beside the cursor, one a line: the picked element's data and
  // the mouse position from the pole, or the picked point while the hole
  // centre search is on.
  std::vector<std::string> CursorInfoLines() const;

  // The status bar's program state for the current program element.
  void ShowStatusBar() override;
  // The status bar's measuring state: the picked point seen from the pole.
  void UpdateMeasuringStatus();

  // ---- Project file and project commands ----

  // The lines of the project file: "{Zarno}", the settings part (at least
  // the line "..."), the processing part with one "N=" line at the start of
  // every non-empty row, the geometry part; no empty line among them.
  std::vector<std::string> ProjectFileLines();
  // Writes the project file; false, with nothing written, while the project
  // type is 0. A failed write says so and keeps the modified flags and the
  // old file; only a written file clears them.
  bool WriteProjectFile(const std::string& FileName);
  // The settings part into ProjectSettingsList; false when the file is
  // missing, does not begin with "{Zarno}" or its settings part holds no line.
  bool ReadProjectSettings(const std::string& FileName);
  bool ReadProjectSettingsLines(const std::vector<std::string>& Lines);
  // The project type and the process table from the processing part; the
  // table stays as it was when a marker is missing.
  void ReadProjectProcessing(const std::string& FileName);
  void ReadProjectProcessingLines(const std::vector<std::string>& Lines);
  // Reads a project into the reset window. False when the file is missing
  // or refused; the window then has no project file.
  bool OpenProjectFile(const std::string& FileName);
  // Empties the whole project state of the window and fits the view.
  void ResetProject();
  // Adapts menus, buttons, panels and the process table to ProjectType.
  void EnableUiForProcessType();
  // The Save commands' enabling: Save while something is unsaved, Save As
  // with a project.
  void EnableSaveCommands();
  // True when the project or the contours hold unsaved changes.
  bool ProjectUnsaved() const;
  // Writes a modified project beside its file as "<name>.recovery.zo" (or
  // as Project/recovery.zo without a name); the project's file stays as it
  // is. False when nothing needed writing or the write failed.
  bool WriteRecoveryCopy();
  void SetUpProjectDialogs();
  void ActionNewExecute();
  void ActionOpenClick();
  void FilesSaveClick() override;
  void FilesSaveAsClick();
  void FilesFolderProjectClick();
  void FilesFolderProgramClick();
  void FilesFolderTemplateClick();
  void SpeedButtonSaveClick() { FilesSaveClick(); }
  // Shows the project settings window with the settings lines in its memo.
  void SpeedButtonSettingsClick();

  // The controls whose click (or change) the form handles, by object name,
  // for the window to connect.
  using Handler = void (TForma::*)();
  static const std::vector<std::pair<const char*, Handler>>& Handlers();
};
