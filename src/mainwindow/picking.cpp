// The search for the element under the mouse and the cursor's jump onto it.
#include <algorithm>
#include <cmath>

#include "contours/geom_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "mainwindow/main_form.h"

namespace {

// An end point is offered this far inside its element, so that of two
// elements sharing the end the one that extends towards the mouse wins.
constexpr double kEndNudge = 1e-7;
// The step round a circle whose start and end angle are equal, in scan mode.
constexpr double kFullCircleScanStep = 0.06283185307179587;
constexpr double kNoCandidate = 65535;

enum class PickMode { Normal, Scan, HoleCentre };

// One search: the candidate record being offered, the best distance so far
// and the filters, worked out once.
class NearestSearch {
public:
  explicit NearestSearch(TForma& form)
      : form_(form),
        map_(form.ScreenMap()),
        mouseX_(form.MouseX),
        mouseY_(form.MouseY),
        externalOnly_(form.ActionGroupBlock.Checked || form.ActionGroupHole.Checked ||
                      form.ActionGroupHoleDelete.Checked || form.ActionGroupHolePath.Checked),
        circlesOnly_(form.ActionGroupHole.Checked || form.ActionGroupHoleDelete.Checked ||
                     form.ActionGroupHolePath.Checked),
        contourOnly_(form.ActionKonturEdit.Checked || form.ActionKonturGroupSelect.Checked ||
                     form.ActionKonturSelect.Checked),
        mode_(form.SpeedButtonScan.Checked || form.SpeedButtonScan.Tag != 0 ? PickMode::Scan
              : form.SpeedButtonCenter.Checked                                ? PickMode::HoleCentre
                                                                              : PickMode::Normal) {}

  TForma::MessenT candidate;

  // A new source family: the record starts empty.
  void ResetCandidate() {
    candidate.Source = {};
    candidate.Name.clear();
    candidate.Contour = 0;
    candidate.Offset = 0;
    candidate.ElementType = 0;
    candidate.Geometry = {};
    candidate.Kind = TForma::kProgramPick;
    candidate.ToolNumber = 0;
    candidate.Compensation = 0;
  }

  // A single point of the candidate record (the origin, the pole).
  void OfferPoint(double x, double y, double z) { Offer(x, y, z, x, y, z); }

  // The candidate points of the element the record holds.
  void OfferElement() {
    const auto& g = candidate.Geometry;
    if (candidate.ElementType == 1) {
      OfferLine(g[0], g[1], g[4], g[2], g[3], g[5]);
    } else if (candidate.ElementType == 2) {
      OfferArc(g[0], g[1], g[2], g[3], g[4], g[5]);
    }
  }

  bool Accepted() const { return best_ < kNoCandidate; }

private:
  void OfferLine(double x1, double y1, double z1, double x2, double y2, double z2) {
    const double dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 && dy == 0 && z1 == z2) {
      // A point: every mode offers it, and its repeated offers could never
      // win over its first one.
      Offer(x1, y1, z1, x1, y1, z1);
      return;
    }
    switch (mode_) {
      case PickMode::HoleCentre:
        if (kernel::Distance3D({x1, y1, z1}, {x2, y2, z2}) <= kEndNudge) Offer(x1, y1, z1, x1, y1, z1);
        return;
      case PickMode::Scan:
        for (int i = 0; i <= 100; ++i) {
          const double t = i / 100.0;
          Offer(x1 + dx * t, y1 + dy * t, z2, x1 + dx * t, y1 + dy * t, z2);
        }
        return;
      case PickMode::Normal: {
        const double length = std::hypot(dx, dy);
        const double ux = length > 0 ? dx / length * kEndNudge : 0, uy = length > 0 ? dy / length * kEndNudge : 0;
        Offer(x1 + ux, y1 + uy, z1, x1, y1, z1);
        Offer(x2 - ux, y2 - uy, z2, x2, y2, z2);
        const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2, mz = (z1 + z2) / 2;
        Offer(mx, my, mz, mx, my, mz);
        return;
      }
    }
  }

