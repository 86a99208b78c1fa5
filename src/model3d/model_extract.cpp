// The model's edges as plain 2D lines and arcs: the edges on or parallel to
// the horizontal plane or seen from the top, and the turning profile of a body
// of revolution about the X axis. They go into the store of extracted
// elements that the main window and the capture window read.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "core/geometry_kernel.h"
#include "core/grid_cell.h"
#include "core/tolerances.h"
#include "model3d/model_form.h"

namespace {

using PointT = ModelArrays::PointT;
using ElementT = TFormaModel::ExtractedElementT;
using Values = std::array<double, 5>;

// Heights, lengths, radii and end points closer than this are the same.
constexpr double kExtractTolerance = 0.001;
// A horizontal circle's axis, and an axis or normal along X.
constexpr double kAlongAxis = tolerance::kAxisCosine;
constexpr double kTwoPi = 2 * std::numbers::pi;
// How far below a whole turn an edge's sweep may fall and still be one.
constexpr double kWholeTurnTolerance = 1e-9;

// No element keeps a value that is not finite or that is too large to mean a
// place.
bool Storable(const Values& values) {
  return std::all_of(values.begin(), values.end(),
                     [](double v) { return std::fabs(v) < tolerance::kLargestCoordinate; });
}

double Distance(double x1, double y1, double x2, double y2) { return kernel::Distance({x1, y1}, {x2, y2}); }

// The elements of one run by their exact values: finding a line or an arc
// here gives the same answer as comparing it with every stored element. Each
// element is held in the one of its two equal forms (a line from either end,
// an arc with its radius negated and its angles exchanged) that is ordered
// first, so that one look-up finds both. The order and the hash treat 0.0 and
// -0.0 as the one value that == takes them for; a value that is not a number
// equals nothing, as under ==, and is never stored.
class ExactElements {
public:
  explicit ExactElements(std::size_t expected) { counts_.reserve(expected); }
  bool Holds(double type, const Values& g) const { return counts_.contains(Canonical(type, g)); }
  void Add(const ElementT& e) { ++counts_[Canonical(e.ElementType, e.Geometry)]; }
  void Remove(const ElementT& e) {
    const auto found = counts_.find(Canonical(e.ElementType, e.Geometry));
    if (found != counts_.end() && --found->second == 0) counts_.erase(found);
  }

private:
  struct Key {
    double type;
    Values g;
  };
  static Key Canonical(double type, const Values& g) {
    if (type == kLineType) {
      if (g[2] < g[0] || (g[2] == g[0] && g[3] < g[1])) return {type, {g[2], g[3], g[0], g[1], g[4]}};
    } else if (g[2] < 0 || (g[2] == 0 && g[4] < g[3])) {
      return {type, {g[0], g[1], -g[2], g[4], g[3]}};
    }
    return {type, g};
  }
  struct Hash {
    std::size_t operator()(const Key& k) const {
      std::uint64_t h = Bits(k.type);
      for (double v : k.g) h = (h ^ Bits(v)) * 0x100000001B3ull + (h >> 29);
      return static_cast<std::size_t>(h);
    }
    static std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v); }
  };
  struct Equal {
    bool operator()(const Key& a, const Key& b) const { return a.type == b.type && a.g == b.g; }
  };
  std::unordered_map<Key, int, Hash, Equal> counts_;
};

// The arcs that are not yet full circles, by the cell of their centre: a
// circle's second half looks only at the arcs whose centre can lie within
// the tolerance of its own.
class OpenArcs {
public:
  explicit OpenArcs(std::size_t expected) { cells_.reserve(expected); }
  void Add(std::int32_t index, double cx, double cy) { cells_[Cell(cx, cy)].push_back(index); }
  void Remove(std::int32_t index, double cx, double cy) {
    const auto found = cells_.find(Cell(cx, cy));
    if (found == cells_.end()) return;
    std::erase(found->second, index);
    if (found->second.empty()) cells_.erase(found);
  }
  // The arcs whose centre may lie within the tolerance of (cx, cy).
  template <typename F>
  void ForNear(double cx, double cy, F&& visit) const {
    const CellT c = Cell(cx, cy);
    for (std::int64_t dx = -1; dx <= 1; ++dx)
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        const auto found = cells_.find({c.x + dx, c.y + dy});
        if (found == cells_.end()) continue;
        for (std::int32_t index : found->second) visit(index);
      }
  }

