#pragma once
// The DXF drawing window's view: the transform between drawing units and
// pixels, the hide options and what is shown, painting state, fitting,
// zooming, panning and the mouse, and snapping with the pole and the
// construction points.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/box_index.h"
#include "core/novalue.h"
#include "core/point.h"
#include "dxf/dxf_store_form.h"
#include "ui/controls.h"
#include "ui/keys.h"
#include "ui/timer.h"

class DxfViewForm : public DxfStoreForm {
public:
  // The status bar's four texts.
  struct StatusBarT {
    bool Enabled = true;
    std::array<std::string, 4> Panels;
  };
  StatusBarT StatusBar;

  // Hide options that a read resets: "Скрыть окружности" (Hide circle),
  // "Скрыть дополнительные элементы" (Hide additional elements), "Скрыть
  // линии" (Hide lines) and "Скрыть текст" (Hide text).
  ui::Action ActionEnabledCircle, ActionEnabledDimension, ActionEnabledLine, ActionEnabledText;
  ui::Action ActionEnabledArc, ActionEnabledHiden, ActionEnabledSolid, ActionEnabledVisuel;
  // "Скрыть элемент" (Hide elements): its tag 1 while snapping offers the
  // entries switched off too.
  ui::Action ActionEnabledElement;
  // The three area modes: an area dragged switches off what lies in it,
  // shows only it, or switches it on again.
  ui::Action ActionEnabledFalse, ActionEnabledTrue, ActionEnabledView;
  // "Окружность" (Circles) of the searches: while checked only full circles
  // are shown and snapped.
  ui::Action ActionSearchCircle;
  // Tool buttons; SpeedButtonScale and SpeedButtonCenter stay down (Checked).
  ui::Action SpeedButtonCenter, SpeedButtonCursor, SpeedButtonElement, SpeedButtonScale;

  // ---- The view: transform, hide options, painting state ----

  double ViewCentreX = 0, ViewCentreY = 0;  // the drawing point shown at the screen origin
  double Scale = 1;                         // pixels per drawing unit
  double ScaleMin = 0.01, ScaleMax = 1000;  // what zooming keeps Scale within
  double ScreenOriginX = 0, ScreenOriginY = 0;
  double CursorX = NoValue, CursorY = NoValue;  // the pointer in drawing units
  // The off-screen picture belongs to the window; the form keeps its size.
  int BitmapWidth = 0, BitmapHeight = 0;
  // The window's client size and the status bar's height, as the window
  // last told them.
  int ClientWidth = 0, ClientHeight = 0, StatusBarHeight = 0;
  std::uint8_t Painting = 0;   // 1 while PaintDrawing runs
  std::uint8_t Magnified = 0;  // 1 while the magnifier view is held
  std::uint8_t QuickDraw = 0;  // 1 while the mouse moves with a button or modifier held
  // Set by a mouse move that changed nothing but the pointer and the snap:
  // the next paint may draw only the marks over the kept drawing.
  bool PointerMoveOnly = false;

  // The construction element of three picked points; type 0 none.
  struct ReferenceElementT {
    double ElementType = 0;
    std::array<double, 5> Geometry{};
  };
  ReferenceElementT ReferenceElement;
  std::uint8_t PointOnElementFixed = 0;

  // The hide options: eight checks, each mirrored by an item of
  // CheckListBoxOption in this order.
  ui::CheckListBox CheckListBoxOption;
  // "Диаметральные размеры" (Diametral dimensions): the cursor shows twice Y.
  ui::Action ActionDiametr;
  // The hidden focus holder: the wheel and the keys act only while it has
  // the focus.
  struct FocusHolderT {
    bool Visible = true;
    bool Focused = false;
  };
  FocusHolderT EditFocus;
  // The window itself: enabled, its menu shown, full screen.
  bool WindowEnabled = true;
  bool MenuShown = true;
  bool HandCursor = false;
  ui::ScrollBar ScrollBarSelect;
  ui::Panel PanelLeft, PanelSelect, ToolBarWindow;
  std::array<int, 4> StatusPanelWidths{};
  // The construction points P1, P2, P3 of "Между точками" (Between points).
  std::array<kernel::Point, 3> ConstructionPoints{
      {{NoValue, NoValue}, {NoValue, NoValue}, {NoValue, NoValue}}};

