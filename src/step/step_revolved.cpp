// Torus and revolution faces from their boundary points: the points in the
// two end planes give the end rings, the points between them the meridian,
// and a ring of the end ring's shape at every meridian point is stitched to
// its neighbour. A face bounded by its end circles alone gets the tube
// circle's arc as its meridian.
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/tolerances.h"
#include "model3d/model_form.h"
#include "step/step_form.h"
#include "step/step_points.h"

namespace {

using namespace step_points;
constexpr double pi = std::numbers::pi;

// A point lies in an end plane this close to it.
constexpr double kEndPlaneBand = 0.01;
// The least spacing of the rings and of the meridian.
constexpr double kLeastSpacing = 0.2;
// An end chain whose ends lie less than this angle apart about the axis
// is closed.
constexpr double kClosingAngle = 5.0 * pi / 180.0;

class RevolvedBuild : FaceBuild {
public:
  using FaceBuild::FaceBuild;

  bool Run(std::array<double, 11>* values);

private:
  double AxisDistance(Point3 p) const { return kernel::PointLineDistance3D(end1_, end2_, p); }
  std::optional<Point3> AxisCrossing(Point3 at) const {
    const Plane3 level = PlaneAt(at);
    return kernel::IntersectLinePlane(level.p1, level.p2, level.p3, end1_, end2_);
  }

  void Classify();
  void Chain(const PointList& ends, double radius, PointList& chain) const;
  void CollectMeridian(Point3 middle);
  bool AnalyticMeridian();
  bool Ring(Point3 m);
  void FindOrientation();
  void Stitch();

