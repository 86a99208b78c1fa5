#pragma once
// The 3D model window: the model arrays with their reference copy, loading
// (the STL readers, the open codes, the progress bar that is also the cancel
// control, the finishing timer), the transformation of the whole model, its
// box and centring, the extracted 2D elements and the transformation slots.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/color_editor.h"
#include "model3d/model_store.h"
#include "ui/colors.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/keys.h"
#include "ui/timer.h"

class TFormaModel : public ui::Form, public ModelArrays, public ColorEditor {
public:
  TFormaModel();

  // ---- Controls whose state the algorithms read or write ----

  // Interface language selector: items de, en, ru (LanguageIndex).
  ui::ComboBox ComboBoxLanguage;
  // Models, and the files of the transformation slots, are opened and saved
  // in PathModel, else PathProject. OpenDialog's file name is the loaded model.
  ui::FileDialog OpenDialog;
  ui::FileDialog OpenDialogTrans;
  ui::FileDialog SaveDialogTrans;

  // A button whose hint can be switched off.
  struct HintButton : ui::Action {
    bool ShowHint = false;
  };
  // A slot button: caption, weight and colour tell the slot's state.
  struct SlotButton : ui::Action {
    bool Bold = false;
    ui::Color FontColor = ui::clBlack;
  };

  // Visible exactly while a load runs; hiding it asks the load to stop. Its
  // tag holds the total, PanelProgressLeft's tag the steps done and its width
  // the bar.
  ui::Panel PanelProgress;
  ui::Panel PanelProgressLeft;
  // Caption "?" and its hint while the load-error list holds a line.
  HintButton SpeedButtonError;
  ui::Timer TimerReferens;  // 500 ms: finishes a load

  ui::Action ActionClear, ActionReferens, FilesFolder, POpen;
  ui::Action Draht, Line, Effect, SelectLine, SelectIdent, SelectPlan, SelectSpline, SelectRot, SelectNext,
      SelectBlock;
  ui::Action FixPoint, FixLine, FixPlan;
  ui::Action PEnabled, Plan, PVisible, PPVisible, PVisibleAll, PScenePol, PBlockSelectModelRot;
  ui::Action SpeedButtonEffect, SpeedButtonPolus, SpeedButtonRotFix, SpeedButtonRotFixAbort, SpeedButtonSelect,
      SpeedButtonSelectFace, SpeedButtonTransRefer, SpeedButtonView, SpeedButtonGrafRotAB, SpeedButtonGrafRotC;
  // The section buttons (tag 1 at rest) and the 30° buttons (tag 0 at rest).
  ui::Action SpeedButtonPlan1, SpeedButtonPlan2, SpeedButtonPlan3;
  ui::Action SpeedButtonRotA, SpeedButtonRotB, SpeedButtonRotC, SpeedButtonRotAA, SpeedButtonRotBB,
      SpeedButtonRotCC;
  // The slot buttons 0..10, each with its slot number as Tag.
  std::array<SlotButton, 11> SpeedButton;
  ui::Action TransEdit;
  ui::Action PopupMenuTransform;  // tag 1 while a slot button opened it

  // The floating tool boxes.
  ui::Panel GroupBoxPlan, GroupBoxRot, GroupBoxView, GroupBoxSelectDrill;
  // 5 to 80 pixels wide; the shell list above, the face list below.
  ui::Panel PanelFace;
  static constexpr int PanelFaceNarrow = 5;
  ui::CheckListBox CheckListBoxClosed;
  ui::ListBox ListBoxFace;
  ui::CheckListBox CheckListBoxDrill;
  // The diameters of the full circles among the extracted elements.
  ui::ListBox ListBoxDrill;
  ui::CheckBox CheckBoxFacePlan, CheckBoxFaceCylindr, CheckBoxFaceConical, CheckBoxFaceToroidal,
      CheckBoxFaceSpherical, CheckBoxFaceSpline, CheckBoxAxes;
  ui::ComboBox ComboBoxBlock;
  ui::Edit Edit;      // the view angles as text
  ui::Edit EditInfo;  // the info line
  // The view angles in whole degrees, -360..360.
  ui::ScrollBar ScrollBarRotA, ScrollBarRotB, ScrollBarRotC;
  ui::ScrollBar ScrollBarPlanA, ScrollBarPlanX, ScrollBarPlanY, ScrollBarPlanZ;

  // ---- Loading (model_load.cpp, stl_reader.cpp) ----

  // Where an STL's bytes come from: a file or bytes in memory.
  struct StlSourceT;

  // At most LoadErrorLimit lines, the last "..." once more errors came.
  std::vector<std::string> LoadErrors;
  static constexpr std::size_t LoadErrorLimit = 10;
  // An ASCII STL file's text while it is read (its lines end with LF, CR LF
  // or CR): a piece of StlPieceSize bytes at a time, or more while one line
  // is longer, so that a file of a million facets is never held whole beside
  // its facets. Tests read in tiny pieces to cross every line end.
  model::LargeVector<char> StlText;
  std::size_t StlPieceSize = std::size_t{1} << 20;
  // A line longer than this refuses the file at once (a reader of facets
  // has no use for it, and growing the text to hold it could take the
  // memory of the machine). Tests take a smaller limit.
  std::size_t StlLongestLine = std::size_t{64} << 20;
  // 1: the finishing step centres the model; 0 after the simulation's last box.
  std::uint8_t CentreOnLoad = 1;

