// Curved faces tessellated on their surface's own parameters: each
// boundary point taken back to its (u, v), a grid laid over the box those
// span and its cells kept where their middle lies inside the boundary.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "core/forms.h"
#include "core/tolerances.h"
#include "model3d/model_form.h"
#include "step/step_curves.h"
#include "step/step_form.h"
#include "step/step_sphere_cover.h"

namespace {

using namespace step_curves;
constexpr double pi = std::numbers::pi;
constexpr double kTurn = 2 * pi;
// The grid's step on an angle: 3 degrees, as the arcs of the other faces.
constexpr double kAngleStep = pi / 60;
// The most cells along one parameter.
constexpr int kMostCells = 720;
// A torus's grid follows its circles to this chord height (model units),
// in steps of 3 degrees at the finest, as the arcs of the other faces, and
// of 12 at the coarsest, which keeps the facets' area within a few tenths
// of a percent of the surface's: a small fillet takes few steps, so that a
// plate of hundreds of rounded holes fits the facet array.
constexpr double kTorusChord = 0.01;
constexpr double kCoarsestAngleStep = pi / 15;

// The angle step on a circle of radius Radius for the chord height above.
double ChordStep(double Radius) {
  if (!(Radius > kTorusChord / 2)) return kCoarsestAngleStep;
  return std::clamp(2 * std::acos(1 - kTorusChord / Radius), kAngleStep, kCoarsestAngleStep);
}

P3 PointOf(const TFormaStep::Cartesian_PointT& p) { return {p.X, p.Y, p.Z}; }
P3 PointOf(const TFormaStep::DirectionT& d) { return {d.X, d.Y, d.Z}; }

// The parameter of a curve nearest to a point, by a measure of the
// distance: the nearest of the curve's samples, then refined between its
// neighbours. Boundary points come one after another along their edges, so
// the search starts from the last answer and walks downhill; only when that
// ends away from the curve are all samples compared.
class NearestOnCurve {
public:
  std::vector<double> T;  // the samples' parameters, ascending
  // Distance(k) from the point to sample k; Exact(t) to the curve at t.
  double Find(const std::function<double(std::size_t)>& Distance, const std::function<double(double)>& Exact) {
    const std::size_t n = T.size();
    std::size_t k = std::min(last_, n - 1);
    double d = Distance(k);
    for (bool moved = true; moved;) {
      moved = false;
      for (const std::size_t j : {k > 0 ? k - 1 : k, k + 1 < n ? k + 1 : k})
        if (const double e = Distance(j); e < d) d = e, k = j, moved = true;
    }
    double t = Refine(k, Exact);
    if (Exact(t) > kOnCurve) {
      for (std::size_t j = 0; j < n; ++j)
        if (const double e = Distance(j); e < d) d = e, k = j;
      t = Refine(k, Exact);
    }
    last_ = k;
    return t;
  }

private:
  static constexpr double kOnCurve = 1e-4;
  std::size_t last_ = 0;
  double Refine(std::size_t k, const std::function<double(double)>& Exact) const {
    double lo = T[k > 0 ? k - 1 : 0], hi = T[std::min(k + 1, T.size() - 1)];
    const double g = (std::sqrt(5.0) - 1) / 2;
    double m1 = hi - g * (hi - lo), m2 = lo + g * (hi - lo);
    double f1 = Exact(m1), f2 = Exact(m2);
    // Down to a bracket of 1e-10 of the parameter's size: a line's samples
    // lie far apart, as its range is unbounded.
    for (int i = 0; i < 200 && hi - lo > 1e-10 * (1 + std::fabs(lo) + std::fabs(hi)); ++i) {
      if (f1 < f2) {
        hi = m2, m2 = m1, f2 = f1;
        m1 = hi - g * (hi - lo), f1 = Exact(m1);
      } else {
        lo = m1, m1 = m2, f1 = f2;
        m2 = lo + g * (hi - lo), f2 = Exact(m2);
      }
    }
    return (lo + hi) / 2;
  }
};

class Surface {
public:
  // False when the face's surface is of none of the four kinds or cannot be
  // evaluated.
  bool Set(const TFormaStep::Advanced_FaceT& face);
  P3 At(double u, double v) const;
  // The parameters of a point on (or near) the surface.
  void Parameters(P3 p, double& u, double& v) const;
  // The period of a parameter that comes round (a turn, a closed curve's
  // range); 0 for one that does not.
  double PeriodU = 0, PeriodV = 0;
  // Parameters where the surface reaches its box: grid lines besides the
  // even ones.
  std::vector<double> ExtraU, ExtraV;
  // The grid's step along each parameter.
  double StepU = kAngleStep, StepV = kAngleStep;
  // Lines from A to B along one parameter: N even steps, each halved, in
  // turn and at most kMostCells in all, while the surface between its ends
  // leaves their chord by more than a torus's chord height on the lines
  // across from W0 to W1. A torus or sphere keeps its even steps, which
  // hold that height by their angle.
  std::vector<double> Lines(bool AlongU, double A, double B, int N, double W0, double W1) const;