  Point3 end1_, end2_;
  Plane3 plane1_, plane2_;
  double f_ = 0, g_ = 0, spacing_ = kLeastSpacing;
  std::optional<Point3> inner_;
  PointList ends1_, ends2_, chain1_, chain2_, meridian_, template_;
  // Per template point, its direction from the axis; none when its axis
  // crossing failed.
  std::vector<std::optional<Point3>> spokes_;
  std::vector<Point3> ring_, previous_;
  int orientation_ = 0;
};

bool RevolvedBuild::Run(std::array<double, 11>* values) {
  TakeBoundary();
  const Point axis = w_.SurfaceAxis, origin = w_.SurfaceOrigin;
  const double A = w_.SurfaceAngles[0], B = w_.SurfaceAngles[1];
  if (!step_.FindAxisEnds(origin.X, origin.Y, origin.Z, axis.X, axis.Y, axis.Z, A, B, end1_.x, end1_.y, end1_.z,
                          end2_.x, end2_.y, end2_.z))
    return false;
  if (Dist(end1_, end2_) < tolerance::kModelLength) return false;
  plane1_ = PlaneAt(end1_);
  plane2_ = PlaneAt(end2_);

  Classify();
  if ((f_ == 0 && g_ == 0) || ends1_.size() < 4 || ends2_.size() < 4) return false;

  const double r = w_.SurfaceMinorRadius;
  const double d = std::fmax(kLeastSpacing, pi * r / 360.0);
  spacing_ = std::fmin(std::fmax((f_ + g_) * pi / 90.0, kLeastSpacing), d);

  Chain(ends1_, f_, chain1_);
  Chain(ends2_, g_, chain2_);
  const Point3 middle = chain1_[(chain1_.size() - 1) / 2];
  ends1_.clear(), ends2_.clear();

  CollectMeridian(middle);
  for (const Point3& p : (chain1_.empty() ? chain2_ : chain1_).Points) template_.AddDistinct(p);
  if (meridian_.empty() && !AnalyticMeridian()) return false;
  if (template_.empty()) {
    for (std::int32_t i = first_; i <= last_; ++i)
      if (std::fabs(plane1_.Distance(Vertex(i))) <= tolerance::kModelLength) template_.AddDistinct(Vertex(i));
    if (template_.empty()) return false;
  }

  // The meridian reaches both end rings.
  meridian_.AddSpaced(chain1_[0], spacing_);
  meridian_.AddSpaced(chain2_[0], spacing_);
  if (meridian_.size() == 1) {
    meridian_.clear();
    meridian_.AddDistinct(chain1_[0]);
    meridian_.AddDistinct(chain2_[0]);
  }
  ExchangeSort(meridian_.Points, [this](Point3 p) { return std::fabs(plane1_.Distance(p)); });

  spokes_.clear();
  for (const Point3& t : template_.Points) {
    const auto y = AxisCrossing(t);
    spokes_.push_back(y ? std::optional<Point3>(Direction(*y, t)) : std::nullopt);
  }
  FindOrientation();
  Stitch();

  if (values) {
    auto& v = *values;
    v[1] = (f_ + g_) * pi / 90.0;
    v[2] = r;
    v[3] = f_, v[4] = g_;
    v[5] = end1_.x, v[6] = end1_.y, v[7] = end1_.z;
    v[8] = end2_.x, v[9] = end2_.y, v[10] = end2_.z;
  }
  return true;
}

// The boundary points of the two end planes into the end lists, the end
// radii from the first of them off the axis, and the point between the
// planes nearest to the first.
void RevolvedBuild::Classify() {
  double nearest = NoValue;
  for (std::int32_t i = first_; i <= last_; ++i) {
    const Point3 p = Vertex(i);
    const double d1 = std::fabs(plane1_.Distance(p)), d2 = std::fabs(plane2_.Distance(p));
    if (d1 < kEndPlaneBand) {
      if (f_ == 0) f_ = AxisDistance(p);
      ends1_.AddDistinct(p);
    } else if (d2 < kEndPlaneBand) {
      if (g_ == 0) g_ = AxisDistance(p);
      ends2_.AddDistinct(p);
    } else if (d1 < nearest) {
      nearest = d1;
      inner_ = p;
    }
  }
}

// The end points in order round the ring: from the one nearest to the inner
// point (without one, the first), each time to the nearest point not yet
// taken; the chain closes when its ends lie a few degrees apart.
void RevolvedBuild::Chain(const PointList& ends, double radius, PointList& chain) const {
  chain.clear();
  if (ends.empty()) return;
  std::size_t start = 0;
  if (inner_) {
    double best = Dist(ends[0], *inner_);
    for (std::size_t k = 1; k < ends.size(); ++k)
      if (const double d = Dist(ends[k], *inner_); d < best) best = d, start = k;
  }
  chain.Points.push_back(ends[start]);
  std::vector<bool> used(ends.size(), false);
  for (std::size_t n = 0; n < ends.size(); ++n) {
    const Point3 from = chain.Points.back();
    std::optional<std::size_t> next;
    double best = 0;
    for (std::size_t k = 0; k < ends.size(); ++k)
      if (!used[k])
        if (const double d = Dist(ends[k], from); !next || d < best) best = d, next = k;
    if (!next) break;
    chain.AddSpaced(ends[*next], spacing_);
    used[*next] = true;
  }
  const double w = Dist(chain.Points.front(), chain.Points.back());
  if (w > tolerance::kModelLength && w < radius && 2 * std::asin(w / radius / 2) < kClosingAngle)
    chain.AddDistinct(Point3(chain.Points.front()));
}

// The boundary points between the end planes on the negative side of the
// plane through the axis and the chain's middle make the meridian; when
// that side has none, the other side does.
void RevolvedBuild::CollectMeridian(Point3 middle) {
  const Plane3 split{end1_, end2_, middle};
  PointList side;
  for (std::int32_t i = first_; i <= last_; ++i) {
    const Point3 p = Vertex(i);
    if (std::fabs(plane1_.Distance(p)) < tolerance::kModelLength ||
        std::fabs(plane2_.Distance(p)) < tolerance::kModelLength)
      continue;
    if (split.Distance(p) < 0)
      meridian_.AddSpaced(p, spacing_);
    else
      side.AddSpaced(p, spacing_);
  }
  if (meridian_.empty())
    for (const Point3& p : side.Points) meridian_.AddDistinct(p);
}

// The arc of the tube circle from the height of End1 over the height
// difference of End2, in 60 steps. False for a surface without a tube
// (a surface of revolution) and for a face of neither sense.
bool RevolvedBuild::AnalyticMeridian() {
  const double R = w_.SurfaceRadius, r = w_.SurfaceMinorRadius;
  if (!(r != 0) || !(sameSenseT_ || sameSenseF_)) return false;
  const Point axis = w_.SurfaceAxis;
  const Point3 origin = P3(w_.SurfaceOrigin);
  const Plane3 base = PlaneAt(end1_ - Scale(P3(axis), R));
  const double d0 = std::fabs(base.Distance(origin)), d1 = std::fabs(base.Distance(end1_)),
               d2 = std::fabs(base.Distance(end2_));
  // End heights that rounding puts just beyond the tube stay on it.
  const auto arcsine = [](double s) { return std::asin(std::fmax(-1.0, std::fmin(1.0, s))); };
  double alpha1 = arcsine((d1 - d0) / r);
  const double alpha2 = arcsine((d2 - d0) / r);
  const double sweep = std::fabs(alpha2 - alpha1);
  step_.ArcSegmentCount(pi);
  const int n = w_.SegmentCount;
  const double step = sweep / n;
  if (sameSenseF_) alpha1 += pi;
  const double A = w_.SurfaceAngles[0] + (sameSenseF_ ? pi / 2 : -pi / 2);
  for (int k = 0; k <= n; ++k) {
    const double theta = alpha1 + k * step;
    Point3 p;
    TFormaStep::PlacePoint(R + r * std::cos(theta), r * std::sin(theta), A, w_.SurfaceAngles[1],
                           w_.SurfaceAngles[2], origin.x, origin.y, origin.z, p.x, p.y, p.z);
    if (Finite(p)) meridian_.AddDistinct(p);
  }
  return !meridian_.empty();
}

// The ring at meridian point m into ring_: the template's shape about the
// axis at m's height and distance from the axis. False when m's plane
// does not cross the axis; a template point whose own crossing failed
// keeps the ring's previous point.
bool RevolvedBuild::Ring(Point3 m) {
  const auto x = AxisCrossing(m);
  if (!x) return false;
  const double rho = Dist(m, *x);
  if (ring_.size() != template_.size()) ring_ = template_.Points;
  for (std::size_t k = 0; k < template_.size(); ++k)
    if (spokes_[k]) ring_[k] = Add(*x, Scale(*spokes_[k], rho));
  return true;
}

// +1 when the normal of the first quadrilateral that has one points
// toward the surface's origin, −1 when it points away; reversed for a face
// used against its surface's sense; 0 when no quadrilateral has a normal.
void RevolvedBuild::FindOrientation() {
  orientation_ = 0;
  const Point3 origin = P3(w_.SurfaceOrigin);
  bool havePrevious = false;
  ring_.clear();
  for (const Point3& m : meridian_.Points) {
    if (!Ring(m)) continue;
    if (havePrevious) {
      for (std::size_t l = 0; l + 1 < ring_.size(); ++l) {
        const auto n = kernel::NormalOfThreePoints(previous_[l], previous_[l + 1], ring_[l + 1]);
        if (!n) continue;
        const Point3 mid = Mid(previous_[l], ring_[l + 1]);
        const double d0 = Dist(origin, mid);
        orientation_ = Dist(origin, Add(mid, Scale(*n, d0))) < d0 ? 1 : -1;
        if (sameSenseF_) orientation_ = -orientation_;
        return;
      }
    }
    previous_ = ring_;
    havePrevious = true;
  }
}

void RevolvedBuild::Stitch() {
  if (orientation_ == 0) return;
  bool havePrevious = false;
  ring_.clear();
  auto& q = w_.FacetCorners;
  for (const Point3& m : meridian_.Points) {
    if (!Ring(m)) continue;
    if (havePrevious)
      for (std::size_t l = 0; l + 1 < ring_.size(); ++l) {
        if (orientation_ == 1)
          q = {ToPoint(previous_[l]), ToPoint(previous_[l + 1]), ToPoint(ring_[l + 1]), ToPoint(ring_[l])};
        else
          q = {ToPoint(ring_[l]), ToPoint(ring_[l + 1]), ToPoint(previous_[l + 1]), ToPoint(previous_[l])};
        step_.AddFacetFromCorners();
      }
    previous_ = ring_;
    havePrevious = true;
  }
}

}  // namespace

bool TFormaStep::TessellateRevolvedFace() { return BuildCurrentFace<RevolvedBuild>(*this, *FormaModel); }
