// Cylinder and cone faces: the face's boundary points are probed by a
// meridian every degree about the surface axis, and the crossings of
// neighbouring meridians are stitched into quadrilaterals, with tip
// triangles and bridging polygons where the meridians differ.
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <numbers>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/tolerances.h"
#include "model3d/model_form.h"
#include "step/step_form.h"
#include "step/step_points.h"

namespace {

using namespace step_points;

constexpr double kNear = tolerance::kModelLength;
constexpr int kProbes = 360;
// Neighbouring probe angles this many steps apart or more mark where a face
// that covers part of the turn begins.
constexpr int kGapSteps = 4;
constexpr int kMaxPasses = 6;
// Both end crossings of a meridian lie at least this far apart for the
// orientation to be taken from its strip.
constexpr double kOrientationSpan = 0.01;

// One call's working data: the axis stretch, the probes and the rails.
class ConeCylinderBuild : FaceBuild {
public:
  using FaceBuild::FaceBuild;

  bool Run(std::array<double, 11>* values);

private:
  // A meridian that found crossings: they are Count points of crossings_
  // from First on, so that the face's probes share one list.
  struct Probe {
    int Step = 0;
    std::size_t First = 0, Count = 0;
  };
  std::span<Point3> Crossings(const Probe& probe) { return {crossings_.data() + probe.First, probe.Count}; }

  Point3 Place(double u, double v, Point3 at) const {
    Point3 out;
    TFormaStep::PlacePoint(u, v, w_.SurfaceAngles[0], w_.SurfaceAngles[1], w_.SurfaceAngles[2], at.x, at.y, at.z,
                           out.x, out.y, out.z);
    return out;
  }
  double AxisDistance(Point3 p) const { return kernel::PointLineDistance3D(end1_, end2_, p); }

  bool AddConeTip();
  bool FindStretchAndRadii();
  void ProbeMeridians();
  bool SortSegmentsByProbe(Point3 s1);
  std::optional<Point3> Crossing(const Plane3& meridian, Point3 ray2, std::int32_t j) const;
  bool OrderProbes();
  void CorrectEndMeridians();
  void FindOrientation();
  void StitchStrips();
  bool StitchStrip(std::vector<Point3>& a, std::vector<Point3>& b);

  void SortCrossings(std::vector<Point3>& list) const;
  static void DropLeadingPoints(std::vector<Point3>& rail, std::size_t k) {
    rail.erase(rail.begin(), rail.begin() + static_cast<std::ptrdiff_t>(std::min(k, rail.size())));
  }
  void AddPolygonPoint(Point3 p);
  bool StripNormal(const std::vector<Point3>& a, const std::vector<Point3>& b);
  void EmitFacePolygon(const std::vector<Point3>& a, const std::vector<Point3>& b);
  void EmitStripQuad(const std::vector<Point3>& a, const std::vector<Point3>& b);

