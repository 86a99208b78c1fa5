// The sketch's repaint: elements, the new contour, the hovered element with
// its grips, axes, pole and cross-hair, frames, picks, cursor and status texts.
#include <cmath>
#include <numbers>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/settings_form.h"
#include "sketch/sketch_form.h"

namespace {

using sketch::Pen;
using sketch::PenStyle;

constexpr double kPi = std::numbers::pi;
// A polar length or angle closer than this to 0 (or an angle to a whole turn)
// reads as 0 on the status bar.
constexpr double kStatusZero = 1e-7;

double Degrees(double radians) { return radians * 180 / kPi; }

std::string Number(double v, int decimals = -1) {
  if (decimals < 0) {
    const TFormaDaten* daten = FormaDaten.ifCreated();
    decimals = daten ? daten->DisplayDecimals : 4;
  }
  return DataTextServices::FormatNumber(decimals, v);
}

}  // namespace

// A line or an arc by its type and values; anything else draws nothing.
static void DrawGeometry(TFormaSketch& s, double type, const std::array<double, 5>& g) {
  if (type == kLineType)
    s.DrawSegment(g[0], g[1], g[2], g[3]);
  else if (type == kArcType)
    s.DrawSketchArc(g[0], g[1], g[2], g[3], g[4]);
}

// A square of ±size pixels about a world point, as four segments.
static void DrawWorldSquare(TFormaSketch& s, kernel::Point p, double size) {
  const double d = size / s.Scale;
  s.DrawSegment(p.x - d, p.y - d, p.x + d, p.y - d);
  s.DrawSegment(p.x + d, p.y - d, p.x + d, p.y + d);
  s.DrawSegment(p.x + d, p.y + d, p.x - d, p.y + d);
  s.DrawSegment(p.x - d, p.y + d, p.x - d, p.y - d);
}

// The ±5 px grip square, outlined in the select colour and filled with fill,
// when the point lies on the bitmap; the pen stays as it was.
static void DrawPointSquare(TFormaSketch& s, kernel::Point p, ui::Color fill) {
  double sx, sy;
  s.SketchWorldToScreen(p.x, p.y, sx, sy);
  if (sx < 1 || sx > s.BackBuffer.Width || sy < 1 || sy > s.BackBuffer.Height) return;
  const int x = static_cast<int>(std::nearbyint(sx)), y = static_cast<int>(std::nearbyint(sy));
  const Pen pen = s.Canvas->CurrentPen();
  s.Canvas->SetPen({FormaSettings->ColorSelect, 1, PenStyle::Solid});
  s.Canvas->FilledRectangle({x - 5, y - 5}, {x + 5, y + 5}, fill);
  s.Canvas->SetPen(pen);
}

// A square of ±5 px about p and four arms from 5 to 50 px.
static void DrawCrossHair(TFormaSketch& s, kernel::Point p) {
  const double d = 5 / s.Scale;
  DrawWorldSquare(s, p, 5);
  s.DrawSegment(p.x - d, p.y, p.x - 10 * d, p.y);
  s.DrawSegment(p.x + d, p.y, p.x + 10 * d, p.y);
  s.DrawSegment(p.x, p.y + d, p.x, p.y + 10 * d);
  s.DrawSegment(p.x, p.y - d, p.x, p.y - 10 * d);
}

static void DrawWorldRectangle(TFormaSketch& s, double x1, double y1, double x2, double y2) {
  s.DrawSegment(x1, y1, x2, y1);
  s.DrawSegment(x2, y1, x2, y2);
  s.DrawSegment(x2, y2, x1, y2);
  s.DrawSegment(x1, y2, x1, y1);
}