private:
  // Wider than the tolerance, so that centres within it share a cell or lie
  // in neighbouring ones.
  static constexpr double kCellSize = 10 * kExtractTolerance;
  struct CellT {
    std::int64_t x, y;
    friend bool operator==(const CellT&, const CellT&) = default;
  };
  struct CellHash {
    std::size_t operator()(const CellT& c) const {
      return static_cast<std::size_t>(static_cast<std::uint64_t>(c.x) * 0x9E3779B97F4A7C15ull ^
                                      static_cast<std::uint64_t>(c.y));
    }
  };
  static CellT Cell(double cx, double cy) { return {kernel::GridCell(cx, kCellSize), kernel::GridCell(cy, kCellSize)}; }
  std::unordered_map<CellT, std::vector<std::int32_t>, CellHash> cells_;
};

bool IsFullCircle(const ElementT& e) { return e.Geometry[3] == 0 && e.Geometry[4] == kTwoPi; }

// An arc whose two ends meet: a whole circle, from whatever angle it starts.
bool ClosedArc(const ElementT& e) {
  const double r = std::fabs(e.Geometry[2]);
  return r != 0 && std::hypot(r * std::cos(e.Geometry[3]) - r * std::cos(e.Geometry[4]),
                              r * std::sin(e.Geometry[3]) - r * std::sin(e.Geometry[4])) <= kExtractTolerance;
}

// The point of an arc at one of its angles.
std::array<double, 2> ArcPoint(const ElementT& e, double angle) {
  const double r = std::fabs(e.Geometry[2]);
  return {e.Geometry[0] + r * std::cos(angle), e.Geometry[1] + r * std::sin(angle)};
}

// The new circle edge closes the open arc q of its own circle: same radius,
// height and centre, and the edge runs from one end of q to its other end.
bool ClosesArc(const ElementT& q, const ModelArrays::CircleEdgeT& edge, double r) {
  if (q.ElementType != kArcType || IsFullCircle(q)) return false;
  if (std::fabs(std::fabs(q.Geometry[2]) - std::fabs(r)) > kExtractTolerance) return false;
  if (std::fabs(q.Z - edge.Center.Z) > kExtractTolerance) return false;
  if (Distance(q.Geometry[0], q.Geometry[1], edge.Center.X, edge.Center.Y) > kExtractTolerance) return false;
  const auto from = ArcPoint(q, q.Geometry[3]), to = ArcPoint(q, q.Geometry[4]);
  auto near = [](const std::array<double, 2>& p, const PointT& e) {
    return Distance(p[0], p[1], e.X, e.Y) <= kExtractTolerance;
  };
  return (near(from, edge.Start) && near(to, edge.End)) || (near(to, edge.Start) && near(from, edge.End));
}

}  // namespace