  void OfferArc(double cx, double cy, double r, double a1, double a2, double z) {
    const double radius = std::fabs(r);
    switch (mode_) {
      case PickMode::HoleCentre: Offer(cx, cy, z, cx, cy, z); return;
      case PickMode::Scan: {
        const double step = a1 == a2 ? kFullCircleScanStep : kernel::ArcSweepAngle(r, a1, a2) / 100;
        for (int i = 0; i <= 100; ++i) {
          const double a = a1 + step * i;
          const double x = cx + radius * std::cos(a), y = cy + radius * std::sin(a);
          Offer(x, y, z, x, y, z);
        }
        form_.MouseWorldX = form_.Picked.PointX;
        form_.MouseWorldY = form_.Picked.PointY;
        return;
      }
      case PickMode::Normal: {
        Offer(cx, cy, z, cx, cy, z);
        // The direction of travel is a quarter turn ahead of the radius for
        // a counter-clockwise arc, behind it for a clockwise one.
        const double travel = r >= 0 ? M_PI / 2 : -M_PI / 2;
        const double sx = cx + radius * std::cos(a1), sy = cy + radius * std::sin(a1);
        const double ex = cx + radius * std::cos(a2), ey = cy + radius * std::sin(a2);
        Offer(sx + kEndNudge * std::cos(a1 + travel), sy + kEndNudge * std::sin(a1 + travel), z, sx, sy, z);
        Offer(ex - kEndNudge * std::cos(a2 + travel), ey - kEndNudge * std::sin(a2 + travel), z, ex, ey, z);
        Offer(cx + radius, cy, z, cx + radius, cy, z);
        Offer(cx - radius, cy, z, cx - radius, cy, z);
        Offer(cx, cy + radius, z, cx, cy + radius, z);
        Offer(cx, cy - radius, z, cx, cy - radius, z);
        const double middle = std::atan2((sy + ey) / 2 - cy, (sx + ex) / 2 - cx);
        const double mx = cx + radius * std::cos(middle), my = cy + radius * std::sin(middle);
        Offer(mx, my, z, mx, my, z);
        return;
      }
    }
  }

  // Offers (x, y, z); the pick stores (px, py, pz) when it wins.
  void Offer(double x, double y, double z, double px, double py, double pz) {
    const std::int32_t kind = candidate.Kind;
    const bool external = kind >= 130 && kind <= 150;
    if (externalOnly_ && !external) return;
    if (external && circlesOnly_) {
      const auto& g = candidate.Geometry;
      if (candidate.ElementType != 2 || std::fabs(std::cos(g[3]) - std::cos(g[4])) > 0.001 ||
          std::fabs(std::sin(g[3]) - std::sin(g[4])) > 0.001)
        return;
    }
    if (contourOnly_ && kind != TForma::kContourPick) return;
    double sx = 0, sy = 0;
    map_(x, y, z, sx, sy);
    const double distance = std::hypot(sx - mouseX_, sy - mouseY_);
    if (!(distance < best_)) return;
    best_ = distance;
    auto& picked = form_.Picked;
    picked.Source = candidate.Source;
    picked.Name = candidate.Name;
    picked.Contour = candidate.Contour;
    picked.Offset = candidate.Offset;
    picked.ElementType = candidate.ElementType;
    picked.Geometry = candidate.Geometry;
    picked.Kind = candidate.Kind;
    picked.ToolNumber = candidate.ToolNumber;
    picked.Compensation = candidate.Compensation;
    picked.PointX = px;
    picked.PointY = py;
    picked.PointZ = pz;
  }

  TForma& form_;
  const TForma::ScreenMapT map_;
  const double mouseX_, mouseY_;
  const bool externalOnly_, circlesOnly_, contourOnly_;
  const PickMode mode_;
  double best_ = kNoCandidate;
};

// The node indexes k = 0..last of one grid axis.
double LastGridNode(double from, double to, double spacing) { return to > from ? std::ceil((to - from) / spacing) : 0; }

}  // namespace

