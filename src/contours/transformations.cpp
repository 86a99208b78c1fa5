#include <algorithm>
#include <cmath>
#include <cstdint>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"

namespace {

using GeomT = TFormaGeom::GeomT;

// G41 and G42 exchange when a contour changes direction or is mirrored.
void ExchangeSides(GeomT& e) {
  if (e.Kind == 1)
    e.Kind = 2;
  else if (e.Kind == 2)
    e.Kind = 1;
}

bool SelectedBy(const GeomT& e, double n) {
  return n <= 0 || e.Contour == n || e.Contour == n + TFormaGeom::AliasOffset;
}

void Shift(GeomT& e, double dx, double dy) {
  auto& g = e.Geometry;
  GeometryKernel::MoveElement(dx, dy, e.ElementType, g[0], g[1], g[2], g[3], g[4]);
}

void Turn(GeomT& e, double angle, double x, double y) {
  auto& g = e.Geometry;
  FormaDaten->RotateElement(angle, x, y, e.ElementType, g[0], g[1], g[2], g[3], g[4]);
}

}  // namespace

bool TFormaGeom::MirrorContour(double n, double axis) {
  if (axis != 1 && axis != 2) return false;
  const double fx = axis == 1 ? -1 : 1, fy = axis == 1 ? 1 : -1;
  bool any = false;
  for (std::int32_t i = 1; i <= ElementCount; ++i) {
    GeomT* e = Element(i);
    if (!e) continue;
    CurrentElement = e;
    if (!SelectedBy(*e, n)) continue;
    any = true;
    ExchangeSides(*e);
    auto& g = e->Geometry;
    if (e->ElementType == 1) {
      g[0] *= fx, g[2] *= fx;
      g[1] *= fy, g[3] *= fy;
    } else if (e->ElementType == 2) {
      double sx = 0, sy = 0, ex = 0, ey = 0;
      GeometryKernel::ElementEndPoints(2, g[0], g[1], g[2], g[3], g[4], sx, sy, ex, ey);
      g[0] *= fx, g[1] *= fy;
      g[2] = -g[2];
      g[3] = GeometryKernel::DirectionAngle(g[0], g[1], sx * fx, sy * fy);
      g[4] = GeometryKernel::DirectionAngle(g[0], g[1], ex * fx, ey * fy);
    }
  }
  return any;
}

namespace {

// The first unbroken run of selected elements among list positions
// 1..end: empty slots do not break it, the first unselected element after it
// ends it. False when no element is selected.
bool FirstSelectedRun(TFormaGeom& geom, double n, std::int32_t end, std::int32_t& from, std::int32_t& to) {
  from = to = 0;
  for (std::int32_t i = 1; i <= end; ++i) {
    GeomT* e = geom.Element(i);
    if (!e) continue;
    geom.CurrentElement = e;
    if (SelectedBy(*e, n)) {
      if (!from) from = i;
      to = i;
    } else if (from) {
      break;
    }
  }
  return from != 0;
}

}  // namespace

bool TFormaGeom::RotateContour(double n, double pivotX, double pivotY, double angle, double copies) {
  if (ElementCount == 0) return false;
  if (copies == NoValue) copies = 0;
  // A negative count is taken by its size, as the limit is.
  const double count = std::nearbyint(std::fabs(copies));
  if (count > 1000) return false;
  if (pivotX == NoValue) pivotX = 0;
  if (pivotY == NoValue) pivotY = 0;
  if (angle == NoValue) angle = 0;
  if (angle == 0 && count == 0) return false;
  std::int32_t from = 0, to = 0;
  if (!FirstSelectedRun(*this, n, ElementCount, from, to)) return true;
  if (count == 0) {
    for (std::int32_t i = from; i <= to; ++i) {
      GeomT* e = Element(i);
      if (!e) continue;
      CurrentElement = e;
      Turn(*e, angle, pivotX, pivotY);
    }
    return true;
  }
  for (int k = 1; k <= static_cast<int>(count); ++k) {
    for (std::int32_t i = from; i <= to; ++i) {
      const GeomT* source = Element(i);
      if (!source) continue;
      if (!NewElement()) return false;
      GeomT& copy = *CurrentElement;
      copy.Contour = source->Contour;
      copy.ElementType = source->ElementType;
      copy.Geometry = source->Geometry;
      Turn(copy, k * angle, pivotX, pivotY);
    }
  }
  return true;
}

bool TFormaGeom::ScaleContour(double n, double factor) {
  factor = std::fabs(factor);
  if (factor == 0 || factor == 1) return false;
  bool any = false;
  for (std::int32_t i = 1; i <= ElementCount; ++i) {
    GeomT* e = Element(i);
    if (!e) continue;
    CurrentElement = e;
    if (!SelectedBy(*e, n)) continue;
    any = true;
    auto& g = e->Geometry;
    if (e->ElementType == 1) {
      for (int j = 0; j < 4; ++j) g[static_cast<std::size_t>(j)] *= factor;
    } else if (e->ElementType == 2) {
      for (int j = 0; j < 3; ++j) g[static_cast<std::size_t>(j)] *= factor;
    }
  }
  return any;
}