bool ModelExtractForm::ExtractPlaneElements() {
  FreeExtractedElements();
  if (!SelectPlan.Checked && !SelectRot.Checked && !SelectBlock.Checked && !SelectLine.Checked)
    PickedPoint.Z = NoValue;
  const bool atPickedHeight = PBlockSelectModelPlan.Checked, allHorizontal = PBlockSelectModelPlanAll.Checked;
  const double pickedZ = PickedPoint.Z;
  auto atHeight = [&](double z) { return !atPickedHeight || std::fabs(pickedZ - z) <= kExtractTolerance; };

  // Room for as many elements as the edges can give and the store can take.
  auto room = [](std::int32_t edges) { return static_cast<std::size_t>(std::clamp(edges, 0, ExtractedElementLimit)); };
  ExactElements stored(std::min(room(LineEdgeCount) + room(CircleEdgeCount), room(ExtractedElementLimit)));
  OpenArcs open(room(CircleEdgeCount));
  bool appended = false;
  auto append = [&](double type, const Values& g, double z) {
    if (!AppendExtractedElement()) return false;
    CurrentExtractedElement->ElementType = type;
    CurrentExtractedElement->Geometry = g;
    CurrentExtractedElement->Z = z;
    stored.Add(*CurrentExtractedElement);
    appended = true;
    return true;
  };

  bool full = false;
  for (std::int32_t i = 1; i <= LineEdgeCount && !full; ++i) {
    const LineEdgeT& e = LineEdges[static_cast<std::size_t>(i)];
    if (e.Visible != 1) continue;
    if (Distance(e.Start.X, e.Start.Y, e.End.X, e.End.Y) < kExtractTolerance) continue;
    if (!atHeight(e.Start.Z) || !atHeight(e.End.Z) || !atHeight(e.Middle.Z)) continue;
    if (allHorizontal && (std::fabs(e.Start.Z - e.End.Z) > kExtractTolerance ||
                          std::fabs(e.Start.Z - e.Middle.Z) > kExtractTolerance))
      continue;
    const Values g{e.Start.X, e.Start.Y, e.End.X, e.End.Y, 0};
    if (!Storable(g) || stored.Holds(kLineType, g)) continue;
    full = !append(kLineType, g, 0);
  }

  for (std::int32_t i = 1; i <= CircleEdgeCount && !full; ++i) {
    const CircleEdgeT& c = CircleEdges[static_cast<std::size_t>(i)];
    if (c.Visible != 1 || std::fabs(c.Axis.Z) < kAlongAxis || c.FromSpline != 0) continue;
    if (!atHeight(c.Center.Z) || !atHeight(c.Start.Z) || !atHeight(c.End.Z)) continue;
    double r = c.Radius;
    if (c.Sweep < 0) r = -r;
    // Seen from above, a turn about the downward axis runs the other way.
    if (c.Axis.Z < -kExtractTolerance) r = -r;
    // A whole turn is the full circle whatever its seam: its start and end
    // are one point, so their directions tell nothing of the turn.
    const bool whole = std::fabs(c.Sweep) >= kTwoPi - kWholeTurnTolerance;
    const Values g = whole ? Values{c.Center.X, c.Center.Y, std::fabs(r), 0, kTwoPi}
                           : Values{c.Center.X, c.Center.Y, r,
                                    kernel::DirectionAngle({c.Center.X, c.Center.Y}, {c.Start.X, c.Start.Y}),
                                    kernel::DirectionAngle({c.Center.X, c.Center.Y}, {c.End.X, c.End.Y})};
    if (!Storable(g) || !Storable({c.Center.Z, 0, 0, 0, 0}) || stored.Holds(kArcType, g)) continue;
    // A circle comes as pieces: the piece that closes an open arc of its own
    // circle makes that arc the full circle (the first such arc in the store).
    std::int32_t closed = 0;
    if (appended)
      open.ForNear(c.Center.X, c.Center.Y, [&](std::int32_t index) {
        if ((closed == 0 || index < closed) && ClosesArc(*ExtractedElements[static_cast<std::size_t>(index)], c, r))
          closed = index;
      });
    if (closed != 0) {
      ElementT& q = *ExtractedElements[static_cast<std::size_t>(closed)];
      CurrentExtractedElement = &q;
      stored.Remove(q);
      open.Remove(closed, q.Geometry[0], q.Geometry[1]);
      q.Geometry[2] = std::fabs(q.Geometry[2]);
      q.Geometry[3] = 0;
      q.Geometry[4] = kTwoPi;
      stored.Add(q);
      continue;
    }
    full = !append(kArcType, g, c.Center.Z);
    if (!full) open.Add(ExtractedElementCount, g[0], g[1]);
  }

  DropRepeatedCircles();
  FillModelHoleList();
  return appended;
}