void MainViewForm::SnapToNearestElement() {
  TForma& form = Main();
  if (DrawFrozen || Application.BusyFlag != 0 || (Picked.TypedX != NoValue && Picked.TypedY != NoValue)) {
    // A scan asked for once ends here too: left set, it would turn the next
    // ordinary search into a scan.
    SpeedButtonScan.Tag = 0;
    return;
  }
  NearestSearch search(form);
  auto& c = search.candidate;
  search.ResetCandidate();
  search.OfferPoint(0, 0, 0);
  search.OfferPoint(Picked.PoleX, Picked.PoleY, 0);

  search.ResetCandidate();
  for (std::int32_t i = 1; i <= form.Buffer.Count; ++i) {
    const auto* e = form.Buffer.at(i);
    if (!e) continue;
    c.Source = {i, form.Buffer.Generation};
    c.Contour = e->Group;
    c.ElementType = e->ElementType;
    std::copy(e->Geometry.begin(), e->Geometry.end(), c.Geometry.begin());
    c.Geometry[5] = 0;
    c.Kind = kBufferPick;
    c.Compensation = e->Compensation;
    search.OfferElement();
  }
  // The gear pair's preview takes the place of every other source; its
  // elements come with the preview.
  if (form.GearPairShown()) {
    SpeedButtonScan.Tag = 0;
    return;
  }

  search.ResetCandidate();
  for (std::int32_t i = 1; i <= form.EquidistantCount; ++i) {
    const auto* e = form.EquidistantStore.at(i);
    if (!e) continue;
    c.Source = {i, form.EquidistantGeneration};
    c.Contour = e->Contour;
    c.ElementType = e->ElementType;
    c.Geometry = e->Geometry;
    c.Kind = kToolCentrePick;
    c.Compensation = e->Compensation;
    search.OfferElement();
  }

  search.ResetCandidate();
  const TFormaGeom* geom = FormaGeom.ifCreated();
  if (geom && !SpeedButtonEnabledKontur.Checked) {
    for (std::int32_t i = 1; i <= geom->ElementCount; ++i) {
      const TFormaGeom::GeomT* e = geom->Elements[static_cast<std::size_t>(i)].get();
      if (!e || !form.GeomElementVisible(e)) continue;
      // A contour element is named by its contour, not by its slot; the
      // generation tells whether the store changed since.
      c.Source = {0, geom->Generation};
      c.Name = e->ContourName;
      c.Contour = e->Contour;
      c.Offset = e->Offset;
      c.ElementType = e->ElementType;
      std::copy(e->Geometry.begin(), e->Geometry.end(), c.Geometry.begin());
      c.Geometry[5] = 0;
      c.Kind = kContourPick;
      c.Compensation = e->Kind;
      search.OfferElement();
      if (e->Contour < 1 || e->Contour > TFormaGeom::SlotCount) continue;
      const auto& diameters = geom->HoleDiameters[static_cast<std::size_t>(e->Contour)];
      if (diameters[0] == 0) continue;
      const auto& g = e->Geometry;
      const bool line = e->ElementType == 1;
      const bool endApart = line && (g[2] != g[0] || g[3] != g[1]);
      for (double d : diameters) {
        if (d == 0) break;
        for (int end = 0; end < (endApart ? 2 : 1); ++end) {
          for (int q = 0; q < 4; ++q) {
            c.ElementType = 2;
            c.Geometry = {end == 0 ? g[0] : g[2], end == 0 ? g[1] : g[3], d / 2, q * M_PI / 2, (q + 1) * M_PI / 2, 0};
            search.OfferElement();
          }
        }
      }
    }
  }

  search.ResetCandidate();
  if (!form.SpeedButtonEnabledProcess.Checked) {
    for (std::int32_t i = 1; i <= form.ProgramElementCount; ++i) {
      const TForma::GeomT* e = form.ProgramElement(i);
      if (!e || !form.IsProgramElementVisible(e)) continue;
      c.Source = {i, form.ProgramGeneration};
      c.Contour = e->Label;
      c.ElementType = e->ElementType;
      c.Geometry = {e->X1, e->Y1, e->X2, e->Y2, e->Z1, e->Z2};
      c.Kind = kProgramPick;
      c.ToolNumber = e->ToolNumber;
      c.Compensation = e->Compensation;
      if (e->ElementType == 84) {
        c.ElementType = 1;
        c.Contour = 0;
        c.Geometry = {e->X1, 0, e->X2, 0, 0, 0};
      }
      search.OfferElement();
      const TForma::HoleCycleT* cycle =
          e->HoleCycle > 0 && e->HoleCycle <= form.HoleCycleCount ? form.HoleCycleStore.at(e->HoleCycle) : nullptr;
      if (form.ProjectType != 3 || !cycle) continue;
      double radius = 0;
      if (cycle->CircleDiameter == 0) radius = e->ToolRadius;
      else if (cycle->CircleDiameter > e->ToolRadius) radius = cycle->CircleDiameter / 2;
      if (radius == 0) continue;
      const bool endApart = e->ElementType == 1 && (e->X2 != e->X1 || e->Y2 != e->Y1);
      const double x1 = e->X1, y1 = e->Y1, x2 = e->X2, y2 = e->Y2;
      for (int end = 0; end < (endApart ? 2 : 1); ++end) {
        c.ElementType = 2;
        c.Geometry = {end == 0 ? x1 : x2, end == 0 ? y1 : y2, radius, 0, 2 * M_PI, cycle->BottomZ};
        search.OfferElement();
      }
    }
  }

  // Model, sketch and DXF elements, once the view has been painted.
  if (!SpeedButtonEnabledGeom.Checked && ViewReady == 1) {
    const bool withIgnored = form.ActionGroupEnabled.Tag == 1;
    ExternalGeometry::ElementT e;
    for (const std::int32_t kind : {kModelPick, kSketchPick, kDxfPick}) {
      search.ResetCandidate();
      ExternalGeometry* source = ExternalSource(kind);
      if (!source || !source->Shown()) continue;
      const std::int32_t count = source->Count();
      const std::uint64_t generation = source->Generation();
      for (std::int32_t i = 1; i <= count; ++i) {
        if (!source->Element(i, e) || (e.Ignored && !withIgnored)) continue;
        if (kind == kDxfPick && (!source->Visible(i) || (e.EllipseRatio != 0 && e.EllipseRatio != 1))) continue;
        c.Source = {i, generation};
        c.ElementType = e.ElementType;
        std::copy(e.Geometry.begin(), e.Geometry.end(), c.Geometry.begin());
        c.Geometry[5] = kind == kModelPick ? e.Z : 0;
        c.Contour = kind == kDxfPick ? 0 : e.Contour;
        c.Compensation = kind == kModelPick ? e.Compensation : 0;
        c.Kind = kind;
        search.OfferElement();
      }
    }
  }

  search.ResetCandidate();
  const double spacing = Grid.Spacing;
  if (Grid.Shown && spacing > 0 && std::isfinite(Grid.X1 + Grid.X2 + Grid.Y1 + Grid.Y2 + spacing)) {
    // Only the nodes whose pixel lies on the picture take part: the plane
    // Z = 0 maps affinely, so its inverse bounds the node indexes.
    const ScreenMapT map = ScreenMap();
    double ox = 0, oy = 0, ax = 0, ay = 0, bx = 0, by = 0;
    map(0, 0, 0, ox, oy);
    map(1, 0, 0, ax, ay);
    map(0, 1, 0, bx, by);
    ax -= ox, ay -= oy, bx -= ox, by -= oy;
    const double det = ax * by - ay * bx;
    const double lastX = LastGridNode(Grid.X1, Grid.X2, spacing), lastY = LastGridNode(Grid.Y1, Grid.Y2, spacing);
    if (det != 0) {
      double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
      const double w = BitmapWidth, h = BitmapHeight;
      for (auto [px, py] : {std::pair{0.0, 0.0}, {w, 0.0}, {w, h}, {0.0, h}}) {
        const double u = px - ox, v = py - oy;
        const double x = (u * by - v * bx) / det, y = (ax * v - ay * u) / det;
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
      const double kx0 = std::max(0.0, std::floor((minX - Grid.X1) / spacing) - 1);
      const double kx1 = std::min(lastX, std::ceil((maxX - Grid.X1) / spacing) + 1);
      const double ky0 = std::max(0.0, std::floor((minY - Grid.Y1) / spacing) - 1);
      const double ky1 = std::min(lastY, std::ceil((maxY - Grid.Y1) / spacing) + 1);
      c.ElementType = 1;
      for (double ky = ky0; ky <= ky1; ++ky) {
        const double y = Grid.Y1 + ky * spacing;
        for (double kx = kx0; kx <= kx1; ++kx) {
          const double x = Grid.X1 + kx * spacing;
          double sx = 0, sy = 0;
          map(x, y, 0, sx, sy);
          if (sx < 0 || sy < 0 || sx >= BitmapWidth || sy >= BitmapHeight) continue;
          c.Geometry = {x, y, x, y, 0, 0};
          search.OfferElement();
        }
      }
    }
  }

  search.ResetCandidate();
  if (form.BlankValid) {
    const auto& lo = form.BlankMin;
    const auto& hi = form.BlankMax;
    const double points[12][3] = {
        {lo.X, lo.Y, lo.Z},          {hi.X, lo.Y, lo.Z},          {hi.X, hi.Y, lo.Z},          {lo.X, hi.Y, lo.Z},
        {lo.X, lo.Y, hi.Z},          {hi.X, lo.Y, hi.Z},          {hi.X, hi.Y, hi.Z},          {lo.X, hi.Y, hi.Z},
        {(lo.X + hi.X) / 2, lo.Y, hi.Z}, {hi.X, (lo.Y + hi.Y) / 2, hi.Z}, {(lo.X + hi.X) / 2, hi.Y, hi.Z},
        {lo.X, (lo.Y + hi.Y) / 2, hi.Z}};
    c.ElementType = 1;
    for (const auto& p : points) {
      c.Geometry = {p[0], p[1], p[0], p[1], p[2], p[2]};
      search.OfferElement();
    }
  }

  SpeedButtonScan.Tag = 0;
  if (search.Accepted()) SnapCursorToPick();
}

ExternalGeometry* MainViewForm::ExternalSource(std::int32_t kind) const {
  switch (kind) {
    case kModelPick: return ModelGeometry.get();
    case kSketchPick: return SketchGeometry.get();
    case kDxfPick: return DxfGeometry.get();
    default: return nullptr;
  }
}

void MainViewForm::SnapCursorToPick() {
  double sx = 0, sy = 0;
  WorldToScreenFlat(Picked.PointX, Picked.PointY, sx, sy);
  if (std::fabs(sx - MouseX) < 10 && std::fabs(sy - MouseY) < 10) {
    Main().MouseWorldX = Picked.PointX;
    Main().MouseWorldY = Picked.PointY;
  }
}
