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
  struct PlainElement {
    double ElementType = 0;
    std::array<double, 5> Geometry{};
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
  ui::Panel ToolBarWindow, PanelLeft, PanelRight, StatusBar, Panel0, PanelGeom, PanelSelect,
      PanelGeomBuf, PanelBuf, PanelCursor, PanelTurn, PanelRefer, PanelMill, ProgressBar;
  ui::Panel GroupBoxColor, GroupBoxOption, GroupBoxEvol, GroupBoxSlot, GroupBoxThread, GroupBoxTurn,
      GroupBoxListBox, GroupBoxTurnAppr, GroupBoxTurnParam, GroupBoxTurnTrans;
  // The eight texts of the status bar.
  std::array<std::string, 8> StatusBarPanels;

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
  std::function<void()> ActionReferensExecute;
  // Opens a project (the file dialog, or the hint text while ActionOpen's tag is 1).
  std::function<void()> ActionOpenExecute;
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
  void FilesExitClick();

  // The calculator Calc starts: the first of the known desktop calculators
  // found on PATH; empty when there is none.
  static std::string FindCalculator();

  // The controls whose click (or change) the form handles, by object name,
  // for the window to connect.
  using Handler = void (TForma::*)();
  static const std::vector<std::pair<const char*, Handler>>& Handlers();
};