void ModelExtractForm::DropRepeatedCircles() {
  // A hole's top and bottom circle are one circle seen from above: the later
  // full circle of the same centre and diameter in the plane goes, so that
  // the hole list and a drilling program take the hole once.
  OpenArcs circles(static_cast<std::size_t>(std::max(ExtractedElementCount, 0)));
  std::vector<std::unique_ptr<ExtractedElementT>> kept;
  kept.reserve(ExtractedElements.size());
  kept.emplace_back();
  for (std::int32_t i = 1; i <= ExtractedElementCount; ++i) {
    std::unique_ptr<ExtractedElementT>& e = ExtractedElements[static_cast<std::size_t>(i)];
    if (e && e->ElementType == kArcType && ClosedArc(*e)) {
      bool repeated = false;
      circles.ForNear(e->Geometry[0], e->Geometry[1], [&](std::int32_t index) {
        const ElementT& q = *kept[static_cast<std::size_t>(index)];
        repeated = repeated || (Distance(q.Geometry[0], q.Geometry[1], e->Geometry[0], e->Geometry[1]) <= kExtractTolerance &&
                                std::fabs(std::fabs(q.Geometry[2]) - std::fabs(e->Geometry[2])) <= kExtractTolerance);
      });
      if (repeated) continue;
      circles.Add(static_cast<std::int32_t>(kept.size()), e->Geometry[0], e->Geometry[1]);
    }
    kept.push_back(std::move(e));
  }
  if (kept.size() == ExtractedElements.size()) {
    ExtractedElements = std::move(kept);
    return;
  }
  ExtractedElements = std::move(kept);
  ExtractedElementCount = static_cast<std::int32_t>(ExtractedElements.size()) - 1;
  CurrentExtractedElement = ExtractedElementCount > 0 ? ExtractedElements.back().get() : nullptr;
  ++ExtractedElementGeneration;
}