  // What the last load left out, told once by its finishing step.
  struct LoadReportT {
    // Facets (points, records) left out for their numbers.
    std::int64_t ValuesSkipped = 0;
    // Facets a binary STL announced but does not hold.
    std::int64_t FileShort = 0;
    // Entries of a model file whose lists held more values than a record
    // takes, read as far as it takes them.
    std::int64_t RowsCut = 0;
    // The arrays or tables that were full.
    std::vector<std::string> StoreFull;
    // The file could not be read at all.
    bool FileUnreadable = false;
    // The load needed more memory than there was.
    bool OutOfMemory = false;
    // The number (1-based) of a line longer than the reader takes; 0 when none.
    std::int64_t LineTooLong = 0;
    // The operator stopped the load (which is not told).
    bool Cancelled = false;
    bool Incomplete() const { return ValuesSkipped > 0 || FileShort > 0 || RowsCut > 0 || !StoreFull.empty(); }
  };
  LoadReportT LoadReport;

  // The STEP reader's load; empty until that reader is there (reads nothing).
  std::function<bool(const std::string& FileName)> LoadStepFile;

  // Menu "Открыть": the open dialog, then the open code of the file's
  // extension to this window alone.
  void POpenClick();
  // The loading road: codes 400 (STL), 500 and 600 (STEP) read the file named
  // by the hint text; every code sets the caption and repaints.
  void HandleFormCommand(int code) override;
  void LanguageChanged(const ui::LanguageChange& change) override;
  void FormCreate() override;
  void FormDestroy() override;

  // The progress bar: total > 0 shows it for a new load, otherwise hides it.
  void StartModelProgress(std::int32_t Total);
  void AdvanceModelProgress();
  // A click on the bar: the running load stops at its next check.
  void PanelProgressLeftClick();
  // One line "#id   \" keyword \"" in LoadErrors.
  void AddLoadError(std::int32_t Id, const std::string& Keyword);
  void SpeedButtonErrorClick();

  // Each reads its file into mesh facets; true when the model then holds a
  // facet. Both refuse while a load runs.
  bool ReadStlAscii(const std::string& FileName);
  bool ReadStlBinary(const std::string& FileName);
  // The same on a file's bytes in memory.
  bool ReadStlAsciiText(std::string_view Text);
  bool ReadStlBinaryBytes(std::string_view Bytes);
  // Whether the last ASCII read met a line with "FACET NORMAL": only a file
  // without one is taken for a binary STL.
  bool StlFacetLineFound = false;
  // Whether it was a text of plain characters that begins with "solid", or
  // holds nothing but blanks and line ends: no binary STL either.
  bool StlPlainText = false;

  // Finishes a load: box, centring, reference copy, view, shell and face lists.
  void TimerReferensTimer();
  // The milling simulation's stock: mode 0 clears, 2 finishes, any other
  // appends the box between the two corners.
  void AddBoxSolid(double Mode, double X1, double Y1, double Z1, double X2, double Y2, double Z2);
  // Menu "Установить путь к папке".
  void FilesFolderClick();
  // "Удалить модель".
  void ActionClearExecute();

  // ---- The store and its reset (model_store.cpp, model_resets.cpp) ----

  // Empties the whole store and returns the window to its state before any load.
  void ClearModel();

  // The frame's busy flag and the overlay height.
  std::uint8_t Drawing = 0;
  // A load runs, or a frame walks the arrays between its pumps: nothing may
  // start loading into them.
  bool LoadRefused() const { return PanelProgress.Visible || Drawing == 1; }
  double TopFaceZ = 0;

  // View state.
  struct AnglesT {
    double A = 0, B = 0, C = 0;
    friend bool operator==(const AnglesT&, const AnglesT&) = default;
  };
  static constexpr AnglesT NoAngles{NoValue, NoValue, NoValue};
  double Zoom = 1.0, ZoomMax = 1000.0, ZoomMin = 0.001;
  double PanX = 0, PanY = 0;
  AnglesT ViewAngles;       // degrees
  AnglesT FixedViewAngles;  // degrees
  PointT Pole = NoPoint;
  PointT PoleNormal = NoPoint;
  int PickX = -1, PickY = -1;
  int DownX = 0, DownY = 0;
  int LastX = 0, LastY = 0;
  struct SavedSceneT {
    PointT PoleNormal = NoPoint;
    PointT Pole = NoPoint;
    double ScrollBarRotA = 0, ScrollBarRotB = 0, ScrollBarRotC = 0;
    double PanX = 0, PanY = 0;
    double Zoom = 1.0;
    AnglesT ViewAngles = NoAngles;
  };
  SavedSceneT SavedScene;

