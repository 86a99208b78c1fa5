// The alignment aids of the construction preview and its centre mark.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/settings_form.h"
#include "sketch/sketch_form.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The angle at P2 between the rays towards P1 and P3, in degrees, from the
// chord between the two unit directions; the arcsine's argument is clamped so
// that exactly opposite rays give 180 rather than NaN.
double AngleAtMiddle(kernel::Point p1, kernel::Point p2, kernel::Point p3, double& g) {
  g = kernel::DirectionAngle(p1, p2);
  const double h = kernel::DirectionAngle(p2, p3);
  const double c = std::hypot(std::cos(g + kPi) - std::cos(h), std::sin(g + kPi) - std::sin(h));
  return 2 * std::asin(std::clamp(c / 2, -1.0, 1.0)) * 180 / kPi;
}

}  // namespace

bool SketchConstructionForm::AxisAlignAid(PointT R, PointT P, PointT& Q) const {
  Q = P;
  double rx, ry, px, py;
  SketchWorldToScreen(R.x, R.y, rx, ry);
  SketchWorldToScreen(P.x, P.y, px, py);
  if (std::fabs(rx - px) < 5) {
    Q.x = R.x;
    return true;
  }
  if (std::fabs(ry - py) < 5) {
    Q.y = R.y;
    return true;
  }
  return false;
}

bool SketchConstructionForm::CollinearAid(PointT P1, PointT P2, PointT P3, PointT& Q) const {
  Q = P3;
  double g;
  const double delta = AngleAtMiddle(P1, P2, P3, g);
  const double reach = kernel::Distance(P2, P3);
  if (delta < 1)
    Q = kernel::Towards(P2, reach, g + kPi);
  else if (delta > 179)
    Q = kernel::Towards(P2, reach, g);
  else
    return false;
  return true;
}

bool SketchConstructionForm::PerpendicularAid(PointT P1, PointT P2, PointT P3, PointT& Q) const {
  Q = P3;
  double g;
  const double delta = AngleAtMiddle(P1, P2, P3, g);
  if (std::fabs(90 - delta) > 1) return false;
  const double reach = kernel::Distance(P2, P3);
  const PointT left = kernel::Towards(P2, reach, g + kPi / 2), right = kernel::Towards(P2, reach, g - kPi / 2);
  Q = kernel::Distance(left, P3) < kernel::Distance(right, P3) ? left : right;
  return true;
}

void SketchConstructionForm::DrawCentreMark(double X, double Y, double Size) {
  if (!Canvas) return;
  const sketch::Pen pen = Canvas->CurrentPen();
  Canvas->SetPen({FormaSettings->ColorEnabled, 1, sketch::PenStyle::DashDot});
  const double arm = Size == 0 || Size == NoValue ? 50 / Scale : std::fabs(Size);
  DrawSegment(X - arm, Y, X + arm, Y);
  DrawSegment(X, Y - arm, X, Y + arm);
  Canvas->SetPen(pen);
}