bool ModelExtractForm::ExtractTurningProfile() {
  const std::int32_t first = ExtractedElementCount + 1;
  bool added = false, full = false;
  // A curve of the profile plane comes once, however many edges lie on it:
  // the seam of a turned face is one edge that its face uses twice, and a
  // fillet's arc would otherwise stand in the profile twice, once each way,
  // so that a chain reaching it from an ignored face ran out along the
  // fillet and back.
  ExactElements stored(static_cast<std::size_t>(std::clamp(FaceCount + CircleEdgeCount, 0, ExtractedElementLimit)));
  auto add = [&](double type, const Values& g) {
    if (full || !Storable(g) || stored.Holds(type, g)) return;
    if (!AppendExtractedElement()) {
      full = true;
      return;
    }
    CurrentExtractedElement->ElementType = type;
    CurrentExtractedElement->Geometry = g;
    stored.Add(*CurrentExtractedElement);
    added = true;
  };
  auto alongAxis = [](const FaceT& f) { return f.Visible == 1 && std::fabs(f.Normal.X) >= kAlongAxis; };

  // The circle edges of each face, in their order.
  std::unordered_map<std::int32_t, std::vector<std::int32_t>> edgesOfFace;
  for (std::int32_t i = 1; i <= CircleEdgeCount; ++i)
    edgesOfFace[CircleEdges[static_cast<std::size_t>(i)].Face].push_back(i);
  auto edgesOf = [&](const FaceT& f) -> const std::vector<std::int32_t>& {
    static const std::vector<std::int32_t> none;
    const auto found = edgesOfFace.find(f.FaceId);
    return found == edgesOfFace.end() ? none : found->second;
  };

  // Cylinders and cones about the axis: the line of their side.
  for (std::int32_t i = 1; i <= FaceCount; ++i) {
    const FaceT& f = Faces[static_cast<std::size_t>(i)];
    if (!alongAxis(f) || (f.Cylindrical != 1 && f.Conical != 1) || std::fabs(f.Origin.Y) > kExtractTolerance) continue;
    const auto& v = f.SurfaceValues;
    add(kLineType, {v[5], v[3], v[8], v[4], 0});
  }

  // Shoulders: the plane face between its two radii, or down to the axis.
  for (std::int32_t i = 1; i <= FaceCount; ++i) {
    const FaceT& f = Faces[static_cast<std::size_t>(i)];
    if (!alongAxis(f) || f.Planar != 1) continue;
    bool first = true, second = false;
    double x1 = 0, r1 = 0, x2 = 0, r2 = 0;
    for (std::int32_t k : edgesOf(f)) {
      const CircleEdgeT& c = CircleEdges[static_cast<std::size_t>(k)];
      if (std::fabs(c.Center.Y) > kExtractTolerance) continue;
      if (first) {
        x1 = c.Center.X, r1 = std::fabs(c.Radius), first = false;
      } else if (std::fabs(std::fabs(c.Radius) - r1) >= kExtractTolerance) {
        x2 = c.Center.X, r2 = std::fabs(c.Radius), second = true;
        break;
      }
    }
    if (second)
      add(kLineType, {x1, r1, x2, r2, 0});
    else if (!first)
      add(kLineType, {x1, r1, x1, 0, 0});
  }

  // Tori and surfaces of revolution: their edges that lie in a plane through
  // the axis, as arcs in the profile plane.
  for (std::int32_t i = 1; i <= FaceCount; ++i) {
    const FaceT& f = Faces[static_cast<std::size_t>(i)];
    if (!alongAxis(f) || (f.Toroidal != 1 && f.Revolution != 1)) continue;
    for (std::int32_t k : edgesOf(f)) {
      const CircleEdgeT& c = CircleEdges[static_cast<std::size_t>(k)];
      if (std::fabs(c.Axis.X) > kExtractTolerance) continue;
      // A tube circle of a torus: its centre off the axis, whichever plane
      // through the axis holds it.
      if (f.Toroidal == 1 && (std::hypot(c.Center.Y, c.Center.Z) < kExtractTolerance ||
                              std::fabs(c.Radius - f.SurfaceValues[2]) > kExtractTolerance))
        continue;
      auto inProfile = [](const PointT& p) { return kernel::Point{p.X, std::sqrt(p.Y * p.Y + p.Z * p.Z)}; };
      const kernel::Point centre = inProfile(c.Center), start = inProfile(c.Start), end = inProfile(c.End),
                          middle = inProfile(c.Middle);
      double r = std::fabs(c.Radius);
      // Rounding may put the sine's argument a little beyond 1; fmin and fmax
      // also take a zero radius's 0 / 0 to 1.
      const double sine = std::fmax(-1.0, std::fmin(1.0, kernel::Distance(start, middle) / 2 / r));
      const double alpha = std::asin(sine);
      const double a0 = kernel::DirectionAngle(centre, start), a1 = kernel::DirectionAngle(centre, end);
      const kernel::Point onArc{centre.x + r * std::cos(a0 + 2 * alpha), centre.y + r * std::sin(a0 + 2 * alpha)};
      if (kernel::Distance(onArc, middle) > kExtractTolerance) r = -r;
      add(kArcType, {centre.x, centre.y, r, a0, a1});
    }
  }

  if (added) {
    JoinProfileLines(first);
    ++ExtractedElementGeneration;
  }
  return added;
}