  // Picking and measuring state.
  std::int32_t PickedFace = 0;
  PointT CursorPoint = NoPoint;
  PointT PickedPoint = NoPoint;
  PointT PickedNormal;
  std::array<PointT, 3> PickedPlanePoints{};
  std::int32_t PickedCircleEdge = 0;
  std::int32_t PickedLineEdge = 0;
  std::int32_t PickedOrientedEdge = 0;
  std::int32_t PickedLoop = 0;
  std::uint8_t CircleFound = 0;
  double PickedConeAngle = 0, PickedRadius = 0;
  PointT FixedPoint = NoPoint;
  PointT FixedLineDirection = NoPoint;
  PointT FixedLinePoint = NoPoint;
  std::int32_t FixedPlaneFace = 0;
  PointT FixedPlaneNormal;
  std::array<PointT, 3> FixedPlanePoints{};

  // ---- Picking and measuring (model_pick.cpp) ----

  // The face (or, without faces, the mesh facet) that a pick pass's pixel
  // value R + 256·G + 65536·B names; 0 for none: the background, a value
  // beyond 65535 or beyond the faces or facets, an invisible face.
  std::int32_t PickedIndexOf(std::uint32_t Value) const;
  // The measuring after the pixel read: Index is what the read gave (0
  // changes nothing), Cursor the point under the cursor. Picks, snaps and
  // writes the finished info line.
  void PickAndMeasure(std::int32_t Index, const PointT& Cursor);
  // When Candidate lies strictly nearer to CursorPoint than Best: Out and
  // Best take it. A point not given is no candidate.
  bool TakeNearerPoint(double& Best, const PointT& Candidate, PointT& Out) const;
  void ClearPickedEdges();
  // Label, value with DisplayDecimals decimals and three blanks appended to
  // the info line; an empty label empties it. A value that is not finite is
  // left out with its label.
  void AppendInfoValue(const std::string& Label, double Value);
  // Three blanks and the trimmed line in lower case.
  void FinishInfoLine();
  // Radians, NoValue where the angle is not defined: a plane normal's turn
  // about X (1), Y (2) or, for normals in the XY plane, Z (3) ...
  static double NormalAngle(int Mode, const PointT& Normal);
  // ... and a direction's.
  static double VectorAngle(int Mode, const PointT& Vector);
  // A value below 0.001 (negative ones too) or of magnitude 65535 or more is 0.
  static double ZeroSmallOrMissing(double Value);
  // "Точка", "Отрезок / ось", "Плоскость" (fix or release; each picks first
  // when nothing suitable is picked) and "Удалить".
  void FixPointClick();
  void FixLineClick();
  void FixPlanClick();
  void FixDelClick();
  // A frame drawn at once, so that a requested pick has run when it returns
  // (a repaint only schedules one). Filled by the view; without a view
  // nothing can be picked.
  std::function<void()> DrawFrameNow;

  // ---- Sections (model_sections.cpp) ----

  // The bars' axis offsets (the rounded box minimum), the active axis (1 X,
  // 2 Y, 3 Z, 0 none) with its coordinate, and the slice's half-width.
  struct SectionT {
    std::array<double, 3> Offset{};
    int Axis = 0;
    double Coordinate = 0;
    double HalfWidth = 0;
  };
  SectionT Section;
  // The frame's section set-up at scale Scale: the bars re-initialised when
  // the X bar's tag asks for it, then the active section read.
  void SectionSetup(double Scale);
  // Moving one of the bars X, Y, Z puts the other two at their lowest
  // position, so that one section at most is active.
  void ScrollBarPlanXScroll(ui::ScrollBar& Sender);
  template <ui::ScrollBar TFormaModel::*Bar>
  void SectionBarScroll() {
    ScrollBarPlanXScroll(this->*Bar);
  }
  void ScrollBarPlanAScroll();
  // The clip planes of SectionState (1 slice, 2 cut): A, B, C, D keeping
  // A·x + B·y + C·z + D >= 0. Plane 1 is set by the slice only.
  struct ClipPlanesT {
    bool SetPlane0 = false, SetPlane1 = false;
    std::array<double, 4> Plane0{}, Plane1{};
  };
  ClipPlanesT SectionClipPlanes() const;
  // "   x" and the coordinate with 3 decimals.
  void ShowSectionInfo();

  // ---- Markers (model_markers.cpp; drawn by model_markers_paint.cpp) ----

