// Which part of a sphere a face's loops bound, decided the same way for
// every loop: a point lies on the face when it lies on the left of each
// loop, and it lies on a loop's left when the north pole does and the
// meridian from the point up to the pole crosses the loop an even number
// of times (or the pole does not and the count is odd). Whether the pole
// lies on a loop's left follows from the loop alone: a loop that goes
// round the axis has the pole on its left when it goes round the way the
// turn grows; one that does not, when it encloses its inside clockwise. A
// pole on the boundary is its own segment of the loop along the parameters'
// edge, so loops through a pole are no exception, and the seam walked
// there and back crosses no meridian.
#include "step/step_sphere_cover.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace step_sphere {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double kTurn = 2 * pi;
// Turns this close are one: a segment at a whole turn runs along the seam,
// a loop this short of a whole turn wide spans one.
constexpr double kTurnSlack = 1e-9;
// Shares of a size below which a difference is rounding's: of a cell's
// height between two heights in it, of its width between a piece and its
// middle meridian, and of a loop's perimeter squared for the area it
// encloses.
constexpr double kShareSlack = 1e-9;
// The shares of a band's height at which the pieces crossing it are put in
// order against the cell's middle meridian. Not a half: a piece from
// corner to corner, or one symmetric about the cell's middle, meets the
// middle meridian there, and simple shares like a third or a quarter are
// where grid lines and boundary points often fall. The golden section
// (2 − φ = φ⁻², rounded to six places) lies farthest from every simple
// share, so a piece meets the meridian there only by chance; then its
// mirror φ − 1, and φ⁻³ and its mirror, when one does.
constexpr double kBandShares[] = {0.381966, 0.618034, 0.236068, 0.763932};

using step_curves::Cross;
using step_curves::Dot;
using step_curves::Length;

P3 Lerp(P3 a, P3 b, double t) { return a + t * (b - a); }

// The part of the segment A→B inside the rectangle, as parameters T0 < T1
// along it; false when it has none.
bool Clip(double au, double av, double bu, double bv, double u0, double u1, double v0, double v1, double& t0,
          double& t1) {
  t0 = 0, t1 = 1;
  const double du = bu - au, dv = bv - av;
  // p·t <= q on each side.
  const auto side = [&](double p, double q) {
    if (p == 0) return q >= 0;
    const double r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
    return true;
  };
  return side(-du, au - u0) && side(du, u1 - au) && side(-dv, av - v0) && side(dv, v1 - av) && t1 > t0;
}

// The signed turn from direction A to direction B.
double Turn(double au, double av, double bu, double bv) { return std::atan2(au * bv - av * bu, au * bu + av * bv); }

// The whole turns K0..K1 that may move the span Lo..Hi of turns to meet
// From..To, one more either way.
std::pair<int, int> Shifts(double lo, double hi, double from, double to) {
  return {static_cast<int>(std::ceil((from - hi) / kTurn)) - 1, static_cast<int>(std::floor((to - lo) / kTurn)) + 1};
}

}  // namespace

P3 Along(const Segment& s, double t, const SpherePoint& at) {
  return s.onSphere ? at(s.au + t * (s.bu - s.au), s.av + t * (s.bv - s.av)) : Lerp(s.pa, s.pb, t);
}

std::vector<RimPoint> Continuous(std::vector<RimPoint> points) {
  for (std::size_t k = 1; k < points.size(); ++k)
    points[k].u += kTurn * std::nearbyint((points[k - 1].u - points[k].u) / kTurn);
  return points;
}

int TurnsOf(const std::vector<RimPoint>& points) {
  if (points.empty()) return 0;
  return static_cast<int>(std::nearbyint((points.back().u - points.front().u) / kTurn));
}

std::vector<Segment> SegmentsOf(const std::vector<RimPoint>& points, int turns, int index) {
  std::vector<Segment> segments;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const RimPoint& a = points[k];
    RimPoint b = k + 1 < points.size() ? points[k + 1] : points.front();
    if (k + 1 == points.size()) b.u += turns * kTurn;
    if (a.u == b.u && a.v == b.v) continue;
    segments.push_back({a.u, a.v, b.u, b.v, a.p, b.p, index, a.edge == b.edge ? a.edge : -1});
  }
  return segments;
}

