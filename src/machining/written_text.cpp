#include "machining/written_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "core/data_text.h"
#include "core/segments.h"

namespace written {

namespace {

constexpr std::array<double, 10> kScale = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
// Below this a scaled number's product is off by far less than kNearHalf,
// so that rounding it to the nearest whole number rounds the exact value.
constexpr double kExactlyScaled = 1e9;
// A scaled number this close to a half may have been pushed across it by
// the product's own rounding: the formatter decides.
constexpr double kNearHalf = 1e-6;
// The formatter writes a magnitude below this as 0.
constexpr double kWrittenAsZero = 1e-6;

// How far a written point may stand from the programmed one: half the last
// decimal in each coordinate, and where a coordinate is left out, the step
// left out for each of the few moves the left-out coordinate is carried
// over.
constexpr double kPointDoubt = 0.0065;

// How far the direction of a line or arc as written may turn from the
// programmed one at its ends: its ends as written may each stand
// kPointDoubt off; an arc's centre, written from its start, as much again.
// Taken large (π/2 times the sine, no less than the angle itself); any
// direction for an element too short.
double DirectionDoubt(const ElementGeometry& e) {
  if (e.Type != kLineType && e.Type != kArcType) return std::numbers::pi;
  const double across = e.Type == kLineType ? kernel::PlainDistance({e.V1, e.V2}, {e.V3, e.V4}) : std::fabs(e.V3);
  const double off = (e.Type == kLineType ? 2 : 3) * kPointDoubt;
  return across > 2 * off ? std::numbers::pi / 2 * off / across : std::numbers::pi;
}

}  // namespace

double Number(double v, int decimals) {
  if (std::fabs(v) < kWrittenAsZero) return 0;
  if (decimals >= 0 && decimals < static_cast<int>(kScale.size())) {
    const double scale = kScale[static_cast<std::size_t>(decimals)];
    const double scaled = v * scale;
    if (std::fabs(scaled) < kExactlyScaled) {
      const double whole = std::nearbyint(scaled);
      // A whole number over a power of ten is the double nearest that
      // decimal, as the formatter's text is read.
      if (std::fabs(std::fabs(scaled - whole) - 0.5) > kNearHalf) return whole / scale;
    }
  }
  const std::string text = DataTextServices::FormatNumber(decimals, v);
  double read = v;
  std::from_chars(text.data(), text.data() + text.size(), read);
  return read;
}

bool LeavesOut(const ElementGeometry& move) {
  const auto s = kernel::StartPoint(move), e = kernel::EndPoint(move);
  return s && e &&
         (std::fabs(e->x - s->x) <= tolerance::kIsoCoordinateChange ||
          std::fabs(e->y - s->y) <= tolerance::kIsoCoordinateChange);
}

Point End(const ElementGeometry& move, Point from) {
  const auto s = kernel::StartPoint(move), e = kernel::EndPoint(move);
  if (!s || !e) return from;
  return {std::fabs(e->x - s->x) <= tolerance::kIsoCoordinateChange ? from.x : Number(e->x),
          std::fabs(e->y - s->y) <= tolerance::kIsoCoordinateChange ? from.y : Number(e->y)};
}

ElementGeometry Element(const ElementGeometry& move, Point from) {
  const auto start = kernel::StartPoint(move);
  if (!start) return move;
  const Point end = End(move, from);
  if (move.Type == kLineType) return {kLineType, from.x, from.y, end.x, end.y, move.V5};
  const Point centre{from.x + Number(move.V1 - start->x), from.y + Number(move.V2 - start->y)};
  return {kArcType,
          centre.x,
          centre.y,
          std::copysign(kernel::Distance(centre, from), move.V3),
          kernel::DirectionAngle(centre, from),
          kernel::DirectionAngle(centre, end)};
}

double Turn(const ElementGeometry& a, const ElementGeometry& b) {
  return kernel::TurnAngle(kernel::DirectionAt(a, true), kernel::DirectionAt(b, false));
}

bool MaybeSlight(const ElementGeometry& a, const ElementGeometry& b) {
  const double limit = tolerance::kSlightKink + DirectionDoubt(a) + DirectionDoubt(b);
  if (limit >= std::numbers::pi / 2) return true;
  const Point in = kernel::DirectionAt(a, true), out = kernel::DirectionAt(b, false);
  // Within a quarter turn the sine grows with the angle and stays below it.
  return kernel::Dot(in, out) > 0 && std::fabs(kernel::Cross(in, out)) < limit;
}

double StepDoubt(double turn, double r) {
  const double step = r * turn;
  if (step == 0) return kRadiusDoubt;
  return std::max(kRadiusDoubt, std::ceil((step / kStepOntoArc + kRadiusDoubt / 2) * 1000) / 1000);
}

}  // namespace written