  // One thing DrawMarkers draws. Sizes are in projection units (the drawing
  // divides them by the frame scale), lengths in model units.
  struct MarkerT {
    enum KindT { Sphere, Segment, AxisCylinder, Line, Circle, EdgePolyline, LoopPolyline, HoleMarkers };
    KindT Kind = Sphere;
    int Code = 0;       // a sphere's colour code
    double Size = 0;    // a sphere's size, a segment's or an axis's width
    PointT Point{}, Direction{}, End{};
    double Forward = 0, Backward = 0;  // a line's reach along Direction
    double Radius = 0;                 // a circle's
    bool Dashed = false;
    std::int32_t Id = 0;  // the oriented edge or the loop of a polyline
    ui::Color Colour = 0;  // of a segment or an axis
    friend bool operator==(const MarkerT&, const MarkerT&) = default;
  };
  // What DrawMarkers draws for the form's state, in its order; nothing while
  // a pick is requested.
  std::vector<MarkerT> MarkerPlan() const;

  // The three points of the three-point placement: a face index and a point,
  // NoValue when empty.
  struct PolyPointT {
    double Face = NoValue;
    PointT Point = NoPoint;
  };
  std::array<PolyPointT, 3> PolyPoints;

  // The direction a hole's axis must match; (0, 0, 0) when none is known.
  PointT HoleAxis;

  // The blank, NoValue when none is built.
  double BlankLength = NoValue;
  double BlankAllowance = 2.0;
  PointT BlankAxis = NoPoint;
  PointT BlankStart = NoPoint;
  double BlankRadius = NoValue;
  struct BlankBoxT {
    double MinX = NoValue, MinY = NoValue, MinZ = NoValue, MaxX = NoValue, MaxY = NoValue, MaxZ = NoValue;
  };
  BlankBoxT BlankBox;

  // The window's reset operations, each of the state it names.
  void ResetPickState();
  void ResetPickAndBox();
  void ResetFixedPlane();
  void ResetPolyPoints();
  void ResetTrackPoints();
  void ResetHoleAxis();
  void ResetPole();
  void ResetZoomAndPan();
  void ResetViewAngles();
  void ResetFixedViewAngles();
  void ResetSectionButtons();
  void ResetSectionBars();
  void ResetRotationButtons();
  void ClearSlotGeometry();
  void ClearHoleMarks();
  void ClearInfoLine();
  void SetFaceKindBoxes(bool Checked);
  void DisableFaceKindControls();
  void HideToolBoxes();
  void ResetBlank();

  // ---- Holes and blank (model_holes.cpp) ----

  // "x y z": a position that narrows the marked holes, each value optional.
  ui::Edit EditDrill;
  // Menu "Показать отверстия на плоскости" (Sender: the menu item) lists in
  // CheckListBoxDrill the diameters of the complete circles whose axis
  // matches the picked plane's normal, else the picked circle's axis; without
  // a sender the circles of the ticked diameters are marked. Both repaint.
  void PDrillClick(const ui::Action* Sender);
  void PDrillMenuClick() { PDrillClick(&PDrill); }
  // The two halves of PDrillClick: with a sender, without one.
  void ListHoleDiameters();
  void MarkTickedHoles();
  // A tick, a click in the list, a change or click in EditDrill: marking.
  void CheckListBoxDrillClick();
  // Every tick takes the state of CheckBoxDrill, then marking.
  void CheckBoxDrillClick();
  // Hides the hole box and clears every mark.
  void ButtonSelectDrillCloseClick();
  // Each component of Axis within 0.001 of HoleAxis's, or 1.99 apart at
  // least (an axis turned over is the same axis).
  bool MatchesHoleAxis(const PointT& Axis) const;
  // "Тело вращения", "Прямоугольник" or " " (no blank, no item chosen).
  void ComboBoxBlockClick();
  // A body of revolution about the model's X axis around every loop vertex,
  // plus the allowance; nothing without loop vertices (a mesh).
  void CreateBlankFromModel();
  // The model box plus the allowance on every side; nothing without a box.
  void CreateBlankBox();

  // "Вернуть": the view angles, pan and zoom back to their start.
  void ActionReferensExecute();
  // Esc's step back: the last point of the three-point placement taken back,
  // else the picks reset and a running load cancelled.
  void StepBack();

  // The 3D view's share, filled by the view: clearing its colour and depth
  // buffers.
  std::function<void()> ClearViewBuffers;
  // The view's cursor: the wait cursor while a frame builds the face lists,
  // the default again when the frame ends. Filled by the view.
  std::function<void(bool Wait)> ShowWaitCursor;

  // ---- The window's commands (model_states.cpp, model_commands.cpp,
  // model_navigation.cpp) ----