bool NorthLeft(const std::vector<Segment>& loop, int turns) {
  if (turns != 0) return turns > 0;
  double area = 0, perimeter = 0;
  for (const Segment& s : loop) {
    area += (s.au * s.bv - s.bu * s.av) / 2;
    perimeter += std::hypot(s.bu - s.au, s.bv - s.av);
  }
  return !(area > kShareSlack * perimeter * perimeter);
}

std::vector<Segment> WithBulges(std::vector<Segment> loop) {
  // Only the turns between two segments of one edge tell the curve's bend;
  // so do none next to a pole or to a segment of no length in space.
  const std::size_t n = loop.size();
  const auto regular = [](const Segment& s) {
    return Length(s.pb - s.pa) > 0 && std::fabs(s.av) < pi / 2 && std::fabs(s.bv) < pi / 2;
  };
  std::vector<double> turnAt(n);
  std::vector<char> known(n);
  for (std::size_t k = 0; k < n; ++k) {
    const Segment& a = loop[(k + n - 1) % n];
    const Segment& b = loop[k];
    known[k] = regular(a) && regular(b) && a.edge >= 0 && a.edge == b.edge;
    if (known[k]) turnAt[k] = Turn(a.bu - a.au, a.bv - a.av, b.bu - b.au, b.bv - b.av);
  }
  // A circle's arc bulges past its chord by a quarter of the chord's length
  // times the turn it makes; allowed twice that, as the turn at each end is
  // only the neighbours' and at most an eighth of a turn.
  for (std::size_t k = 0; k < n; ++k) {
    Segment& s = loop[k];
    const std::size_t next = (k + 1) % n;
    if (!regular(s) || !(known[k] || known[next])) continue;
    const double turn = known[k] && known[next] ? (turnAt[k] + turnAt[next]) / 2
                        : known[k]              ? turnAt[k]
                                                : turnAt[next];
    s.bulge = std::hypot(s.bu - s.au, s.bv - s.av) * std::min(pi / 4, std::max(0.0, -turn)) / 4;
    s.onSphere = known[k] && known[next] && turnAt[k] >= 0 && turnAt[next] >= 0;
  }
  return loop;
}

std::vector<char> SeamWalkedTwice(const std::vector<Segment>& segments) {
  struct SeamRun {
    double lo, hi;
    std::size_t segment;
  };
  std::vector<SeamRun> up, down;
  for (std::size_t k = 0; k < segments.size(); ++k) {
    const Segment& s = segments[k];
    if (s.au != s.bu || std::fabs(std::remainder(s.au, kTurn)) > kTurnSlack) continue;
    (s.bv > s.av ? up : down).push_back({std::min(s.av, s.bv), std::max(s.av, s.bv), k});
  }
  std::vector<char> twice(segments.size());
  // A run overlaps one of the others when one of those starting below its
  // top reaches above its bottom.
  const auto markOverlapping = [&twice](const std::vector<SeamRun>& these, std::vector<SeamRun> others) {
    std::sort(others.begin(), others.end(), [](const SeamRun& a, const SeamRun& b) { return a.lo < b.lo; });
    std::vector<double> highest(others.size());
    for (std::size_t k = 0; k < others.size(); ++k)
      highest[k] = std::max(others[k].hi, k > 0 ? highest[k - 1] : -1e300);
    for (const SeamRun& a : these) {
      const auto below =
          std::partition_point(others.begin(), others.end(), [&](const SeamRun& o) { return o.lo < a.hi; });
      const std::size_t count = static_cast<std::size_t>(below - others.begin());
      if (count > 0 && highest[count - 1] > a.lo) twice[a.segment] = 1;
    }
  };
  markOverlapping(up, down);
  markOverlapping(down, up);
  return twice;
}

Box FaceBox(const std::vector<Loop>& loops) {
  Box box{0, kTurn, -pi / 2, pi / 2};
  if (loops.empty()) return box;
  bool northIn = true, southIn = true;
  const Loop* outer = nullptr;
  for (const Loop& l : loops) {
    northIn = northIn && l.northLeft;
    southIn = southIn && (l.turns != 0 ? !l.northLeft : l.northLeft);
    if (!outer && l.turns == 0 && !l.northLeft) outer = &l;
  }
  if (outer) {
    if (outer->uMax - outer->uMin < kTurn - kTurnSlack) box.u0 = outer->uMin, box.u1 = outer->uMax;
    box.v0 = outer->vMin, box.v1 = outer->vMax;
    return box;
  }
  double vMin = 1e300, vMax = -1e300;
  for (const Loop& l : loops) vMin = std::min(vMin, l.vMin), vMax = std::max(vMax, l.vMax);
  if (!southIn) box.v0 = std::max(box.v0, vMin);
  if (!northIn) box.v1 = std::min(box.v1, vMax);
  return box;
}

