#pragma once
// Where the tool goes down and comes up for a compensated piece of a
// contour, alike for the tool path and for every NC program. The tool goes
// down only where its disc stays the clearance away from the finished
// contour, and the compensation is switched on and off only on straight
// moves off the contour: a piece whose own first (last) element is an
// approach (departure) line keeps it; any other gets a straight lead of the
// longest tool radius plus clearance of its rows, on the tool's side, along
// the normal of a line or the radius of an arc, or along the tangent of an
// approach arc. A closed piece that starts in a corner is cut from the
// middle of its longest element instead: at a corner every control either
// leaves the corner uncut or cuts into a wall where the compensation is
// switched. A closed piece runs on over its start as far as a control may
// have turned onto the wall after the lead-in, and leaves from there. A row
// whose tool cannot go so, or does not fit the contour, is refused with the
// value that does not fit.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/box_index.h"
#include "core/geometry_kernel.h"
#include "core/segments.h"
#include "machining/row_travel.h"

namespace leads {

using Source = TFormaGeom::GeomT;
using kernel::Point;

// What the leads of one contour are made for: the largest tool radius and
// the longest lead (radius plus clearance) among the rows that machine it,
// since one subprogram serves all of them.
struct SizeT {
  double radius = 0;
  double length = 0;
};

// One piece of a compensated contour as it is cut.
struct PieceT {
  // Its lines and arcs in cutting order, copies of the store's: the piece
  // of a closed chain that started in a corner starts in the middle of its
  // longest element, a full circle is cut as two halves, and a closed
  // piece ends with a copy of the start of its first element. Shorter
  // elements than the programs write are kept; readers skip them alike.
  std::vector<Source> elements;
  // Where among the elements the chain's own first element starts: 0, or
  // past the elements before it where a closed piece is entered elsewhere.
  std::size_t entry = 0;
  // 1 G41, 2 G42.
  int kind = 0;
  // The lead-in's start, where the tool goes down; none where the first
  // element is the piece's own approach line.
  std::optional<Point> in;
  // The lead-out's end, where the tool comes up; none where the last element
  // is the piece's own departure line.
  std::optional<Point> out;

  Point Start() const;
  Point End() const;
  Point Down() const { return in.value_or(Start()); }
  Point Up() const { return out.value_or(End()); }
};

// A finished contour a row's tool keeps off: its lines and arcs other than
// approach and departure elements, indexed by where they lie when it is
// made, so that a piece is judged against those near it alone.
class BoundaryT {
public:
  explicit BoundaryT(const std::vector<const Source*>& Elements);
  // The distance from p to the nearest element within Reach of it; Reach
  // when none lies so near.
  double Nearest(Point p, double Reach) const;
  // Which side of the element nearest p, within Reach of it, p lies on, as
  // kernel::SideOf tells it (positive on the left); 0 where none is so near.
  double Side(Point p, double Reach) const;
  // The least distance from S to the elements whose box comes within Gap of
  // its box; Gap when there is none.
  double NearestTo(const kernel::Segment& S, double Gap) const;

private:
  std::vector<kernel::Segment> segments_;
  kernel::BoxIndex index_;
};

// The piece that Chain (one connected run of the elements of a contour, of
// kind 1 or 2, in store order) is cut as, with its leads for Size; a closed
// piece is entered where its lead-in and lead-out keep off Contour, the
// boundary of the whole contour, built once for all its pieces.
PieceT PlanPiece(const std::vector<const Source*>& Chain, const BoundaryT& Contour, const SizeT& Size);

// Why a tool of Radius with Clearance cannot cut Piece, in the direction it
// runs, along its leads without coming closer than its radius to Boundary
// (every element of the contour it finishes), or goes down or up closer
// than its radius and the clearance, or does not fit the contour as the
// tool-centre check judges it; empty when it can. A touch within
// tolerance::kTouch is no fault. Where, on which side, and the value that
// does not fit against its limit, as refusal::Text writes them: "plunge at
// X20 Y5, on the part's side: A3.5 < R5+1", "arc at X0 Y10, tool on the
// left: R10 = D10", "FRL arc at X-5 Y0, tool on the right: R9 < D10",
// "lead-in at X0 Y0, tool on the left: A4.2 < R5"; with the tool's radius
// in brackets where a limit it stands behind does not name it, "arc at X0
// Y10, tool on the left: L1.2 < L2.5 (R5)".
std::string Judge(const PieceT& Piece, const BoundaryT& Boundary, double Radius, double Clearance);

// What an interpreter run leaves for the NC generators: the pieces of every
// flat contour that its CN 91 and 92 rows cut with compensation, the rows it
// refused, by the index of their label line in the process list, and the
// height the tool travels at, at least, from one row to the next: the
// highest retract plane of the rows it machined.
struct ProgramLeadsT {
  std::map<int, std::vector<PieceT>> Contours;
  std::map<std::size_t, std::string> Refused;
  double TravelZ = travel::kNoRow;
  const std::vector<PieceT>* PiecesOf(int Contour) const {
    const auto it = Contours.find(Contour);
    return it == Contours.end() ? nullptr : &it->second;
  }
  bool IsRefused(std::size_t LabelLine) const { return Refused.count(LabelLine) != 0; }
};

}  // namespace leads
