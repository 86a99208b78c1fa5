/*
 * Builds lead-in and lead-out moves for one contour. FL makes straight lines, FR makes arcs
 * touching the contour's ends, and FRL makes an arc plus a line running to or from its centre.
 * Each lead-in element is appended and then rotated into the list just before the contour's first
 * element; lead-out elements stay at the end. CompileApproach reads the word's four values, turns
 * angles by kDegree, checks the contour, runs the matching Approach method and purges temporary
 * elements on any failure.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "contours/element_ends.h"
#include "contours/compiler.h"
#include "contours/geom_form.h"
#include "core/daten_form.h"

namespace {

using GeomT = TFormaGeom::GeomT;

constexpr double pi = std::numbers::pi;
using tolerance::kDegree;
using tolerance::kOnAxis;

using element_ends::EndOf;
using element_ends::LineDirection;
using element_ends::Point;
using element_ends::StartOf;

using kernel::Towards;

// Appends a lead-in or lead-out element of the contour and makes it current;
// false when the store is full.
bool AddMove(TFormaGeom& geom, std::int32_t contour, double feed, std::uint8_t kind, double type,
             const std::array<double, 5>& g) {
  // NewElement fails when the store is full; the caller then stops adding.
  if (!geom.NewElement()) return false;
  GeomT& e = *geom.CurrentElement;
  e.Contour = contour;
  e.Feed = feed;
  e.Kind = kind;
  e.ElementType = type;
  e.Geometry = g;
  return true;
}

// What the lead-in and lead-out moves take from the contour: its first and
// last element, the first one's list position, the first feed that is not 0.
struct ContourSpan {
  GeomT* first = nullptr;
  GeomT* last = nullptr;
  std::int32_t firstAt = 0;
  double firstFeed = 0;
};

// n is compared with the integer Contour field, so only whole contour numbers match; a null slot
// in the list is skipped.
ContourSpan SpanOf(TFormaGeom& geom, double n) {
  ContourSpan span;
  for (std::int32_t i = 1; i <= geom.ElementCount; ++i) {
    GeomT* e = geom.Element(i);
    if (!e || e->Contour != n) continue;
    geom.CurrentElement = e;
    // CurrentElement ends on the contour's last element, because every match overwrites it.
    if (!span.first) span.first = e, span.firstAt = i;
    // firstFeed keeps the first nonzero feed in list order; it stays 0 if every feed is 0.
    if (span.firstFeed == 0) span.firstFeed = e->Feed;
    span.last = e;
  }
  return span;
}

}  // namespace

// Moves the last element into position index + 1, shifting the rest right; with ElementCount 5 and
// index 2, positions 3,4,5 become 5,3,4.
void TFormaGeom::MoveLastElement(std::int32_t index) {
  // index ElementCount - 1 would leave the list as it was but still bump Generation.
  if (index < 0 || index >= ElementCount) return;
  auto begin = Elements.begin();
  std::rotate(begin + index + 1, begin + ElementCount, begin + ElementCount + 1);
  ++Generation;
}

bool TFormaGeom::ApproachByRadius(double n, double r1, double a1, double r2, double a2) {
  // An absent value becomes 0, which turns that end's arc off.
  for (double* v : {&r1, &a1, &r2, &a2})
    if (*v == NoValue) *v = 0;
  const ContourSpan span = SpanOf(*this, n);
  if (!span.first) return false;
  const auto number = static_cast<std::int32_t>(std::nearbyint(n));
  const std::uint8_t kind = span.first->Kind;
  // The lead-out feed is the contour's last element's feed, even when that is 0.
  const double departureFeed = span.last->Feed;

  // The centre of an arc of radius r that touches the element at the point p
  // on the same side; false when the element is an arc that would not be
  // larger than it.
  auto centreAt = [](const GeomT& e, Point p, double r, Point& c) {
    // On a line, the centre lies r to the left of its direction, so the sign of r picks the side.
    if (e.ElementType == kLineType) {
      c = Towards(p, r, LineDirection(e) + pi / 2);
      return true;
    }
    const double own = e.Geometry[2];
    // A same-signed radius must be smaller than the element's own: own 10 with r 10 is refused.
    if ((own > 0 && r > 0 && r >= own) || (own < 0 && r < 0 && r <= own)) return false;
    const Point centre{e.Geometry[0], e.Geometry[1]};
    // The centre lies |own - r| from the element's centre toward p: own 10 with r 4 gives 6, an
    // arc of radius 4 inside touching at p; r -4 gives 14, outside.
    c = Towards(centre, std::fabs(own - r), kernel::DirectionAngle({centre.x, centre.y}, {p.x, p.y}));
    return true;
  };

  bool added = false;
  if (r1 != 0) {
    const Point start = StartOf(*span.first);
    Point c;
    // A refused lead-in leaves nothing added and fails the whole word.
    if (!centreAt(*span.first, start, r1, c)) return false;
    if (!AddMove(*this, number, span.firstFeed, kind, 2,
                 {c.x, c.y, r1, a1, kernel::DirectionAngle({c.x, c.y}, {start.x, start.y})}))
      return false;
    // firstAt - 1 places the arc right before the contour's former first element.
    MoveLastElement(span.firstAt - 1);
    added = true;
  }
  if (r2 != 0) {
    const Point end = EndOf(*span.last);
    Point c;
    // A lead-out that cannot be made keeps the lead-in and reports whether one was added.
    if (!centreAt(*span.last, end, r2, c)) return added;
    if (!AddMove(*this, number, departureFeed, kind, 2,
                 {c.x, c.y, r2, kernel::DirectionAngle({c.x, c.y}, {end.x, end.y}), a2}))
      return added;
    added = true;
  }
  return added;
}

bool TFormaGeom::ApproachLineRadius(double n, double r1, double a1, double r2, double a2) {
  // Only the angle's size counts; 0 or more than a half turn means no arc at that end.
  auto sweep = [](double& a) {
    if (a == NoValue) return;
    a = std::fabs(a);
    if (a == 0 || a > pi) a = NoValue;
  };
  sweep(a1);
  sweep(a2);
  if (r1 == 0) r1 = NoValue;
  if (r2 == 0) r2 = NoValue;
  const ContourSpan span = SpanOf(*this, n);
  // Only kinds 1 and 2 take FRL; for kind 2 the radii change sign, so the arcs fall on the other
  // side.
  if (!span.first || (span.first->Kind != 1 && span.first->Kind != 2)) return false;
  if (span.first->Kind == 2) {
    if (r1 != NoValue) r1 = -r1;
    if (r2 != NoValue) r2 = -r2;
  }
  GeomT* listLast = nullptr;
  // The lead-out starts from the last element in the whole list, found from the end past null
  // slots.
  for (std::int32_t i = ElementCount; i >= 1 && !listLast; --i) listLast = Element(i);
  const auto number = static_cast<std::int32_t>(std::nearbyint(n));

  // The centre of the arc of radius r at the point p of the element, on the
  // side the radius's sign gives; at is the angle of p on an arc element.
  auto centreAt = [](const GeomT& e, Point p, double at, double r) {
    if (e.ElementType == kLineType) {
      Point c = Towards(p, r, LineDirection(e) + pi / 2);
      // A centre within kOnAxis of the axis is put on it.
      if (std::fabs(c.y) <= kOnAxis) c.y = 0;
      return c;
    }
    // at + pi points from p toward a positive arc's centre; the sign of r then says toward it or
    // away.
    return Towards(p, r, at + (e.Geometry[2] > 0 ? pi : 0));
  };

  if (r1 != NoValue) {
    const GeomT& first = *span.first;
    const std::uint8_t kind = first.Kind;
    const double feed = first.Feed;
    const Point start = StartOf(first);
    const Point c = centreAt(first, start, first.Geometry[3], r1);
    Point p = start;
    if (a1 != NoValue) {
      const double end = kernel::DirectionAngle({c.x, c.y}, {start.x, start.y});
      // With end at a quarter turn, a1 an eighth and r1 > 0, the arc runs from an eighth to a
      // quarter turn and p becomes its start.
      const double from = r1 > 0 ? end - a1 : end + a1;
      if (!AddMove(*this, number, feed, kind, 2, {c.x, c.y, r1, from, end})) return false;
      // The arc goes in first; the line moved to the same place afterwards ends up before it, so
      // the order is line, arc, contour.
      MoveLastElement(span.firstAt - 1);
      p = Towards(c, std::fabs(r1), from);
    }
    // The line runs from the arc's centre to p, the arc's start, or to the contour start when no
    // arc is made.
    if (!AddMove(*this, number, feed, kind, 1, {c.x, c.y, p.x, p.y, 0})) return false;
    MoveLastElement(span.firstAt - 1);
  }
  if (r2 != NoValue && listLast) {
    const std::uint8_t kind = listLast->Kind;
    const double feed = listLast->Feed;
    const Point end = EndOf(*listLast);
    const Point c = centreAt(*listLast, end, listLast->Geometry[4], r2);
    Point p = end;
    if (a2 != NoValue) {
      const double from = kernel::DirectionAngle({c.x, c.y}, {end.x, end.y});
      // The lead-out arc turns a2 onward from the end's angle; the line then goes from its far end
      // back to the centre.
      const double to = r2 > 0 ? from + a2 : from - a2;
      if (!AddMove(*this, number, feed, kind, 2, {c.x, c.y, r2, from, to})) return false;
      p = Towards(c, std::fabs(r2), to);
    }
    if (!AddMove(*this, number, feed, kind, 1, {p.x, p.y, c.x, c.y, 0})) return false;
  }
  return true;
}

bool TFormaGeom::ApproachByLine(double n, double l1, double a1, double l2, double a2) {
  // An absent length becomes 0, which turns that end off, as does an absent angle.
  if (l1 == NoValue) l1 = 0;
  if (l2 == NoValue) l2 = 0;
  const ContourSpan span = SpanOf(*this, n);
  if (!span.first) return false;
  const auto number = static_cast<std::int32_t>(std::nearbyint(n));
  const std::uint8_t kind = span.first->Kind;
  const double departureFeed = span.last->Feed;
  auto addLine = [&](Point from, Point to, double feed) {
    return AddMove(*this, number, feed, kind, 1, {from.x, from.y, to.x, to.y, 0});
  };
  bool added = false;
  if (l1 != 0 && a1 != NoValue) {
    const Point start = StartOf(*span.first);
    // The lead-in line starts l1 away from the contour start in direction a1 and ends at the
    // start.
    if (!addLine(Towards(start, l1, a1), start, span.firstFeed)) return false;
    MoveLastElement(span.firstAt - 1);
    added = true;
  }
  if (l2 != 0 && a2 != NoValue) {
    const Point end = EndOf(*span.last);
    // Unlike FR, a failed lead-out fails the word even after a lead-in was added.
    if (!addLine(end, Towards(end, l2, a2), departureFeed)) return false;
    added = true;
  }
  return added;
}

namespace {

enum class ApproachWord { FL, FR, FRL };

// The compiler's part of FL, FR and FRL: the values, the contour's kind, the
// operation, and the mark on every element it added.
LineStep CompileApproach(TFormaGeom& geom, CompileState& s, ApproachWord word) {
  static constexpr std::string_view words[] = {" FL", " FR", " FRL"};
  double v[4] = {NoValue, NoValue, NoValue, NoValue};
  // v[0] is the value after the word itself; v[1] to v[3] are the statement's second to fourth
  // values.
  s.Take(words[static_cast<int>(word)], v[0]);
  for (int k = 1; k < 4; ++k) v[k] = s.Value(k + 1);
  auto refuse = [&] {
    geom.PurgeTemporaryElements();
    return LineStep::Failed;
  };
  if (!geom.ContourHasElements(s) || !geom.ApplyContourKind(s, false)) return refuse();
  // FR and FRL need the first radius; FL may leave its first length out and lead out only.
  if (word != ApproachWord::FL && v[0] == NoValue) return refuse();
  // Only the angles, v[1] and v[3], are scaled.
  for (int k : {1, 3})
    if (v[k] != NoValue) v[k] *= kDegree;
  if (word == ApproachWord::FRL) {
    // With only r1 and a1 given, the lead-out copies both.
    if (v[1] != NoValue && v[2] == NoValue && v[3] == NoValue) {
      v[2] = v[0];
      v[3] = v[1];
    } else if (v[1] == NoValue) {
      v[2] = v[0];
    }
    // FRL radii are limited to -100..100.
    v[0] = std::clamp(v[0], -100.0, 100.0);
    v[2] = std::clamp(v[2], -100.0, 100.0);
  }
  const double n = s.Contour;
  TFormaGeom::GeomT* first = nullptr;
  TFormaGeom::GeomT* last = nullptr;
  // first and last mark the contour's run before anything is added, so that the marking step can
  // tell the new elements apart.
  if (!geom.FindContourFirstAndLast(n, first, last)) return refuse();
  bool done = false;
  switch (word) {
    case ApproachWord::FL:
      done = geom.ApproachByLine(n, v[0], v[1], v[2], v[3]);
      break;
    case ApproachWord::FR:
      done = geom.ApproachByRadius(n, v[0], v[1], v[2], v[3]);
      break;
    case ApproachWord::FRL:
      done = geom.ApproachLineRadius(n, v[0], v[1], v[2], v[3]);
      break;
  }
  // Marking finds the added elements outside the contour's former run; none
  // marked means the word added nothing.
  if (!done || !geom.MarkElementsOutsideRange(first, last, n)) return refuse();
  return LineStep::Statement;
}

}  // namespace

LineStep ContourCompiler::HandleFL(CompileState& s) { return CompileApproach(Form, s, ApproachWord::FL); }

LineStep ContourCompiler::HandleFR(CompileState& s) {
  // With approach moves turned off, FR and FRL are passed over as done; FL does not check the
  // switch.
  if (!Form.ApproachEnabled) return LineStep::Done;
  return CompileApproach(Form, s, ApproachWord::FR);
}

LineStep ContourCompiler::HandleFRL(CompileState& s) {
  if (!Form.ApproachEnabled) return LineStep::Done;
  return CompileApproach(Form, s, ApproachWord::FRL);
}