// Returns at once without settings, while a repaint is already running (Painting guards against
// re-entry), or while either cursor coordinate is unset; Painting is set here and cleared at the
// end with no early return in between.
void TFormaSketch::RenderSketch() {
  const TFormaSettings* settings = FormaSettings.ifCreated();
  if (!settings || Painting || CursorPoint.x == NoValue || CursorPoint.y == NoValue) return;
  Painting = true;
  // Cleared first, so the cursor texts below show only measure text set during this same pass.
  MeasureText1.clear();
  MeasureText2.clear();
  // Without a canvas every drawing step is skipped, but the ISO menu state, the construction
  // preview and the status bar are still brought up to date.
  const bool drawing = Canvas != nullptr;
  const int W = BackBuffer.Width, H = BackBuffer.Height;
  if (drawing) {
    Canvas->SetPen({settings->ColorBrush, 1, PenStyle::Solid});
    Canvas->FilledRectangle({0, 0}, {W, H}, settings->ColorBrush);
  }
  DrawTextScanPreview();

  // The ISO format item is enabled only when some stored element belongs to a contour; the search
  // stops at the first such element.
  ItemFormatISO.Enabled = false;
  for (std::int32_t i = 1; i <= ElementCount; ++i)
    if (const ElementT* e = Elements.at(i); e && e->Contour > 0) {
      ItemFormatISO.Enabled = true;
      break;
    }

  if (drawing) {
    // While a new contour is being built, every stored element is drawn thin in the enabled
    // colour, so the new contour stands out.
    const bool dimmed = NewContourCount > 0;
    // With no show or hide item checked every element passes the filters.
    bool filtered = false;
    // Filtering is on as soon as any one of the eight show or hide items is checked.
    for (const ui::Action* item :
         {&ViewPoint, &ViewLine, &ViewCircle, &ViewBlock, &EnabledPoint, &EnabledLine, &EnabledCircle, &EnabledBlock})
      filtered = filtered || item->Checked;
    for (std::int32_t i = 1; i <= ElementCount; ++i) {
      ElementT* e = Elements.at(i);
      if (!e || e->Enabled == 0) continue;
      CurrentElement = e;
      // IsSketchElementVisible reads CurrentElement, which is why it is set on the line above.
      if (filtered && !IsSketchElementVisible()) continue;
      Pen pen{settings->ColorDefault, 1, PenStyle::Solid};
      // Pen precedence: the default pen is 1 px; contour members get 2 px, in the additional
      // colour when they belong to the snapped contour; the element being edited gets 6 px;
      // dimming overrides all of these.
      if (e->Contour > 0)
        pen = {e->Contour == SnapContour ? settings->ColorDefaultAdditional : settings->ColorEnabled, 2,
               PenStyle::Solid};
      if (i == EditElementIndex) pen = {settings->ColorEnabled, 6, PenStyle::Solid};
      if (dimmed) pen = {settings->ColorEnabled, 1, PenStyle::Solid};
      Canvas->SetPen(pen);
      DrawGeometry(*this, e->ElementType, e->Geometry);
    }

    const ElementT* last = nullptr;
    // Elements of the new contour are drawn 3 px wide, and the last non-empty one is remembered
    // for the rubber band.
    for (std::int32_t i = 1; i <= NewContourCount; ++i) {
      const ElementT* e = NewContourElements.at(i);
      if (!e) continue;
      Canvas->SetPen({settings->ColorContCreate, 3, PenStyle::Solid});
      DrawGeometry(*this, e->ElementType, e->Geometry);
      last = e;
    }
    if (last) {
      double x = 0, y = 0;
      const auto& g = last->Geometry;
      // A dotted rubber band runs from the end point of the last new-contour element to the
      // cursor.
      GeometryKernel::ElementEndPoint(last->ElementType, g[0], g[1], g[2], g[3], g[4], x, y);
      Canvas->SetPen({settings->ColorEnabled, 1, PenStyle::Dot});
      DrawSegment(x, y, CursorPoint.x, CursorPoint.y);
    }

    DrawHoverElement();
    DrawAxesPoleAndCursor();
  }
  // Runs with or without a canvas, between the cursor drawing and the frames.
  PreviewConstruction();
  if (drawing) {
    DrawZoomWindow();
    DrawFitWindow();
    // Only line and arc picks are drawn, and an arc in slot 3 with a negative grip is skipped.
    // Each pick is drawn twice: a 5 px band in the brush colour clears the area, then a 1 px
    // dotted line in the select colour is drawn over it.
    for (int slot = 1; slot <= 3; ++slot) {
      const PickElemT& pick = Picks[slot];
      if (pick.ElementType != kLineType && pick.ElementType != kArcType) continue;
      if (slot == 3 && pick.ElementType == kArcType && pick.Grip < 0) continue;
      Canvas->SetPen({settings->ColorBrush, 5, PenStyle::Solid});
      DrawGeometry(*this, pick.ElementType, pick.Geometry);
      Canvas->SetPen({settings->ColorSelect, 1, PenStyle::Dot});
      DrawGeometry(*this, pick.ElementType, pick.Geometry);
    }

    // The cursor texts are left out only when the text-position button is checked while the scan
    // group is visible.
    if (!(GroupBoxScan.Visible && SpeedButtonTextPos.Checked)) {
      // std::abs gives a positive line step even when the text height is reported as negative.
      const int height = std::abs(Canvas->TextHeight());
      // The texts begin two text heights to the right of the mouse and stack downwards, one text
      // height apart.
      const int x = MousePixel.x + 2 * height;
      int y = MousePixel.y;
      auto write = [&](const std::string& text) {
        Canvas->Text({x, y}, text, settings->ColorTextMessage, settings->ColorBrush);
        y += height;
      };
      if (SnapContour > 0) write("n=" + Number(SnapContour, 0));
      write("X=" + Number(CursorPoint.x));
      // In diameter mode y is doubled; for example, y = 12.5 shows as d=25.
      write(ActionDiametr.Checked ? "d=" + Number(2 * CursorPoint.y) : "y=" + Number(CursorPoint.y));
      if (!MeasureText1.empty()) write(MeasureText1);
      if (!MeasureText2.empty()) write(MeasureText2);
    }
  }

  // Only needs to know whether any slot is filled, so the loop stops at the first one.
  std::int32_t filled = 0;
  for (std::int32_t i = 1; i <= ElementCount && filled == 0; ++i)
    if (Elements.at(i)) ++filled;
  // The panels are always emptied, and they are filled only when the store holds an element.
  for (std::string& panel : StatusBar) panel.clear();
  if (filled > 0) {
    // The snap point in polar coordinates about the pole.
    kernel::Polar polar = kernel::SegmentLengthAndAngle(Pole, SnapPoint);
    // A near-zero length zeroes the angle too, and an angle within kStatusZero of a full turn
    // shows as 0.
    if (polar.length < kStatusZero) polar = {0, 0};
    if (std::fabs(polar.angle - 2 * kPi) < kStatusZero) polar.angle = 0;
    const double dy = SnapPoint.y - Pole.y;
    StatusBar[0] = "x" + Number(SnapPoint.x - Pole.x);
    StatusBar[1] = ActionDiametr.Checked ? "d" + Number(2 * dy) : "y" + Number(dy);
    StatusBar[2] = "l" + Number(polar.length);
    StatusBar[3] = "a" + Number(Degrees(polar.angle));
    const auto& g = SnapElementGeometry.Geometry;
    // For a snapped line: its length and direction; for an arc: its third value and both angles,
    // in degrees.
    if (SnapElementGeometry.ElementType == kLineType) {
      const kernel::Polar line = kernel::SegmentLengthAndAngle({g[0], g[1]}, {g[2], g[3]});
      StatusBar[4] = "l [ " + Number(line.length) + " / " + Number(Degrees(line.angle)) + " ]";
    } else if (SnapElementGeometry.ElementType == kArcType) {
      StatusBar[4] =
          "r [ " + Number(g[2]) + " / " + Number(Degrees(g[3])) + " / " + Number(Degrees(g[4])) + " ]";
    }
  }
  Painting = false;
}

