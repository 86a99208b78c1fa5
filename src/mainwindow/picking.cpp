// The search for the element under the mouse and the cursor's jump onto it.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "contours/geom_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "mainwindow/main_form.h"
#include "mainwindow/scene_key.h"

namespace {

// An end point is offered this far inside its element, so that of two
// elements sharing the end the one that extends towards the mouse wins.
constexpr double kEndNudge = 1e-7;
// The step round a circle whose start and end angle are equal, in scan mode.
constexpr double kFullCircleScanStep = 0.06283185307179587;
constexpr double kNoCandidate = 65535;

enum class PickMode { Normal, Scan, HoleCentre };

// What a search does with each candidate point: keeps the nearest, gathers
// every point's pixel for the index, or takes the one point numbered Target
// among those an element offers.
enum class SearchUse { Nearest, Gather, Replay };

// The stores a candidate comes from, as the index names them.
enum class Family : std::uint8_t { Fixed, Buffer, ToolCentre, Contour, Program, Model, Sketch, Dxf, GridNode, Blank };

// One search: the candidate record being offered, the best distance so far
// and the filters, worked out once.
class NearestSearch {
public:
  explicit NearestSearch(TForma& form, SearchUse use = SearchUse::Nearest, std::uint32_t target = 0)
      : form_(form),
        use_(use),
        target_(target),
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

  // Gathering: the element whose points follow, and every point's pixel in
  // the order offered.
  struct GroupT {
    std::uint32_t First;  // the number of its first point
    std::int32_t Index;
    Family From;
  };
  struct GatheredT {
    std::vector<double> Xs, Ys;
    std::vector<GroupT> Groups;
  };
  void GatherInto(GatheredT& to) { gathered_ = &to; }
  void Group(Family from, std::int32_t index) {
    if (use_ != SearchUse::Gather) return;
    const auto first = static_cast<std::uint32_t>(gathered_->Xs.size());
    auto& groups = gathered_->Groups;
    // An element that offered nothing leaves no entry.
    if (!groups.empty() && groups.back().First == first) groups.back() = {first, index, from};
    else groups.push_back({first, index, from});
  }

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
    if (use_ == SearchUse::Gather) {
      gathered_->Xs.push_back(sx);
      gathered_->Ys.push_back(sy);
      return;
    }
    if (use_ == SearchUse::Replay) {
      if (offered_++ != target_) return;
      best_ = 0;
      Take(px, py, pz);
      return;
    }
    const double distance = std::hypot(sx - mouseX_, sy - mouseY_);
    if (!(distance < best_)) return;
    best_ = distance;
    Take(px, py, pz);
  }