bool Meridian::OnFace(double v) const {
  const auto below =
      std::partition_point(crossings.begin(), crossings.end(), [v](const Crossing& c) { return c.v > v; });
  return (below == crossings.begin() ? wrongAtTop : std::prev(below)->wrongBelow) == 0;
}

std::vector<Meridian> MeridianCrossings(const std::vector<Segment>& segments, const std::vector<Loop>& loops,
                                        const std::vector<double>& middles) {
  int wrongAtTop = 0;
  for (const Loop& l : loops) wrongAtTop += l.northLeft ? 0 : 1;
  std::vector<Meridian> meridians(middles.size(), Meridian{{}, wrongAtTop});
  if (middles.empty()) return meridians;
  // The heights where each meridian crosses a loop, and which loop.
  std::vector<std::vector<std::pair<double, int>>> crossed(middles.size());
  for (const Segment& s : segments) {
    const double lo = std::min(s.au, s.bu), hi = std::max(s.au, s.bu);
    if (!(hi > lo)) continue;
    const auto [k0, k1] = Shifts(lo, hi, middles.front(), middles.back());
    for (int k = k0; k <= k1; ++k) {
      const double shift = k * kTurn;
      const auto from = std::lower_bound(middles.begin(), middles.end(), lo + shift);
      const auto to = std::lower_bound(middles.begin(), middles.end(), hi + shift);
      for (auto x = from; x < to; ++x) {
        const double t = (*x - shift - s.au) / (s.bu - s.au);
        crossed[static_cast<std::size_t>(x - middles.begin())].push_back({s.av + t * (s.bv - s.av), s.loop});
      }
    }
  }
  // Going down, each crossing puts the points below on the other side of
  // its loop.
  std::vector<char> left(loops.size());
  for (std::size_t m = 0; m < middles.size(); ++m) {
    auto& line = crossed[m];
    std::sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t l = 0; l < loops.size(); ++l) left[l] = loops[l].northLeft;
    int wrong = wrongAtTop;
    for (const auto& [v, loop] : line) {
      wrong += left[static_cast<std::size_t>(loop)] ? 1 : -1;
      left[static_cast<std::size_t>(loop)] ^= 1;
      meridians[m].crossings.push_back({v, wrong});
    }
  }
  return meridians;
}

std::vector<std::vector<Touch>> CellSegments(const std::vector<Segment>& segments, const std::vector<double>& us,
                                             const std::vector<double>& vs) {
  if (us.size() < 2 || vs.size() < 2) return {};
  const std::size_t nu = us.size() - 1, nv = vs.size() - 1;
  std::vector<std::vector<Touch>> cells(nu * nv);
  for (std::size_t n = 0; n < segments.size(); ++n) {
    const Segment& s = segments[n];
    if (s.seamTwice) continue;
    const double lo = std::min(s.au, s.bu), hi = std::max(s.au, s.bu);
    const double vlo = std::min(s.av, s.bv), vhi = std::max(s.av, s.bv);
    if (vhi < vs.front() || vlo > vs.back()) continue;
    const std::size_t j0 = static_cast<std::size_t>(std::lower_bound(vs.begin() + 1, vs.end(), vlo) - (vs.begin() + 1));
    const std::size_t j1 =
        std::min(nv - 1, static_cast<std::size_t>(std::upper_bound(vs.begin(), vs.end() - 1, vhi) - vs.begin()) - 1);
    const auto [k0, k1] = Shifts(lo, hi, us.front(), us.back());
    for (int k = k0; k <= k1; ++k) {
      const double shift = k * kTurn;
      if (hi + shift < us.front() || lo + shift > us.back()) continue;
      const std::size_t i0 =
          static_cast<std::size_t>(std::lower_bound(us.begin() + 1, us.end(), lo + shift) - (us.begin() + 1));
      const std::size_t i1 = std::min(
          nu - 1, static_cast<std::size_t>(std::upper_bound(us.begin(), us.end() - 1, hi + shift) - us.begin()) - 1);
      for (std::size_t i = i0; i <= i1; ++i)
        for (std::size_t j = j0; j <= j1; ++j) cells[i * nv + j].push_back({n, k});
    }
  }
  return cells;
}