// Skipped while an element is edited or a new contour is being built. A 5 px brush band is drawn
// first; a line with any coordinate not given gets only that band. The element is then redrawn 3
// px in the select colour, with its grips.
void TFormaSketch::DrawHoverElement() {
  if (EditElementIndex != 0 || NewContourCount > 0) return;
  const double type = SnapElementGeometry.ElementType;
  const auto& g = SnapElementGeometry.Geometry;
  if (type != kLineType && type != kArcType) return;
  const TFormaSettings& settings = *FormaSettings;
  Canvas->SetPen({settings.ColorBrush, 5, PenStyle::Solid});
  DrawGeometry(*this, type, g);
  if (type == kLineType && (NotGiven(g[0]) || NotGiven(g[1]) || NotGiven(g[2]) || NotGiven(g[3])))
    return;
  Canvas->SetPen({settings.ColorSelect, 3, PenStyle::Solid});
  DrawGeometry(*this, type, g);

  Canvas->SetPen({settings.ColorEnabled, 1, PenStyle::Dot});
  // Grip squares are filled with the brush colour; the dotted pen set above applies to the guides.
  auto square = [&](std::initializer_list<int> grips) {
    for (int grip : grips) DrawPointSquare(*this, GripPoints[grip], settings.ColorBrush);
  };
  auto guide = [&](kernel::Point a, kernel::Point b) { DrawSegment(a.x, a.y, b.x, b.y); };
  const auto& p = GripPoints;
  square({1, 2, 3});
  const int grip = SnapGrip;
  if (type == kLineType) {
    // Line grips 4 to 6 and 7 to 9 each get two guides from the ends through their corner grip, 5
    // or 8.
    if (grip >= 4 && grip <= 6) {
      guide(p[1], p[5]);
      guide(p[5], p[2]);
      square({4, 5, 6});
    } else if (grip >= 7 && grip <= 9) {
      guide(p[1], p[8]);
      guide(p[8], p[2]);
      square({7, 8, 9});
    } else if (grip >= 1 && grip <= 3) {
      square({2, 3});
    }
  } else {
    square({1});
    // The centre or a quadrant grip shows the two diameters through the quadrant points.
    if (grip == 3 || (grip >= 12 && grip <= 15)) {
      guide(p[12], p[14]);
      guide(p[13], p[15]);
      square({12, 13, 14, 15});
    } else if (grip == 1 || grip == 2 || (grip >= 4 && grip <= 7)) {
      guide(p[3], p[1]);
      guide(p[3], p[2]);
      guide(p[3], p[6]);
      guide(p[1], p[2]);
      square({3, 4, 5, 6, 7});
    } else if (grip == 8 || grip == 9 || grip == 10 || grip == 11) {
      // Grips 8 and 9 belong to the start (p[1]) and grips 10 and 11 to the end (p[2]); the guides
      // run horizontally and vertically from that end to the centre's lines.
      const kernel::Point& end = grip <= 9 ? p[1] : p[2];
      guide(p[12], p[14]);
      guide(p[13], p[15]);
      guide({p[3].x, end.y}, end);
      guide({end.x, p[3].y}, end);
      if (grip <= 9)
        square({8, 9});
      else
        square({10, 11});
    }
  }
  // The start grip and the snap point are drawn last in the cursor colour, so they stay on top.
  DrawPointSquare(*this, GripPoints[1], settings.ColorCursor);
  DrawPointSquare(*this, SnapPoint, settings.ColorCursor);
}