  // Whether the surface is a sphere, whose faces are covered by the
  // sphere's own rules (step_sphere_cover.h).
  bool Sphere() const { return kind_ == Kind::Sphere; }

private:
  enum class Kind { Torus, Revolution, Extrusion, BSpline, Sphere } kind_ = Kind::Torus;
  P3 o_, x_, y_, z_;
  double major_ = 0, minor_ = 0;
  Curve curve_;
  P3 sweep_;
  int pu_ = 0, pv_ = 0, nu_ = 0, nv_ = 0;
  std::vector<double> ku_, kv_;
  std::vector<std::array<double, 4>> poles_;
  double u0_ = 0, u1_ = 1, v0_ = 0, v1_ = 1;
  // Of a B-spline surface: a coarse grid of its points for the first guess,
  // the last answer, and the rows de Boor works on.
  int gu_ = 0, gv_ = 0;
  std::vector<P3> coarse_;
  mutable double lastU_ = 0, lastV_ = 0;
  mutable bool last_ = false;
  mutable std::vector<std::array<double, 4>> column_, row_;
  // Of a swept curve: its samples (of a revolution, each as its distance
  // from the axis and height along it).
  mutable NearestOnCurve nearest_;
  std::vector<P3> samples_;
  void SampleCurve();
  // Gauss-Newton from (u, v) toward p; the distance left.
  double Descend(P3 p, double& u, double& v) const;