  void Take(double px, double py, double pz) {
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
  const SearchUse use_;
  const std::uint32_t target_;
  std::uint32_t offered_ = 0;
  GatheredT* gathered_ = nullptr;
  const TForma::ScreenMapT map_;
  const double mouseX_, mouseY_;
  const bool externalOnly_, circlesOnly_, contourOnly_;
  const PickMode mode_;
  double best_ = kNoCandidate;
};

// The node indexes k = 0..last of one grid axis.
double LastGridNode(double from, double to, double spacing) { return to > from ? std::ceil((to - from) / spacing) : 0; }

// One element of each store as the search sees it: each sets every field of
// the candidate record its store fills and offers the element's points.
void OfferFixed(NearestSearch& search, const TForma& form) {
  search.ResetCandidate();
  search.OfferPoint(0, 0, 0);
  search.OfferPoint(form.Picked.PoleX, form.Picked.PoleY, 0);
}

void OfferBuffer(NearestSearch& search, const TForma& form, std::int32_t i) {
  const auto* e = form.Buffer.at(i);
  if (!e) return;
  auto& c = search.candidate;
  search.ResetCandidate();
  c.Source = {i, form.Buffer.Generation};
  c.Contour = e->Group;
  c.ElementType = e->ElementType;
  std::copy(e->Geometry.begin(), e->Geometry.end(), c.Geometry.begin());
  c.Geometry[5] = 0;
  c.Kind = TForma::kBufferPick;
  c.Compensation = e->Compensation;
  search.OfferElement();
}

void OfferToolCentre(NearestSearch& search, const TForma& form, std::int32_t i) {
  const auto* e = form.EquidistantStore.at(i);
  if (!e) return;
  auto& c = search.candidate;
  search.ResetCandidate();
  c.Source = {i, form.EquidistantGeneration};
  c.Contour = e->Contour;
  c.ElementType = e->ElementType;
  c.Geometry = e->Geometry;
  c.Kind = TForma::kToolCentrePick;
  c.Compensation = e->Compensation;
  search.OfferElement();
}

void OfferContour(NearestSearch& search, const TForma& form, const TFormaGeom& geom, std::int32_t i) {
  const TFormaGeom::GeomT* e = geom.Elements[static_cast<std::size_t>(i)].get();
  if (!e || !form.GeomElementVisible(e)) return;
  auto& c = search.candidate;
  search.ResetCandidate();
  // A contour element is named by its contour, not by its slot; the
  // generation tells whether the store changed since.
  c.Source = {0, geom.Generation};
  c.Name = e->ContourName;
  c.Contour = e->Contour;
  c.Offset = e->Offset;
  c.ElementType = e->ElementType;
  std::copy(e->Geometry.begin(), e->Geometry.end(), c.Geometry.begin());
  c.Geometry[5] = 0;
  c.Kind = TForma::kContourPick;
  c.Compensation = e->Kind;
  search.OfferElement();
  if (e->Contour < 1 || e->Contour > TFormaGeom::SlotCount) return;
  const auto& diameters = geom.HoleDiameters[static_cast<std::size_t>(e->Contour)];
  if (diameters[0] == 0) return;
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

void OfferProgram(NearestSearch& search, const TForma& form, std::int32_t i) {
  const TForma::GeomT* e = form.ProgramElement(i);
  if (!e || !form.IsProgramElementVisible(e)) return;
  auto& c = search.candidate;
  search.ResetCandidate();
  c.Source = {i, form.ProgramGeneration};
  c.Contour = e->Label;
  c.ElementType = e->ElementType;
  c.Geometry = {e->X1, e->Y1, e->X2, e->Y2, e->Z1, e->Z2};
  c.Kind = TForma::kProgramPick;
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
  if (form.ProjectType != 3 || !cycle) return;
  double radius = 0;
  if (cycle->CircleDiameter == 0) radius = e->ToolRadius;
  else if (cycle->CircleDiameter > e->ToolRadius) radius = cycle->CircleDiameter / 2;
  if (radius == 0) return;
  const bool endApart = e->ElementType == 1 && (e->X2 != e->X1 || e->Y2 != e->Y1);
  const double x1 = e->X1, y1 = e->Y1, x2 = e->X2, y2 = e->Y2;
  for (int end = 0; end < (endApart ? 2 : 1); ++end) {
    c.ElementType = 2;
    c.Geometry = {end == 0 ? x1 : x2, end == 0 ? y1 : y2, radius, 0, 2 * M_PI, cycle->BottomZ};
    search.OfferElement();
  }
}

// The DXF window's filter judges its current element: asking it moves that.
void OfferExternal(NearestSearch& search, const ExternalGeometry& source, std::int32_t kind, std::int32_t i,
                   bool withIgnored, ExternalGeometry::ElementT& e) {
  if (!source.Element(i, e) || (e.Ignored && !withIgnored)) return;
  if (kind == TForma::kDxfPick && (!source.Visible(i) || (e.EllipseRatio != 0 && e.EllipseRatio != 1))) return;
  auto& c = search.candidate;
  search.ResetCandidate();
  c.Source = {i, source.Generation()};
  c.ElementType = e.ElementType;
  std::copy(e.Geometry.begin(), e.Geometry.end(), c.Geometry.begin());
  c.Geometry[5] = kind == TForma::kModelPick ? e.Z : 0;
  c.Contour = kind == TForma::kDxfPick ? 0 : e.Contour;
  c.Compensation = kind == TForma::kModelPick ? e.Compensation : 0;
  c.Kind = kind;
  search.OfferElement();
}

void OfferGridNode(NearestSearch& search, double x, double y) {
  search.ResetCandidate();
  search.candidate.ElementType = 1;
  search.candidate.Geometry = {x, y, x, y, 0, 0};
  search.OfferElement();
}

void OfferBlank(NearestSearch& search, const TForma& form) {
  if (!form.BlankValid) return;
  search.ResetCandidate();
  const auto& lo = form.BlankMin;
  const auto& hi = form.BlankMax;
  const double points[12][3] = {
      {lo.X, lo.Y, lo.Z},          {hi.X, lo.Y, lo.Z},          {hi.X, hi.Y, lo.Z},          {lo.X, hi.Y, lo.Z},
      {lo.X, lo.Y, hi.Z},          {hi.X, lo.Y, hi.Z},          {hi.X, hi.Y, hi.Z},          {lo.X, hi.Y, hi.Z},
      {(lo.X + hi.X) / 2, lo.Y, hi.Z}, {hi.X, (lo.Y + hi.Y) / 2, hi.Z}, {(lo.X + hi.X) / 2, hi.Y, hi.Z},
      {lo.X, (lo.Y + hi.Y) / 2, hi.Z}};
  search.candidate.ElementType = 1;
  for (const auto& p : points) {
    search.candidate.Geometry = {p[0], p[1], p[0], p[1], p[2], p[2]};
    search.OfferElement();
  }
}

constexpr std::int32_t kExternalKinds[] = {TForma::kModelPick, TForma::kSketchPick, TForma::kDxfPick};

Family ExternalFamily(std::int32_t kind) {
  return kind == TForma::kModelPick ? Family::Model : kind == TForma::kSketchPick ? Family::Sketch : Family::Dxf;
}

// The grid nodes whose pixel lies on the picture, in the order offered: the
// plane Z = 0 maps affinely, so its inverse bounds the node indexes.
template <class Visit>
void ForEachGridNode(const MainViewForm& view, Visit&& visit) {
  const auto& grid = view.Grid;
  const double spacing = grid.Spacing;
  if (!grid.Shown || !(spacing > 0) || !std::isfinite(grid.X1 + grid.X2 + grid.Y1 + grid.Y2 + spacing)) return;
  const MainViewForm::ScreenMapT map = view.ScreenMap();
  double ox = 0, oy = 0, ax = 0, ay = 0, bx = 0, by = 0;
  map(0, 0, 0, ox, oy);
  map(1, 0, 0, ax, ay);
  map(0, 1, 0, bx, by);
  ax -= ox, ay -= oy, bx -= ox, by -= oy;
  const double det = ax * by - ay * bx;
  const double lastX = LastGridNode(grid.X1, grid.X2, spacing), lastY = LastGridNode(grid.Y1, grid.Y2, spacing);
  if (det == 0) return;
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  const double w = view.BitmapWidth, h = view.BitmapHeight;
  for (auto [px, py] : {std::pair{0.0, 0.0}, {w, 0.0}, {w, h}, {0.0, h}}) {
    const double u = px - ox, v = py - oy;
    const double x = (u * by - v * bx) / det, y = (ax * v - ay * u) / det;
    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  const double kx0 = std::max(0.0, std::floor((minX - grid.X1) / spacing) - 1);
  const double kx1 = std::min(lastX, std::ceil((maxX - grid.X1) / spacing) + 1);
  const double ky0 = std::max(0.0, std::floor((minY - grid.Y1) / spacing) - 1);
  const double ky1 = std::min(lastY, std::ceil((maxY - grid.Y1) / spacing) + 1);
  for (double ky = ky0; ky <= ky1; ++ky) {
    const double y = grid.Y1 + ky * spacing;
    for (double kx = kx0; kx <= kx1; ++kx) {
      const double x = grid.X1 + kx * spacing;
      double sx = 0, sy = 0;
      map(x, y, 0, sx, sy);
      if (sx < 0 || sy < 0 || sx >= view.BitmapWidth || sy >= view.BitmapHeight) continue;
      visit(x, y);
    }
  }
}

// Every candidate after the buffer's, in the order offered; the grid nodes
// offered go to gridNodes when given.
void OfferAfterBuffer(NearestSearch& search, TForma& form, std::vector<std::pair<double, double>>* gridNodes) {
  for (std::int32_t i = 1; i <= form.EquidistantCount; ++i) {
    search.Group(Family::ToolCentre, i);
    OfferToolCentre(search, form, i);
  }
  const TFormaGeom* geom = FormaGeom.ifCreated();
  if (geom && !form.SpeedButtonEnabledKontur.Checked)
    for (std::int32_t i = 1; i <= geom->ElementCount; ++i) {
      search.Group(Family::Contour, i);
      OfferContour(search, form, *geom, i);
    }
  if (!form.SpeedButtonEnabledProcess.Checked)
    for (std::int32_t i = 1; i <= form.ProgramElementCount; ++i) {
      search.Group(Family::Program, i);
      OfferProgram(search, form, i);
    }
  // Model, sketch and DXF elements, once the view has been painted.
  if (!form.SpeedButtonEnabledGeom.Checked && form.ViewReady == 1) {
    const bool withIgnored = form.ActionGroupEnabled.Tag == 1;
    ExternalGeometry::ElementT e;
    for (const std::int32_t kind : kExternalKinds) {
      const ExternalGeometry* source = form.ExternalSource(kind);
      if (!source || !source->Shown()) continue;
      const std::int32_t count = source->Count();
      for (std::int32_t i = 1; i <= count; ++i) {
        search.Group(ExternalFamily(kind), i);
        OfferExternal(search, *source, kind, i, withIgnored, e);
      }
    }
  }
  ForEachGridNode(form, [&](double x, double y) {
    if (gridNodes) {
      search.Group(Family::GridNode, static_cast<std::int32_t>(gridNodes->size()));
      gridNodes->emplace_back(x, y);
    }
    OfferGridNode(search, x, y);
  });
  search.Group(Family::Blank, 0);
  OfferBlank(search, form);
}

void OfferBufferAll(NearestSearch& search, const TForma& form) {
  for (std::int32_t i = 1; i <= form.Buffer.Count; ++i) {
    search.Group(Family::Buffer, i);
    OfferBuffer(search, form, i);
  }
}

// Everything the candidate points are made of, the mouse aside: two equal
// keys offer the same points at the same pixels. Reads the external sources
// as the search does, their filters' side effects included, and tells the
// DXF element the DXF window judged last.
std::vector<std::uint64_t> CandidateKey(TForma& form, std::int32_t& lastDxfJudged) {
  SceneKey k;
  // The picture, the view and every drop the form asked for.
  k << form.BitmapWidth << form.BitmapHeight << form.SceneChanges;
  k << form.RotationX << form.RotationZ << form.ViewOriginX << form.ViewOriginY << form.ViewOriginZ << form.ViewScale
    << form.ViewAnchorX << form.ViewAnchorY;
  // The modes and filters.
  k << form.ActionGroupBlock.Checked << form.ActionGroupHole.Checked << form.ActionGroupHoleDelete.Checked
    << form.ActionGroupHolePath.Checked << form.ActionKonturEdit.Checked << form.ActionKonturGroupSelect.Checked
    << form.ActionKonturSelect.Checked << form.SpeedButtonCenter.Checked << form.SpeedButtonEnabledKontur.Checked
    << form.SpeedButtonEnabledProcess.Checked << form.SpeedButtonEnabledGeom.Checked << form.ViewReady
    << form.ActionGroupEnabled.Tag << form.ProjectType << form.Picked.PoleX << form.Picked.PoleY;
  // The buffer, edited in place by its commands.
  k << form.Buffer.Count << form.Buffer.Generation;
  SceneKey::Hash buffer;
  for (std::int32_t i = 1; i <= form.Buffer.Count; ++i) {
    const TForma::BufferElementT* b = form.Buffer.at(i);
    if (!b) {
      buffer << -1;
      continue;
    }
    buffer << b->Group << b->ElementType << b->Compensation;
    for (double v : b->Geometry) buffer << v;
  }
  k << buffer;
  // The tool-centre path, the contours and the tool path with their filters.
  k << form.EquidistantCount << form.EquidistantGeneration;
  // Bending an offset-preview element with the mouse also edits in place.
  SceneKey::Hash toolCentre;
  for (std::int32_t i = 1; i <= form.EquidistantCount; ++i) {
    const auto* e = form.EquidistantStore.at(i);
    if (!e) {
      toolCentre << -1;
      continue;
    }
    toolCentre << e->Contour << e->ElementType << e->Compensation;
    for (double v : e->Geometry) toolCentre << v;
  }
  k << toolCentre;
  const TFormaGeom* geom = FormaGeom.ifCreated();
  k << (geom != nullptr) << form.ActionKonturVisible.Tag << form.PEnabledBlockRad.Checked
    << form.GroupBoxOption.Visible << form.PanelOption.Visible << form.SpeedButtonMax.Checked;
  if (geom) {
    k << geom->ElementCount << geom->Generation << geom->Visible();
    k.Mix(geom->ContourVisible.data(), geom->ContourVisible.size());
    k.Mix(geom->HoleDiameters.front().data(), geom->HoleDiameters.size() * geom->HoleDiameters.front().size());
  }
  k << form.ProgramElementCount << form.ProgramGeneration << form.HoleCycleCount << form.HoleCycleGeneration
    << form.ComboBoxTool.ItemIndex << form.SpeedButtonG40.Checked << form.SpeedButtonG41.Checked
    << form.SpeedButtonG42.Checked << form.SpeedButtong81.Checked << form.SpeedButtonF.Checked;
  // The external sources promise a new generation only when elements go:
  // what they hold now is read whole, and their filter asked as the search
  // asks it.
  lastDxfJudged = 0;
  if (!form.SpeedButtonEnabledGeom.Checked && form.ViewReady == 1) {
    const bool withIgnored = form.ActionGroupEnabled.Tag == 1;
    ExternalGeometry::ElementT e;
    for (const std::int32_t kind : kExternalKinds) {
      const ExternalGeometry* source = form.ExternalSource(kind);
      const bool shown = source && source->Shown();
      k << shown;
      if (!shown) continue;
      const std::int32_t count = source->Count();
      k << count << source->Generation();
      SceneKey::Hash elements;
      for (std::int32_t i = 1; i <= count; ++i) {
        if (!source->Element(i, e)) {
          elements << -1;
          continue;
        }
        elements << e.ElementType << e.Z << e.Contour << e.Compensation << e.Ignored << e.EllipseRatio;
        for (double v : e.Geometry) elements << v;
        if (kind != TForma::kDxfPick || (e.Ignored && !withIgnored)) continue;
        elements << source->Visible(i);
        lastDxfJudged = i;
      }
      k << elements;
    }
  }
  // The grid and the blank.
  const auto& grid = form.Grid;
  k << grid.Shown << grid.Spacing << grid.X1 << grid.X2 << grid.Y1 << grid.Y2;
  k << form.BlankValid << form.BlankMin.X << form.BlankMin.Y << form.BlankMin.Z << form.BlankMax.X << form.BlankMax.Y
    << form.BlankMax.Z;
  return std::move(k).Words();
}

}  // namespace

// Every candidate point's pixel in offer order, and the points' numbers
// sorted into square cells of the picture; points beyond the cells'
// rectangle lie in its border cells. Gathered again into the same memory.
struct MainViewForm::SnapIndexT {
  std::vector<std::uint64_t> Key;
  bool Valid = false;
  // The points, their pixels numbered in offer order, and the elements
  // that offered them.
  NearestSearch::GatheredT Points;
  std::vector<std::pair<double, double>> GridNodes;
  double X0 = 0, Y0 = 0, Cell = 1;
  std::int32_t Columns = 1, Rows = 1;
  std::vector<std::uint32_t> CellStart;  // Columns * Rows + 1
  std::vector<std::uint32_t> CellPoints;
  std::int32_t Builds = 0;

  std::int32_t Column(double x) const { return CellOf(x, X0, Columns); }
  std::int32_t Row(double y) const { return CellOf(y, Y0, Rows); }
  std::int32_t CellOf(double v, double origin, std::int32_t count) const {
    const double k = std::floor((v - origin) / Cell);
    return k < 0 ? 0 : k >= count - 1 ? count - 1 : static_cast<std::int32_t>(k);
  }

  void Clear() {
    Points.Xs.clear();
    Points.Ys.clear();
    Points.Groups.clear();
    GridNodes.clear();
  }

  // Sorts the gathered points into cells.
  void Build(double width, double height) {
    const std::vector<double>& xs = Points.Xs;
    const std::vector<double>& ys = Points.Ys;
    // A non-finite pixel never lies nearer than any distance.
    auto finite = [&](std::size_t i) { return std::isfinite(xs[i]) && std::isfinite(ys[i]); };
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    std::size_t count = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
      if (!finite(i)) continue;
      ++count;
      minX = std::min(minX, xs[i]), maxX = std::max(maxX, xs[i]);
      minY = std::min(minY, ys[i]), maxY = std::max(maxY, ys[i]);
    }
    // The cells cover the points, but not far beyond the picture.
    const double reach = 4096 + std::max(width, height);
    X0 = std::max(minX, -reach), Y0 = std::max(minY, -reach);
    const double x1 = std::max(X0, std::min(maxX, width + reach));
    const double y1 = std::max(Y0, std::min(maxY, height + reach));
    if (count == 0) X0 = Y0 = 0;
    // About eight points a cell, at least two pixels wide, at most 2048
    // cells along a side.
    const double area = std::max(1.0, (x1 - X0) * (y1 - Y0));
    Cell = std::max({2.0, std::sqrt(area * 8 / std::max<double>(1, count)), (x1 - X0) / 2048, (y1 - Y0) / 2048});
    Columns = static_cast<std::int32_t>(std::floor((x1 - X0) / Cell)) + 1;
    Rows = static_cast<std::int32_t>(std::floor((y1 - Y0) / Cell)) + 1;
    CellStart.assign(static_cast<std::size_t>(Columns) * Rows + 1, 0);
    auto cellOf = [&](std::size_t i) { return static_cast<std::size_t>(Row(ys[i])) * Columns + Column(xs[i]); };
    for (std::size_t i = 0; i < xs.size(); ++i)
      if (finite(i)) ++CellStart[cellOf(i) + 1];
    for (std::size_t c = 1; c < CellStart.size(); ++c) CellStart[c] += CellStart[c - 1];
    CellPoints.resize(count);
    // Each cell's points in offer order.
    for (std::size_t i = 0; i < xs.size(); ++i)
      if (finite(i)) CellPoints[CellStart[cellOf(i)]++] = static_cast<std::uint32_t>(i);
    // The counts moved each start onto the next cell's.
    for (std::size_t c = CellStart.size() - 1; c > 0; --c) CellStart[c] = CellStart[c - 1];
    CellStart[0] = 0;
  }

  // The number of the first point with the smallest distance below 65535
  // from (mx, my); false when none lies so near. Looks at the cells ring by
  // ring round the mouse's until no point outside the rings looked at can
  // lie as near as the best: the cell number along an axis never grows
  // faster than the position, border cells included, and a ring's margin
  // of one cell more covers rounding.
  bool Nearest(double mx, double my, std::uint32_t& order) const {
    const std::int32_t mc = Column(mx), mr = Row(my);
    const std::int32_t rings = std::max({mc, Columns - 1 - mc, mr, Rows - 1 - mr});
    double best = kNoCandidate;
    std::uint32_t bestOrder = ~0u;
    auto look = [&](std::int32_t column, std::int32_t row) {
      const std::size_t cell = static_cast<std::size_t>(row) * Columns + column;
      for (std::uint32_t k = CellStart[cell]; k < CellStart[cell + 1]; ++k) {
        const std::uint32_t i = CellPoints[k];
        const double distance = std::hypot(Points.Xs[i] - mx, Points.Ys[i] - my);
        if (distance < best || (distance == best && bestOrder != ~0u && i < bestOrder)) best = distance, bestOrder = i;
      }
    };
    for (std::int32_t r = 0; r <= rings; ++r) {
      // Every point not looked at yet lies at least (r - 1) cells away.
      if ((r - 2) * Cell > best) break;
      const std::int32_t c0 = mc - r, c1 = mc + r, r0 = mr - r, r1 = mr + r;
      for (std::int32_t column = std::max(c0, 0); column <= std::min(c1, Columns - 1); ++column) {
        if (r0 >= 0) look(column, r0);
        if (r1 < Rows && r > 0) look(column, r1);
      }
      for (std::int32_t row = std::max(r0 + 1, 0); row <= std::min(r1 - 1, Rows - 1); ++row) {
        if (c0 >= 0) look(c0, row);
        if (c1 < Columns && r > 0) look(c1, row);
      }
    }
    order = bestOrder;
    return bestOrder != ~0u;
  }

  std::size_t Bytes() const {
    return Key.capacity() * sizeof(std::uint64_t) + (Points.Xs.capacity() + Points.Ys.capacity()) * sizeof(double) +
           Points.Groups.capacity() * sizeof(NearestSearch::GroupT) +
           GridNodes.capacity() * sizeof(std::pair<double, double>) +
           (CellStart.capacity() + CellPoints.capacity()) * sizeof(std::uint32_t);
  }
};

std::size_t MainViewForm::SnapIndexBytes() const { return SnapIndex ? SnapIndex->Bytes() : 0; }

std::int32_t MainViewForm::SnapIndexBuilds() const { return SnapIndex ? SnapIndex->Builds : 0; }

bool MainViewForm::SnapNearPointer() {
  TForma& form = Main();
  std::int32_t lastDxfJudged = 0;
  std::vector<std::uint64_t> key = CandidateKey(form, lastDxfJudged);
  if (!SnapIndex) SnapIndex = std::make_shared<SnapIndexT>();
  SnapIndexT& index = *SnapIndex;
  if (!index.Valid || key != index.Key) {
    index.Valid = false;
    index.Clear();
    NearestSearch gather(form, SearchUse::Gather);
    gather.GatherInto(index.Points);
    gather.Group(Family::Fixed, 0);
    OfferFixed(gather, form);
    OfferBufferAll(gather, form);
    OfferAfterBuffer(gather, form, &index.GridNodes);
    index.Build(BitmapWidth, BitmapHeight);
    index.Key = std::move(key);
    index.Valid = true;
    ++index.Builds;
  }
  std::uint32_t order = 0;
  if (!index.Nearest(MouseX, MouseY, order)) return false;
  // The winner's element offers its points again and keeps the one numbered
  // as in the index.
  const auto& groups = index.Points.Groups;
  const auto group = std::upper_bound(groups.begin(), groups.end(), order,
                                      [](std::uint32_t o, const NearestSearch::GroupT& g) { return o < g.First; }) -
                     1;
  NearestSearch replay(form, SearchUse::Replay, order - group->First);
  switch (group->From) {
    case Family::Fixed: OfferFixed(replay, form); break;
    case Family::Buffer: OfferBuffer(replay, form, group->Index); break;
    case Family::ToolCentre: OfferToolCentre(replay, form, group->Index); break;
    case Family::Contour: OfferContour(replay, form, *FormaGeom.ifCreated(), group->Index); break;
    case Family::Program: OfferProgram(replay, form, group->Index); break;
    case Family::Model:
    case Family::Sketch:
    case Family::Dxf: {
      const std::int32_t kind = group->From == Family::Model    ? kModelPick
                                : group->From == Family::Sketch ? kSketchPick
                                                                : kDxfPick;
      ExternalGeometry::ElementT e;
      const ExternalGeometry& source = *ExternalSource(kind);
      OfferExternal(replay, source, kind, group->Index, form.ActionGroupEnabled.Tag == 1, e);
      // The DXF window's filter is left on the element the whole search
      // would have judged last.
      if (kind == kDxfPick && lastDxfJudged > 0) source.Visible(lastDxfJudged);
      break;
    }
    case Family::GridNode: {
      const auto [x, y] = index.GridNodes[static_cast<std::size_t>(group->Index)];
      OfferGridNode(replay, x, y);
      break;
    }
    case Family::Blank: OfferBlank(replay, form); break;
  }
  return replay.Accepted();
}

void MainViewForm::SnapToNearestElement() {
  TForma& form = Main();
  if (DrawFrozen || Application.BusyFlag != 0 || (Picked.TypedX != NoValue && Picked.TypedY != NoValue)) {
    // A scan asked for once ends here too: left set, it would turn the next
    // ordinary search into a scan.
    SpeedButtonScan.Tag = 0;
    return;
  }
  // A scan moves the mouse's world point as it goes, and the gear pair's
  // preview is placed anew for every search: both look at every element.
  const bool scan = SpeedButtonScan.Checked || SpeedButtonScan.Tag != 0;
  if (SnapNearPointerFirst && !scan && !GearPairShown()) {
    const bool accepted = SnapNearPointer();
    SpeedButtonScan.Tag = 0;
    if (accepted) SnapCursorToPick();
    return;
  }
  NearestSearch search(form);
  auto& c = search.candidate;
  OfferFixed(search, form);
  OfferBufferAll(search, form);
  // The gear pair's preview takes the place of every other source: exactly
  // what it draws, placed as it draws it, without a reference to a store.
  if (form.GearPairShown()) {
    const GearPreviewT preview = GearPreview();
    search.ResetCandidate();
    auto offer = [&](const ElementGeometry& e) {
      c.ElementType = e.Type;
      c.Geometry = {e.V1, e.V2, e.V3, e.V4, e.V5, 0};
      search.OfferElement();
    };
    for (const ElementGeometry& line : preview.Lines) offer(line);
    if (const TFormaGeom* geom = FormaGeom.ifCreated())
      for (std::int32_t i = 1; i <= geom->ElementCount; ++i)
        if (const TFormaGeom::GeomT* e = geom->Element(i))
          offer(PlaceGearElement(preview, e->Contour, ElementGeometryOf(*e)));
    SpeedButtonScan.Tag = 0;
    return;
  }
  OfferAfterBuffer(search, form, nullptr);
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