  // Menus, their items and the tool-bar buttons that only a repaint enables.
  ui::Action PFile, PClose, ActionManager, Info, HelpAbout, HelpPdf, PModus, Elem, PScene, PSceneSave, PSceneRef,
      PScenePlan, PSceneScale, FixElem, FixDel, PDrill, PTransform, TransOpen, TransSave, TransActivReturn;
  ui::Action Null, NullAng, NullPlan, NullPlanA0, NullPlanB0, NullPlanPoly, NullLine, NullPoint;
  ui::Action PBlockSelectModel, PBlockSelectModelPlan, PBlockSelectModelPlanAll, PBlockSelectModelTop;
  ui::Action SpeedButtonMinus, SpeedButtonPlus, SpeedButtonRot, SpeedButtonParent, SpeedButtonPlan4;
  // "a=0", "b=0", "c=0": tags 1, 2, 3 name the angle.
  ui::Action SpeedButtonA, SpeedButtonB, SpeedButtonC;
  // Tag 1 while it sets the filter boxes, which then do not repaint.
  ui::Action ButtonViewAll;
  ui::Action ButtonCloseView, ButtonPlanClose, ButtonRotClose;
  ui::CheckBox CheckBoxDrill;
  // The info line's panel at the bottom, the two tool-bar rows and the
  // language box's panel.
  ui::Panel PanelInfo, ToolBarWindow, PanelLang, PanelTransform;
  // "Сжать графику": 50..200, shown by its scene command.
  ui::ScrollBar ScrollBarScaleX;
  ui::ScrollBar ScrollBarTransparent;
  // The 5 × 5 edit without a border that takes the keyboard for the view.
  struct {
    int Left = 0, Top = 0;
    bool Visible = true;
    bool Focused = false;
    ui::Color Color = 0;
  } EditFocus;
  // Where EditInfo stands in the window (the window tells).
  int EditInfoLeft = 0, EditInfoTop = 0;

  // The window's own state: its client size, colour, whether it takes
  // input, full screen (no border, no menu), the reduced title-bar icons of
  // the main window's modal run, and staying over the main window.
  int ClientWidth = 0, ClientHeight = 0;
  ui::Color Color = 0;
  bool WindowEnabled = true;
  bool MenuShown = true;
  bool FullScreen = false;
  bool Maximized = false;
  bool ReducedBorderIcons = false;
  bool StayOnTop = false;
  // Requests the window carries out at its next refresh.
  bool FocusEditFocus = false;
  bool FocusComboBox = false;
  bool FocusScaleX = false;
  bool FocusListBoxFace = false;
  bool FocusCheckListBoxClosed = false;
  bool ColorBoxToFront = false;
  // The tool box to bring to the front, or null.
  ui::Panel* BoxToFront = nullptr;
  // The slot popup is showing: its "left open" reset waits until it closed.
  bool PopupMenuTransformShowing = false;
  // A close asked during a load: the window closes once the load ended.
  bool CloseAfterLoad = false;
  // The last key and modifiers pressed, 0 after the release.
  int LastKey = 0;
  ui::ShiftState LastShift = 0;
  // The font size of the focused text control, changed by Ctrl+wheel.
  int TextFontSize = 10;

  // Every repaint: false while the window must not draw (step 1), else the
  // command states are set and the frame is to be drawn.
  bool FormPaint();
  void FormShow();
  void FormResize();
  void PModusClick();
  void EnterFullScreen();
  void LeaveFullScreen();
  void SpeedButtonSelectFaceClick();
  void SelectPlanClick();
  // The four selection modes are radio items: the chosen one is checked.
  template <ui::Action TFormaModel::*Mode>
  void SelectModeClick() {
    for (ui::Action* item : {&SelectPlan, &SelectRot, &SelectBlock, &SelectLine}) item->Checked = false;
    (this->*Mode).Checked = true;
    SelectPlanClick();
  }
  void SpeedButtonRotFixClick();
  void SpeedButtonRotFixAbortClick();
  void SpeedButtonPolusClick();
  // Makes the window a tool window of the main window, once.
  void SetModelEmbeddedMode();
  // Which of the command-state table's model conditions hold.
  bool ModelHasContent() const;
  bool ModelHasFaces() const { return FaceCount > 0; }
  bool ModelBoxValid() const;

  // Face visibility and the shell filter.
  void PVisibleClick();
  void PEnabledClick();
  void PVisibleAllClick();
  void PropagateFaceVisibility();
  void CheckListBoxClosedClickCheck();
  void ListBoxFaceClick();
  void PanelFaceMouseMove();
  void ButtonViewAllClick();
  void FaceKindClick();
  // Menu items that check themselves and repaint.
  void RepaintClick();
  // Tool boxes.
  void SpeedButtonRotClick();
  void PlanClick();
  void ElemClick();
  void ButtonCloseViewClick();
  void ButtonRotCloseClick();
  void ButtonPlanCloseClick();
  void SpeedButtonPlan1Click();
  void SpeedButtonPlan2Click();
  void SpeedButtonPlan3Click();
  void SpeedButtonPlan4Click();
  // The drag of the five boxes: Box is the box pressed, X, Y in its
  // coordinates.
  void GroupBoxColorMouseDown(ui::Panel& Box, int X, int Y);
  void GroupBoxColorMouseMove(ui::Panel& Box, ui::ShiftState Shift, int X, int Y);
  // Rotation box, 30° buttons, zoom buttons.
  void ShowViewAngles();
  void SpeedButtonAClick(int Tag);
  void SpeedButtonRotAClick(const ui::Action& Button);
  // The handlers of the buttons "a=0".."c=0" and "A+".."C-".
  template <int Tag>
  void SpeedButtonAxisZeroClick() {
    SpeedButtonAClick(Tag);
  }
  template <ui::Action TFormaModel::*Button>
  void SpeedButtonRotItemClick() {
    SpeedButtonRotAClick(this->*Button);
  }
  void SpeedButtonPlusClick();
  void SpeedButtonMinusClick();
  void EditChange();
  // Language, help, file manager, closing.
  void ComboBoxLanguageChange();
  void HelpAboutClick();
  void HelpPdfClick();
  void ActionManagerExecute();
  void PCloseClick();
  static const ui::HandlerTable<TFormaModel>& Handlers();