  bool Placement(const TFormaStep::Axis2_Placement_3DT* p);
  P3 Turned(P3 p, double angle) const;
};

bool Surface::Placement(const TFormaStep::Axis2_Placement_3DT* p) {
  if (!p || !p->Location || !p->Axis) return false;
  o_ = PointOf(*p->Location);
  z_ = PointOf(*p->Axis);
  if (!(Length(z_) > 0.5) || !Finite(o_)) return false;
  P3 r = p->RefDirection ? PointOf(*p->RefDirection) : P3{};
  r = r - Dot(r, z_) * z_;
  if (!(Length(r) > 1e-9)) r = std::fabs(z_.x) < 0.9 ? Cross(z_, P3{1, 0, 0}) : Cross(z_, P3{0, 1, 0});
  x_ = (1 / Length(r)) * r;
  y_ = Cross(z_, x_);
  return true;
}

P3 Surface::Turned(P3 p, double angle) const {
  const P3 d = p - o_;
  const double h = Dot(d, z_);
  const P3 radial = d - h * z_;
  return o_ + h * z_ + std::cos(angle) * radial + std::sin(angle) * Cross(z_, radial);
}

bool Surface::Set(const TFormaStep::Advanced_FaceT& face) {
  const auto torus = [&](const TFormaStep::Axis2_Placement_3DT* p, double major, double minor) {
    if (!Placement(p) || !(minor > 0) || !(major > 0) || !std::isfinite(major)) return false;
    kind_ = Kind::Torus;
    major_ = major, minor_ = minor;
    PeriodU = PeriodV = kTurn;
    // About the axis the widest circle decides; round the tube, the tube's.
    StepU = ChordStep(major + minor);
    StepV = ChordStep(minor);
    for (int k = -8; k <= 8; ++k) ExtraU.push_back(k * pi / 2), ExtraV.push_back(k * pi / 2);
    return true;
  };
  if (const auto* sphere = face.SphereSurface) {
    if (!Placement(sphere->Placement) || !(sphere->Radius > 0) || !std::isfinite(sphere->Radius)) return false;
    kind_ = Kind::Sphere;
    major_ = sphere->Radius;
    PeriodU = kTurn;
    StepU = StepV = ChordStep(major_);
    // The points farthest along each axis of the model lie on grid lines,
    // so that the facets reach the sphere's box; the poles too.
    ExtraV = {-pi / 2, pi / 2};
    const P3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const P3& e : axes)
      for (const double sign : {-1.0, 1.0}) {
        const double x = sign * Dot(e, x_), y = sign * Dot(e, y_), z = sign * Dot(e, z_);
        if (std::hypot(x, y) > 1e-12) ExtraU.push_back(std::atan2(y, x));
        ExtraV.push_back(std::asin(std::clamp(z, -1.0, 1.0)));
      }
    return true;
  }
  if (face.TorusSurface) return torus(face.TorusSurface->Placement, face.TorusSurface->MajorRadius,
                                      face.TorusSurface->MinorRadius);
  if (face.DegenerateTorusSurface)
    return torus(face.DegenerateTorusSurface->Placement, face.DegenerateTorusSurface->MajorRadius,
                 face.DegenerateTorusSurface->MinorRadius);
  if (const auto* r = face.RevolutionSurface) {
    if (!curve_.Set(r->Generatrix) || !Placement(r->AxisPlacement)) return false;
    kind_ = Kind::Revolution;
    PeriodU = kTurn;
    if (curve_.Closed) PeriodV = curve_.T1 - curve_.T0;
    StepV = (curve_.T1 - curve_.T0) / curve_.Segments();
    SampleCurve();
    // The generatrix's widest and narrowest points and its ends along the
    // axis; the turns that take them onto the axes of the placement's
    // plane.
    ExtraV = step_curves::Extremes(
        [this](double t, int c) {
          const P3 d = curve_.At(t) - o_;
          const double h = Dot(d, z_);
          return c == 0 ? Length(d - h * z_) : h;
        },
        2, nearest_.T);
    const P3 d = curve_.At(curve_.T0) - o_;
    const P3 radial = d - Dot(d, z_) * z_;
    const double start = std::atan2(Dot(radial, y_), Dot(radial, x_));
    for (int k = -8; k <= 8; ++k) ExtraU.push_back(k * pi / 2 - start);
    return true;
  }
  if (const auto* e = face.ExtrusionSurface) {
    const TFormaStep::VectorT* v = e->ExtrusionVector;
    if (!v || !v->Direction || !curve_.Set(e->Profile)) return false;
    sweep_ = v->Magnitude * PointOf(*v->Direction);
    if (!(Length(sweep_) > 0) || !Finite(sweep_)) return false;
    kind_ = Kind::Extrusion;
    if (curve_.Closed) PeriodU = curve_.T1 - curve_.T0;
    StepU = (curve_.T1 - curve_.T0) / curve_.Segments();
    StepV = 1e300;
    SampleCurve();
    ExtraU = curve_.Extremes();
    return true;
  }
  if (const auto* s = face.BSplineSurface) {
    if (!s->Fault.empty() || s->DegreeV == 0) return false;
    kind_ = Kind::BSpline;
    pu_ = s->Degree, pv_ = s->DegreeV;
    nv_ = s->Columns;
    nu_ = static_cast<int>(s->Grid.size()) / nv_;
    ku_ = s->Knots, kv_ = s->KnotsV;
    poles_.clear();
    for (std::size_t k = 0; k < s->Grid.size(); ++k) {
      const double w = s->Weights.empty() ? 1.0 : s->Weights[k];
      const P3 p = PointOf(*s->Grid[k]);
      poles_.push_back({p.x * w, p.y * w, p.z * w, w});
    }
    u0_ = ku_[static_cast<std::size_t>(pu_)], u1_ = ku_[static_cast<std::size_t>(nu_)];
    v0_ = kv_[static_cast<std::size_t>(pv_)], v1_ = kv_[static_cast<std::size_t>(nv_)];
    if (!(u1_ > u0_) || !(v1_ > v0_)) return false;
    const auto spans = [](const std::vector<double>& k) {
      int n = 0;
      for (std::size_t i = 0; i + 1 < k.size(); ++i) n += k[i + 1] > k[i];
      return std::max(n, 1);
    };
    StepU = (u1_ - u0_) / std::clamp(spans(ku_) * 4 * pu_, 8, kMostCells);
    StepV = (v1_ - v0_) / std::clamp(spans(kv_) * 4 * pv_, 8, kMostCells);
    // A surface whose edges meet along a seam comes round.
    const auto meets = [this](bool alongU) {
      for (int k = 0; k <= 4; ++k) {
        const double w = alongU ? v0_ + (v1_ - v0_) * k / 4 : u0_ + (u1_ - u0_) * k / 4;
        const P3 a = alongU ? At(u0_, w) : At(w, v0_), b = alongU ? At(u1_, w) : At(w, v1_);
        if (!(Length(a - b) < tolerance::kModelLength)) return false;
      }
      return true;
    };
    if (meets(true)) PeriodU = u1_ - u0_;
    if (meets(false)) PeriodV = v1_ - v0_;
    gu_ = 24, gv_ = 24;
    coarse_.resize(static_cast<std::size_t>((gu_ + 1) * (gv_ + 1)));
    for (int i = 0; i <= gu_; ++i)
      for (int j = 0; j <= gv_; ++j)
        coarse_[static_cast<std::size_t>(i * (gv_ + 1) + j)] =
            At(u0_ + (u1_ - u0_) * i / gu_, v0_ + (v1_ - v0_) * j / gv_);
    return true;
  }
  return false;
}