void TFormaSketch::DrawAxesPoleAndCursor() {
  const TFormaSettings& settings = *FormaSettings;
  const kernel::Point origin{0, 0};
  Canvas->SetPen({settings.ColorEnabled, 1, PenStyle::Dot});
  DrawWorldSquare(*this, origin, 20);
  Canvas->SetPen({settings.ColorSelect, 1, PenStyle::Dot});
  DrawWorldSquare(*this, BasePoint, 20);
  Canvas->SetPen({settings.ColorEnabled, 1, PenStyle::Dot});
  DrawWorldSquare(*this, origin, 20);
  Canvas->SetPen({settings.ColorCursor, 1, PenStyle::Dot});
  DrawWorldSquare(*this, Pole, 20);

  // The half-widths in world units; each axis reaches one buffer width (or height) on either side
  // of the origin.
  const double w = BackBuffer.Width / Scale, h = BackBuffer.Height / Scale;
  Canvas->SetPen({settings.ColorEnabled, 1, PenStyle::DashDot});
  DrawSegment(-w, 0, w, 0);
  DrawSegment(0, -h, 0, h);

  // An exact comparison; when the cursor sits on the snap point, the cross-hair is drawn thicker
  // in the select colour.
  const bool onSnap = CursorPoint == SnapPoint;
  Canvas->SetPen(onSnap ? Pen{settings.ColorSelect, 3, PenStyle::Solid} : Pen{settings.ColorCursor, 1, PenStyle::Solid});
  DrawCrossHair(*this, SnapPoint);
  if (CursorPoint == Pole) {
    Canvas->SetPen({settings.ColorSelect, 3, PenStyle::Solid});
    DrawCrossHair(*this, Pole);
  }
}

void TFormaSketch::DrawZoomWindow() {
  // Drawn only while the window button is checked and the drag has extent in both directions.
  if (!SpeedButtonWindow.Checked || DragStartX == DragEndX || DragStartY == DragEndY) return;
  Canvas->SetPen({FormaSettings->ColorEnabled, 1, PenStyle::Dot});
  DrawWorldRectangle(*this, DragStartX, DragStartY, DragEndX, DragEndY);
}

void TFormaSketch::DrawFitWindow() {
  // Drawn only when both sides of the fit window are at least 1 world unit long.
  if (std::fabs(FitWindow.X1 - FitWindow.X2) < 1 || std::fabs(FitWindow.Y1 - FitWindow.Y2) < 1) return;
  Canvas->SetPen({FormaSettings->ColorEnabled, 1, PenStyle::Dot});
  DrawWorldRectangle(*this, FitWindow.X1, FitWindow.Y1, FitWindow.X2, FitWindow.Y2);
}

void TFormaSketch::FormPaint() {
  // A zero Scale would be divided by when converting pixels to world units, so painting is skipped
  // until it is set.
  if (!Enabled || !FormaDaten.ifCreated() || Scale == 0) return;
  SpeedButtonPolus.Enabled = !(Pole.x == 0 && Pole.y == 0);
  // When there is no fit window and the store is empty, the snap point falls back to the pole.
  if (FitWindow.X1 == FitWindow.X2 && FitWindow.Y1 == FitWindow.Y2) {
    bool empty = true;
    for (std::int32_t i = 1; i <= ElementCount && empty; ++i)
      if (Elements.at(i)) empty = false;
    if (empty) SnapPoint = Pole;
  }
  // Controls and the caption are brought up to date before rendering.
  EnableControls();
  ShowCursorAndCaption();
  RenderSketch();
}