  // Navigation: Shift holds the buttons and modifier keys (ui::ShiftFlag).
  void FormMouseDown(ui::ShiftState Shift, int X, int Y);
  void FormMouseMove(ui::ShiftState Shift, int X, int Y);
  void FormMouseUp(int X, int Y);
  // Delta > 0: a notch away from the user.
  void FormMouseWheel(ui::ShiftState Shift, int Delta);
  void FormKeyDown(int& Key, ui::ShiftState Shift);
  void FormKeyPress(int& Key);
  void FormKeyUp();
  void FormDblClick();
  void FormActivate();
  void FormClick();
  void FormMouseActivate();
  // "Цвет" here brings the colour box to the front whether it opens or
  // closes, so it comes back above the other boxes.
  void SpeedButtonColorClick();
  void FormClose();
  void FormCloseQuery(bool& CanClose);
  void ClampZoom();
  void ScrollBarRotAScroll();
  void ScrollBarScaleXEnter();
  void ScrollBarScaleXScroll();
  // The bars of the hidden test panel and the text bar only draw again.
  void ScrollBarTestScroll();
  void ScrollBarSectorScroll();
  void ScrollBarTextScroll();
  void ScrollBarScaleXExit();
  // Scenes.
  void PScenePolClick();
  void PScenePlanClick();
  void PSceneSaveClick();
  void PSceneRefClick();
  void PSceneScaleClick();
  // The angle text of the rotation bars: "a" A, two blanks, "b" B, two
  // blanks, "c" C, each with 3 decimals.
  std::string RotationBarText() const;

protected:
  void ColorPanelChanged() override { Repaint(); }
  void ColorPanelOpened() override { ColorBoxToFront = true; }
  void FocusComboBoxColor() override { FocusComboBox = true; }

private:
  // A rotation bar moved by Delta degrees, kept within its range.
  static void TurnBar(ui::ScrollBar& Bar, double Delta);
  void ToggleToolBox(ui::Panel& Box);

public:

  // ---- The frame's state (model_frame.cpp; drawn by model_paint.cpp) ----

  // 1: the next frame runs the picking pass before the visible one.
  std::uint8_t PickRequest = 0;
  // The first of the display lists of face edges, faces (FaceCount lists
  // each) and face polygons (FaceTriangleCount lists); 0 while not built.
  // The lists belong to the context the renderer built them in
  // (DisplayListOwner); the form has no context, so it only hands ranges to
  // delete to that renderer's next frame.
  std::int32_t EdgeLists = 0, FaceLists = 0, PolygonLists = 0;
  struct DisplayListRangeT {
    std::int32_t Base = 0;
    std::int32_t Count = 0;
    std::uint64_t Owner = 0;
  };
  std::int32_t EdgeListCount = 0, FaceListCount = 0, PolygonListCount = 0;
  std::uint64_t DisplayListOwner = 0;
  std::vector<DisplayListRangeT> DisplayListsToDelete;
  // 1 while the slice of a section is drawn, 2 while its cut is drawn over it.
  std::uint8_t SectionState = 0;
  // The calls of PumpFrameMessages since its last turn of the event loop.
  int FramePumpCounter = 0;
  static constexpr int FramePumpInterval = 100;

  // Clears the pick request and drops the three list ranges: the next frame
  // builds them anew from the arrays (and deletes the old ones in its context).
  void DeleteDisplayLists();
  // The three ranges handed over for deletion in their owner's context, the
  // bases 0 (a renderer whose context did not build them does this too).
  void HandOverDisplayLists();
  // The long drawing loops' turn of the event loop: every FramePumpInterval
  // calls the events are processed, and the frame goes on only while the
  // busy flag is still set. Every "go on" forgets the picked edges and loop.
  bool PumpFrameMessages();

  // Whether a frame has anything to draw: faces or mesh facets in a box that
  // is not empty on any axis.
  bool FrameHasModel() const;
  // The frame's scale: the client area over the box (an extent up to 1
  // counts as 1 pixel a unit), halved, times Zoom, within ZoomMin..ZoomMax.
  double FrameScale(int ClientWidth, int ClientHeight) const;
  // A view angle term of 65535 or more is not given: it becomes 0 here.
  void ClearUnsetViewAngles();
  // The height of the contour overlay: 1 above the highest plane face that
  // faces up, 0 without one; kept when the model has no faces.
  void ComputeTopFaceZ();
  // The face-kind filter of the group box "Элементы"; indices outside the
  // faces always pass.
  bool IsFaceShown(std::int32_t i) const;
  // With Effect checked: a normal that is no axis direction.
  bool IsTiltedNormal(const PointT& Normal) const;
  // The colour and line width of face i in the visible pass, and of mesh
  // facet i (which highlights by normal and plane, the faces' ids unknown).
  struct FaceLookT {
    ui::Color Color = 0;
    double Width = 1;
    friend bool operator==(const FaceLookT&, const FaceLookT&) = default;
  };
  FaceLookT FaceLook(std::int32_t i) const;
  ui::Color MeshFacetColor(std::int32_t i) const;