std::vector<double> Surface::Lines(bool AlongU, double A, double B, int N, double W0, double W1) const {
  std::vector<double> lines;
  for (int k = 0; k <= N; ++k) lines.push_back(A + (B - A) * k / N);
  lines.back() = B;
  // A swept surface's lines across are one curve moved or turned: one of
  // them tells for all. Along the sweep of an extrusion nothing bends.
  const bool swept = kind_ == Kind::Revolution || kind_ == Kind::Extrusion;
  if (kind_ == Kind::Torus || kind_ == Kind::Sphere || (kind_ == Kind::Extrusion && !AlongU) ||
      (kind_ == Kind::Revolution && AlongU))
    return lines;
  const int across = swept ? 0 : 4;
  std::vector<double> ws;
  for (int j = 0; j <= across; ++j) ws.push_back(across == 0 ? W0 : W0 + (W1 - W0) * j / across);
  const auto at = [&](double t, double w) { return AlongU ? At(t, w) : At(w, t); };
  const auto off = [](P3 p, P3 a, P3 b) {
    const P3 d = b - a;
    const double dd = Dot(d, d);
    const double t = dd > 0 ? std::clamp(Dot(p - a, d) / dd, 0.0, 1.0) : 0.0;
    return Length(p - (a + t * d));
  };
  const auto bends = [&](double a, double b) {
    for (const double w : ws) {
      const P3 pa = at(a, w), pb = at(b, w);
      for (const double f : {0.25, 0.5, 0.75})
        if (!(off(at(a + f * (b - a), w), pa, pb) <= kTorusChord)) return true;
    }
    return false;
  };
  for (bool split = true; split;) {
    split = false;
    std::vector<double> finer{lines.front()};
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
      const double a = lines[k], b = lines[k + 1];
      const bool room = finer.size() + (lines.size() - 1 - k) + 1 <= static_cast<std::size_t>(kMostCells);
      if (room && b - a > 1e-9 * (std::fabs(a) + std::fabs(b) + 1) && bends(a, b)) {
        finer.push_back((a + b) / 2);
        split = true;
      }
      finer.push_back(b);
    }
    lines.swap(finer);
  }
  return lines;
}

void Surface::SampleCurve() {
  const int n = std::max(curve_.Segments() * 2, 64);
  nearest_.T.resize(static_cast<std::size_t>(n) + 1);
  samples_.resize(static_cast<std::size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) {
    const double t = curve_.T0 + (curve_.T1 - curve_.T0) * k / n;
    nearest_.T[static_cast<std::size_t>(k)] = t;
    const P3 c = curve_.At(t);
    if (kind_ == Kind::Revolution) {
      const P3 d = c - o_;
      const double h = Dot(d, z_);
      samples_[static_cast<std::size_t>(k)] = {Length(d - h * z_), h, 0};
    } else {
      samples_[static_cast<std::size_t>(k)] = c;
    }
  }
}

double Surface::Descend(P3 p, double& u, double& v) const {
  for (int k = 0; k < 12; ++k) {
    const double hu = (u1_ - u0_) * 1e-6, hv = (v1_ - v0_) * 1e-6;
    const P3 s = At(u, v);
    const P3 su = (1 / hu) * (At(u + hu, v) - s), sv = (1 / hv) * (At(u, v + hv) - s);
    const P3 e = p - s;
    const double a = Dot(su, su), b = Dot(su, sv), c = Dot(sv, sv);
    const double det = a * c - b * b;
    if (!(std::fabs(det) > 1e-300)) break;
    const double ru = Dot(su, e), rv = Dot(sv, e);
    const double du = (c * ru - b * rv) / det, dv = (a * rv - b * ru) / det;
    u = std::clamp(u + du, u0_, u1_);
    v = std::clamp(v + dv, v0_, v1_);
    if (std::fabs(du) < 1e-12 * (u1_ - u0_) && std::fabs(dv) < 1e-12 * (v1_ - v0_)) break;
  }
  return Length(p - At(u, v));
}

