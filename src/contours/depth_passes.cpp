#include <cmath>
#include <cstdint>
#include <vector>

#include "contours/element_ends.h"
#include "contours/compiler.h"
#include "contours/geom_form.h"
#include "core/daten_form.h"

namespace {

using GeomT = TFormaGeom::GeomT;

// Elements whose ends lie this close belong to one piece of a path; a piece
// whose ends lie this close is closed.
constexpr double kPieceGap = tolerance::kJoinGap;
// Shortest step of a 3D repetition.
constexpr double kShortestStep = 0.1;

using element_ends::EndOf;
using element_ends::Point;
using element_ends::StartOf;

}  // namespace

LineStep ContourCompiler::HandleFREPZ(CompileState& s) {
  double x = NoValue;
  s.Take(" FREPZ", x);
  const double y = s.Value(2), z = s.Value(3), step = s.Value(4);
  const std::int32_t before = Form.ElementCount;
  auto refuse = [&] {
    Form.DiscardElementsAfter(before);
    Form.PurgeTemporaryElements();
    return LineStep::Failed;
  };
  if (!Form.ContourHasElements(s) || s.DerivedContour || x == NoValue) return refuse();
  if (!Form.RepeatAlongVector(s, x, y, z, step)) return refuse();
  return LineStep::Statement;
}

bool TFormaGeom::RepeatAlongVector(CompileState& s, double x, double y, double z, double step) {
  step = step == NoValue ? 0 : std::fabs(step);
  if (step < kShortestStep) return false;
  if (x == NoValue) x = 0;
  if (y == NoValue) y = 0;
  if (z == NoValue) z = 0;
  const double length = std::sqrt(x * x + y * y + z * z);
  if (step > length) return false;
  const double n = s.Contour;
  std::int32_t from = 0, to = 0;
  for (std::int32_t i = 1; i <= ElementCount; ++i) {
    const GeomT* e = Element(i);
    if (!e || e->Contour != n) continue;
    if (!from) from = i;
    to = i;
  }
  if (!from) return false;
  const double m = std::nearbyint(length / step);
  const auto derived = static_cast<std::int32_t>(n + DerivedOffset);
  // A copy at every step, the first on the source itself; the store fills
  // long before the count of copies leaves the range of exact integers.
  for (double k = 0; k <= m; ++k) {
    const double dx = k * x / m, dy = k * y / m, dz = k * z / m;
    for (std::int32_t i = from; i <= to; ++i) {
      const GeomT* e = Element(i);
      if (!e) continue;
      if (!NewElement()) return false;
      GeomT& copy = *CurrentElement;
      copy.Contour = derived;
      copy.ElementType = e->ElementType;
      copy.Geometry = e->Geometry;
      copy.Extra = dz;
      copy.Kind = static_cast<std::uint8_t>(s.Kind);
      auto& g = copy.Geometry;
      if (copy.ElementType == kLineType) {
        g[0] += dx, g[1] += dy, g[2] += dx, g[3] += dy;
        g[4] += dz;
      } else {
        g[0] += dx, g[1] += dy;
      }
    }
  }
  return true;
}