P3 CornerOnFace(double u, double v, P3 p, const std::vector<Segment>& segments,
                const std::array<const std::vector<Touch>*, 4>& near) {
  double nearest = 1e300;
  for (const std::vector<Touch>* touching : near) {
    if (!touching) continue;
    for (const auto& [n, k] : *touching) {
      const Segment& s = segments[n];
      if (!(s.bulge > 0)) continue;
      const double du = s.bu - s.au, dv = s.bv - s.av, wu = u - (s.au + k * kTurn), wv = v - s.av;
      const double length2 = du * du + dv * dv;
      const double t = (wu * du + wv * dv) / length2;
      const double off = (du * wv - dv * wu) / std::sqrt(length2);
      if (t < 0 || t > 1 || off < 0 || off > s.bulge || off >= nearest) continue;
      nearest = off;
      p = Lerp(s.pa, s.pb, t);
    }
  }
  return p;
}

CellKind KindOf(const Cell& cell, const std::vector<Touch>& touching, const Meridian& middle) {
  if (!touching.empty()) return CellKind::cut;
  return middle.OnFace((cell.va + cell.vb) / 2) ? CellKind::whole : CellKind::off;
}

CellPieces PiecesIn(const Cell& cell, const std::vector<Touch>& touching, const std::vector<Segment>& segments) {
  const double tolerance = (cell.vb - cell.va) * kShareSlack;
  CellPieces in{{}, {cell.va, cell.vb}};
  for (const auto& [n, k] : touching) {
    const Segment& s = segments[n];
    const double shift = k * kTurn;
    double t0 = 0, t1 = 0;
    if (!Clip(s.au + shift, s.av, s.bu + shift, s.bv, cell.ua, cell.ub, cell.va, cell.vb, t0, t1)) continue;
    const double h0 = s.av + t0 * (s.bv - s.av), h1 = s.av + t1 * (s.bv - s.av);
    in.pieces.push_back({n, shift, t0, t1, std::min(h0, h1), std::max(h0, h1)});
    for (const double h : {h0, h1})
      if (h > cell.va + tolerance && h < cell.vb - tolerance) in.heights.push_back(h);
  }
  auto& heights = in.heights;
  std::sort(heights.begin(), heights.end());
  heights.erase(std::unique(heights.begin(), heights.end(), [&](double a, double b) { return b - a <= tolerance; }),
                heights.end());
  heights.back() = cell.vb;
  return in;
}

std::vector<Mark> SideMarks(double x, const Cell& cell, P3 low, P3 high, const std::vector<Touch>& touching,
                            const std::vector<Segment>& segments, const SpherePoint& at) {
  std::vector<Mark> marks{{cell.va, low}, {cell.vb, high}};
  for (const auto& [n, k] : touching) {
    const Segment& s = segments[n];
    const double au = s.au + k * kTurn, bu = s.bu + k * kTurn;
    if (au == bu) {
      if (au != x) continue;
      if (s.av >= cell.va && s.av <= cell.vb) marks.push_back({s.av, Along(s, 0, at)});
      if (s.bv >= cell.va && s.bv <= cell.vb) marks.push_back({s.bv, Along(s, 1, at)});
    } else if ((au - x) * (bu - x) <= 0) {
      const double t = (x - au) / (bu - au);
      const double h = s.av + t * (s.bv - s.av);
      if (h >= cell.va && h <= cell.vb) marks.push_back({h, Along(s, t, at)});
    }
  }
  std::stable_sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.v < b.v; });
  return marks;
}

P3 OnSide(const std::vector<Mark>& marks, double h) {
  const auto above = std::lower_bound(marks.begin(), marks.end(), h, [](const Mark& m, double x) { return m.v < x; });
  if (above == marks.begin()) return marks.front().p;
  if (above == marks.end()) return marks.back().p;
  const auto below = std::prev(above);
  const double span = above->v - below->v;
  return span > 0 ? Lerp(below->p, above->p, (h - below->v) / span) : above->p;
}

