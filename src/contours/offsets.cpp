#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "contours/element_ends.h"
#include "contours/compiler.h"
#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/offset_joins.h"

namespace {

using GeomT = TFormaGeom::GeomT;

constexpr double pi = std::numbers::pi;
using tolerance::kJoinGap;
using tolerance::kPerpendicularChord;
using tolerance::kShortestSweep;
using tolerance::kVanishing;

using element_ends::EndOf;
using element_ends::LineDirection;
using element_ends::Point;
using element_ends::StartOf;

double PlainDistance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

double SweepMagnitude(const GeomT& e) {
  return std::fabs(kernel::ArcSweepAngle(e.Geometry[2], e.Geometry[3], e.Geometry[4]));
}

// Two directions are taken as perpendicular when their points on a circle
// of radius 100 lie 100·√2 apart, within kPerpendicularChord.
bool Perpendicular(double a, double b) {
  constexpr double radius = 100;
  const double chord = PlainDistance(radius * std::cos(a), radius * std::sin(a), radius * std::cos(b),
                                     radius * std::sin(b));
  return std::fabs(chord - radius * std::numbers::sqrt2) <= kPerpendicularChord;
}

// How joining a new offset element to the one before it went: kept, the new
// arc removed (and the offset goes on, or stops), or the offset stops.
enum class Join { Kept, ArcVanished, ArcRefused, Failed };

// The arc whose start just moved is compared with its source arc: one that
// turned inside out or became too short stops the offset; one whose sweep
// came to nothing is dropped.
Join CheckMovedArc(const GeomT& arc, double sourceSweep) {
  const double d = SweepMagnitude(arc);
  if ((d > pi && sourceSweep < pi) || (d < pi && sourceSweep > pi)) return Join::ArcRefused;
  // The sweep of angles computed from points is only ever "exactly" 0 or a
  // whole turn to within rounding.
  if (d < kVanishing || d > 2 * pi - kVanishing) return Join::ArcVanished;
  if (d < kShortestSweep) return Join::ArcRefused;
  return Join::Kept;
}

// Makes the new offset element meet the previous one of the path at the
// crossing of their carriers. Lines of one direction stay as they are; a
// line that misses an arc's circle only because it stands square to the
// arc where they meet is taken as meeting it.
Join JoinOffsetElements(GeomT& previous, GeomT& next, double sourceSweep) {
  switch (JoinAtCrossing(previous, next, kJoinGap)) {
    case CarrierJoin::Met:
    case CarrierJoin::OneDirection:
      return Join::Kept;
    case CarrierJoin::NoCrossing:
      if (previous.ElementType == kLineType && next.ElementType == kArcType)
        return Perpendicular(next.Geometry[3], LineDirection(previous)) ? Join::Kept : Join::Failed;
      if (previous.ElementType == kArcType && next.ElementType == kLineType)
        return Perpendicular(previous.Geometry[4], LineDirection(next)) ? Join::Kept : Join::Failed;
      return Join::Failed;
    case CarrierJoin::Joined:
      break;
  }
  return next.ElementType == kArcType ? CheckMovedArc(next, sourceSweep) : Join::Kept;
}

// Disposes of the elements numbered contour after list position after: the
// scratch elements that a piece or a pass left, all of which stand after
// its start.
void DisposeAfter(TFormaGeom& geom, std::int32_t after, std::int32_t contour) {
  ++geom.Generation;
  for (std::int32_t i = after + 1; i <= geom.ElementCount; ++i) {
    auto& slot = geom.Elements[static_cast<std::size_t>(i)];
    if (!slot || slot->Contour != contour) continue;
    if (geom.CurrentElement == slot.get()) geom.CurrentElement = nullptr;
    slot.reset();
  }
}

}  // namespace