bool TFormaGeom::BuildContourDepthPasses(double Source, double Target, double StartZ, double FinalZ,
                                         double ClearanceZ, double DepthStep, double PlungeFeed,
                                         double ContourFeed, const PieceLeads& Leads) {
  const double source = std::fabs(Source);
  // A step of 0 would never reach the final depth.
  if (!(DepthStep > 0)) return false;
  if (ContourExists(Target) || !ContourExists(source)) return false;
  const std::int32_t before = ElementCount;
  const auto target = static_cast<std::int32_t>(std::nearbyint(Target));

  FreeElements2();
  for (std::int32_t i = 1; i <= ElementCount; ++i) {
    const GeomT* e = Element(i);
    if (!e || e->Contour != source) continue;
    if (!NewElement2()) {
      FreeElements2();
      return false;
    }
    GeomT& copy = *CurrentSecondElement;
    copy.ElementType = e->ElementType;
    copy.Geometry = e->Geometry;
    copy.Kind = e->Kind;
  }
  auto work = [this](std::int32_t i) -> const GeomT& { return *SecondElements[static_cast<std::size_t>(i)]; };

  auto fail = [&] {
    FreeElements2();
    DiscardElementsAfter(before);
    return false;
  };
  // A line at Z from z1 to z2 (a point when the ends are equal).
  auto line = [&](Point a, Point b, double z1, double z2, double feed, std::uint8_t kind) {
    if (!NewElement()) return false;
    GeomT& e = *CurrentElement;
    e.Contour = target;
    e.ElementType = 1;
    e.Geometry = {a.x, a.y, b.x, b.y, z1};
    e.Extra = z2;
    e.Feed = feed;
    e.Kind = kind;
    return true;
  };
  // An element of the piece at depth z, reversed for a pass backwards.
  auto cut = [&](const GeomT& w, double z, bool backwards) {
    if (!NewElement()) return false;
    GeomT& e = *CurrentElement;
    e.Contour = target;
    e.ElementType = w.ElementType;
    e.Geometry = w.Geometry;
    e.Kind = w.Kind;
    auto& g = e.Geometry;
    if (backwards) ReverseRecord(e);
    if (e.ElementType == kLineType) g[4] = z;
    e.Extra = z;
    e.Feed = ContourFeed;
    return true;
  };

  bool haveLast = false;
  Point last;
  const std::int32_t count = SecondElementCount;
  for (std::int32_t begin = 1, piece = 0; begin <= count; ++piece) {
    std::int32_t end = begin;
    while (end < count) {
      const Point e = EndOf(work(end)), s = StartOf(work(end + 1));
      if (kernel::Distance({e.x, e.y}, {s.x, s.y}) > kPieceGap) break;
      ++end;
    }
    const PieceLeadsT leads = Leads ? Leads(piece) : PieceLeadsT{};
    std::vector<const GeomT*> elements;
    if (leads.Elements.empty())
      for (std::int32_t i = begin; i <= end; ++i) elements.push_back(&work(i));
    else
      for (const GeomT& e : leads.Elements) elements.push_back(&e);
    const Point s = StartOf(*elements.front()), e = EndOf(*elements.back());
    const Point first = StartOf(work(begin)), final = EndOf(work(end));
    const bool closed = kernel::Distance({first.x, first.y}, {final.x, final.y}) < kPieceGap;
    // A compensated piece is cut the way it was drawn in every pass: its
    // leads were made and judged for entering it so, and the tool stays on
    // one side of it in one milling mode (climb or conventional) all the way
    // down. Only an uncompensated open piece is milled back and forth.
    bool compensated = false;
    for (const GeomT* w : elements) compensated = compensated || w->Kind == 1 || w->Kind == 2;
    const bool backAndForth = !closed && !compensated;
    bool backwards = false;
    // The leads run onto the piece and off it compensated as the piece: a
    // backward pass, which only an uncompensated piece makes, has no side to
    // swap.
    const Point down = leads.In ? Point{leads.InX, leads.InY} : s;
    const Point up = leads.Out ? Point{leads.OutX, leads.OutY} : e;
    const std::uint8_t kind = elements.front()->Kind;

    if (haveLast && !line(last, down, ClearanceZ, ClearanceZ, NoValue, 0)) return fail();
    if (!line(down, down, ClearanceZ, StartZ, NoValue, 0)) return fail();
    for (double c = StartZ; c != FinalZ;) {
      double a = c - DepthStep;
      if (a < FinalZ) a = FinalZ;
      if (!backwards) {
        // A piece cut one way in every pass that comes up elsewhere than it
        // went down goes back to its lead-in above the part for the next.
        double from = c;
        if (!backAndForth && c != StartZ && kernel::Distance({up.x, up.y}, {down.x, down.y}) >= kPieceGap) {
          if (!line(up, up, c, StartZ, NoValue, 0) || !line(up, down, StartZ, StartZ, NoValue, 0)) return fail();
          from = StartZ;
        }
        if (!line(down, down, from, a, PlungeFeed, 0)) return fail();
        if (leads.In && !line(down, s, a, a, ContourFeed, kind)) return fail();
        for (const GeomT* w : elements)
          if (!cut(*w, a, false)) return fail();
        if (leads.Out && !line(e, up, a, a, ContourFeed, kind)) return fail();
      } else {
        if (!line(up, up, c, a, PlungeFeed, 0)) return fail();
        if (leads.Out && !line(up, e, a, a, ContourFeed, kind)) return fail();
        for (std::size_t i = elements.size(); i-- > 0;)
          if (!cut(*elements[i], a, true)) return fail();
        if (leads.In && !line(s, down, a, a, ContourFeed, kind)) return fail();
      }
      backwards = backAndForth && !backwards;
      c = a;
    }
    const GeomT& written = *CurrentElement;
    last = EndOf(written);
    if (!line(last, last, FinalZ, ClearanceZ, NoValue, 0)) return fail();
    haveLast = true;
    begin = end + 1;
  }
  FreeElements2();
  return true;
}