  Point3 end1_, end2_, r1Point_, r2Point_;
  Plane3 endPlane_;
  double length_ = 0, r1_ = 0, r2_ = 0;
  std::vector<Probe> probes_;
  std::vector<Point3> crossings_;
  // The segments each probe may meet, in the boundary's order: probe k's are
  // byProbe_[probeFirst_[k]] up to byProbe_[probeFirst_[k + 1]]; those in
  // everywhere_ go to every probe.
  std::vector<std::int32_t> byProbe_, probeFirst_, everywhere_;
  std::size_t crossingCount_ = 0;
  int orientation_ = 0;
  bool wholeTurn_ = false;
  std::vector<Point3> polygon_;
  Point3 normal_;
};

// Only a cone bounded by a single circle, whose points all lie at one
// level, gets its tip: one more boundary point on the axis.
bool ConeCylinderBuild::AddConeTip() {
  if (w_.ConeSemiAngle == 0) return false;
  Point3 e1, e2;
  if (step_.FindAxisEnds(w_.SurfaceOrigin.X, w_.SurfaceOrigin.Y, w_.SurfaceOrigin.Z, w_.SurfaceAxis.X,
                         w_.SurfaceAxis.Y, w_.SurfaceAxis.Z, w_.SurfaceAngles[0], w_.SurfaceAngles[1], e1.x, e1.y,
                         e1.z, e2.x, e2.y, e2.z))
    return false;
  if (model_.CircleEdgeCount < 1) return false;
  const auto& circle = model_.CircleEdges[model_.CircleEdgeCount];
  if (circle.OrientedEdge != w_.CurrentEdgeId) return false;
  // The tip height takes half the semi-angle's tangent, as files have
  // always been read; the tip lies close to the circle.
  const double h = circle.Radius * std::tan(w_.ConeSemiAngle * std::numbers::pi / 360.0);
  const Point3 tip = P3(circle.Center) - Scale(P3(circle.Axis), h);
  step_.AddEdgePoint(tip.x, tip.y, tip.z, 3);
  w_.FaceLastVertex = model_.LoopVertexCount;
  return true;
}

bool ConeCylinderBuild::FindStretchAndRadii() {
  if (!step_.FindAxisEnds(w_.SurfaceOrigin.X, w_.SurfaceOrigin.Y, w_.SurfaceOrigin.Z, w_.SurfaceAxis.X,
                          w_.SurfaceAxis.Y, w_.SurfaceAxis.Z, w_.SurfaceAngles[0], w_.SurfaceAngles[1], end1_.x,
                          end1_.y, end1_.z, end2_.x, end2_.y, end2_.z))
    return false;
  endPlane_ = PlaneAt(end1_);
  length_ = Dist(end1_, end2_);
  if (length_ < kNear) return false;
  double nearest = NoValue, farthest = -NoValue;
  for (std::int32_t i = first_; i <= last_; ++i) {
    const Point3 v = Vertex(i);
    const double dp = std::fabs(endPlane_.Distance(v));
    const double dr = AxisDistance(v);
    if (dp < nearest) nearest = dp, r1_ = dr;
    if (dp > farthest) farthest = dp, r2_ = dr;
  }
  if (r1_ == 0 && r2_ == 0) return false;
  r1Point_ = Place(r1_, 0, end1_);
  r2Point_ = Place(r2_, 0, end2_);
  return true;
}

// The crossing of boundary segment j, j + 1 with the meridian region,
// snapped onto the surface; none when the segment does not meet it.
std::optional<Point3> ConeCylinderBuild::Crossing(const Plane3& meridian, Point3 ray2, std::int32_t j) const {
  const Point3 vj = Vertex(j), vk = Vertex(j + 1);
  const Point3 s1 = meridian.p1, s2 = meridian.p2, ray1 = meridian.p3;
  const auto x = kernel::IntersectLinePlane(s1, s2, ray1, vj, vk);
  if (!x) return std::nullopt;
  if (!kernel::PointInTriangle3D(s1, ray1, ray2, *x) && !kernel::PointInTriangle3D(s1, ray2, s2, *x))
    return std::nullopt;
  const double span = Dist(vj, vk);
  if (span < kNear || std::fabs(span - Dist(vj, *x) - Dist(vk, *x)) > kNear) return std::nullopt;
  const Plane3 level = PlaneAt(*x);
  const auto ax = kernel::IntersectLinePlane(level.p1, level.p2, level.p3, end1_, end2_);
  const auto bx = kernel::IntersectLinePlane(level.p1, level.p2, level.p3, r1Point_, r2Point_);
  if (!ax || !bx) return std::nullopt;
  const Point3 u = *x - *ax;
  const double ul = kernel::Length(u);
  if (ul < kNear) return std::nullopt;
  const Point3 snapped = Add(*ax, Scale(u, AxisDistance(*bx) / ul));
  if (!Finite(snapped)) {
    ++model_.LoadReport.ValuesSkipped;
    return std::nullopt;
  }
  return snapped;
}

// Which probes each boundary segment may meet. Seen along the axis a
// straight segment turns monotonically through less than half a turn, so it
// can only meet the meridians whose angle lies between its ends' angles;
// one probe step more on either side covers the crossing tests' tolerance
// wherever the segment keeps clear of the axis. Segments that pass near the
// axis, or turn through a quarter turn or more, go to every probe. False
// when the surface's frame is not square to the axis; the probes then test
// each segment against the meridian's plane.
bool ConeCylinderBuild::SortSegmentsByProbe(Point3 s1) {
  const Point3 a = Direction(end1_, end2_);
  auto across = [&](Point3 d) { return d - Scale(a, a.x * d.x + a.y * d.y + a.z * d.z); };
  const Point3 ex = across(Place(1, 0, s1) - s1), ey = across(Place(0, 1, s1) - s1);
  auto dot = [](Point3 p, Point3 q) { return p.x * q.x + p.y * q.y + p.z * q.z; };
  constexpr double kSquare = 1e-9;
  if (!(std::fabs(dot(ex, ex) - 1) < kSquare && std::fabs(dot(ey, ey) - 1) < kSquare &&
        std::fabs(dot(ex, ey)) < kSquare))
    return false;
  // Within this distance of the axis a segment's angle says too little: a
  // crossing is accepted up to half of kNear beyond a segment's end, which
  // one probe step covers only from about 0.03 out.
  constexpr double kNearAxis = 100 * kNear;
  const double step = 2 * std::numbers::pi / kProbes;
  // (probe, segment) pairs first, then placed by probe in one list.
  std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
  everywhere_.clear();
  for (std::int32_t j = first_; j < last_; ++j) {
    if (model_.LoopVertices[j].Loop != model_.LoopVertices[j + 1].Loop) continue;
    const Point3 p = Vertex(j) - s1, q = Vertex(j + 1) - s1;
    const double px = dot(p, ex), py = dot(p, ey), qx = dot(q, ex), qy = dot(q, ey);
    // The segment's nearest approach to the axis, seen along it.
    const double dx = qx - px, dy = qy - py, dd = dx * dx + dy * dy;
    const double t = dd > 0 ? std::clamp(-(px * dx + py * dy) / dd, 0.0, 1.0) : 0.0;
    const double nearest = std::hypot(px + t * dx, py + t * dy);
    const double from = std::atan2(py, px);
    double turn = std::atan2(qy, qx) - from;
    if (turn > std::numbers::pi) turn -= 2 * std::numbers::pi;
    if (turn < -std::numbers::pi) turn += 2 * std::numbers::pi;
    if (!(nearest > kNearAxis) || !(std::fabs(turn) < std::numbers::pi / 2)) {
      everywhere_.push_back(j);
      continue;
    }
    const double lo = std::min(from, from + turn) - step, hi = std::max(from, from + turn) + step;
    for (int i = static_cast<int>(std::ceil(lo / step)); i <= static_cast<int>(std::floor(hi / step)); ++i) {
      const int k = ((i % kProbes) + kProbes) % kProbes;
      pairs.emplace_back(k, j);
      // The last probe looks along the first one.
      if (k == 0) pairs.emplace_back(kProbes, j);
    }
  }
  probeFirst_.assign(kProbes + 2, 0);
  for (const auto& [k, j] : pairs) ++probeFirst_[static_cast<std::size_t>(k) + 1];
  for (std::size_t k = 1; k < probeFirst_.size(); ++k) probeFirst_[k] += probeFirst_[k - 1];
  byProbe_.resize(pairs.size());
  // Pairs come in the boundary's order, and keep it within each probe.
  std::vector<std::int32_t> next(probeFirst_.begin(), probeFirst_.end() - 1);
  for (const auto& [k, j] : pairs) byProbe_[static_cast<std::size_t>(next[static_cast<std::size_t>(k)]++)] = j;
  return true;
}

void ConeCylinderBuild::ProbeMeridians() {
  w_.SegmentCount = kProbes;
  const double step = 2 * std::numbers::pi / kProbes;
  const double reach = r1_ + r2_;
  const Point3 axis = P3(w_.SurfaceAxis);
  const Point3 s1 = end1_ - Scale(axis, length_);
  const Point3 s2 = Add(end2_, Scale(axis, length_));
  const std::int32_t first = first_, last = last_;
  std::vector<double> side(static_cast<std::size_t>(std::max(last - first + 1, 0)));
  std::vector<std::int32_t> segments;
  const bool sorted = !step_.PlainMeridianLoop && SortSegmentsByProbe(s1);
  std::vector<Point3> list;
  for (int i = 0; i <= kProbes; ++i) {
    const double theta = i * step;
    const Point3 ray1 = Place(reach * std::cos(theta), reach * std::sin(theta), s1);
    const Point3 ray2 = Place(reach * std::cos(theta), reach * std::sin(theta), s2);
    const Plane3 meridian{s1, s2, ray1};
    // A segment whose two points lie on one side of the meridian's plane,
    // beyond a margin that the on-segment test would not accept, meets no
    // meridian: the probe passes over it and finds the same crossings.
    bool filter = !step_.PlainMeridianLoop && !sorted;
    Point3 n{};
    if (filter) {
      const Point3 d1 = s2 - s1, d2 = ray1 - s1;
      n = {d1.y * d2.z - d1.z * d2.y, d1.z * d2.x - d1.x * d2.z, d1.x * d2.y - d1.y * d2.x};
      const double nl = kernel::Length(n);
      filter = nl > 0 && std::isfinite(nl);
      if (filter) {
        n = Scale(n, 1.0 / nl);
        for (std::int32_t j = first; j <= last; ++j) {
          const Point3 d = Vertex(j) - s1;
          side[static_cast<std::size_t>(j - first)] = n.x * d.x + n.y * d.y + n.z * d.z;
        }
      }
    }
    list.clear();
    const auto visit = [&](std::int32_t j) {
      const auto x = Crossing(meridian, ray2, j);
      if (!x) return;
      const bool repeated =
          std::any_of(list.begin(), list.end(), [&](Point3 p) { return Dist(p, *x) < kNear; });
      if (!repeated) list.push_back(*x);
    };
    if (sorted) {
      // In the boundary's order, as the plain loop visits them.
      const auto mine = byProbe_.begin() + probeFirst_[static_cast<std::size_t>(i)];
      const auto mineEnd = byProbe_.begin() + probeFirst_[static_cast<std::size_t>(i) + 1];
      segments.clear();
      std::merge(mine, mineEnd, everywhere_.begin(), everywhere_.end(), std::back_inserter(segments));
      for (const std::int32_t j : segments) visit(j);
    } else {
      for (std::int32_t j = first; j < last; ++j) {
        if (model_.LoopVertices[j].Loop != model_.LoopVertices[j + 1].Loop) continue;
        if (filter) {
          const double a = side[static_cast<std::size_t>(j - first)],
                       b = side[static_cast<std::size_t>(j + 1 - first)];
          if ((a > kNear && b > kNear) || (a < -kNear && b < -kNear)) continue;
        }
        visit(j);
      }
    }
    if (r1_ == 0) list.push_back(end1_);
    if (r2_ == 0) list.push_back(end2_);
    if (list.size() < 2) continue;
    if (list.size() == 3) list.pop_back();
    SortCrossings(list);
    crossingCount_ += list.size();
    probes_.push_back({i, crossings_.size(), list.size()});
    crossings_.insert(crossings_.end(), list.begin(), list.end());
  }
}

void ConeCylinderBuild::SortCrossings(std::vector<Point3>& list) const {
  ExchangeSort(list, [this](Point3 p) { return std::fabs(endPlane_.Distance(p)); });
}

// The probe list begins after its first gap, so that a face that covers
// part of the turn starts at one side of it. False when too little was
// found to make anything.
bool ConeCylinderBuild::OrderProbes() {
  bool gap = false;
  for (std::size_t k = 0; k + 1 < probes_.size(); ++k)
    if (probes_[k + 1].Step - probes_[k].Step >= kGapSteps) {
      std::rotate(probes_.begin(), probes_.begin() + static_cast<std::ptrdiff_t>(k + 1), probes_.end());
      gap = true;
      break;
    }
  // Probes all round, the last one back at the first: the face covers the
  // whole turn.
  wholeTurn_ = !gap && !probes_.empty() && probes_.front().Step + kProbes - probes_.back().Step < kGapSteps;
  return probes_.size() >= 2 && crossingCount_ >= 2;
}

// The first and the last meridian of a face that covers part of the turn
// are moved onto the straight boundary edges nearest to their ends. Those
// of a face that covers the whole turn are one meridian, which stays: its
// seam lies wherever it lies, and moving both ends onto it would fold the
// strips between them back over each other.
void ConeCylinderBuild::CorrectEndMeridians() {
  if (wholeTurn_) return;
  const std::span<Point3> firstList = Crossings(probes_.front());
  const std::span<Point3> lastList = Crossings(probes_.back());
  const Point3 f1 = firstList.front(), f2 = firstList.back();
  const Point3 g1 = lastList.front(), g2 = lastList.back();
  const std::span<const Point3> middle = Crossings(probes_[(probes_.size() - 1) / 2]);
  const Point3 mid = Mid(middle.front(), middle.back());
  const Point3 axMid = Mid(end1_, end2_);
  const auto facing = [&](Point3 p, Point3 q) {
    const Plane3 plane{p, q, axMid};
    return plane.Distance(mid) > 0 ? plane : Plane3{axMid, q, p};
  };
  const Plane3 t = facing(f1, f2), u = facing(g1, g2);
  std::array<Point3, 4> k{f1, f2, g1, g2};
  const std::array<Point3, 4> target{f1, f2, g1, g2};
  std::array<double, 4> best{NoValue, NoValue, NoValue, NoValue};
  for (std::int32_t i = first_; i <= last_; ++i) {
    const Point3 v = Vertex(i);
    if (!(t.Distance(v) <= 0 || u.Distance(v) <= 0)) continue;
    for (std::size_t c = 0; c < 4; ++c) {
      const double d = Dist(v, target[c]);
      if (d < best[c]) best[c] = d, k[c] = v;
    }
  }
  const auto move = [](std::span<Point3> list, Point3 from, Point3 k1, Point3 k2, Point3 e1, Point3 e2) {
    if (!((Dist(e1, k1) > kNear || Dist(e2, k2) > kNear) && Dist(k2, k1) > kNear)) return;
    const Point3 along = Scale(k2 - k1, 1.0 / Dist(k2, k1));
    for (Point3& p : list) p = Add(k1, Scale(along, Dist(from, p)));
  };
  move(firstList, f1, k[0], k[1], f1, f2);
  move(lastList, g1, k[2], k[3], g1, g2);
}

void ConeCylinderBuild::FindOrientation() {
  const std::size_t count = probes_.size();
  for (std::size_t s = (count - 1) / 2; s + 1 < count; ++s) {
    const std::span<const Point3> p = Crossings(probes_[s]), q = Crossings(probes_[s + 1]);
    if (p.size() < 2 || q.size() < 2) continue;
    if (Dist(p.front(), p.back()) < kOrientationSpan || Dist(q.front(), q.back()) < kOrientationSpan) continue;
    if (kernel::PointLineDistance3D(p.front(), p.back(), q.front()) <= kNear &&
        kernel::PointLineDistance3D(p.front(), p.back(), q.back()) <= kNear)
      continue;
    const Point3 m = Mid(q.front(), q.back());
    const auto n = kernel::NormalOfThreePoints(p.front(), p.back(), m);
    if (!n) continue;
    const double outward = AxisDistance(Add(m, Scale(*n, kNear))), here = AxisDistance(m);
    orientation_ = outward > here ? 1 : outward < here ? -1 : 0;
    if (sameSenseF_) orientation_ = -orientation_;
    return;
  }
}

void ConeCylinderBuild::AddPolygonPoint(Point3 p) {
  if (!Finite(p)) {
    ++model_.LoadReport.ValuesSkipped;
    return;
  }
  if (!polygon_.empty() && Dist(polygon_.back(), p) < kNear) return;
  polygon_.push_back(p);
}

bool ConeCylinderBuild::StripNormal(const std::vector<Point3>& a, const std::vector<Point3>& b) {
  if (a.size() < 2 || b.size() < 2) return false;
  std::array<Point3, 3> t;
  std::size_t taken = 0;
  for (Point3 p : {a.front(), a.back(), b.back(), b.front()}) {
    if (taken == 3) break;
    if (taken > 0 && Dist(t[taken - 1], p) < kNear) continue;
    t[taken++] = p;
  }
  if (taken < 3) return false;
  const auto n = sameSenseT_ ? kernel::NormalOfThreePoints(t[0], t[1], t[2])
                             : kernel::NormalOfThreePoints(t[2], t[1], t[0]);
  if (!n) return false;
  normal_ = *n;
  return true;
}

void ConeCylinderBuild::EmitFacePolygon(const std::vector<Point3>& a, const std::vector<Point3>& b) {
  const Point3 m = Dist(a.front(), a.back()) > kNear ? Mid(a.front(), a.back()) : Mid(b.front(), b.back());
  double sign = AxisDistance(Add(m, normal_)) < AxisDistance(m) ? -1 : 1;
  if (sameSenseF_) sign = -sign;
  if (polygon_.size() >= 3) {
    if (model_.AppendFaceTriangle()) {
      auto& out = model_.FaceTriangles[model_.FaceTriangleCount];
      out.Normal = ToPoint(Scale(normal_, sign));
      out.FaceIndex = model_.FaceCount + 1;
      out.Points.clear();
      for (Point3 p : polygon_) out.Points.push_back(ToPoint(p));
      out.PointHigh = static_cast<std::int32_t>(polygon_.size()) - 1;
    } else {
      step_.NoteStoreFull("FaceTriangles");
    }
  }
  polygon_.clear();
}

void ConeCylinderBuild::EmitStripQuad(const std::vector<Point3>& a, const std::vector<Point3>& b) {
  auto& q = w_.FacetCorners;
  if (orientation_ == 1)
    q = {ToPoint(a[0]), ToPoint(a[1]), ToPoint(b[1]), ToPoint(b[0])};
  else if (orientation_ == -1)
    q = {ToPoint(b[0]), ToPoint(b[1]), ToPoint(a[1]), ToPoint(a[0])};
  else
    return;
  step_.AddFacetFromCorners();
}

// One strip between rail a (the previous meridian) and rail b; false when
// it has no normal and the previous meridian stays rail a.
bool ConeCylinderBuild::StitchStrip(std::vector<Point3>& a, std::vector<Point3>& b) {
  const Point3 da = Direction(a.front(), a.back()), db = Direction(b.front(), b.back());
  const auto i1 = kernel::IntersectLinePlane(endPlane_.p1, endPlane_.p2, endPlane_.p3, a.front(), a.back());
  const auto i2 = kernel::IntersectLinePlane(endPlane_.p1, endPlane_.p2, endPlane_.p3, b.front(), b.back());
  if (!i1 || !i2) return false;
  if (!StripNormal(a, b)) return false;
  const auto ha = [&](std::size_t i) { return Dist(a[i], *i1); };
  const auto hb = [&](std::size_t i) { return Dist(b[i], *i2); };
  const auto polygon = [&](std::initializer_list<Point3> points) {
    for (Point3 p : points) AddPolygonPoint(p);
    EmitFacePolygon(a, b);
  };
  // Rail x has an interval that rail y lacks: one polygon over x's first
  // four points, its gap closed at the middle M between x and y's line.
  const auto bridge = [&](std::vector<Point3>& x, Point3 ix, std::vector<Point3>& y, Point3 iy, Point3 dy) {
    const Point3 mx = Mid(x[1], x[2]);
    const Point3 m = Mid(mx, Add(iy, Scale(dy, Dist(mx, ix))));
    polygon({x[0], x[1], m, x[2], x[3], y[1], y[0], x[0]});
    DropLeadingPoints(x, 4);
    DropLeadingPoints(y, 2);
  };
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    if (a.size() < 2 || b.size() < 2) break;
    if (a.size() == 2 && b.size() == 2) {
      if (Dist(a[0], b[0]) < kNear) {
        polygon({a[0], a[1], b[1], a[0]});
        break;
      }
      if (Dist(a[1], b[1]) < kNear) {
        polygon({a[0], a[1], b[0], a[0]});
        break;
      }
    }
    if (b.size() >= 4 && hb(2) < ha(0)) {
      DropLeadingPoints(b, 2);
      b[0] = Add(*i2, Scale(db, ha(0)));
    }
    if (a.size() >= 4 && a.size() > b.size() && b.size() >= 2 && hb(1) > ha(2)) {
      bridge(a, *i1, b, *i2, db);
      continue;
    }
    if (b.size() >= 4 && b.size() > a.size() && a.size() >= 2 && hb(2) < ha(1)) {
      bridge(b, *i2, a, *i1, da);
      continue;
    }
    EmitStripQuad(a, b);
    DropLeadingPoints(a, 2);
    DropLeadingPoints(b, 2);
  }
  return true;
}