P3 Surface::At(double u, double v) const {
  switch (kind_) {
    case Kind::Torus: {
      const double ring = major_ + minor_ * std::cos(v);
      return o_ + (ring * std::cos(u)) * x_ + (ring * std::sin(u)) * y_ + (minor_ * std::sin(v)) * z_;
    }
    case Kind::Sphere:
      return o_ + (major_ * std::cos(v) * std::cos(u)) * x_ + (major_ * std::cos(v) * std::sin(u)) * y_ +
             (major_ * std::sin(v)) * z_;
    case Kind::Revolution: return Turned(curve_.At(v), u);
    case Kind::Extrusion: return curve_.At(u) + v * sweep_;
    case Kind::BSpline: {
      // Each row along v, then the column of their results along u.
      column_.resize(static_cast<std::size_t>(nu_));
      row_.resize(static_cast<std::size_t>(nv_));
      for (int i = 0; i < nu_; ++i) {
        std::copy_n(poles_.begin() + static_cast<std::ptrdiff_t>(i) * nv_, nv_, row_.begin());
        column_[static_cast<std::size_t>(i)] = DeBoor(pv_, kv_, row_, v);
      }
      const std::array<double, 4> h = DeBoor(pu_, ku_, column_, u);
      return {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
    }
  }
  return {};
}

void Surface::Parameters(P3 p, double& u, double& v) const {
  switch (kind_) {
    case Kind::Torus: {
      const P3 d = p - o_;
      const double x = Dot(d, x_), y = Dot(d, y_), z = Dot(d, z_);
      u = std::atan2(y, x);
      v = std::atan2(z, std::hypot(x, y) - major_);
      return;
    }
    case Kind::Sphere: {
      const P3 d = p - o_;
      const double x = Dot(d, x_), y = Dot(d, y_), z = Dot(d, z_);
      const double across = std::hypot(x, y);
      v = std::atan2(z, across);
      // A pole has no turn of its own: its neighbours lend theirs. The
      // seam's points come out at a turn of exactly 0, so that the seam
      // walked there and back lies on one line.
      u = across < 1e-9 * major_ ? std::nan("") : std::atan2(y, x);
      if (std::fabs(u) < 1e-12) u = 0;
      return;
    }
    case Kind::Revolution: {
      const P3 d = p - o_;
      const double h = Dot(d, z_);
      const double r = Length(d - h * z_);
      const auto meridian = [&](double t) {
        const P3 c = curve_.At(t) - o_;
        const double ch = Dot(c, z_);
        return std::hypot(Length(c - ch * z_) - r, ch - h);
      };
      v = nearest_.Find([&](std::size_t k) { return std::hypot(samples_[k].x - r, samples_[k].y - h); }, meridian);
      // The turn from the generatrix's point to p about the axis.
      const P3 c = curve_.At(v) - o_;
      const P3 from = c - Dot(c, z_) * z_, to = d - h * z_;
      // A point on the axis has no turn of its own: it is passed over.
      u = Length(to) < 1e-9 || Length(from) < 1e-9 ? std::nan("") : std::atan2(Dot(Cross(from, to), z_), Dot(from, to));
      return;
    }
    case Kind::Extrusion: {
      const double sweep2 = Dot(sweep_, sweep_);
      const auto across = [&](double t) {
        const P3 d = p - curve_.At(t);
        return Length(d - (Dot(d, sweep_) / sweep2) * sweep_);
      };
      u = nearest_.Find(
          [&](std::size_t k) {
            const P3 d = p - samples_[k];
            return Length(d - (Dot(d, sweep_) / sweep2) * sweep_);
          },
          across);
      v = Dot(p - curve_.At(u), sweep_) / sweep2;
      return;
    }
    case Kind::BSpline: {
      // From the last point's parameters first: the boundary is walked in
      // order.
      if (last_) {
        u = lastU_, v = lastV_;
        if (Descend(p, u, v) < 1e-6) {
          lastU_ = u, lastV_ = v;
          return;
        }
      }
      // From the nearest points of the coarse grid; where the surface
      // passes near itself the nearest may lie on the other sheet, and the
      // next ones are tried while the point is not reached.
      std::vector<std::size_t> order(coarse_.size());
      for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
      constexpr std::size_t kTried = 6;
      const std::size_t tried = std::min(kTried, order.size());
      std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(tried), order.end(),
                        [&](std::size_t a, std::size_t b) { return Length(coarse_[a] - p) < Length(coarse_[b] - p); });
      double bestDistance = 1e300;
      for (std::size_t n = 0; n < tried && !(bestDistance < 1e-6); ++n) {
        const std::size_t k = order[n];
        double tu = u0_ + (u1_ - u0_) * static_cast<double>(k / static_cast<std::size_t>(gv_ + 1)) / gu_;
        double tv = v0_ + (v1_ - v0_) * static_cast<double>(k % static_cast<std::size_t>(gv_ + 1)) / gv_;
        if (const double d = Descend(p, tu, tv); d < bestDistance) bestDistance = d, u = tu, v = tv;
      }
      lastU_ = u, lastV_ = v, last_ = true;
      return;
    }
  }
}

struct UV {
  double u = 0, v = 0;
};

// A periodic coordinate made continuous along a loop.
void Unwrap(std::vector<UV>& loop, double UV::*c, double period) {
  for (std::size_t k = 1; k < loop.size(); ++k) {
    double& x = loop[k].*c;
    const double before = loop[k - 1].*c;
    x += period * std::nearbyint((before - x) / period);
  }
}

// Cells of Step over Span: at least one, at most kMostCells.
int CellCount(double Span, double Step) {
  return std::clamp(static_cast<int>(std::ceil(Span / Step - 1e-9)), 1, kMostCells);
}

// The extra lines of a parameter of Period in every period from A to B.
std::vector<double> Repeated(const std::vector<double>& Extra, double Period, double A, double B) {
  if (!(Period > 0)) return Extra;
  std::vector<double> all;
  for (const double e : Extra)
    for (double x = e + Period * std::floor((A - e) / Period); x <= B; x += Period) all.push_back(x);
  return all;
}