  // The loop vertices and the mesh facets of each face id, in array order:
  // the list builds walk a face's own elements, not every array per face.
  struct FaceElementsT {
    // (face id, index) pairs sorted by face id, then index.
    std::vector<std::pair<std::int32_t, std::int32_t>> LoopVertices, MeshFacets;
    std::span<const std::pair<std::int32_t, std::int32_t>> Of(
        const std::vector<std::pair<std::int32_t, std::int32_t>>& Elements, std::int32_t FaceId) const;
  };
  FaceElementsT GroupByFace() const;
  // The three PlanePoints of face i from its loop vertices: the first, then
  // one 0.001 from it at least, then one 0.001 from that at least.
  void SetPlanePoints(std::int32_t i, std::span<const std::pair<std::int32_t, std::int32_t>> Vertices);
  // A visible face met by the list build enables the controls that act on
  // its kind.
  void EnableFaceControls(const FaceT& Face);

  // ---- Transformation, reference copy and box (model_transform.cpp) ----

  // MaxX, MaxY, MaxZ, MinX, MinY, MinZ; each Min above its Max when empty.
  struct ModelBoxT {
    double MaxX = -NoValue, MaxY = -NoValue, MaxZ = -NoValue;
    double MinX = NoValue, MinY = NoValue, MinZ = NoValue;
  };
  ModelBoxT ModelBox;
  // While Tracking is 1, RotateModel moves the two points with the model.
  struct TrackPointsT {
    std::uint8_t Tracking = 0;
    PointT TrackPoint1, TrackPoint2;
  };
  TrackPointsT TrackPoints;

  // The point turned about X by A, then about Y by B, then about Z by C
  // (radians, right-handed). The outputs may be the inputs.
  static void RotatePointXYZ(double A, double B, double C, double X, double Y, double Z, double& X1, double& Y1,
                             double& Z1);
  // Shifts every position by (DX, DY, DZ), then turns it and every direction
  // by (A, B, C); NoValue arguments count as 0. False, with nothing moved,
  // for an argument or a result the model may not hold (the operator is told
  // of a result).
  bool RotateModel(double A, double B, double C, double DX, double DY, double DZ);
  // What a transformation makes stale: picks, blank, sections, display lists,
  // view angles; then the box, and a repaint.
  void RefreshAfterTransform();
  void SaveReferenceCopy();
  void RestoreReferenceCopy();
  // The box of the shown model; true when a point was counted.
  bool ComputeModelBox();
  // Moves the model so that its box is centred on the origin.
  void CenterModel();
  // Box and centring after a load, and the placement controls enabled.
  void PlaceLoadedModel();

  // ---- Extracted 2D elements ----

  struct ExtractedElementT {
    // 1 in use; the main window writes 0 to ignore the element.
    std::int32_t Enabled = 1;
    std::int32_t Contour = 0;  // read by the main window's picking
    double ElementType = 0;    // 1 line, 2 arc
    // Line X1, Y1, X2, Y2; arc centre X, centre Y, signed radius, start and
    // end angle (radians).
    std::array<double, 5> Geometry{};
    double Z = 0;     // an arc's centre height
    double Mark = 0;  // the main window's group mark
    std::uint8_t Compensation = 0;
  };
  static constexpr std::int32_t ExtractedElementLimit = 100'000;
  // Used from index 1 to the count; a slot may be empty.
  std::vector<std::unique_ptr<ExtractedElementT>> ExtractedElements;
  std::int32_t ExtractedElementCount = 0;
  ExtractedElementT* CurrentExtractedElement = nullptr;
  // Raised by every free and every append: whoever draws or points into the
  // store sees each extraction.
  std::uint64_t ExtractedElementGeneration = 0;
  // 1 after a hand-over to the main window: its next paint fits its view once.
  std::uint8_t FitPending = 0;

  bool AppendExtractedElement();
  // Leaves one of the whole circles of the store that share their centre and
  // diameter in the plane (a hole's top and bottom edge).
  void DropRepeatedCircles();
  void FreeExtractedElements();
  void ClearExtractedElementMarks();
  // Refills ListBoxDrill with the diameters of the closed extracted arcs,
  // three decimals, each once, largest first; nothing changes while the store
  // is empty.
  void FillModelHoleList();
  // Empties the store and fills it with the lines and arcs of the model's
  // edges for the plane mode checked in the menu (PBlockSelectModelPlan: the
  // picked point's height; PBlockSelectModelPlanAll: every horizontal edge;
  // PBlockSelectModelTop: everything seen from the top), then the hole list;
  // true when it added an element.
  bool ExtractPlaneElements();
  // Adds the turning profile about the X axis (X along the axis, the distance
  // from it as Y) to the store; true when it added an element.
  bool ExtractTurningProfile();