  // Commands of the window that the paint enables or the navigation uses.
  ui::Action ActionReferens, ActionReferens0, ActionReferensInput, ActionReferensX, ActionReferensXY,
      ActionReferensY, PModus, SpeedButtonPolus, SpeedButtonWindow, SpeedButtonWindowMinus, SpeedButtonWindowPlus,
      SpeedButtonOptim;
  // "Между точками" (Between points).
  ui::Action ActionSearchCenterElement;

  // ---- Navigation ----

  std::uint8_t ZoomDirection = 0;  // 0 none, 1 zoom in, 2 zoom out
  std::int32_t MouseDownX = 0, MouseDownY = 0;
  std::int32_t MouseX = 0, MouseY = 0;
  kernel::Point DragScreenOrigin;
  kernel::Point AreaCorner1, AreaCorner2;
  struct ExtentsT {
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
  };
  ExtentsT Extents;
  struct SavedViewT {
    double ViewCentreX = 0, ViewCentreY = 0, Scale = 1, ScreenOriginX = 0, ScreenOriginY = 0;
  };
  SavedViewT SavedView;
  ui::Timer Timer;  // 100 ms, re-armed in its tick while a zoom button is held

  // Drawing point to pixel (Y grows downwards) and back.
  void DxfToScreen(double X, double Y, double& SX, double& SY) const;
  void ScreenToDxf(double SX, double SY, double& X, double& Y) const;
  // Whether CurrentText is shown.
  bool IsDxfTextVisible() const;
  // The pixel at the middle of the drawing area.
  kernel::Point DrawingAreaCentre() const;

  // Whether CurrentElement is shown: switched on, not hidden by a hide
  // option, a full circle while the circle search snaps; never during a
  // read.
  bool IsDxfElementVisible() const;

  // The controls whose click this concern handles, by object name.
  static const ui::HandlerTable<DxfViewForm>& ViewHandlers();
  static const ui::HandlerTable<DxfViewForm>& SnapHandlers();

  void CheckListBoxOptionClickCheck();
  // "Скрыть элементы" (Hide elements): shows or hides the list of hide options.
  void SpeedButtonElementClick();
  void SpeedButtonCursorClick();
  // The hide options and "Диаметральные размеры" (Diametral dimensions)
  // check themselves; their execution repaints.
  void ActionEnabledOptionExecute();
  void ActionDiametrExecute();

  // Fit to what is shown.
  void ActionReferensExecute();
  void SpeedButtonWindowPlusMouseDown();
  void SpeedButtonWindowMinusMouseDown();
  void TimeStop();
  void TimerTimer();
  void FormMouseWheel(int Delta);
  void FormMouseWheelDown();
  void FormKeyDown(int& Key, ui::ShiftState Shift);
  void FormMouseDown(ui::ShiftState Shift, int X, int Y);
  void FormMouseMove(ui::ShiftState Shift, int X, int Y);
  void FormMouseUp(ui::ShiftState Shift, int X, int Y);
  // Phase 1 press, 2 move, 3 release; true when it acted.
  bool HandleDxfDrag(ui::ShiftState Shift, int Phase, int Y, int X);
  void MagnifyDxfAtSnap();
  void ZoomDxfToArea();
  void ClearDxfAreaFrame();
  bool IsDxfAreaMode() const;
  void SpeedButtonWindowClick();
  void SpeedButtonScaleClick();
  void PModusClick();
  void EnterDxfFullScreen();
  void LeaveDxfFullScreen();

  // The lines of the cursor information and the four status texts, as the
  // paint writes them.
  std::vector<std::string> DxfCursorInfoLines() const;
  std::array<std::string, 4> DxfStatusTexts() const;

  // ---- Snapping, the pole and the construction points ----