// Grid lines from a to b: the given lines and the extra ones between them.
std::vector<double> GridLines(double a, double b, std::vector<double> lines, const std::vector<double>& extra) {
  const double near = (b - a) * 1e-6;
  for (const double e : extra)
    if (e > a + near && e < b - near) lines.push_back(e);
  std::sort(lines.begin(), lines.end());
  std::vector<double> kept;
  for (const double x : lines)
    if (kept.empty() || x - kept.back() > near) kept.push_back(x);
  kept.back() = b;
  return kept;
}

// A point on the axis, or a sphere's pole, has no turn of its own: it
// stands in the loop twice, with the turn of the point before it and of the
// point after it, so that the loop runs along the pole from one to the
// other. Such a point comes with its turn not a number.
template <class Point>
void StandPolesTwice(std::vector<std::vector<Point>>& loops) {
  for (auto& loop : loops) {
    std::vector<Point> turned;
    const std::size_t n = loop.size();
    for (std::size_t k = 0; k < n; ++k) {
      if (!std::isnan(loop[k].u)) {
        turned.push_back(loop[k]);
        continue;
      }
      const auto neighbour = [&](std::size_t from, bool forward) -> const Point* {
        for (std::size_t step = 1; step < n; ++step) {
          const Point& q = loop[forward ? (from + step) % n : (from + n - step) % n];
          if (!std::isnan(q.u)) return &q;
        }
        return nullptr;
      };
      const Point* before = neighbour(k, false);
      const Point* after = neighbour(k, true);
      if (!before || !after) continue;
      for (const Point* by : {before, after}) {
        turned.push_back(loop[k]);
        turned.back().u = by->u;
      }
    }
    loop.swap(turned);
  }
}

// A circle or ellipse that an edge goes round whole is sampled the way
// its edge walker's rules turn it, which need not be the way the edge
// goes; where a face's side of the loop matters, the points of such an
// edge are put in the edge's own order: along the curve's turn about its
// axis, against it when the edge curve's sense or the oriented edge is
// reversed.
void WalkClosedEdgesTheirWay(const TFormaStep::Advanced_FaceT& face,
                             std::vector<std::vector<step_sphere::RimPoint>>& loops) {
  std::unordered_map<std::int32_t, const TFormaStep::Oriented_EdgeT*> edges;
  const auto take = [&](const TFormaStep::Edge_LoopT* loop) {
    if (!loop) return;
    for (std::int32_t e = 1; e <= loop->EdgeCount; ++e)
      if (const auto* edge = loop->Edges[e]) edges.emplace(edge->Id, edge);
  };
  for (std::int32_t b = 1; b <= face.OuterBoundCount; ++b)
    if (const auto* bound = face.OuterBounds[b]) take(bound->EdgeLoop);
  for (std::int32_t b = 1; b <= face.BoundCount; ++b)
    if (const auto* bound = face.Bounds[b]) take(bound->EdgeLoop);
  const auto find = [&](std::int32_t id) -> const TFormaStep::Oriented_EdgeT* {
    const auto found = edges.find(id);
    return found == edges.end() ? nullptr : found->second;
  };
  for (auto& loop : loops) {
    for (std::size_t start = 0; start < loop.size();) {
      std::size_t end = start + 1;
      while (end < loop.size() && loop[end].edge == loop[start].edge) ++end;
      const TFormaStep::Oriented_EdgeT* edge = find(loop[start].edge);
      const TFormaStep::Edge_CurveT* curve = edge ? edge->EdgeCurve : nullptr;
      const TFormaStep::Axis2_Placement_3DT* placement =
          !curve ? nullptr
          : curve->CircleGeometry ? curve->CircleGeometry->Placement
          : curve->EllipseGeometry ? curve->EllipseGeometry->Placement
                                   : nullptr;
      if (end - start >= 3 && placement && placement->Location && placement->Axis && curve->StartVertex &&
          curve->StartVertex == curve->EndVertex) {
        const P3 centre = PointOf(*placement->Location), axis = PointOf(*placement->Axis);
        double turn = 0;
        for (std::size_t k = start; k + 1 < end; ++k)
          turn += Dot(axis, Cross(loop[k].p - centre, loop[k + 1].p - centre));
        const bool along = (curve->SameSense == "F") == (edge->Orientation == "F");
        if (turn != 0 && (turn > 0) != along)
          std::reverse(loop.begin() + static_cast<std::ptrdiff_t>(start),
                       loop.begin() + static_cast<std::ptrdiff_t>(end));
      }
      start = end;
    }
  }
}