bool TFormaGeom::ReverseContour(double n) {
  const std::int32_t count = ElementCount;
  bool any = false;
  for (std::int32_t i = count; i >= 1; --i) {
    GeomT* e = Element(i);
    if (!e) continue;
    CurrentElement = e;
    if (n > 0 && !SelectedBy(*e, n) && e->Contour != n + DerivedOffset) continue;
    // A copy that cannot be made leaves its source in place.
    if (!AppendElementCopy(n > 0 ? static_cast<int>(n) : 0, i, count)) return false;
    GeomT& copy = *CurrentElement;
    auto& g = copy.Geometry;
    GeometryKernel::ReverseElement(copy.ElementType, g[0], g[1], g[2], g[3], g[4]);
    ExchangeSides(copy);
    Elements[static_cast<std::size_t>(i)].reset();
    ++Generation;
    any = true;
  }
  return any;
}

bool TFormaGeom::MoveCopyContour(double n, double dX, double dY, double copies, double limit) {
  if (ElementCount == 0) return false;
  if (dX == NoValue) dX = 0;
  if (dY == NoValue) dY = 0;
  const int count = copies >= 1 && copies <= 100 ? static_cast<int>(std::nearbyint(copies)) : 0;
  std::int32_t end = ElementCount;
  if (limit > 0)
    end = static_cast<std::int32_t>(std::min<double>(end, std::floor(limit)));
  else if (limit < 0)
    end = 0;
  if (dX == 0 && dY == 0 && count == 0) return false;
  if (dX == 0 && dY == 0) {
    // Repeated end to start: each copy begins where the one before ends.
    bool found = false;
    double sx = 0, sy = 0, ex = 0, ey = 0;
    for (std::int32_t i = 1; i <= end; ++i) {
      GeomT* e = Element(i);
      if (!e) continue;
      CurrentElement = e;
      if (!SelectedBy(*e, n)) continue;
      const auto& g = e->Geometry;
      if (!found) GeometryKernel::ElementStartPoint(e->ElementType, g[0], g[1], g[2], g[3], g[4], sx, sy);
      GeometryKernel::ElementEndPoint(e->ElementType, g[0], g[1], g[2], g[3], g[4], ex, ey);
      found = true;
    }
    if (!found) return false;
    dX = ex - sx;
    dY = ey - sy;
    if (dX == 0 && dY == 0) return false;
  }
  std::int32_t from = 0, to = 0;
  if (!FirstSelectedRun(*this, n, end, from, to)) return true;
  if (count == 0) {
    for (std::int32_t i = from; i <= to; ++i) {
      GeomT* e = Element(i);
      if (!e) continue;
      CurrentElement = e;
      Shift(*e, dX, dY);
    }
    return true;
  }
  for (int k = 1; k <= count; ++k) {
    for (std::int32_t i = from; i <= to; ++i) {
      const GeomT* source = Element(i);
      if (!source) continue;
      if (!NewElement()) return false;
      GeomT& copy = *CurrentElement;
      copy.Contour = source->Contour;
      copy.ElementType = source->ElementType;
      copy.Kind = source->Kind;
      copy.Geometry = source->Geometry;
      Shift(copy, k * dX, k * dY);
    }
  }
  return true;
}

bool TFormaGeom::ContourEndPoints(double n, double& startX, double& startY, double& endX, double& endY) {
  startX = startY = endX = endY = NoValue;
  bool found = false;
  for (std::int32_t i = 1; i <= ElementCount; ++i) {
    GeomT* e = Element(i);
    if (!e) continue;
    CurrentElement = e;
    if (e->Contour != n) continue;
    const auto& g = e->Geometry;
    if (!found) GeometryKernel::ElementStartPoint(e->ElementType, g[0], g[1], g[2], g[3], g[4], startX, startY);
    GeometryKernel::ElementEndPoint(e->ElementType, g[0], g[1], g[2], g[3], g[4], endX, endY);
    found = true;
  }
  return found;
}

bool TFormaGeom::AppendElementCopy(int n, std::int32_t i, std::int32_t count) {
  if (count <= 0 || count > ElementCount) return false;
  const GeomT* source = Element(i);
  if (!source) return false;
  if (n > 0 && source->Contour != n && source->Contour != n + AliasOffset && source->Contour != n + DerivedOffset)
    return false;
  if (!NewElement()) return false;
  GeomT& copy = *CurrentElement;
  copy.Marked = source->Marked;
  copy.ContourName = source->ContourName;
  copy.Contour = source->Contour;
  copy.Offset = source->Offset;
  copy.ElementType = source->ElementType;
  copy.Geometry = source->Geometry;
  copy.Text = source->Text;
  copy.Kind = source->Kind;
  return true;
}

// The compiler words are not carried out yet: each ends its line without
// changing the contour, and the project's transformation lines change
// nothing.

LineStep TFormaGeom::HandleFA(CompileState&) { return LineStep::Done; }
LineStep TFormaGeom::HandleFS(CompileState&) { return LineStep::Done; }
LineStep TFormaGeom::HandleFMX(CompileState&) { return LineStep::Done; }
LineStep TFormaGeom::HandleFMY(CompileState&) { return LineStep::Done; }
LineStep TFormaGeom::HandleFN(CompileState&) { return LineStep::Done; }
LineStep TFormaGeom::HandleFT(CompileState&) { return LineStep::Done; }

LineStep TFormaGeom::TransformationLine(CompileState&) { return LineStep::Done; }