void TFormaGeom::DiscardElementsAfter(std::int32_t count) {
  if (count < 0 || count >= ElementCount) return;
  ++Generation;
  for (std::int32_t i = count + 1; i <= ElementCount; ++i) Elements[static_cast<std::size_t>(i)].reset();
  Elements.resize(static_cast<std::size_t>(count) + 1);
  ElementCount = count;
  CurrentElement = nullptr;
  for (std::int32_t i = count; i >= 1 && !CurrentElement; --i) CurrentElement = Elements[static_cast<std::size_t>(i)].get();
}

bool TFormaGeom::OffsetContour(double source, double target, double offset, std::int32_t firstPosition) {
  if (offset == NoValue) offset = 0;
  const double number = std::fabs(source);
  const auto targetNumber = static_cast<std::int32_t>(std::nearbyint(target));
  // Elements appended here are never visited.
  const std::int32_t initial = ElementCount;
  bool sideFixed = false;
  std::uint8_t kind = 0;
  bool written = false;
  GeomT* previous = nullptr;

  for (std::int32_t i = std::max(firstPosition, 1); i <= initial; ++i) {
    GeomT* e = Element(i);
    if (!e || e->Contour != number) continue;
    CurrentElement = e;
    const Point start = StartOf(*e), end = EndOf(*e);
    if (kernel::Distance({start.x, start.y}, {end.x, end.y}) == 0) continue;
    const bool arc = e->ElementType == kArcType;
    const double sourceSweep = arc ? SweepMagnitude(*e) : 0;
    if (arc && sourceSweep < kVanishing) continue;
    if (!sideFixed) {
      sideFixed = true;
      kind = e->Kind;
      if (kind == 0) offset = 0;
      if (kind == 2) offset = -offset;
    }
    const double type = e->ElementType;
    auto g = e->Geometry;
    const std::uint8_t marked = e->Marked;
    Elements[static_cast<std::size_t>(i)].reset();
    ++Generation;
    CurrentElement = nullptr;

    if (type == 1 && written && i < initial) {
      const double angle = kernel::SegmentLengthAndAngle({g[0], g[1]}, {g[2], g[3]}).angle;
      const double nx = offset * std::cos(angle + pi / 2), ny = offset * std::sin(angle + pi / 2);
      g[0] += nx, g[1] += ny, g[2] += nx, g[3] += ny;
    }
    if (arc) {
      const double radius = g[2] - offset;
      if ((g[2] > 0 && radius < 0) || (g[2] < 0 && radius > 0)) return false;
      g[2] = radius;
    }

    if (!NewElement()) return false;
    GeomT& made = *CurrentElement;
    made.Contour = targetNumber;
    made.Offset = offset;
    made.Kind = kind;
    made.ElementType = type;
    made.Geometry = g;
    made.Marked = marked;
    const bool first = !written;
    written = true;
    if (offset == 0) {
      previous = &made;
      continue;
    }
    // The path's way in and out are lines that keep their place; an arc
    // cannot be one.
    if (arc && (first || i == initial)) return false;
    if (first) {
      previous = &made;
      continue;
    }
    switch (JoinOffsetElements(*previous, made, sourceSweep)) {
      case Join::Kept:
        previous = &made;
        break;
      case Join::ArcVanished:
        DiscardElementsAfter(ElementCount - 1);
        break;
      case Join::ArcRefused:
        DiscardElementsAfter(ElementCount - 1);
        return false;
      case Join::Failed:
        return false;
    }
  }
  return true;
}

