#pragma once
// The sketch editor's view: the transform between world and pixels, the
// drawing primitives, zooming and panning, the pole, the mouse over the
// drawing, and snapping to the elements.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/novalue.h"
#include "sketch/sketch_canvas.h"
#include "sketch/sketch_store_form.h"
#include "ui/controls.h"
#include "ui/keys.h"
#include "ui/timer.h"

class SketchViewForm : public SketchStoreForm {
public:
  // ---- The view ---------------------------------------------------------

  // The world point OriginX, OriginY stands at the pixel OffsetX, OffsetY,
  // Scale pixels a unit; world y points up, pixel y down.
  double OriginX = 0;
  double OriginY = 0;
  double Scale = 1;
  double MaxScale = 1000;
  double MinScale = 0.01;
  double OffsetX = 0;
  double OffsetY = 0;
  // The world point of the mouse (the snap point when the mouse is near it);
  // NoValue until the first mouse move.
  PointT CursorPoint{NoValue, NoValue};
  // The last processed mouse position, (0, 0) after the mouse entered.
  PixelT MousePixel;
  // The mouse position at the last left press.
  PixelT MouseDownPixel;
  // A processed move or a wheel turn happened since the last left press.
  bool MouseMoved = false;
  // The corners of a pan (pixels) or of a zoom window (world), the offsets
  // when a pan started and the scale of a Ctrl zoom drag.
  double DragStartX = 0, DragStartY = 0, DragEndX = 0, DragEndY = 0;
  double DragOffsetX = 0, DragOffsetY = 0;
  double DragScale = 0;
  // 0 none, 1 zoom in, 2 zoom out while a zoom button is held.
  std::uint8_t ZoomDirection = 0;
  // A repaint or a text trace is running.
  bool Painting = false;
  // The drawing bitmap (the client area less the status bar) and the canvas
  // of text tracing; the paint library holds their pixels.
  struct BitmapT {
    int Width = 0;
    int Height = 0;
  };
  BitmapT BackBuffer;
  BitmapT ScanBuffer;
  // The reference point of the status bar coordinates.
  PointT Pole;
  // The window typed into the fit-window field; all 0 when none is in force.
  struct {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  } FitWindow;
  // The five panels of the status bar.
  std::array<std::string, 5> StatusBar;
  // Repeats the zoom steps while a zoom button is held.
  ui::Timer Timer{100, [this] { TimerTimer(); }};

  // Where the repaint draws; set by the paint library for one repaint,
  // nullptr otherwise (then the primitives draw nothing).
  sketch::Canvas* Canvas = nullptr;
  // Reused by every arc of a repaint.
  std::vector<double> ArcChordAngles;
  std::vector<sketch::Pixel> ArcChordPixels;
  // The panel along the left edge under the toolbars: the fit centres the
  // view on its middle (pixels of the back bitmap).
  ui::Panel PanelLeft;
  // The small focus field holds the keyboard focus (the wheel zooms only
  // then).
  bool EditFocusFocused = false;

  // World and bitmap pixels.
  void SketchWorldToScreen(double X, double Y, double& SX, double& SY) const;
  void SketchScreenToWorld(double SX, double SY, double& X, double& Y) const;
  // The drawing primitives, with the current pen, in world coordinates.
  void DrawSegment(double X1, double Y1, double X2, double Y2);
  void DrawSketchArc(double CenterX, double CenterY, double R, double StartAngle, double EndAngle);
  void DrawPointMark(double X, double Y);
  // The cursor point takes the snap point when both lie within 5 pixels in
  // x and in y.
  void CatchSnapPoint();
  // Typing in the fit-window field fits the view anew.
  void EditChange();
  // Set when the focus field is to take the keyboard focus; the window
  // moves the focus and clears it.
  bool EditFocusRequest = false;