  // ---- Transformation slots ----

  static constexpr int SlotCount = 21;  // slots 0..20; buttons reach 0..10
  // Per slot A, B, C (radians) and X, Y, Z; all NoValue is an empty slot.
  std::array<std::array<double, 6>, SlotCount> TransformSlots;
  std::array<std::vector<std::string>, SlotCount> SlotGeometry;
  int SelectedSlot = -1;
  int ActiveSlot = -1;
  // The rotations applied since the last reset, radians; NoValue when none.
  AnglesT CurrentAngles = NoAngles;

  void ResetCurrentAngles();
  void ResetAllSlots();
  void UpdateSlotButtons();

  // The slot buttons' menu.
  ui::Action TransInsert, TransActiv, TransClear, TransClearAll;
  // A slot button: selects its slot; the window then opens the slot menu.
  template <int Slot>
  void SpeedButtonSlotClick() { SelectSlot(Slot); }
  void SelectSlot(int Slot);
  // Opens the slot menu below the slot's button; set by the window.
  std::function<void(int Slot)> ShowSlotMenu;
  // The slot menu's items enabled for the selected slot.
  void PopupMenuTransformChange();
  void TransInsertClick();
  void TransActivClick();
  void TransClearClick();
  void TransClearAllClick();
  void SpeedButtonTransReferClick();
  void TransEditClick();
  void TransSaveClick();
  void TransOpenClick();
  // Back to the placement after the load: no slot selected or active, no
  // contours compiled, no turn recorded.
  void ReturnToReference();
  // Compiles the active slot's text into the contour store.
  void CompileActiveSlot();
  // The proposed slot file: the model file with its extension cut, ".trs".
  std::string ProposedSlotFile() const;

  // ---- Hand-over to the contour capture window (model_handover.cpp) ----

  // Hands the extracted elements to the capture window and runs it; the
  // contours confirmed there with "Сохранить и закрыть" go into the selected
  // slot, or into the slot the operator names.
  void SendElementsToViewer();
  // Puts the confirmed text into the selected slot, first choosing one with
  // the current placement when none is selected, and compiles it; the
  // operator is told when no slot takes it. True when the slot's text
  // changed and was compiled into the contour store.
  bool StoreCapturedContours(const std::vector<std::string>& Text);
  // "Показать геометрию в редакторе": Sender, the plane mode chosen, is
  // checked while its extraction and hand-over run.
  void PBlockSelectModelPlanClick(ui::Action& Sender);
  template <ui::Action TFormaModel::*Mode>
  void PBlockSelectModelItemClick() {
    PBlockSelectModelPlanClick(this->*Mode);
  }
  // "Тело вращения".
  void PBlockSelectModelRotClick();

  // ---- Placing the model (model_placement.cpp) ----

  // Which rotations the plane command may use.
  enum class PlanAxesT { AB, AOnly, BOnly };
  // The picked plane face becomes horizontal.
  void NullPlanClick(PlanAxesT Axes = PlanAxesT::AB);
  template <PlanAxesT Axes>
  void NullPlanItemClick() { NullPlanClick(Axes); }
  // Collects three points of a plane face; the third places the model.
  void NullPlanPolyClick();
  // The picked point gets the typed coordinates.
  void NullPointClick();
  // Turns the model by typed angles about X, Y and Z.
  void NullAngClick();
  // Turns the picked edge about Z to a typed direction.
  void NullLineClick();
  // Records a turn of the model about X by A, then Y by B, then Z by C in
  // PlacementRotation and CurrentAngles.
  void ComposePlacement(double A, double B, double C);

  // The whole rotation applied since the last reset, row by row; CurrentAngles
  // holds its decomposition, so that one turn X, Y, Z by them reproduces it.
  std::array<double, 9> PlacementRotation{1, 0, 0, 0, 1, 0, 0, 0, 1};

private:
  // No placement while a slot is selected or a load runs.
  bool PlacementRefused() const { return SelectedSlot != -1 || PanelProgress.Visible; }
  // What every placement command does last.
  void EndPlacement();

public:

private:
  // ReadStlAscii's work on the text of Source, which it reads once.
  bool ReadStlLines(StlSourceT& Source);
  // The binary readers' work on the bytes of Source, read once, a piece at a
  // time; Source knows its size.
  bool ReadStlRecords(StlSourceT& Source);
  // The refusal of a load: its reason, the load-error lines of what failed
  // in it, and the file.
  void ShowLoadFailure(const std::string& FileName, const std::vector<std::string>& Failed = {});
  void ShowLoadIncomplete();
  void FillShellAndFaceLists();
};