// A face on a sphere, its loops in the sphere's parameters (of the edge
// loops Ids, in walking order): each loop turned to keep the face on its
// left, as its bound and the face's sense say, and the part of the sphere
// they bound covered. False when nothing was made or the load was
// cancelled.
bool CoverSphereFace(TFormaStep& step, const Surface& surface,
                     std::vector<std::vector<step_sphere::RimPoint>> loops, const std::vector<std::int32_t>& ids) {
  const TFormaStep::Advanced_FaceT& face = *step.AdvancedFaces.Current;
  const bool outward = face.SameSense != "F";
  const auto reversedBound = [&](std::int32_t id) {
    for (std::int32_t b = 1; b <= face.OuterBoundCount; ++b)
      if (const auto* bound = face.OuterBounds[b]; bound && bound->EdgeLoop && bound->EdgeLoop->Id == id)
        return bound->Orientation == "F";
    for (std::int32_t b = 1; b <= face.BoundCount; ++b)
      if (const auto* bound = face.Bounds[b]; bound && bound->EdgeLoop && bound->EdgeLoop->Id == id)
        return bound->Orientation == "F";
    return false;
  };
  for (std::size_t l = 0; l < loops.size(); ++l)
    if (reversedBound(ids[l]) == outward) std::reverse(loops[l].begin(), loops[l].end());
  const step_sphere::SphereCover cover(std::move(loops));
  const auto lines = [&](bool alongU, double a, double b) {
    const double step = alongU ? surface.StepU : surface.StepV, period = alongU ? surface.PeriodU : surface.PeriodV;
    return GridLines(a, b, surface.Lines(alongU, a, b, CellCount(b - a, step), 0, 0),
                     Repeated(alongU ? surface.ExtraU : surface.ExtraV, period, a, b));
  };
  const std::vector<double> us = lines(true, cover.U0, cover.U1), vs = lines(false, cover.V0, cover.V1);
  TFormaModel& model = *FormaModel;
  const std::int32_t before = model.MeshFacetCount;
  const auto corner = [](P3 p) { return ModelArrays::PointT{p.x, p.y, p.z}; };
  const bool done = cover.Cover(
      us, vs, [&](double u, double v) { return surface.At(u, v); },
      [&](const std::array<P3, 4>& q) {
        auto& c = step.WorkingState.FacetCorners;
        c = outward ? std::array{corner(q[0]), corner(q[1]), corner(q[2]), corner(q[3])}
                    : std::array{corner(q[0]), corner(q[3]), corner(q[2]), corner(q[1])};
        step.AddFacetFromCorners();
      },
      [&] { return step.StepProgressTick(); });
  return done && model.MeshFacetCount > before;
}

}  // namespace

