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

}  // namespace

SphereCover::SphereCover(std::vector<std::vector<RimPoint>> Loops) {
  std::vector<int> edges;  // of each segment; -1 between two edges
  for (auto& points : Loops) {
    // The turn made continuous along the loop.
    for (std::size_t k = 1; k < points.size(); ++k)
      points[k].u += kTurn * std::nearbyint((points[k - 1].u - points[k].u) / kTurn);
    if (points.size() < 3) continue;
    Loop loop;
    loop.turns = static_cast<int>(std::nearbyint((points.back().u - points.front().u) / kTurn));
    const int index = static_cast<int>(loops_.size());
    const std::size_t first = segments_.size();
    double area = 0, perimeter = 0;
    for (std::size_t k = 0; k < points.size(); ++k) {
      const RimPoint& a = points[k];
      RimPoint b = k + 1 < points.size() ? points[k + 1] : points.front();
      // A loop that goes round closes on its first point a turn on.
      if (k + 1 == points.size()) b.u += loop.turns * kTurn;
      if (a.u == b.u && a.v == b.v) continue;
      Segment s{a.u, a.v, b.u, b.v, a.p, b.p, index};
      segments_.push_back(s);
      edges.push_back(a.edge == b.edge ? a.edge : -1);
      area += (a.u * b.v - b.u * a.v) / 2;
      perimeter += std::hypot(b.u - a.u, b.v - a.v);
    }
    if (segments_.size() - first < 2) {
      segments_.resize(first);
      edges.resize(first);
      continue;
    }
    // A loop that encloses nothing (the seam there and back) leaves the
    // whole sphere on its left.
    loop.northLeft = loop.turns != 0 ? loop.turns > 0 : !(area > 1e-9 * perimeter * perimeter);
    loop.uMin = loop.vMin = 1e300, loop.uMax = loop.vMax = -1e300;
    for (const RimPoint& p : points) {
      loop.uMin = std::min(loop.uMin, p.u), loop.uMax = std::max(loop.uMax, p.u);
      loop.vMin = std::min(loop.vMin, p.v), loop.vMax = std::max(loop.vMax, p.v);
    }
    loop.points = std::move(points);

    // How far the curve between two boundary points may lie beyond their
    // chord on the face's side: where the loop turns right, as a circle's
    // arc of the same turn does, twice over. Only the turns between two
    // segments of one edge tell the curve's bend; so do none next to a
    // pole or to a segment of no length in space.
    const std::size_t n = segments_.size() - first;
    const auto regular = [&](const Segment& s) {
      return Length(s.pb - s.pa) > 0 && std::fabs(s.av) < pi / 2 && std::fabs(s.bv) < pi / 2;
    };
    std::vector<double> turnAt(n);
    std::vector<char> known(n);
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t before = first + (k + n - 1) % n;
      const Segment& a = segments_[before];
      const Segment& b = segments_[first + k];
      known[k] = regular(a) && regular(b) && edges[before] >= 0 && edges[before] == edges[first + k];
      if (known[k]) turnAt[k] = Turn(a.bu - a.au, a.bv - a.av, b.bu - b.au, b.bv - b.av);
    }
    for (std::size_t k = 0; k < n; ++k) {
      Segment& s = segments_[first + k];
      const std::size_t next = (k + 1) % n;
      if (!regular(s) || !(known[k] || known[next])) continue;
      const double turn = known[k] && known[next] ? (turnAt[k] + turnAt[next]) / 2
                          : known[k]              ? turnAt[k]
                                                  : turnAt[next];
      s.bulge = std::hypot(s.bu - s.au, s.bv - s.av) * std::min(pi / 4, std::max(0.0, -turn)) / 4;
      s.onSphere = known[k] && known[next] && turnAt[k] >= 0 && turnAt[next] >= 0;
    }
    loops_.push_back(std::move(loop));
  }

  // The seam's segments walked both ways by the face: the face lies on
  // both sides of them.
  struct SeamRun {
    double lo, hi;
    std::size_t segment;
  };
  std::vector<SeamRun> up, down;
  for (std::size_t k = 0; k < segments_.size(); ++k) {
    const Segment& s = segments_[k];
    if (s.au != s.bu || std::fabs(std::remainder(s.au, kTurn)) > 1e-9) continue;
    (s.bv > s.av ? up : down).push_back({std::min(s.av, s.bv), std::max(s.av, s.bv), k});
  }
  const auto markOverlapping = [this](const std::vector<SeamRun>& these, std::vector<SeamRun> others) {
    std::sort(others.begin(), others.end(), [](const SeamRun& a, const SeamRun& b) { return a.lo < b.lo; });
    std::vector<double> highest(others.size());
    for (std::size_t k = 0; k < others.size(); ++k)
      highest[k] = std::max(others[k].hi, k > 0 ? highest[k - 1] : -1e300);
    for (const SeamRun& a : these) {
      const auto below =
          std::partition_point(others.begin(), others.end(), [&](const SeamRun& o) { return o.lo < a.hi; });
      const std::size_t count = static_cast<std::size_t>(below - others.begin());
      if (count > 0 && highest[count - 1] > a.lo) segments_[a.segment].seamTwice = true;
    }
  };
  markOverlapping(up, down);
  markOverlapping(down, up);

  // The box.
  U0 = 0, U1 = kTurn, V0 = -pi / 2, V1 = pi / 2;
  if (loops_.empty()) return;
  bool northIn = true, southIn = true;
  const Loop* outer = nullptr;
  for (const Loop& l : loops_) {
    northIn = northIn && l.northLeft;
    southIn = southIn && (l.turns != 0 ? !l.northLeft : l.northLeft);
    if (!outer && l.turns == 0 && !l.northLeft) outer = &l;
  }
  if (outer) {
    if (outer->uMax - outer->uMin < kTurn - 1e-9) U0 = outer->uMin, U1 = outer->uMax;
    V0 = outer->vMin, V1 = outer->vMax;
    return;
  }
  double vMin = 1e300, vMax = -1e300;
  for (const Loop& l : loops_) vMin = std::min(vMin, l.vMin), vMax = std::max(vMax, l.vMax);
  if (!southIn) V0 = std::max(V0, vMin);
  if (!northIn) V1 = std::min(V1, vMax);
}

