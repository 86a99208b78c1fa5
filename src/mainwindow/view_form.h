#pragma once
// The main window's 2D view: the transform between world and pixels, zoom,
// turn and tilt, the mouse over the view, the picked element and the pole,
// the radius drag, the grid, the status bar, and the window's frame around
// the view (its place and size, the toolbar, the side panels).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/novalue.h"
#include "mainwindow/external_geometry.h"
#include "mainwindow/gear_form.h"
#include "ui/controls.h"
#include "ui/keys.h"
#include "ui/timer.h"

class MainViewForm : public MainGearForm {
public:
  // ---- The pick ----

  // The store a picked or dragged element was taken from.
  enum PickKind : std::int32_t {
    kProgramPick = 0,  // program elements; also the origin, the pole and grid points
    kContourPick = 100,
    kBufferPick = 110,
    kToolCentrePick = 120,
    kModelPick = 130,
    kSketchPick = 140,
    kDxfPick = 150,
  };
  // The model's, the sketch's and the DXF window's elements, each while its
  // source exists.
  std::unique_ptr<ExternalGeometry> ModelGeometry, SketchGeometry, DxfGeometry;
  // The object of kind kModelPick, kSketchPick or kDxfPick; nullptr for
  // other kinds and while the source does not exist.
  ExternalGeometry* ExternalSource(std::int32_t kind) const;
  static bool IsExternalKind(std::int32_t kind) {
    return kind == kModelPick || kind == kSketchPick || kind == kDxfPick;
  }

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
    std::int32_t Kind = kProgramPick;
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
    std::int32_t Kind = kProgramPick;
    ElementHandle Source;
  };
  // The element kept by a double click while a circle preview is on.
  PlainElement KeptElement;
  // Radii of up to two circles drawn round the cursor; 0 = none.
  std::array<double, 2> CirclePreviewRadius{};

  // The armed radius drag of a buffer or tool-centre element; kind 0 when
  // none.
  struct RadiusDragT {
    std::int32_t Kind = 0;
    ElementHandle Element;
    double StartX = 0, StartY = 0, EndX = 0, EndY = 0;
    std::array<double, 5> Geometry{};
  };
  RadiusDragT RadiusDrag;
  // The arc of a radius drag through the dragged element's ends and the
  // mouse; radius 0 is the straight line.
  double DragRadius = 0, DragCentreX = 0, DragCentreY = 0, DragStartAngle = 0, DragEndAngle = 0;
  void UpdateRadiusDrag(double mouseX, double mouseY);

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
  ui::Key PressedKey = ui::VK_NONE;
  // The pointer over the view: the hand while a view tool button is down.
  // The paint sets it and the window shows it.
  enum class ViewCursorT { Default, Hand };
  ViewCursorT ViewCursor = ViewCursorT::Default;

  // What the magnifier and the simulations keep of the view while they
  // change it.
  struct SavedViewT {
    double RotationX = 0, RotationZ = 0;
    double ViewOriginX = 0, ViewOriginY = 0;
    double ViewScale = 1;
    double ViewAnchorX = 0, ViewAnchorY = 0;
  };
  SavedViewT SavedView;
  // The marker points the view draws and offers for snapping; the count is
  // -1 while there are none.
  struct MarkerPointT {
    double X = 0, Y = 0;
  };
  std::vector<MarkerPointT> MarkerPoints;
  std::int32_t MarkerPointCount = -1;
  void ClearMarkerPoints();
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
  // The view has the keyboard focus; the wheel zooms only then.
  bool EditFocusFocused = false;

  // ---- The window's frame ----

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

  // The toolbar, the side panels and the progress bar lie over the view.
  ui::Panel ToolBarWindow, PanelLeft, PanelRight, Panel0, ProgressBar;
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

  // ---- Controls ----

  // The pop-up menu's measuring entries.
  ui::Action PMess, ActionDiametr, ActionReferens, ActionReferensX, ActionReferensY, ActionReferensXY,
      ActionReferensInput, ActionReferens0;
  // Toolbar.
  ui::Action SpeedButtonZoom, SpeedButtonMinus, SpeedButtonPlus, SpeedButtonNormal, SpeedButtonRotX,
      SpeedButtonRotZ;
  ui::Action SpeedButtonCenter, SpeedButtonScan, SpeedButtonCursor, SpeedButtonPolus, SpeedButtonScale;
  // What the right panel hides from the view: contours, the blank, external
  // geometry (the program elements' toggle is the tool path's).
  ui::Action SpeedButtonEnabledKontur, SpeedButtonForm, SpeedButtonEnabledGeom;

  ui::Timer Timer;  // 100 ms: auto-zoom, repeating until stopped

  // ---- Transform and navigation ----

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
  // Zoom to extents, the fit of the menu, the toolbar and a resize: fit,
  // clear the pick, end turning and tilting.
  void ActionReferensExecute();
  // Shows the world rectangle filling the bitmap; thinner than
  // tolerance::kThinnestZoomWindow ignored.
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
  void TimerTimer();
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
  void FormMouseWheel(int delta);
  void FormMouseWheelDown();

  // The mouse over the view; Shift holds ui::ShiftFlag bits.
  void FormMouseDown(int Shift, int X, int Y);
  void FormMouseMove(int Shift, int X, int Y);
  void FormMouseUp(int Shift, int X, int Y);
  // The mouse left the view's free area: out of the window, or onto a bar,
  // panel or box that lies over the view.
  void FormMouseLeave();
  // The magnifier: a view of radius 5 % of the bitmap height about the point.
  void MagnifyAtPoint(double x, double y);
  void EndMagnifier();
  // Moves the pointer onto a world point that lies in the view.
  void MovePointerToWorld(double X, double Y, double Z) override;

  // The pole commands.
  void ActionReferensXExecute();
  void ActionReferensYExecute();
  void ActionReferensXYExecute();
  void ActionReferens0Execute();
  void SpeedButtonPolusClick();
  void ActionReferensInputExecute();

  // The display toggles only repaint: the drawing reads them.
  void ActionDiametrExecute();
  void SpeedButtonFormClick();
  void SpeedButtonEnabledProcessClick();

  // ---- What the user pointed at ----

  // The lines the user pointed at in the view, newest first, each as its
  // start and end as the pick gave them: the line picked while the mouse
  // rested (stayed within kRestPixels for RestTimer's interval with that line
  // picked, in the view), or the line picked under a left click. The way
  // from there to a button crosses other elements and leaves the view
  // without resting: it points at nothing. At most kPointedLines are kept.
  std::vector<std::array<double, 4>> PointedLines;
  static constexpr std::size_t kPointedLines = 8;
  static constexpr int kRestPixels = 4;
  ui::Timer RestTimer;  // 300 ms
  void RestTimerTimer();
  void ForgetPointedLines();

  // ---- Painting and the status bar ----

  // Set by the window: paints the view now (the scene, then the copy onto
  // the window). Without a window DrawScene only refreshes.
  std::function<void()> PaintView;
  void DrawScene() override;
  // The status bar's program state for the current program element.
  void ShowStatusBar() override;
  void ClearStatusBar() override;
  // The status bar's measuring state: the picked point seen from the pole.
  void UpdateMeasuringStatus();
  // A text over the whole status bar, kept like a program element's until
  // a click in the view.
  void ShowStatusLine(const std::string& Text) override;

  // ---- Resets of small state ----

  void ResetRadiusDrag();
  void HideGrid();
  void ResetGrid();
  void ResetViewTransform();
  void ResetMouseTracking();
  void ClearZoomWindow();
  void ClearCircleAid();
  // Picks the element of any shown source one of whose candidate points lies
  // nearest the mouse on the screen, however far: the origin and the pole
  // always take part. Does nothing while the view is frozen, the program is
  // busy or both typed values are set.
  void SnapToNearestElement();
  // The search looks through an index of every candidate point's pixel,
  // gathered again when anything the points are made of has changed, and
  // finds what looking at every element finds; false: it looks at every
  // element each time.
  bool SnapNearPointerFirst = true;
  // The index's size in bytes and how often it was gathered.
  std::size_t SnapIndexBytes() const;
  std::int32_t SnapIndexBuilds() const;
  // Moves the cross-hair onto the picked point when it lies less than 10
  // pixels from the mouse in both axes.
  void SnapCursorToPick();
  // The hole-centre and cursor buttons: snap once and repaint. The
  // hole-centre button and the scan button are never down together.
  void SpeedButtonCenterClick();
  void SpeedButtonScanClick();
  // The tilt button goes down and lifts the zoom window button.
  void SpeedButtonRotXClick();
  // The contour and external geometry toggles only repaint: the drawing and
  // the search read them.
  void SpeedButtonEnabledKonturClick();
  void SpeedButtonEnabledGeomClick();

  // Empties the pick, its source reference included; the pole stays.
  void ClearPickedElement() override;
  // The pole to the origin and no gear pair: part of ClearProgram.
  void ClearPoleAndGearModule() override;

  static const ui::HandlerTable<MainViewForm>& ViewHandlers();

protected:
  MainViewForm();

private:
  // The line picked as the rest timer started and the pixel it started at;
  // the line picked as the left button went down and its pixel.
  std::optional<std::array<double, 4>> RestLine, ClickLine;
  int RestX = 0, RestY = 0, ClickX = 0, ClickY = 0;
  // The mouse moved with nothing held to X, Y and the pick followed it: a
  // new place or a new line starts the rest timer again.
  void FollowRest(int X, int Y);
  void NotePointedLine(const std::array<double, 4>& Line);

  struct SnapIndexT;
  std::shared_ptr<SnapIndexT> SnapIndex;
  // The search through the index: true when a point was taken.
  bool SnapNearPointer();
};