  // Zooming and panning.
  enum MouseButton { mbLeft = 0, mbRight = 1, mbMiddle = 2 };
  // "Увеличить" (Zoom In; Direction 1) and "Уменьшить" (Zoom Out; 2)
  // pressed and released.
  void ZoomButtonMouseDown(int Direction);
  void ZoomButtonMouseUp();
  // The left-button press, drag and release; true when it consumed the
  // event.
  enum NavigateEvent { NavigatePress, NavigateMove, NavigateRelease };
  bool NavigateView(NavigateEvent Event, ui::ShiftState Shift, int X, int Y);
  void ZoomToWindow();
  // "Выделить область" (Zoom Window): the zoom window is drawn while it is down; a click
  // on it starts with no corners.
  ui::Action SpeedButtonWindow;
  void SpeedButtonWindowClick();
  // The popup item "Формат ISO" (Format ISO).
  ui::Action ItemFormatISO;

  // The pole commands.
  void ActionReferens0Execute();
  void ActionReferensXExecute();
  void ActionReferensYExecute();
  void ActionReferensInputExecute();
  void ActionPolusExecute();
  void SpeedButtonPolusClick();

  // "Вернуть" (Zoom All): fits the view to the fit window and the elements.
  void ActionReferensExecute();
  // The zoom buttons' repeat.
  void TimerTimer();
  // The fit-window field ("x1 y1 x2 y2").
  ui::Edit Edit{"-100 -50 100 50"};
  // The small field that holds the keyboard focus for the drawing area.
  ui::Edit EditFocus;
  // "Включить курсор" (Activate cursor): snapping offers every grip
  // point while it is down.
  ui::Action SpeedButtonCursor;

  // ---- Snapping -----------------------------------------------------------

  // Index of the hovered element (0 none), its contour (-1 a fit-window edge),
  // a copy of its geometry, the grip kind and the snapped world point.
  std::int32_t SnapElementIndex = 0;
  std::int32_t SnapContour = 0;
  GeometryT SnapElementGeometry;
  std::int32_t SnapGrip = 0;
  PointT SnapPoint;
  // The grip points 1..15 of the element the search looked at last.
  std::array<PointT, 16> GripPoints{};
  bool ElementPickMode = false;
  bool ElementHit = false;
  // The element and the snap point nearest the mouse at any distance; ends
  // with CatchSnapPoint. In element-pick mode the elements' curves are
  // sampled instead of their grips.
  void SnapToElements();
  // SnapToElements in element-pick mode.
  void SnapToElementCurves();


  // The controls whose click this concern handles, by object name.
  static const ui::HandlerTable<SketchViewForm>& ViewHandlers();

protected:
  SketchViewForm() = default;

private:
  // One search: the best screen distance so far and the element on offer.
  struct SnapCandidateT {
    std::int32_t Index = 0;
    std::int32_t Contour = 0;
    GeometryT Geometry;
  };
  double SnapBestDistance = 65535;
  // The best distance's square before the rule that puts distances below
  // 1e-7 at 0: a farther candidate is turned away without a root.
  double SnapBestSquare = 65535.0 * 65535.0;
  SnapCandidateT SnapCandidate;
  // Offers the candidate's grips (or, in element-pick mode, its curve).
  void CollectElementSnapPoints();
  // Takes (X, Y) with the candidate when it lies strictly nearer the mouse
  // than the best so far.
  bool OfferSnapCandidate(double X, double Y);
  // The same for a bare point: only the snap point moves.
  bool OfferSnapPoint(double X, double Y);
  // Distance of (X, Y) on screen from the mouse when strictly below the
  // best, else a negative value.
  double NearerThanBest(double X, double Y);
  // No point of the world box (X1, Y1)-(X2, Y2) can lie nearer the mouse
  // than the best so far.
  bool OutOfSnapReach(double X1, double Y1, double X2, double Y2) const;
  // The candidate's grip points into GripPoints; for an arc from the cosines
  // and sines of its angles.
  void WriteGripPoints();
  void WriteArcGripPoints(double c1, double s1, double c2, double s2);
  // The element looked at last was passed over before its grip points were
  // written.
  bool GripPointsPending = false;

};