LineStep ContourCompiler::HandleFE(CompileState& s) {
  if (!Form.ApproachEnabled) return LineStep::Done;
  double e = NoValue;
  s.Take(" FE", e);
  const std::int32_t before = Form.ElementCount;
  auto refuse = [&] {
    Form.DiscardElementsAfter(before);
    Form.PurgeTemporaryElements();
    return LineStep::Failed;
  };
  if (s.DerivedContour || !Form.ContourHasElements(s) || !Form.ApplyContourKind(s, false)) return refuse();
  if (e == NoValue || e <= 0) return refuse();

  const double n = s.Contour;
  const double derived = n + Form.DerivedOffset;
  std::int32_t from = 0;
  for (std::int32_t i = 1; i <= before && !from; ++i)
    if (const GeomT* x = Form.Element(i); x && x->Contour == n) from = i;
  if (!from) return refuse();
  const std::uint8_t kind = Form.Element(from)->Kind;
  if (kind == 0 || Form.ContourExists(derived)) return refuse();
  // One side for the whole contour: the offset takes it from the first element.
  bool later = false;
  for (std::int32_t i = from + 1; i <= before; ++i) {
    const GeomT* x = Form.Element(i);
    if (!x) continue;
    later = true;
    if (x->Contour == n && x->Kind != kind) return refuse();
  }
  if (!later) return refuse();

  Form.DeleteContourElements(Form.OffsetScratchContour);
  std::int32_t pieceStart = Form.ElementCount;
  for (std::int32_t i = from; i <= before; ++i) {
    GeomT* x = Form.Element(i);
    if (!x) continue;
    Form.CurrentElement = x;
    if (x->Feed != 0) return refuse();
    if (!Form.NewElement()) return refuse();
    GeomT& copy = *Form.CurrentElement;
    copy.Contour = Form.OffsetScratchContour;
    copy.ElementType = x->ElementType;
    copy.Geometry = x->Geometry;
    copy.Kind = x->Kind;
    // A piece ends at the last element and where the next one does not start
    // at this one's end.
    const GeomT* next = nullptr;
    for (std::int32_t k = i + 1; k <= before && !next; ++k) next = Form.Element(k);
    if (next) {
      const Point here = EndOf(*x), there = StartOf(*next);
      if (kernel::Distance({here.x, here.y}, {there.x, there.y}) <= kJoinGap) continue;
    }
    if (!Form.OffsetContour(Form.OffsetScratchContour, derived, e, pieceStart + 1)) return refuse();
    DisposeAfter(Form, pieceStart, Form.OffsetScratchContour);
    pieceStart = Form.ElementCount;
    // Both refuse a derived number and change nothing; the derived contour
    // is named and typed after its contour where it is read.
    if (s.NameRead) Form.SetContourName(s.Name, derived);
    if (s.Kind != 0) Form.SetContourKind(derived, s.Kind);
  }
  s.DerivedContour = true;
  return LineStep::Statement;
}

LineStep ContourCompiler::HandleFREPE(CompileState& s) {
  double r = NoValue;
  s.Take(" FREPE", r);
  const double e = s.Value(2);
  const std::int32_t before = Form.ElementCount;
  auto refuse = [&] {
    Form.DiscardElementsAfter(before);
    Form.PurgeTemporaryElements();
    return LineStep::Failed;
  };
  if (!Form.ContourHasElements(s) || s.DerivedContour || r == NoValue) return refuse();
  // The passes are made of the contour's G41 and G42 elements, while the
  // contour's own kind (written before its first point) reaches its elements
  // only when the contour ends: it is given to them now, as the contour's end
  // would.
  if (s.Kind != 0 && s.KindOverride == -1 && !Form.SetContourKind(s.Contour, s.Kind)) return refuse();
  if (!Form.RadialPasses(s, r, e)) return refuse();
  return LineStep::Statement;
}