void ModelExtractForm::JoinProfileLines(std::int32_t first) {
  // A solid fused from cylinders keeps a face in pieces where their ends
  // met in one plane (an end face up to the core's radius and a ring on to
  // the collar's), and each planar face gives a line: the profile holds the
  // face as several lines on one straight line, and ignoring the face the
  // operator sees leaves the other pieces as stubs in the chain. One line
  // of the profile stands for them all.
  struct Piece {
    std::int32_t index;
    std::int64_t direction;  // modulo a half turn, in nanoradians
    double angle;            // the same in radians
    double offset;           // of the straight line from the origin, signed
    double from, to;         // the stretch along it
  };
  const auto along = [](double angle, double x, double y) { return std::cos(angle) * x + std::sin(angle) * y; };
  std::vector<Piece> pieces;
  for (std::int32_t i = std::max(first, 1); i <= ExtractedElementCount; ++i) {
    const ElementT* e = ExtractedElements[static_cast<std::size_t>(i)].get();
    if (!e || e->ElementType != kLineType) continue;
    const auto& g = e->Geometry;
    if (Distance(g[0], g[1], g[2], g[3]) < kExtractTolerance) continue;
    double angle = std::atan2(g[3] - g[1], g[2] - g[0]);
    if (angle < 0) angle += std::numbers::pi;
    if (angle >= std::numbers::pi) angle -= std::numbers::pi;
    const double t1 = along(angle, g[0], g[1]), t2 = along(angle, g[2], g[3]);
    pieces.push_back({i, std::llround(angle * 1e9), angle, std::cos(angle) * g[1] - std::sin(angle) * g[0],
                      std::min(t1, t2), std::max(t1, t2)});
  }
  std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
    return a.direction != b.direction ? a.direction < b.direction : a.offset < b.offset;
  });
  std::vector<bool> gone(ExtractedElements.size(), false);
  bool joined = false;
  for (std::size_t k = 0; k < pieces.size();) {
    // The pieces on one straight line, in order along it.
    std::size_t end = k + 1;
    while (end < pieces.size() && pieces[end].direction == pieces[k].direction &&
           pieces[end].offset - pieces[k].offset <= kExtractTolerance)
      ++end;
    std::sort(pieces.begin() + static_cast<std::ptrdiff_t>(k), pieces.begin() + static_cast<std::ptrdiff_t>(end),
              [](const Piece& a, const Piece& b) { return a.from < b.from; });
    for (std::size_t run = k; run < end;) {
      // The pieces that meet one after the other; the first in the store
      // keeps them all, running as it ran, its ends the farthest piece ends.
      std::size_t next = run + 1;
      double to = pieces[run].to;
      std::int32_t keeper = pieces[run].index;
      while (next < end && pieces[next].from <= to + kExtractTolerance) {
        to = std::max(to, pieces[next].to);
        keeper = std::min(keeper, pieces[next].index);
        ++next;
      }
      if (next - run > 1) {
        const double angle = pieces[run].angle;
        double low = std::numeric_limits<double>::infinity(), high = -low;
        std::array<double, 2> lowEnd{}, highEnd{};
        for (std::size_t q = run; q < next; ++q) {
          const auto& g = ExtractedElements[static_cast<std::size_t>(pieces[q].index)]->Geometry;
          for (int j = 0; j < 2; ++j) {
            const double t = along(angle, g[2 * j], g[2 * j + 1]);
            if (t < low) low = t, lowEnd = {g[2 * j], g[2 * j + 1]};
            if (t > high) high = t, highEnd = {g[2 * j], g[2 * j + 1]};
          }
          if (pieces[q].index != keeper) gone[static_cast<std::size_t>(pieces[q].index)] = true;
        }
        Values& g = ExtractedElements[static_cast<std::size_t>(keeper)]->Geometry;
        const bool forward = along(angle, g[2], g[3]) >= along(angle, g[0], g[1]);
        g = forward ? Values{lowEnd[0], lowEnd[1], highEnd[0], highEnd[1], 0}
                    : Values{highEnd[0], highEnd[1], lowEnd[0], lowEnd[1], 0};
        joined = true;
      }
      run = next;
    }
    k = end;
  }
  if (!joined) return;
  std::vector<std::unique_ptr<ExtractedElementT>> kept;
  kept.reserve(ExtractedElements.size());
  for (std::size_t i = 0; i < ExtractedElements.size(); ++i)
    if (i == 0 || !gone[i]) kept.push_back(std::move(ExtractedElements[i]));
  ExtractedElements = std::move(kept);
  ExtractedElementCount = static_cast<std::int32_t>(ExtractedElements.size()) - 1;
  CurrentExtractedElement = ExtractedElementCount > 0 ? ExtractedElements.back().get() : nullptr;
}