void ConeCylinderBuild::StitchStrips() {
  // Filled anew for every probe; declared once so that their room is kept.
  std::vector<Point3> a, kept, railA, railB;
  for (const Probe& probe : probes_) {
    kept.clear();
    for (Point3 p : Crossings(probe))
      if (kept.empty() || Dist(kept.back(), p) >= kNear) kept.push_back(p);
    if (kept.size() < 2) continue;
    SortCrossings(kept);
    if (a.empty()) {
      a = kept;
      continue;
    }
    railA = a, railB = kept;
    if (!StitchStrip(railA, railB)) continue;
    a = kept;
  }
}

bool ConeCylinderBuild::Run(std::array<double, 11>* values) {
  AddConeTip();
  TakeBoundary();
  if (!FindStretchAndRadii()) return false;
  ProbeMeridians();
  if (!OrderProbes()) return true;
  CorrectEndMeridians();
  FindOrientation();
  StitchStrips();
  if (values) {
    auto& v = *values;
    v[1] = length_, v[3] = r1_, v[4] = r2_;
    v[5] = end1_.x, v[6] = end1_.y, v[7] = end1_.z;
    v[8] = end2_.x, v[9] = end2_.y, v[10] = end2_.z;
  }
  return true;
}

}  // namespace

bool TFormaStep::TessellateConeOrCylinder() { return BuildCurrentFace<ConeCylinderBuild>(*this, *FormaModel); }
