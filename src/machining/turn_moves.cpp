#include "machining/turn_moves.h"

#include <cmath>

#include "core/geometry_kernel.h"
#include "core/segments.h"
#include "core/tolerances.h"
#include "machining/turn_form.h"

namespace turn_moves {

namespace {

using Source = TFormaGeom::GeomT;

bool Compensated(int kind) { return kind == 1 || kind == 2; }

MoveT MoveOf(const Source& e, std::int32_t k) {
  MoveT m;
  m.source = k;
  m.type = e.ElementType;
  m.geometry = e.Geometry;
  return m;
}

MoveT Lead(std::int32_t k, kernel::Point from, kernel::Point to, Role role) {
  MoveT m;
  m.role = role;
  m.source = k;
  m.type = kLineType;
  m.geometry = {from.x, from.y, to.x, to.y, 0};
  return m;
}

}  // namespace

bool TurnsBack(double typeA, const std::array<double, 5>& a, double typeB, const std::array<double, 5>& b) {
  const kernel::Point ta = kernel::DirectionAt({typeA, a[0], a[1], a[2], a[3], a[4]}, true);
  const kernel::Point tb = kernel::DirectionAt({typeB, b[0], b[1], b[2], b[3], b[4]}, false);
  return kernel::Dot(ta, tb) < -std::cos(tolerance::kNoseTurnsBack);
}

std::vector<MoveT> TurningMoves(const TFormaGeom& geom, const std::vector<std::int32_t>& elements, double lead) {
  std::vector<MoveT> moves;
  moves.reserve(elements.size() + 2);
  int on = 0;
  // Whether the tool has moved along the contour yet, and the element of
  // the last contour move.
  bool moved = false;
  const Source* last = nullptr;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const std::int32_t k = elements[i];
    const Source& e = *geom.Element(k);
    MoveT m = MoveOf(e, k);
    if (e.ElementCode == 233 || e.ElementCode == 284) {
      // A cycle moves the tool as it does, under no compensation of its
      // own; the one in force stays for the moves after it.
      m.cycle = true;
      if (e.ElementCode == 284 || e.CycleIndex != -1) moved = true;
      moves.push_back(m);
      continue;
    }
    const ElementGeometry g = ElementGeometryOf(e);
    const auto a = kernel::StartPoint(g), b = kernel::EndPoint(g);
    if (!a || !b || kernel::Distance(*a, *b) < tolerance::kIsoCoordinateChange) {
      m.written = false;
      m.compensation = static_cast<std::uint8_t>(on);
      moves.push_back(m);
      continue;
    }
    const bool compensated = Compensated(e.Kind);
    if (!moved) {
      moved = true;
      if (compensated) {
        // On along a move of its own onto the profile, from the tool's side.
        MoveT in = Lead(k, turn::LeadPoint(e.ElementType, e.Geometry, true, e.Kind, lead), *a, Role::LeadIn);
        in.compensation = in.switchesOn = e.Kind;
        moves.push_back(in);
        on = e.Kind;
      }
    }
    m.compensation = static_cast<std::uint8_t>(on);
    // A compensated move straight back along the one before would swing the
    // nose round to the other side of it, into the material: off on it.
    if (compensated && last && last->Kind == e.Kind &&
        TurnsBack(last->ElementType, last->Geometry, e.ElementType, e.Geometry)) {
      m.switchesOff = true;
      m.compensation = 0;
      on = 0;
    } else if (i > 0 && i + 1 < elements.size()) {
      // A change of compensation between neighbours of the contour.
      const Source& before = *geom.Element(elements[i - 1]);
      const Source& after = *geom.Element(elements[i + 1]);
      if (before.Kind != after.Kind) {
        if (Compensated(before.Kind) && e.Kind == 0) {
          m.switchesOff = true;
          m.compensation = 0;
          on = 0;
        } else if (before.Kind == 0 && compensated) {
          m.switchesOn = e.Kind;
          m.compensation = e.Kind;
          on = e.Kind;
        }
      }
    }
    moves.push_back(m);
    last = &e;
  }
  if (on != 0) {
    // Off along a move of its own away from the last cut; after a cycle, on
    // the cycle's last move.
    std::size_t j = moves.size();
    while (j > 0 && !moves[j - 1].written) --j;
    if (j > 0 && !moves[j - 1].cycle) {
      const MoveT& final = moves[j - 1];
      const Source& e = *geom.Element(final.source);
      const kernel::Point end = kernel::EndPoint(ElementGeometryOf(e)).value_or(kernel::Point{});
      moves.push_back(
          Lead(final.source, end, turn::LeadPoint(e.ElementType, e.Geometry, false, on, lead), Role::LeadOut));
      moves.back().switchesOff = true;
    } else if (j > 0) {
      moves[j - 1].switchesOff = true;
    }
  }
  return moves;
}

}  // namespace turn_moves
