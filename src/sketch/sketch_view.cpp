// The sketch view: the transform, the drawing primitives and the repaint.
#include <cmath>

#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/settings_form.h"
#include "sketch/sketch_form.h"

namespace {

// A pixel is clamped to this before it is made whole: a fit on a tiny sketch
// far from the origin gives scales whose pixels would overflow an int.
constexpr double kPixelClamp = 1e6;
// Steps of an arc's chords this close take the cosine and sine of the step
// before: turning sixty times by it moves a point far less than a pixel.
constexpr double kStepReuse = 1e-12;

int WholePixel(double v) {
  if (!(v > -kPixelClamp)) return static_cast<int>(-kPixelClamp);
  if (v > kPixelClamp) return static_cast<int>(kPixelClamp);
  return static_cast<int>(std::nearbyint(v));
}


}  // namespace

void SketchViewForm::SketchWorldToScreen(double X, double Y, double& SX, double& SY) const {
  SX = (X - OriginX) * Scale + OffsetX;
  SY = OffsetY - (Y - OriginY) * Scale;
}

void SketchViewForm::SketchScreenToWorld(double SX, double SY, double& X, double& Y) const {
  X = (SX - OffsetX) / Scale + OriginX;
  Y = (OffsetY - SY) / Scale + OriginY;
}

void SketchViewForm::DrawSegment(double X1, double Y1, double X2, double Y2) {
  if (!Canvas) return;
  if (X1 == X2 && Y1 == Y2) {
    DrawPointMark(X1, Y1);
    return;
  }
  const bool open1 = NotGiven(X1), open2 = NotGiven(X2);
  double fx1, fy1, fx2, fy2;
  SketchWorldToScreen(X1, Y1, fx1, fy1);
  SketchWorldToScreen(X2, Y2, fx2, fy2);
  sketch::Pixel a{WholePixel(fx1), WholePixel(fy1)}, b{WholePixel(fx2), WholePixel(fy2)};
  const int W = BackBuffer.Width, H = BackBuffer.Height;
  if (!((a.x >= 1 || b.x >= 1) && (a.y >= 1 || b.y >= 1) && (a.x <= W || b.x <= W) && (a.y <= H || b.y <= H)))
    return;
  const sketch::Pixel openPoint{W - 50, H + 50};
  if (open1) a = openPoint;
  if (open2) b = openPoint;
  if (a == b) {
    Canvas->Rectangle({a.x - 3, a.y - 3}, {a.x + 3, a.y + 3});
    return;
  }
  Canvas->Line(a, b);
  if (open1 || open2) {
    const sketch::Pen pen = Canvas->CurrentPen();
    Canvas->SetPen({FormaSettings->ColorCursor, 1, sketch::PenStyle::Solid});
    Canvas->Rectangle({openPoint.x - 3, openPoint.y - 3}, {openPoint.x + 3, openPoint.y + 3});
    Canvas->SetPen(pen);
  }
}

void SketchViewForm::DrawSketchArc(double CenterX, double CenterY, double R, double StartAngle, double EndAngle) {
  if (!Canvas) return;
  if (R == 0) {
    DrawPointMark(CenterX, CenterY);
    return;
  }
  const double r = std::fabs(R);
  // A picture may leave out an arc whose circle lies wholly off it.
  double cx, cy;
  SketchWorldToScreen(CenterX, CenterY, cx, cy);
  const double reach = r * Scale;
  if (Canvas->OffPicture(cx - reach, cy - reach, cx + reach, cy + reach)) return;
  // Each end's direction once: the sweep needs both, and the chords start
  // and mostly end there.
  const kernel::Turn start = kernel::TurnAt(StartAngle), end = kernel::TurnAt(EndAngle);
  kernel::Turn landing{};
  const double sweep = kernel::ShownArcSweep(R, start, end, landing);
  std::vector<double>& angles = ArcChordAngles;
  std::vector<sketch::Pixel>& points = ArcChordPixels;
  Canvas->ArcAngles(StartAngle, sweep, r * Scale, angles);
  points.resize(angles.size());
  // The chords' directions turn from the start by the steps between the
  // angles; a step is mostly the one before, so its cosine and sine are
  // known.
  double c = start.cos, s = start.sin, step = 0, stepCos = 1, stepSin = 0;
  for (std::size_t i = 0; i < angles.size(); ++i) {
    const double a = angles[i];
    if (i > 0) {
      if (a == landing.angle) {
        c = landing.cos, s = landing.sin;
      } else {
        const double d = a - angles[i - 1];
        if (std::fabs(d - step) > kStepReuse) {
          step = d;
          stepCos = std::cos(d);
          stepSin = std::sin(d);
        }
        const double turned = c * stepCos - s * stepSin;
        s = s * stepCos + c * stepSin;
        c = turned;
      }
    }
    double sx, sy;
    SketchWorldToScreen(CenterX + r * c, CenterY + r * s, sx, sy);
    points[i] = {WholePixel(sx), WholePixel(sy)};
  }
  Canvas->Polyline(points);
}

void SketchViewForm::DrawPointMark(double X, double Y) {
  if (!Canvas) return;
  double sx, sy;
  SketchWorldToScreen(X, Y, sx, sy);
  const sketch::Pixel p{WholePixel(sx), WholePixel(sy)};
  if (p.x < 1 || p.x > BackBuffer.Width || p.y < 1 || p.y > BackBuffer.Height) return;
  const sketch::Pen pen = Canvas->CurrentPen();
  Canvas->SetPen({FormaSettings->ColorCursor, 1, sketch::PenStyle::Dot});
  Canvas->Line({p.x - 10, p.y}, {p.x + 10, p.y});
  Canvas->Line({p.x, p.y - 10}, {p.x, p.y + 10});
  Canvas->SetPen(pen);
}

void SketchViewForm::CatchSnapPoint() {
  double sx, sy;
  SketchWorldToScreen(SnapPoint.x, SnapPoint.y, sx, sy);
  if (std::fabs(sx - MousePixel.x) < 5 && std::fabs(sy - MousePixel.y) < 5) CursorPoint = SnapPoint;
}