bool TFormaStep::TessellateOnParameters() {
  const Advanced_FaceT* face = AdvancedFaces.Current;
  if (!face) return false;
  Surface surface;
  if (!surface.Set(*face)) return false;
  TFormaModel& model = *FormaModel;
  const WorkingStateT& w = WorkingState;

  // The boundary's loops in parameters. A sphere's face is bounded by its
  // edge loops alone: a vertex loop's point (a pole) bounds nothing; its
  // loops keep their points and edges besides.
  const std::int32_t first = std::max(w.FaceFirstVertex, 1), last = std::min(w.FaceLastVertex, model.LoopVertexCount);
  if (surface.Sphere()) {
    std::vector<std::vector<step_sphere::RimPoint>> rims;
    std::vector<std::int32_t> rimLoops;
    for (std::int32_t i = first; i <= last; ++i) {
      const auto& p = model.LoopVertices[i];
      if (p.PointKind == 4) continue;
      step_sphere::RimPoint q;
      q.p = {p.X, p.Y, p.Z};
      q.edge = p.OrientedEdge;
      surface.Parameters(q.p, q.u, q.v);
      if (!std::isfinite(q.v) || std::isinf(q.u)) continue;
      if (rims.empty() || p.Loop != rimLoops.back()) rims.emplace_back(), rimLoops.push_back(p.Loop);
      rims.back().push_back(q);
    }
    WalkClosedEdgesTheirWay(*face, rims);
    StandPolesTwice(rims);
    return CoverSphereFace(*this, surface, std::move(rims), rimLoops);
  }
  std::vector<std::vector<UV>> loops;
  std::int32_t loopId = -1;
  for (std::int32_t i = first; i <= last; ++i) {
    const auto& p = model.LoopVertices[i];
    UV q;
    surface.Parameters({p.X, p.Y, p.Z}, q.u, q.v);
    if (!std::isfinite(q.v) || std::isinf(q.u)) continue;
    if (loops.empty() || p.Loop != loopId) loops.emplace_back();
    loopId = p.Loop;
    loops.back().push_back(q);
  }
  StandPolesTwice(loops);
  std::erase_if(loops, [](const std::vector<UV>& loop) { return loop.size() < 2; });
  const double sense = face->SameSense == "F" ? -1 : 1;
  if (loops.empty()) return false;
  bool wrapsU = false, wrapsV = false;
  for (std::size_t l = 0; l < loops.size(); ++l) {
    auto& loop = loops[l];
    const double pu = surface.PeriodU, pv = surface.PeriodV;
    if (pu > 0) Unwrap(loop, &UV::u, pu);
    if (pv > 0) Unwrap(loop, &UV::v, pv);
    // A loop that comes back a period away goes round the surface.
    if (pu > 0 && std::fabs(loop.back().u - loop.front().u) > pu / 2) wrapsU = true;
    if (pv > 0 && std::fabs(loop.back().v - loop.front().v) > pv / 2) wrapsV = true;
    if (l == 0) continue;
    // The other loops by whole turns next to the first.
    const auto shift = [&](double UV::*c, double period) {
      double mine = 0, theirs = 0;
      for (const UV& q : loop) mine += q.*c;
      for (const UV& q : loops[0]) theirs += q.*c;
      const double turns = std::nearbyint((theirs / loops[0].size() - mine / loop.size()) / period);
      for (UV& q : loop) q.*c += turns * period;
    };
    if (pu > 0) shift(&UV::u, pu);
    if (pv > 0) shift(&UV::v, pv);
  }
  double u0 = 1e300, u1 = -1e300, v0 = 1e300, v1 = -1e300;
  for (const auto& loop : loops)
    for (const UV& q : loop) u0 = std::min(u0, q.u), u1 = std::max(u1, q.u), v0 = std::min(v0, q.v), v1 = std::max(v1, q.v);
  if (wrapsU) u1 = u0 + surface.PeriodU;
  if (wrapsV) v1 = v0 + surface.PeriodV;
  if (!(u1 - u0 > 1e-9) || !(v1 - v0 > 1e-9) || !std::isfinite(u1 - u0) || !std::isfinite(v1 - v0)) return false;

  const std::vector<double> us =
      GridLines(u0, u1, surface.Lines(true, u0, u1, CellCount(u1 - u0, surface.StepU), v0, v1),
                Repeated(surface.ExtraU, surface.PeriodU, u0, u1));
  const std::vector<double> vs =
      GridLines(v0, v1, surface.Lines(false, v0, v1, CellCount(v1 - v0, surface.StepV), u0, u1),
                Repeated(surface.ExtraV, surface.PeriodV, v0, v1));
  const int nu = static_cast<int>(us.size()) - 1, nv = static_cast<int>(vs.size()) - 1;
  std::vector<P3> grid(static_cast<std::size_t>((nu + 1) * (nv + 1)));
  for (int i = 0; i <= nu; ++i) {
    if (!StepProgressTick()) return false;
    for (int j = 0; j <= nv; ++j) grid[static_cast<std::size_t>(i * (nv + 1) + j)] = surface.At(us[i], vs[j]);
  }

  // Which cells lie inside: per row of cells, the crossings of the loops
  // that close in the parameters with the row's middle line; a loop that
  // goes round bounds the rows by its extent alone.
  double polygonArea = 0;
  std::vector<const std::vector<UV>*> closed;
  for (const auto& loop : loops) {
    const bool round = (surface.PeriodU > 0 && std::fabs(loop.back().u - loop.front().u) > surface.PeriodU / 2) ||
                       (surface.PeriodV > 0 && std::fabs(loop.back().v - loop.front().v) > surface.PeriodV / 2);
    if (round || loop.size() < 3) continue;
    closed.push_back(&loop);
    for (std::size_t k = 0; k < loop.size(); ++k) {
      const UV a = loop[k], b = loop[(k + 1) % loop.size()];
      polygonArea += (a.u * b.v - b.u * a.v) / 2;
    }
  }
  const bool whole = wrapsU || wrapsV ? closed.empty()
                                      : closed.size() == 1 && std::fabs(polygonArea) >= 0.999 * (u1 - u0) * (v1 - v0);
  const bool outsideIn = wrapsU || wrapsV;  // cells start inside, loops cut holes

  const std::int32_t before = model.MeshFacetCount;
  std::vector<double> crossings;
  for (int j = 0; j < nv; ++j) {
    const double vm = (vs[j] + vs[j + 1]) / 2;
    crossings.clear();
    if (!whole)
      for (const auto* loop : closed)
        for (std::size_t k = 0; k < loop->size(); ++k) {
          const UV a = (*loop)[k], b = (*loop)[(k + 1) % loop->size()];
          if ((a.v <= vm) != (b.v <= vm)) crossings.push_back(a.u + (vm - a.v) * (b.u - a.u) / (b.v - a.v));
        }
    std::sort(crossings.begin(), crossings.end());
    std::size_t next = 0;
    for (int i = 0; i < nu; ++i) {
      const double um = (us[i] + us[i + 1]) / 2;
      while (next < crossings.size() && crossings[next] < um) ++next;
      const bool inside = whole || ((next % 2 == 1) != outsideIn);
      if (!inside) continue;
      const auto at = [&](int a, int b) {
        const P3 p = grid[static_cast<std::size_t>(a * (nv + 1) + b)];
        return ModelArrays::PointT{p.x, p.y, p.z};
      };
      WorkingState.FacetCorners = sense > 0 ? std::array{at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)}
                                            : std::array{at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)};
      AddFacetFromCorners();
    }
  }
  return model.MeshFacetCount > before;
}
