// The circle of an NC program's arc.
#include "machining/nc_arc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/geometry_kernel.h"

namespace ncread {

namespace {

// Whether a control takes the radii to an arc's start and end as one.
bool SameRadius(double r1, double r2, bool inch) {
  // Lengths are in millimetres, so the inch tolerance is scaled by 25.4.
  const double absolute = inch ? kArcRadiusToleranceInch * 25.4 : kArcRadiusToleranceMm;
  const double error = std::fabs(r1 - r2);
  const double relative = error / std::max(r1, r2);
  // In mm with r1 = 10 and r2 = 10.05: the error 0.05 exceeds 0.028 and the relative error 0.005
  // exceeds 0.001, so the radii are refused. With r1 = 100 and r2 = 100.05 the relative error is
  // 0.0005, so they pass.
  return error <= 100 * absolute && !(relative > kArcRadiusRelativeTolerance && error > absolute);
}

}  // namespace

ArcCircle FindArcCircle(Point start, Point end, int direction, std::optional<Point> offset, double radius, bool inch) {
  ArcCircle arc;
  if (offset) {
    arc.centre = {start.x + offset->x, start.y + offset->y};
    arc.startRadius = kernel::Distance(start, arc.centre);
    arc.endRadius = kernel::Distance(end, arc.centre);
    arc.whole = std::fabs(start.x - end.x) <= kArcSameEnd && std::fabs(start.y - end.y) <= kArcSameEnd;
    if (arc.startRadius == 0) {
      arc.fault = ArcCircle::Fault::NoCentre;
      return arc;
    }
    // A whole circle skips the end-radius comparison, since its end is its start.
    if (!arc.whole && !SameRadius(arc.startRadius, arc.endRadius, inch)) arc.fault = ArcCircle::Fault::EndOffCircle;
    arc.signedRadius = kernel::SegmentLengthAndAngle(start, arc.centre).length * direction;
    return arc;
  }
  if (radius == 0 || start == end) {
    arc.fault = ArcCircle::Fault::NoCentre;
    return arc;
  }
  arc.signedRadius = std::fabs(radius) * direction;
  arc.startRadius = arc.endRadius = std::fabs(radius);
  const double half = kernel::Distance(start, end) / 2;
  // Start (0,0) and end (10,0) give half = 5. R 4 falls short by 1 and is refused. R 4.9995 falls
  // short by only 0.0005 and passes.
  if (half - std::fabs(radius) > kArcRadiusReachTolerance) {
    arc.fault = ArcCircle::Fault::RadiusTooSmall;
    return arc;
  }
  // A radius that reaches no further than half the way, within the
  // tolerance, makes the half circle about the middle, as a control makes it;
  // else solution 1 of the crossing for a positive radius, 2 for a negative
  // one.
  const auto crossing = half < std::fabs(radius)
                            ? kernel::IntersectCircles(start, 0, end, 0, arc.signedRadius, radius > 0 ? 1 : 2)
                            : std::nullopt;
  // With the R 4.9995 example, half is not below the radius, so the centre is (5,0) and the radius
  // becomes 5.
  if (!crossing) {
    arc.centre = {(start.x + end.x) / 2, (start.y + end.y) / 2};
    arc.signedRadius = half * direction;
    return arc;
  }
  arc.centre = crossing->cross;
  return arc;
}

std::vector<Point> ArcChordPoints(const ArcCircle& arc, Point start, Point end) {
  const double r = std::fabs(arc.signedRadius);
  const double from = std::atan2(start.y - arc.centre.y, start.x - arc.centre.x);
  const double to = std::atan2(end.y - arc.centre.y, end.x - arc.centre.x);
  const double turn = 2 * std::numbers::pi;
  double sweep = to - from;
  // The sweep is shifted by whole turns to follow the arc's direction; a whole circle takes a full
  // turn.
  if (arc.signedRadius > 0) {
    while (sweep <= 0) sweep += turn;
    if (arc.whole) sweep = turn;
  } else {
    while (sweep >= 0) sweep -= turn;
    if (arc.whole) sweep = -turn;
  }
  // A chord spanning angle θ strays r(1 − cos(θ/2)) from the arc. For r = 10 the step is about
  // 0.04 rad, so a quarter turn takes 40 chords.
  const double step = r > kArcChordDeviation ? std::min(2 * std::acos(1 - kArcChordDeviation / r), kArcChordTurn)
                                             : kArcChordTurn;
  const int chords = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / step)));
  std::vector<Point> points;
  points.reserve(static_cast<std::size_t>(chords));
  // The loop starts at k = 1 to leave out the start. End is appended as given, so the last point
  // matches it exactly.
  for (int k = 1; k < chords; ++k) {
    const double a = from + sweep * k / chords;
    points.push_back({arc.centre.x + r * std::cos(a), arc.centre.y + r * std::sin(a)});
  }
  points.push_back(end);
  return points;
}

}  // namespace ncread
