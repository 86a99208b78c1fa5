#include <algorithm>
#include <cmath>
#include <numbers>

#include "contours/element_ends.h"
#include "contours/compiler.h"
#include "contours/geom_form.h"
#include "core/daten_form.h"

namespace {

using tolerance::kDegree;
using tolerance::kCoincident;

bool CopiesInRange(double p) { return p != NoValue && p >= 1 && p <= 100; }

}  // namespace

// REPL p: p copies of the contour, each starting where the one before ends.
LineStep ContourCompiler::HandleREPL(CompileState& s) {
  double p = NoValue;
  s.Take(" REPL", p);
  if (!Form.ContourHasElements(s)) return LineStep::Failed;
  return Form.MoveCopyContour(s.Contour, 0, 0, p, 0) ? LineStep::Statement : LineStep::Failed;
}

// REPA x y p: p copies of the contour made so far, turned about (x, y).
LineStep ContourCompiler::HandleREPA(CompileState& s) {
  double x = NoValue;
  s.Take(" REPA", x);
  const double y = s.Value(2), p = s.Value(3);
  if (x == NoValue || y == NoValue || !CopiesInRange(p)) return LineStep::Failed;
  if (!Form.ContourHasElements(s)) return LineStep::Failed;
  return Form.RepeatRotated(s, x, y, static_cast<int>(std::nearbyint(p))) ? LineStep::Statement : LineStep::Failed;
}

// FREPL x y p: p copies shifted by k·(x, y).
LineStep ContourCompiler::HandleFREPL(CompileState& s) {
  double x = NoValue;
  s.Take(" FREPL", x);
  double y = s.Value(2), p = s.Value(3);
  if (x == NoValue) x = 0;
  if (y == NoValue) y = 0;
  if (p == NoValue) p = 1;
  if ((x == 0 && y == 0) || !CopiesInRange(p)) return LineStep::Failed;
  if (!Form.ContourHasElements(s) || !Form.ApplyContourKind(s, false)) return LineStep::Failed;
  if (!Form.MoveCopyContour(s.Contour, x, y, p, 0)) return LineStep::Failed;
  if (s.DerivedContour && !Form.MoveCopyContour(s.Contour + Form.DerivedOffset, x, y, p, 0)) return LineStep::Failed;
  return LineStep::Statement;
}

// FREPA x y a p: p copies turned about (x, y) by k·a degrees.
LineStep ContourCompiler::HandleFREPA(CompileState& s) {
  double x = NoValue;
  s.Take(" FREPA", x);
  const double y = s.Value(2), a = s.Value(3), p = s.Value(4);
  if (a == NoValue || a == 0 || !CopiesInRange(p)) return LineStep::Failed;
  if (!Form.ContourHasElements(s) || !Form.ApplyContourKind(s, false)) return LineStep::Failed;
  if (!Form.RotateContour(s.Contour, x, y, a * kDegree, p)) return LineStep::Failed;
  if (s.DerivedContour && !Form.RotateContour(s.Contour + Form.DerivedOffset, x, y, a * kDegree, p)) return LineStep::Failed;
  return LineStep::Statement;
}

// FREP x y: one copy shifted by (x, y) of the contour as it stood at its
// first FREP, so that several FREP lines do not copy each other's copies.
LineStep ContourCompiler::HandleFREP(CompileState& s) {
  double x = NoValue;
  s.Take(" FREP", x);
  double y = s.Value(2);
  if (x == NoValue) x = 0;
  if (y == NoValue) y = 0;
  if (x == 0 && y == 0) return LineStep::Failed;
  if (!Form.ContourHasElements(s) || !Form.ApplyContourKind(s, false)) return LineStep::Failed;
  if (s.FrepLimit == 0) s.FrepLimit = Form.ElementCount;
  return Form.MoveCopyContour(s.Contour, x, y, 1, s.FrepLimit) ? LineStep::Statement : LineStep::Failed;
}

bool TFormaGeom::RepeatRotated(CompileState& s, double x, double y, int copies) {
  // The part: every element from the contour's first to the list's last.
  const std::int32_t count = ElementCount;
  std::int32_t first = 0, last = 0;
  for (std::int32_t i = s.ElementsAtContourStart + 1; i <= count; ++i) {
    if (!Element(i)) continue;
    if (!first) first = i;
    last = i;
  }
  if (!first) return false;
  const auto [sx, sy] = element_ends::StartOf(*Element(first));
  const auto [ex, ey] = element_ends::EndOf(*Element(last));
  const kernel::Polar toStart = kernel::SegmentLengthAndAngle({x, y}, {sx, sy});
  const double rs = toStart.length, as = toStart.angle;
  const double re = kernel::SegmentLengthAndAngle({x, y}, {ex, ey}).length;
  if (std::fabs(rs - re) > kCoincident) return false;
  // A closed part has no rotation that carries its start onto its end.
  const double h = std::sqrt((sx - ex) * (sx - ex) + (sy - ey) * (sy - ey)) / 2;
  if (h < kCoincident) return false;
  double step = 2 * std::asin(std::clamp(h / rs, -1.0, 1.0));
  if (kernel::Distance({x + re * std::cos(as + step), y + re * std::sin(as + step)}, {ex, ey}) != 0) step = -step;

  for (int k = 1; k <= copies; ++k) {
    for (std::int32_t i = first; i <= count; ++i) {
      const GeomT* source = Element(i);
      if (!source) continue;
      if (source->ElementType != kLineType && !(source->ElementType == kArcType && source->Geometry[2] != 0)) continue;
      if (!NewElement()) return false;
      GeomT& copy = *CurrentElement;
      FinishElement(s, copy);
      copy.ElementType = source->ElementType;
      copy.Geometry = source->Geometry;
      copy.Kind = source->Kind;
      RotateRecord(copy, k * step, {x, y});
    }
  }
  return true;
}