P3 SphereCover::Along(const Segment& S, double T, const std::function<P3(double, double)>& At) const {
  return S.onSphere ? At(S.au + T * (S.bu - S.au), S.av + T * (S.bv - S.av)) : Lerp(S.pa, S.pb, T);
}

bool SphereCover::Cover(const std::vector<double>& Us, const std::vector<double>& Vs,
                        const std::function<P3(double, double)>& At,
                        const std::function<void(const std::array<P3, 4>&)>& Emit,
                        const std::function<bool()>& Tick) const {
  CutCells = 0;
  if (Us.size() < 2 || Vs.size() < 2) return true;
  const std::size_t nu = Us.size() - 1, nv = Vs.size() - 1;
  std::vector<double> middles(nu);
  for (std::size_t i = 0; i < nu; ++i) middles[i] = (Us[i] + Us[i + 1]) / 2;
  const auto shifts = [](double lo, double hi, double from, double to) {
    return std::pair{static_cast<int>(std::ceil((from - hi) / kTurn)) - 1,
                     static_cast<int>(std::floor((to - lo) / kTurn)) + 1};
  };

  // Along each cell's middle meridian: the heights where it crosses a
  // loop, from the top down, each with the number of loops the points
  // below it lie on the wrong side of.
  int wrongAtTop = 0;
  for (const Loop& l : loops_) wrongAtTop += l.northLeft ? 0 : 1;
  std::vector<std::vector<std::pair<double, int>>> crossings(nu);
  for (const Segment& s : segments_) {
    const double lo = std::min(s.au, s.bu), hi = std::max(s.au, s.bu);
    if (!(hi > lo)) continue;
    const auto [k0, k1] = shifts(lo, hi, middles.front(), middles.back());
    for (int k = k0; k <= k1; ++k) {
      const double shift = k * kTurn;
      const auto from = std::lower_bound(middles.begin(), middles.end(), lo + shift);
      const auto to = std::lower_bound(middles.begin(), middles.end(), hi + shift);
      for (auto x = from; x < to; ++x) {
        const double t = (*x - shift - s.au) / (s.bu - s.au);
        crossings[static_cast<std::size_t>(x - middles.begin())].push_back({s.av + t * (s.bv - s.av), s.loop});
      }
    }
  }
  std::vector<char> left(loops_.size());
  for (auto& line : crossings) {
    std::sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t l = 0; l < loops_.size(); ++l) left[l] = loops_[l].northLeft;
    int wrong = wrongAtTop;
    for (auto& [v, loop] : line) {
      wrong += left[static_cast<std::size_t>(loop)] ? 1 : -1;
      left[static_cast<std::size_t>(loop)] ^= 1;
      loop = wrong;
    }
  }
  const auto onFace = [&](std::size_t i, double v) {
    const auto& line = crossings[i];
    const auto below = std::partition_point(line.begin(), line.end(), [v](const auto& c) { return c.first > v; });
    return (below == line.begin() ? wrongAtTop : std::prev(below)->second) == 0;
  };

  // The segments that bound the face, by the cells they touch, each with
  // the whole turns that move it there.
  std::vector<std::vector<std::pair<std::size_t, int>>> cells(nu * nv);
  for (std::size_t n = 0; n < segments_.size(); ++n) {
    const Segment& s = segments_[n];
    if (s.seamTwice) continue;
    const double lo = std::min(s.au, s.bu), hi = std::max(s.au, s.bu);
    const double vlo = std::min(s.av, s.bv), vhi = std::max(s.av, s.bv);
    if (vhi < Vs.front() || vlo > Vs.back()) continue;
    const std::size_t j0 = static_cast<std::size_t>(std::lower_bound(Vs.begin() + 1, Vs.end(), vlo) - (Vs.begin() + 1));
    const std::size_t j1 =
        std::min(nv - 1, static_cast<std::size_t>(std::upper_bound(Vs.begin(), Vs.end() - 1, vhi) - Vs.begin()) - 1);
    const auto [k0, k1] = shifts(lo, hi, Us.front(), Us.back());
    for (int k = k0; k <= k1; ++k) {
      const double shift = k * kTurn;
      if (hi + shift < Us.front() || lo + shift > Us.back()) continue;
      const std::size_t i0 =
          static_cast<std::size_t>(std::lower_bound(Us.begin() + 1, Us.end(), lo + shift) - (Us.begin() + 1));
      const std::size_t i1 = std::min(
          nu - 1, static_cast<std::size_t>(std::upper_bound(Us.begin(), Us.end() - 1, hi + shift) - Us.begin()) - 1);
      for (std::size_t i = i0; i <= i1; ++i)
        for (std::size_t j = j0; j <= j1; ++j) cells[i * nv + j].push_back({n, k});
    }
  }

  // The grid's corners on the sphere; one that lies where the boundary's
  // curve bulges past its chord lies off the face, and goes onto the
  // chord.
  std::vector<P3> corner((nu + 1) * (nv + 1));
  std::vector<char> placed((nu + 1) * (nv + 1));
  const auto cornerAt = [&](std::size_t i, std::size_t j) -> P3 {
    const std::size_t c = i * (nv + 1) + j;
    if (placed[c]) return corner[c];
    placed[c] = 1;
    const double u = Us[i], v = Vs[j];
    P3 p = At(u, v);
    double nearest = 1e300;
    for (std::size_t ci = i > 0 ? i - 1 : 0; ci <= std::min(i, nu - 1); ++ci)
      for (std::size_t cj = j > 0 ? j - 1 : 0; cj <= std::min(j, nv - 1); ++cj)
        for (const auto& [n, k] : cells[ci * nv + cj]) {
          const Segment& s = segments_[n];
          if (!(s.bulge > 0)) continue;
          const double du = s.bu - s.au, dv = s.bv - s.av, wu = u - (s.au + k * kTurn), wv = v - s.av;
          const double length2 = du * du + dv * dv;
          const double t = (wu * du + wv * dv) / length2;
          const double off = (du * wv - dv * wu) / std::sqrt(length2);
          if (t < 0 || t > 1 || off < 0 || off > s.bulge || off >= nearest) continue;
          nearest = off;
          p = Lerp(s.pa, s.pb, t);
        }
    corner[c] = p;
    return p;
  };

  // A cut cell's facets are triangles, each turned to look out of the
  // sphere: a sliver along the boundary has a direction of its own that
  // rounding decides.
  const P3 centre = 0.5 * (At(0, 0) + At(pi, 0));
  const auto emitTriangle = [&](P3 a, P3 b, P3 c) {
    const P3 normal = Cross(b - a, c - a);
    if (!(Length(normal) > 0)) return;
    if (Dot(normal, (1.0 / 3) * (a + b + c) - centre) < 0) std::swap(b, c);
    Emit({a, b, c, c});
  };

  for (std::size_t i = 0; i < nu; ++i) {
    if (!Tick()) return false;
    const double ua = Us[i], ub = Us[i + 1], um = middles[i];
    for (std::size_t j = 0; j < nv; ++j) {
      const double va = Vs[j], vb = Vs[j + 1];
      const auto& touching = cells[i * nv + j];
      if (touching.empty()) {
        if (onFace(i, (va + vb) / 2))
          Emit({cornerAt(i, j), cornerAt(i + 1, j), cornerAt(i + 1, j + 1), cornerAt(i, j + 1)});
        continue;
      }
      ++CutCells;
      // The boundary's pieces in the cell.
      struct Piece {
        const Segment* s;
        double shift, t0, t1, vlo, vhi;
      };
      std::vector<Piece> pieces;
      const double tolerance = (vb - va) * 1e-9;
      std::vector<double> heights{va, vb};
      for (const auto& [n, k] : touching) {
        const Segment& s = segments_[n];
        const double shift = k * kTurn;
        double t0 = 0, t1 = 0;
        if (!Clip(s.au + shift, s.av, s.bu + shift, s.bv, ua, ub, va, vb, t0, t1)) continue;
        const double h0 = s.av + t0 * (s.bv - s.av), h1 = s.av + t1 * (s.bv - s.av);
        pieces.push_back({&s, shift, t0, t1, std::min(h0, h1), std::max(h0, h1)});
        for (const double h : {h0, h1})
          if (h > va + tolerance && h < vb - tolerance) heights.push_back(h);
      }
      std::sort(heights.begin(), heights.end());
      heights.erase(std::unique(heights.begin(), heights.end(), [&](double a, double b) { return b - a <= tolerance; }),
                    heights.end());
      heights.back() = vb;

      // The cell's sides: their corners and where the boundary meets them,
      // by height; a point between is taken on the straight line between
      // its neighbours there, so that it lies on the side of a whole
      // neighbouring cell too.
      const auto sideOf = [&](std::size_t edge) {
        const double x = Us[edge];
        std::vector<std::pair<double, P3>> marks{{va, cornerAt(edge, j)}, {vb, cornerAt(edge, j + 1)}};
        for (const auto& [n, k] : touching) {
          const Segment& s = segments_[n];
          const double au = s.au + k * kTurn, bu = s.bu + k * kTurn;
          if (au == bu) {
            if (au != x) continue;
            if (s.av >= va && s.av <= vb) marks.push_back({s.av, Along(s, 0, At)});
            if (s.bv >= va && s.bv <= vb) marks.push_back({s.bv, Along(s, 1, At)});
          } else if ((au - x) * (bu - x) <= 0) {
            const double t = (x - au) / (bu - au);
            const double h = s.av + t * (s.bv - s.av);
            if (h >= va && h <= vb) marks.push_back({h, Along(s, t, At)});
          }
        }
        std::stable_sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return marks;
      };
      const auto leftSide = sideOf(i), rightSide = sideOf(i + 1);
      const auto onSide = [](const std::vector<std::pair<double, P3>>& marks, double h) {
        const auto above =
            std::lower_bound(marks.begin(), marks.end(), h, [](const auto& m, double x) { return m.first < x; });
        if (above == marks.begin()) return marks.front().second;
        if (above == marks.end()) return marks.back().second;
        const auto below = std::prev(above);
        const double span = above->first - below->first;
        return span > 0 ? Lerp(below->second, above->second, (h - below->first) / span) : above->second;
      };

      // Band by band between the heights where the boundary turns, the
      // pieces cross the band whole, without crossing each other: the
      // stretches between them lie on the face in turn, as the stretch
      // through the cell's middle meridian does. That is looked at off the
      // band's middle height, where a piece from one side of the cell to
      // the other passes the middle meridian.
      struct Across {
        double uLow, uHigh;
        P3 low, high;
        double At(double f) const { return uLow + f * (uHigh - uLow); }
      };
      std::vector<Across> across;
      // The pieces by their lower end, and those reaching into the band
      // going up: a piece leaves them for good once a band starts above it.
      std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.vlo < b.vlo; });
      std::vector<const Piece*> reaching;
      std::size_t nextPiece = 0;
      for (std::size_t b = 0; b + 1 < heights.size(); ++b) {
        const double s0 = heights[b], s1 = heights[b + 1];
        if (!(s1 - s0 > tolerance)) continue;
        for (; nextPiece < pieces.size() && pieces[nextPiece].vlo <= s0 + tolerance; ++nextPiece)
          if (pieces[nextPiece].vhi - pieces[nextPiece].vlo > tolerance) reaching.push_back(&pieces[nextPiece]);
        std::erase_if(reaching, [&](const Piece* p) { return p->vhi < s1 - tolerance; });
        across.clear();
        for (const Piece* piece : reaching) {
          const Piece& p = *piece;
          const Segment& s = *p.s;
          const auto at = [&](double h, double& u, P3& q) {
            const double t = std::clamp((h - s.av) / (s.bv - s.av), p.t0, p.t1);
            u = std::clamp(s.au + p.shift + t * (s.bu - s.au), ua, ub);
            q = Along(s, t, At);
          };
          Across a;
          at(s0, a.uLow, a.low);
          at(s1, a.uHigh, a.high);
          across.push_back(a);
        }
        double f = 0;
        for (const double tried : {0.381966, 0.618034, 0.236068, 0.763932}) {
          f = tried;
          if (std::none_of(across.begin(), across.end(),
                           [&](const Across& a) { return std::fabs(a.At(f) - um) <= 1e-9 * (ub - ua); }))
            break;
        }
        std::sort(across.begin(), across.end(), [f](const Across& a, const Across& b) { return a.At(f) < b.At(f); });
        const std::size_t before = static_cast<std::size_t>(
            std::partition_point(across.begin(), across.end(), [&](const Across& a) { return a.At(f) < um; }) -
            across.begin());
        const bool middleOn = onFace(i, s0 + f * (s1 - s0));
        for (std::size_t m = 0; m <= across.size(); ++m) {
          if (middleOn != ((m + before) % 2 == 0)) continue;
          const P3 lowLeft = m == 0 ? onSide(leftSide, s0) : across[m - 1].low;
          const P3 highLeft = m == 0 ? onSide(leftSide, s1) : across[m - 1].high;
          const P3 lowRight = m == across.size() ? onSide(rightSide, s0) : across[m].low;
          const P3 highRight = m == across.size() ? onSide(rightSide, s1) : across[m].high;
          emitTriangle(lowLeft, lowRight, highRight);
          emitTriangle(lowLeft, highRight, highLeft);
        }
      }
    }
  }
  return true;
}

}  // namespace step_sphere