double BandShare(const std::vector<Across>& across, const Cell& cell) {
  const double um = (cell.ua + cell.ub) / 2;
  double f = 0;
  for (const double tried : kBandShares) {
    f = tried;
    if (std::none_of(across.begin(), across.end(), [&](const Across& a) {
          return std::fabs(a.At(f) - um) <= kShareSlack * (cell.ub - cell.ua);
        }))
      break;
  }
  return f;
}

std::vector<std::array<P3, 3>> CutCellTriangles(const Cell& cell, const std::vector<Touch>& touching,
                                                const std::vector<Segment>& segments, const std::array<P3, 4>& corners,
                                                const Meridian& middle, const SpherePoint& at) {
  const auto& [lowLeftCorner, lowRightCorner, highRightCorner, highLeftCorner] = corners;
  CellPieces in = PiecesIn(cell, touching, segments);
  const std::vector<Mark> leftSide = SideMarks(cell.ua, cell, lowLeftCorner, highLeftCorner, touching, segments, at);
  const std::vector<Mark> rightSide =
      SideMarks(cell.ub, cell, lowRightCorner, highRightCorner, touching, segments, at);
  const double um = (cell.ua + cell.ub) / 2;
  const double tolerance = (cell.vb - cell.va) * kShareSlack;

  // Band by band between the heights where the boundary turns, the pieces
  // cross the band whole, without crossing each other: the stretches
  // between them lie on the face in turn, as the stretch through the
  // cell's middle meridian does. That is looked at off the band's middle
  // height, where a piece from one side of the cell to the other passes
  // the middle meridian.
  std::vector<std::array<P3, 3>> triangles;
  std::vector<Across> across;
  // The pieces by their lower end, and those reaching into the band going
  // up: a piece leaves them for good once a band starts above it.
  std::vector<Piece>& pieces = in.pieces;
  std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.vlo < b.vlo; });
  std::vector<const Piece*> reaching;
  std::size_t nextPiece = 0;
  const std::vector<double>& heights = in.heights;
  for (std::size_t b = 0; b + 1 < heights.size(); ++b) {
    const double s0 = heights[b], s1 = heights[b + 1];
    if (!(s1 - s0 > tolerance)) continue;
    for (; nextPiece < pieces.size() && pieces[nextPiece].vlo <= s0 + tolerance; ++nextPiece)
      if (pieces[nextPiece].vhi - pieces[nextPiece].vlo > tolerance) reaching.push_back(&pieces[nextPiece]);
    std::erase_if(reaching, [&](const Piece* p) { return p->vhi < s1 - tolerance; });
    across.clear();
    for (const Piece* piece : reaching) {
      const Piece& p = *piece;
      const Segment& s = segments[p.segment];
      const auto point = [&](double h, double& u, P3& q) {
        const double t = std::clamp((h - s.av) / (s.bv - s.av), p.t0, p.t1);
        u = std::clamp(s.au + p.shift + t * (s.bu - s.au), cell.ua, cell.ub);
        q = Along(s, t, at);
      };
      Across a;
      point(s0, a.uLow, a.low);
      point(s1, a.uHigh, a.high);
      across.push_back(a);
    }
    const double f = BandShare(across, cell);
    std::sort(across.begin(), across.end(), [f](const Across& a, const Across& b) { return a.At(f) < b.At(f); });
    const std::size_t before = static_cast<std::size_t>(
        std::partition_point(across.begin(), across.end(), [&](const Across& a) { return a.At(f) < um; }) -
        across.begin());
    const bool middleOn = middle.OnFace(s0 + f * (s1 - s0));
    for (std::size_t m = 0; m <= across.size(); ++m) {
      if (middleOn != ((m + before) % 2 == 0)) continue;
      const P3 lowLeft = m == 0 ? OnSide(leftSide, s0) : across[m - 1].low;
      const P3 highLeft = m == 0 ? OnSide(leftSide, s1) : across[m - 1].high;
      const P3 lowRight = m == across.size() ? OnSide(rightSide, s0) : across[m].low;
      const P3 highRight = m == across.size() ? OnSide(rightSide, s1) : across[m].high;
      triangles.push_back({lowLeft, lowRight, highRight});
      triangles.push_back({lowLeft, highRight, highLeft});
    }
  }
  return triangles;
}

std::optional<std::array<P3, 4>> OutwardFacet(P3 a, P3 b, P3 c, P3 centre) {
  const P3 normal = Cross(b - a, c - a);
  if (!(Length(normal) > 0)) return std::nullopt;
  if (Dot(normal, (1.0 / 3) * (a + b + c) - centre) < 0) std::swap(b, c);
  return std::array{a, b, c, c};
}

