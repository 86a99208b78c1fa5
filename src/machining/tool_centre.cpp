// The tool-centre path check: the compensated stretches of the tool path
// moved onto the path of the tool centre, element by element, joined and
// checked for gaps and for arcs the offset turned inside out.
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "core/data_text.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/settings_form.h"
#include "core/tolerances.h"
#include "machining/program_form.h"
#include "ui/platform.h"

namespace {

using GeomT = TFormaProgram::GeomT;
using EquidistantElementT = TFormaProgram::EquidistantElementT;
using kernel::Point;
constexpr double pi = std::numbers::pi;

// Neighbouring centre-path elements whose ends lie this far apart or further
// do not meet: the tool would have to jump.
constexpr double kCentrePathGap = 0.01;

ElementGeometry GeometryOf(const GeomT& e) { return {e.ElementType, e.X1, e.Y1, e.X2, e.Y2, e.Z1}; }

bool IsFlatLine(const GeomT& e) { return e.ElementType == kLineType && e.Z1 == e.Z2; }
bool IsZMove(const GeomT* e) { return e && e->ElementType == kLineType && e->Z1 != e->Z2; }
// A neighbour that does not exist counts as one without compensation.
int CompensationOf(const GeomT* e) { return e ? e->Compensation : 0; }

// Type and geometry allow an offset: a flat line, or an arc of some radius
// between two different angles.
bool OffsetGeometry(const GeomT& e) {
  if (e.ElementType == kLineType) return e.Z1 == e.Z2;
  if (e.ElementType == kArcType) return e.X2 != 0 && e.Y2 != e.Z1;
  return false;
}

bool Compensated(const GeomT& e) { return e.Compensation == 1 || e.Compensation == 2; }

std::string Number(double v) { return DataTextServices::FormatNumber(3, v); }

double LineDirection(const GeomT& line) { return kernel::SegmentLengthAndAngle({line.X1, line.Y1}, {line.X2, line.Y2}).angle; }

double SquaredDistance(Point a, Point b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// The crossing nearer to p; the first one on a tie.
Point NearerCrossing(const kernel::LineCircle& c, Point p) {
  return SquaredDistance(c.second, p) < SquaredDistance(c.first, p) ? c.second : c.first;
}

// How a join meets an arc at the edge of a compensated stretch.
enum class StretchEdge {
  None,
  // A is the line that switches the compensation on, its end still on the
  // contour; B the offset arc after it.
  Entry,
  // A is an offset arc; B the line that switches the compensation off, its
  // start still on the contour.
  Departure,
};

// Joins A's end and B's start at the crossing of their carriers. Leaves both
// as they are when they already meet, run in one direction or do not cross.
// At a stretch's edge next to an arc the control takes no crossing: the
// line that switches the compensation on ends where the offset arc starts,
// and the line that switches it off starts where the offset arc ends, the
// tool standing square to the arc there. A crossing of the line with the
// offset circle would lie elsewhere on the circle, or nowhere when the arc
// meets the line at a tangent.
void JoinElements(GeomT& a, GeomT& b, StretchEdge edge = StretchEdge::None) {
  const std::optional<Point> aEnd = kernel::EndPoint(GeometryOf(a));
  const std::optional<Point> bStart = kernel::StartPoint(GeometryOf(b));
  if (!aEnd || !bStart) return;
  if (kernel::Distance(*aEnd, *bStart) < tolerance::kJoinGap) return;
  const bool aLine = a.ElementType == kLineType, bLine = b.ElementType == kLineType;
  if (edge == StretchEdge::Entry && aLine && !bLine) {
    a.X2 = bStart->x;
    a.Y2 = bStart->y;
    return;
  }
  if (edge == StretchEdge::Departure && !aLine && bLine) {
    b.X1 = aEnd->x;
    b.Y1 = aEnd->y;
    return;
  }
  if (aLine && bLine) {
    const double aA = LineDirection(a), aB = LineDirection(b);
    if (std::fabs(aA - aB) < tolerance::kSameDirection) return;
    const auto cross = kernel::IntersectOffsetLines({a.X1, a.Y1}, aA, {b.X1, b.Y1}, aB, 0);
    if (!cross) return;
    a.X2 = b.X1 = cross->centre.x;
    a.Y2 = b.Y1 = cross->centre.y;
  } else if (aLine) {
    const auto cross = kernel::IntersectLineCircle({a.X1, a.Y1}, 0, LineDirection(a), {b.X1, b.Y1}, b.X2, 0);
    if (!cross) return;
    const Point p = NearerCrossing(*cross, *aEnd);
    a.X2 = p.x;
    a.Y2 = p.y;
    b.Y2 = kernel::DirectionAngle({b.X1, b.Y1}, p);
  } else if (bLine) {
    const auto cross = kernel::IntersectLineCircle({b.X1, b.Y1}, 0, LineDirection(b), {a.X1, a.Y1}, a.X2, 0);
    if (!cross) return;
    const Point p = NearerCrossing(*cross, *bStart);
    a.Z1 = kernel::DirectionAngle({a.X1, a.Y1}, p);
    b.X1 = p.x;
    b.Y1 = p.y;
  } else {
    const auto first = kernel::IntersectCircles({a.X1, a.Y1}, a.X2, {b.X1, b.Y1}, b.X2, 0, 1);
    if (!first) return;
    Point p = first->cross;
    if (const auto second = kernel::IntersectCircles({a.X1, a.Y1}, a.X2, {b.X1, b.Y1}, b.X2, 0, 2))
      if (SquaredDistance(second->cross, *bStart) < SquaredDistance(p, *bStart)) p = second->cross;
    a.Z1 = kernel::DirectionAngle({a.X1, a.Y1}, p);
    b.Y2 = kernel::DirectionAngle({b.X1, b.Y1}, p);
  }
}

// The direction of travel of a programmed line or arc at its start or end.
Point Tangent(const EquidistantElementT& e, bool atEnd) {
  const auto& g = e.Geometry;
  if (e.ElementType == kLineType) {
    const double a = kernel::SegmentLengthAndAngle({g[0], g[1]}, {g[2], g[3]}).angle;
    return {std::cos(a), std::sin(a)};
  }
  const double angle = atEnd ? g[4] : g[3];
  return g[2] > 0 ? Point{-std::sin(angle), std::cos(angle)} : Point{std::sin(angle), -std::cos(angle)};
}

// Whether the programmed path turns away from the tool's side from a to b:
// right under G41 (r > 0), left under G42. A turn straight back is no corner
// to go round.
bool OutsideCorner(const EquidistantElementT& a, const EquidistantElementT& b, double r) {
  const Point in = Tangent(a, true), out = Tangent(b, false);
  const double turn = in.x * out.y - in.y * out.x;
  return r > 0 ? turn < -tolerance::kSameDirection : turn > tolerance::kSameDirection;
}

ElementGeometry GeometryOf(const EquidistantElementT& e) {
  return {e.ElementType, e.Geometry[0], e.Geometry[1], e.Geometry[2], e.Geometry[3], e.Geometry[4]};
}

// Whether an arc's sweep lies on different sides of half a turn before and
// after; exactly half a turn counts as a change.
bool SweepChangedSides(double before, double after) {
  const bool bothAbove = before > pi && after > pi;
  const bool bothBelow = before < pi && after < pi;
  return !bothAbove && !bothBelow;
}

}  // namespace

double TFormaProgram::CompensationRadius(const GeomT& e) {
  if (e.ToolShape == 1) return e.ToolRadius;
  if (e.ToolShape == 2) return e.ToolValue2;
  return 0;
}

bool TFormaProgram::BuildToolCentrePath() {
  if (ProgramElementCount <= 0) return false;
  const std::int32_t count = ProgramElementCount;

  // The programmed geometry, kept for the sweep test. One copy per slot, so
  // that copy i always belongs to element i; an empty slot leaves its copy
  // without type.
  ClearEquidistantElements();
  bool copied = true;
  for (std::int32_t i = 1; i <= count; ++i) {
    copied = AddEquidistantElement();
    if (!copied) break;
    if (const GeomT* e = ProgramElement(i)) {
      EquidistantElementT& copy = *CurrentEquidistantElement;
      copy.ElementType = e->ElementType;
      copy.Geometry = {e->X1, e->Y1, e->X2, e->Y2, e->Z1, 0};
    }
  }

  std::int32_t fault = 0;
  // The value that does not fit, against the tool's radius.
  std::string why;
  // Where two offset elements meet at a corner that the tool goes round
  // on its outside and their offsets do not cross, the control turns the
  // tool about the corner: an arc of the tool's radius round the
  // programmed corner point, from the one offset end to the other.
  // Inserted, once the check has passed, before the element it leads to.
  struct Corner {
    std::int32_t before;
    GeomT arc;
  };
  std::vector<Corner> corners;
  if (copied) {
    bool offset = false;
    // The signed offset of every element moved onto the centre path, by
    // slot; 0 for the others.
    std::vector<double> offsetBy(static_cast<std::size_t>(count) + 1, 0);
    // Lines whose start (end) the offset left on the contour: the first
    // (last) element of a compensated stretch.
    std::vector<char> startKept(static_cast<std::size_t>(count) + 1, 0), endKept = startKept;
    for (std::int32_t i = 1; i <= count && fault == 0; ++i) {
      GeomT* e = ProgramElement(i);
      if (!e || e->ToolNumber == 0 || e->HoleCycle != 0 || !Compensated(*e) || !OffsetGeometry(*e)) continue;
      const double radius = CompensationRadius(*e);
      if (radius == 0) continue;
      const double r = e->Compensation == 1 ? radius : -radius;
      const GeomT* prev = ProgramElement(i - 1);
      const GeomT* next = ProgramElement(i + 1);
      if (e->ElementType == kLineType) {
        // A compensated line next to a plunge or retract is where the tool
        // moves onto or off the contour: it must be long enough for that.
        const bool approach = (IsZMove(prev) && prev->Compensation == 0) || (IsZMove(next) && next->Compensation == 0);
        if (const double length = kernel::Distance({e->X1, e->Y1}, {e->X2, e->Y2});
            approach && length < std::fabs(r)) {
          fault = i;
          why = "L" + Number(length) + " < R" + Number(radius);
          break;
        }
        const double side = LineDirection(*e) + pi / 2;
        const double dx = r * std::cos(side), dy = r * std::sin(side);
        // The ends of a compensated stretch stay where they are programmed;
        // the join below connects them to their moved neighbours.
        if (IsZMove(prev) || CompensationOf(next) == 0) {
          startKept[static_cast<std::size_t>(i)] = 1;
        } else {
          e->X1 += dx;
          e->Y1 += dy;
        }
        if (IsZMove(next) || CompensationOf(prev) == 0) {
          endKept[static_cast<std::size_t>(i)] = 1;
        } else {
          e->X2 += dx;
          e->Y2 += dy;
        }
      } else {
        const double R = e->X2, moved = R - r;
        // The tool does not fit into the arc: its centre path would turn round.
        if ((R > 0 && moved < 0) || (R < 0 && moved > 0)) {
          fault = i;
          why = "R" + Number(std::fabs(R)) + " < R" + Number(radius);
          break;
        }
        e->X2 = moved;
      }
      offsetBy[static_cast<std::size_t>(i)] = r;
      offset = true;
    }

    for (std::int32_t j = 2; j <= count; ++j) {
      GeomT* a = ProgramElement(j - 1);
      GeomT* b = ProgramElement(j);
      if (!a || !b || !Compensated(*a)) continue;
      const bool aMoved = offsetBy[static_cast<std::size_t>(j - 1)] != 0;
      const bool bMoved = offsetBy[static_cast<std::size_t>(j)] != 0;
      // An offset arc, also one of the tool's radius that shrank to the
      // point the tool turns about.
      const bool aOffsetArc = a->ElementType == kArcType && aMoved;
      // A retract straight after an offset arc leaves the tool where the
      // arc ended: no line switches the compensation off before it, so the
      // control raises the tool there, not over the programmed point.
      if (aOffsetArc && IsZMove(b)) {
        const auto end = kernel::EndPoint(GeometryOf(*a));
        const EquidistantElementT* copy = EquidistantElement(j - 1);
        const auto programmed = copy ? kernel::EndPoint(GeometryOf(*copy)) : std::nullopt;
        if (end && programmed && kernel::Distance(*programmed, {b->X1, b->Y1}) < tolerance::kJoinGap) {
          b->X1 = b->X2 = end->x;
          b->Y1 = b->Y2 = end->y;
        }
        continue;
      }
      if (b->ElementType == kLineType && !IsFlatLine(*b)) continue;
      StretchEdge edge = StretchEdge::None;
      if (a->ElementType == kLineType && aMoved && endKept[static_cast<std::size_t>(j - 1)] &&
          b->ElementType == kArcType && bMoved)
        edge = StretchEdge::Entry;
      else if (aOffsetArc && b->ElementType == kLineType && (!bMoved || startKept[static_cast<std::size_t>(j)]))
        edge = StretchEdge::Departure;
      if (!OffsetGeometry(*a) && edge == StretchEdge::None) continue;
      // At a corner the tool goes round on its outside, the line moving
      // onto or off the contour keeps its own offset there; the tool turns
      // about the corner between it and the arc (the corner arc below), and
      // does not cut the corner off.
      if (edge != StretchEdge::None && bMoved) {
        const EquidistantElementT* ca = EquidistantElement(j - 1);
        const EquidistantElementT* cb = EquidistantElement(j);
        const double r = offsetBy[static_cast<std::size_t>(j)];
        if (ca && cb && offsetBy[static_cast<std::size_t>(j - 1)] == r && OutsideCorner(*ca, *cb, r)) {
          GeomT& line = edge == StretchEdge::Entry ? *a : *b;
          const double side = LineDirection(line) + pi / 2;
          if (edge == StretchEdge::Entry) {
            line.X2 += r * std::cos(side);
            line.Y2 += r * std::sin(side);
          } else {
            line.X1 += r * std::cos(side);
            line.Y1 += r * std::sin(side);
          }
          continue;
        }
      }
      JoinElements(*a, *b, edge);
    }

    // A line that the joins turned round runs against its programmed
    // direction: the tool does not fit between its neighbours, as it does
    // not fit into an arc whose radius changes sign. The first and the last
    // element of a stretch keep their points on the contour, which can hide
    // a wall too short for the tool next to them; so the lines are judged on
    // the centre path and again between the full offsets of their
    // neighbours.
    const std::int32_t searched = fault == 0 ? count : fault - 1;
    auto firstTurnedLine = [&](auto&& element) -> std::int32_t {
      for (std::int32_t i = 1; i <= searched; ++i) {
        const GeomT* e = element(i);
        const EquidistantElementT* copy = EquidistantElement(i);
        if (!e || !copy || e->ElementType != kLineType || offsetBy[static_cast<std::size_t>(i)] == 0) continue;
        // A line joined down to a point has no direction left.
        if (kernel::Distance({e->X1, e->Y1}, {e->X2, e->Y2}) == 0) continue;
        const auto& g = copy->Geometry;
        if ((e->X2 - e->X1) * (g[2] - g[0]) + (e->Y2 - e->Y1) * (g[3] - g[1]) < 0) return i;
      }
      return 0;
    };
    std::int32_t turned = 0;
    if (offset) {
      turned = firstTurnedLine([this](std::int32_t i) { return ProgramElement(i); });
      // Every offset element moved as a whole and joined as in the step
      // above.
      std::vector<GeomT> full(static_cast<std::size_t>(searched) + 1);
      for (std::int32_t i = 1; i <= searched; ++i) {
        const GeomT* e = ProgramElement(i);
        const EquidistantElementT* copy = EquidistantElement(i);
        if (!e || !copy) continue;
        GeomT& f = full[static_cast<std::size_t>(i)];
        const auto& g = copy->Geometry;
        f.ElementType = copy->ElementType;
        f.X1 = g[0], f.Y1 = g[1], f.X2 = g[2], f.Y2 = g[3], f.Z1 = g[4];
        f.Z2 = e->Z2;
        f.Compensation = e->Compensation;
        const double r = offsetBy[static_cast<std::size_t>(i)];
        if (r == 0) continue;
        if (f.ElementType == kLineType) {
          const double side = LineDirection(f) + pi / 2;
          f.X1 += r * std::cos(side), f.Y1 += r * std::sin(side);
          f.X2 += r * std::cos(side), f.Y2 += r * std::sin(side);
        } else {
          f.X2 -= r;
        }
      }
      for (std::size_t j = 2; j < full.size(); ++j) {
        GeomT& a = full[j - 1];
        GeomT& b = full[j];
        if (!Compensated(a) || !OffsetGeometry(a) || (b.ElementType == kLineType && !IsFlatLine(b))) continue;
        JoinElements(a, b);
      }
      const std::int32_t between =
          firstTurnedLine([&full](std::int32_t i) { return &full[static_cast<std::size_t>(i)]; });
      if (between != 0 && (turned == 0 || between < turned)) turned = between;
    }
    if (turned != 0 && (fault == 0 || turned < fault)) {
      fault = turned;
      // The wall is too short for the tool between its neighbours: shorter
      // than its diameter where they stand square to it.
      if (const EquidistantElementT* copy = EquidistantElement(turned)) {
        const auto& g = copy->Geometry;
        why = "L" + Number(kernel::Distance({g[0], g[1]}, {g[2], g[3]})) + " < D" +
              Number(2 * std::fabs(offsetBy[static_cast<std::size_t>(turned)]));
      }
    }

    auto cornerArc = [&](std::int32_t i, const GeomT& e, const GeomT& next) -> std::optional<GeomT> {
      const double r = offsetBy[static_cast<std::size_t>(i)];
      if (r == 0 || offsetBy[static_cast<std::size_t>(i) + 1] != r) return std::nullopt;
      const EquidistantElementT* a = EquidistantElement(i);
      const EquidistantElementT* b = EquidistantElement(i + 1);
      if (!a || !b) return std::nullopt;
      const auto corner = kernel::EndPoint(GeometryOf(*a));
      const auto cornerToo = kernel::StartPoint(GeometryOf(*b));
      const auto from = kernel::EndPoint(GeometryOf(e));
      const auto to = kernel::StartPoint(GeometryOf(next));
      if (!corner || !cornerToo || !from || !to || kernel::Distance(*corner, *cornerToo) >= tolerance::kJoinGap)
        return std::nullopt;
      // Both ends stand square to the corner at the tool's radius.
      if (std::fabs(kernel::Distance(*corner, *from) - std::fabs(r)) >= tolerance::kJoinGap ||
          std::fabs(kernel::Distance(*corner, *to) - std::fabs(r)) >= tolerance::kJoinGap)
        return std::nullopt;
      if (!OutsideCorner(*a, *b, r)) return std::nullopt;
      GeomT arc = e;
      arc.ElementType = kArcType;
      arc.X1 = corner->x;
      arc.Y1 = corner->y;
      arc.X2 = r > 0 ? -std::fabs(r) : std::fabs(r);
      arc.Y2 = kernel::DirectionAngle(*corner, *from);
      arc.Z1 = kernel::DirectionAngle(*corner, *to);
      return arc;
    };

    if (offset && fault == 0) {
      for (std::int32_t i = 1; i < count; ++i) {
        const GeomT* e = ProgramElement(i);
        const GeomT* next = ProgramElement(i + 1);
        // Off a compensated stretch into a retract the control moves the
        // tool back itself: an arc that ends next to the retract leaves the
        // tool off the contour by its radius there, which is the departure,
        // not a jump. A corner arc of the tool's own radius shrinks to a
        // point the tool turns about; it has no offset end to meet.
        if (!e || !next || !Compensated(*e) || IsZMove(next) || (Compensated(*next) && !OffsetGeometry(*next)))
          continue;
        const auto end = kernel::EndPoint(GeometryOf(*e));
        const auto start = kernel::StartPoint(GeometryOf(*next));
        if (end && start && kernel::Distance(*end, *start) >= kCentrePathGap) {
          if (const auto arc = cornerArc(i, *e, *next)) {
            corners.push_back({i + 1, *arc});
            continue;
          }
          fault = i;
          break;
        }
      }
      // A program too full for the corner arcs stops at the first corner.
      if (fault == 0 && !corners.empty() &&
          static_cast<std::int64_t>(count) + std::ssize(corners) > MaxProgramElements)
        fault = corners.front().before - 1;
      // A gap is most often the trace of an arc the offset turned inside
      // out; that arc is the one to name.
      if (fault != 0) {
        for (std::int32_t i = 1; i <= count; ++i) {
          const GeomT* e = ProgramElement(i);
          const EquidistantElementT* copy = EquidistantElement(i);
          if (!e || e->ElementType != kArcType || !copy || copy->ElementType != kArcType) continue;
          const double now = std::fabs(kernel::ArcSweepAngle(e->X2, e->Y2, e->Z1));
          const double programmed =
              std::fabs(kernel::ArcSweepAngle(copy->Geometry[2], copy->Geometry[3], copy->Geometry[4]));
          if (SweepChangedSides(programmed, now)) {
            fault = i;
            why = "R" + Number(std::fabs(copy->Geometry[2])) + " / R" + Number(CompensationRadius(*e));
            break;
          }
        }
      }
    }
  }

  if (fault == 0)
    for (auto corner = corners.rbegin(); corner != corners.rend(); ++corner) InsertProgramElement(corner->before, corner->arc);
  if (fault >= 1) {
    if (why.empty()) {
      // Neighbours whose offsets do not meet: the tool would jump.
      const GeomT* e = ProgramElement(fault);
      if (e) why = "R" + Number(CompensationRadius(*e));
    }
    ReportToolPathFault(fault, why);
    for (std::int32_t i = fault; i <= count; ++i) ProgramStore.Remove(i);
    // The current element must not be left on a freed record.
    for (std::int32_t i = fault - 1; i >= 1 && !CurrentProgramElement; --i) CurrentProgramElement = ProgramElement(i);
  }
  ClearEquidistantElements();
  return fault == 0;
}

void TFormaProgram::ReportToolPathFault(std::int32_t Index, const std::string& Why) {
  const GeomT* e = ProgramElement(Index);
  if (!e) return;
  const bool known = e->ElementType == kLineType || e->ElementType == kArcType;
  const Point end = kernel::EndPoint(GeometryOf(*e)).value_or(Point{0, 0});
  const double endZ = known ? e->Z2 : 0;
  std::string detail;
  if (!e->ToolName.empty()) detail += e->ToolName + "\r";
  // The row by its label line, as the generators name a row they refuse.
  std::string row = e->Label != 0 ? "Label=" + std::to_string(e->Label) : std::string();
  if (const std::string_view line = ElementLine(*e); !line.empty())
    row += (row.empty() ? "" : " / ") + std::string(line);
  if (!row.empty()) detail += row + "\r";
  if (!Why.empty()) detail += Why + "\r";
  ui::messageBox(FormaSettings->Messages.InvalidInput + "\r" + detail, Application.Title, ui::Buttons::Ok,
                 ui::MessageKind::Warning);
  MouseWorldX = end.x;
  MouseWorldY = end.y;
  MovePointerToWorld(end.x, end.y, endZ);
}