  // 1 while snapping offers points along the elements.
  std::uint8_t PointOnElementMode = 0;
  // What one snapping candidate gives the snapped record when it wins.
  struct SnapCandidateT {
    std::int32_t Index = 0;
    double Kind = 0;
    const std::array<double, 5>* Geometry = nullptr;
    const std::string* BlockName = nullptr;
    const std::string* Layer = nullptr;
    const std::string* Text = nullptr;
  };
  // Picked from the candidate point nearest to the pointer, in pixels; the
  // earlier of equally near ones wins.
  void SnapToNearestDxfElement();
  // The points one element, text or the construction element offers.
  void AddElementSnapCandidates(const SnapCandidateT& Candidate, double& Best);
  // Takes the point (X, Y), measured at (CompareX, CompareY), when it is
  // strictly nearer than Best.
  bool TryDxfSnapCandidate(const SnapCandidateT& Candidate, double X, double Y, double CompareX, double CompareY,
                           double& Best);
  // Snapping looks first at the elements and texts near the pointer; off,
  // it looks at every one, which must come to the same (for comparing).
  bool SnapNearPointerFirst = true;
  void EndPointOnElementMode();
  // The Ctrl key: points along the elements, or back when the same item
  // comes again.
  void SwitchPointOnElementMode();
  // The pole to the snapped point, its X, its Y, back to the origin, typed.
  void ActionReferensXYExecute();
  void ActionReferensXExecute();
  void ActionReferensYExecute();
  void ActionReferens0Execute();
  void ActionReferensInputExecute();
  void FormDblClick();
  // "Между точками" (Between points): the next of the three construction
  // points.
  void ActionSearchCenterElementExecute();
  // "Поиск центра отверстий" (Search circle center).
  void SpeedButtonCenterClick();

  // The snapped record emptied, the pole kept, the status texts emptied.
  void ClearDxfMeasure();
  // P1, P2, P3 not set and no construction element.
  void ClearDxfConstruction();

protected:
  DxfViewForm() : Timer(100, [this] { TimerTimer(); }) {}

private:
  // Snapping over the elements and texts whose numbers are listed (elements
  // 1..ElementCount, then text i as ElementCount + i, ascending), or over
  // all of them.
  void SnapToCandidates(const std::vector<std::int32_t>* Numbers, double& Best);
  // Snapping over those near the pointer only, with windows growing until
  // the result is the one of all of them; false, leaving Picked and Best as
  // they were, when that cannot be told.
  bool SnapNearPointer(double& Best);
  // The boxes of the elements and texts, numbered as SnapToCandidates
  // lists them, gathered again whenever a store has changed.
  struct SnapBoxesT {
    std::int32_t elementCount = -1, textCount = -1;
    std::uint64_t elementGeneration = 0, textGeneration = 0;
    kernel::BoxIndex boxes;
    // How many of the numbers offer points.
    std::size_t shapes = 0;
    // Each number's points lie on a segment (kind 1: two ends), on a
    // circle or at its centre (kind 2: centre, radius) or at one point
    // (kind 3); kind 0 offers none. Kept beside the boxes so that the many
    // long elements whose boxes hold the pointer are told apart without
    // reading their records.
    struct ShapeT {
      std::uint8_t kind = 0;
      double a = 0, b = 0, c = 0, d = 0;
      // Whether every point it offers lies farther than distance from
      // (x, y); false when rounding leaves that in doubt.
      bool Farther(double x, double y, double distance) const;
    };
    std::vector<ShapeT> places;
    std::vector<std::int32_t> near;
    // The best distance of the last snapping that looked near the pointer,
    // and where the pointer was.
    double lastBest = std::numeric_limits<double>::infinity();
    int lastMouseX = 0, lastMouseY = 0;
  };
  SnapBoxesT SnapBoxes;
  void GatherSnapBoxes();
  // While snapping looks only near the pointer: within this many pixels of
  // it the best distance so far is the one a run over every element would
  // have; SnapChoiceUnsure is set when a point was taken or left for a best
  // distance beyond that.
  double SnapSureWithin = std::numeric_limits<double>::infinity();
  bool SnapChoiceUnsure = false;
};