SphereCover::SphereCover(std::vector<std::vector<RimPoint>> Rims) {
  for (auto& rim : Rims) {
    const std::vector<RimPoint> points = Continuous(std::move(rim));
    if (points.size() < 3) continue;
    Loop loop;
    loop.turns = TurnsOf(points);
    std::vector<Segment> segments = SegmentsOf(points, loop.turns, static_cast<int>(loops_.size()));
    if (segments.size() < 2) continue;
    loop.northLeft = NorthLeft(segments, loop.turns);
    loop.uMin = loop.vMin = 1e300, loop.uMax = loop.vMax = -1e300;
    for (const RimPoint& p : points) {
      loop.uMin = std::min(loop.uMin, p.u), loop.uMax = std::max(loop.uMax, p.u);
      loop.vMin = std::min(loop.vMin, p.v), loop.vMax = std::max(loop.vMax, p.v);
    }
    segments = WithBulges(std::move(segments));
    segments_.insert(segments_.end(), segments.begin(), segments.end());
    loops_.push_back(loop);
  }
  const std::vector<char> twice = SeamWalkedTwice(segments_);
  for (std::size_t k = 0; k < segments_.size(); ++k) segments_[k].seamTwice = twice[k];
  const Box box = FaceBox(loops_);
  U0 = box.u0, U1 = box.u1, V0 = box.v0, V1 = box.v1;
}

bool SphereCover::Cover(const std::vector<double>& Us, const std::vector<double>& Vs, const SpherePoint& At,
                        const std::function<void(const std::array<P3, 4>&)>& Emit,
                        const std::function<bool()>& Tick) const {
  if (Us.size() < 2 || Vs.size() < 2) return true;
  const std::size_t nu = Us.size() - 1, nv = Vs.size() - 1;
  std::vector<double> middles(nu);
  for (std::size_t i = 0; i < nu; ++i) middles[i] = (Us[i] + Us[i + 1]) / 2;
  const std::vector<Meridian> meridians = MeridianCrossings(segments_, loops_, middles);
  const std::vector<std::vector<Touch>> cells = CellSegments(segments_, Us, Vs);

  // The grid's corners, each placed once when a facet first needs it.
  std::vector<std::optional<P3>> corners((nu + 1) * (nv + 1));
  const auto cornerAt = [&](std::size_t i, std::size_t j) -> P3 {
    std::optional<P3>& corner = corners[i * (nv + 1) + j];
    if (!corner) {
      const auto cell = [&](std::size_t ci, std::size_t cj) {
        return ci < nu && cj < nv ? &cells[ci * nv + cj] : nullptr;
      };
      // The line before the first wraps round to past every cell: none.
      corner = CornerOnFace(Us[i], Vs[j], At(Us[i], Vs[j]), segments_,
                            {cell(i - 1, j - 1), cell(i - 1, j), cell(i, j - 1), cell(i, j)});
    }
    return *corner;
  };

  // A cut cell's facets are triangles, each turned to look out of the
  // sphere: a sliver along the boundary has a direction of its own that
  // rounding decides.
  const P3 centre = 0.5 * (At(0, 0) + At(pi, 0));
  for (std::size_t i = 0; i < nu; ++i) {
    if (!Tick()) return false;
    for (std::size_t j = 0; j < nv; ++j) {
      const Cell cell{Us[i], Us[i + 1], Vs[j], Vs[j + 1]};
      const std::vector<Touch>& touching = cells[i * nv + j];
      switch (KindOf(cell, touching, meridians[i])) {
        case CellKind::off:
          break;
        case CellKind::whole:
          Emit({cornerAt(i, j), cornerAt(i + 1, j), cornerAt(i + 1, j + 1), cornerAt(i, j + 1)});
          break;
        case CellKind::cut:
          for (const auto& [a, b, c] :
               CutCellTriangles(cell, touching, segments_,
                                {cornerAt(i, j), cornerAt(i + 1, j), cornerAt(i + 1, j + 1), cornerAt(i, j + 1)},
                                meridians[i], At))
            if (const auto facet = OutwardFacet(a, b, c, centre)) Emit(*facet);
          break;
      }
    }
  }
  return true;
}

}  // namespace step_sphere