bool TFormaGeom::RadialPasses(CompileState& s, double r, double e) {
  const double n = s.Contour;
  e = e == NoValue ? 0 : std::fabs(e);
  if (r == NoValue || r == 0) return false;
  r = std::fabs(r);
  const double h = std::min(e, r / 2);

  std::int32_t firstAt = 0, lastAt = 0;
  const GeomT* first = nullptr;
  const GeomT* lastLine = nullptr;
  for (std::int32_t i = 1; i <= ElementCount; ++i) {
    const GeomT* x = Element(i);
    if (!x || x->Contour != n || (x->Kind != 1 && x->Kind != 2)) continue;
    if (!first) first = x, firstAt = i;
    lastAt = i;
    if (x->ElementType == kLineType) lastLine = x;
  }
  if (!first || first->ElementType != kLineType) return false;
  const auto& g = first->Geometry;
  const double m = PlainDistance(g[0], g[1], g[2], g[3]) - kJoinGap;
  if (m - h - r < 0) return false;
  const double sx = g[0], sy = g[1];
  const double tx = lastLine->Geometry[2], ty = lastLine->Geometry[3];
  const bool closed = PlainDistance(sx, sy, tx, ty) <= kVanishing;
  // The copies offset for each pass take the contour's kind, which gives the
  // side; a contour whose kind was only given after its first point takes
  // that of its first pass element.
  const std::uint8_t kind = s.Kind != 0 ? static_cast<std::uint8_t>(s.Kind) : first->Kind;

  // Every pass appends at least one copy of each source position, so a
  // distance that asks for more passes than the store can take fails
  // before the work.
  std::int64_t perPass = 0;
  for (std::int32_t i = firstAt; i <= lastAt; ++i)
    if (Element(i)) ++perPass;
  {
    std::int64_t passes = 0;
    for (double f = r + m - h;;) {
      f -= r;
      if (f < r) f = r;
      ++passes;
      if (ElementCount + passes * perPass > MaxElements) return false;
      if (f == r) break;
    }
  }

  DeleteContourElements(OffsetScratchContour);
  DeleteContourElements(RadialPassScratchContour);
  // The passes stand after everything the contour had, so that none of its
  // own elements is taken into them.
  const std::int32_t j = ElementCount + 1;
  std::int32_t passStart = ElementCount;
  bool forward = true;
  for (double f = r + m - h;;) {
    f -= r;
    if (f < r) f = r;
    const double d = f + h;
    DisposeAfter(*this, passStart, RadialPassScratchContour);
    passStart = ElementCount;
    for (std::int32_t i = firstAt; i <= lastAt; ++i) {
      const GeomT* x = Element(i);
      if (!x) continue;
      if (!NewElement()) return false;
      GeomT& copy = *CurrentElement;
      copy.Contour = OffsetScratchContour;
      copy.ElementType = x->ElementType;
      copy.Geometry = x->Geometry;
      copy.Offset = d;
      copy.Kind = kind;
    }
    if (!OffsetContour(OffsetScratchContour, RadialPassScratchContour, d, passStart + 1)) return false;
    if (!closed) forward = !forward;
    if (forward) {
      for (std::int32_t i = passStart + 1; i <= ElementCount; ++i)
        if (GeomT* x = Element(i); x && x->Contour == RadialPassScratchContour) x->Contour = static_cast<std::int32_t>(n);
    } else {
      // The pass backwards: its elements again, last first, each reversed.
      for (std::int32_t i = ElementCount; i > passStart; --i) {
        const GeomT* x = Element(i);
        if (!x || x->Contour != RadialPassScratchContour) continue;
        const GeomT source = *x;
        if (!NewElement()) return false;
        GeomT& copy = *CurrentElement;
        copy.Contour = static_cast<std::int32_t>(n);
        copy.ElementType = source.ElementType;
        copy.Geometry = source.Geometry;
        copy.Kind = source.Kind;
        copy.Offset = d;
        ReverseRecord(copy);
      }
    }
    if (f == r) break;
  }

  for (std::int32_t i = j; i <= ElementCount; ++i) {
    GeomT* x = Element(i);
    if (!x) continue;
    const auto& c = x->Geometry;
    const bool vanished = x->ElementType == kLineType ? PlainDistance(c[0], c[1], c[2], c[3]) <= kVanishing
                                              : std::fabs(c[2]) <= kVanishing;
    if (vanished) x->Contour = RadialPassScratchContour;
  }
  DeleteContourElements(OffsetScratchContour);
  DeleteContourElements(RadialPassScratchContour);
  WalkElements(
      [&](GeomT& x, std::int32_t) {
        x.Contour = static_cast<std::int32_t>(n + DerivedOffset);
        x.Kind = 0;
        return true;
      },
      j);
  s.Kind = 0;
  return true;
}
