#include "mainwindow/scene_index.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "contours/geom_form.h"
#include "core/geometry_kernel.h"
#include "core/novalue.h"
#include "mainwindow/main_form.h"

namespace {

using kernel::BoxList;
using kernel::WorldBox;

// A line from (x1, y1, z1) to (x2, y2, z2) as the view draws it: its box, or
// anywhere for a point (its mark is a cross of the view's own size) and for
// a line from or to a position not given.
void AddLine(BoxList& boxes, double x1, double y1, double z1, double x2, double y2, double z2) {
  if ((x1 == x2 && y1 == y2 && z1 == z2) || NotGiven(x1) || NotGiven(x2)) return boxes.AddAnywhere();
  boxes.Add({std::min(x1, x2), std::min(y1, y2), std::min(z1, z2), std::max(x1, x2), std::max(y1, y2),
             std::max(z1, z2)});
}

// An arc or a helix about (cx, cy) lies within its whole circle, between
// the heights z1 and z2; one of radius 0 is a point.
void AddCircle(BoxList& boxes, double cx, double cy, double radius, double z1, double z2) {
  if (radius == 0) return boxes.AddAnywhere();
  const double r = std::fabs(radius);
  boxes.Add({cx - r, cy - r, std::min(z1, z2), cx + r, cy + r, std::max(z1, z2)});
}

// The view's map from the world to pixels, in the form the boxes take.
kernel::AffineView View(const TForma& form) {
  const TForma::ScreenMapT m = form.ScreenMap();
  const double s = m.Scale;
  return {s * m.CosZ,
          -s * m.SinZ,
          0,
          m.AnchorX - s * (m.OriginX * m.CosZ - m.OriginY * m.SinZ),
          -s * m.SinZ * m.CosX,
          -s * m.CosZ * m.CosX,
          -s * m.SinX,
          m.AnchorY + s * ((m.OriginX * m.SinZ + m.OriginY * m.CosZ) * m.CosX + m.OriginZ * m.SinX)};
}

}  // namespace

void SceneIndex::Insert(std::vector<std::int32_t>& visits, std::int32_t n) {
  const auto at = std::lower_bound(visits.begin(), visits.end(), n);
  if (at == visits.end() || *at != n) visits.insert(at, n);
}

void SceneIndex::BuildProgram(const TForma& form) {
  BoxList boxes;
  boxes.Reserve(form.ProgramElementCount + 1);
  boxes.AddNothing();
  for (std::int32_t i = 1; i <= form.ProgramElementCount; ++i) {
    const TForma::GeomT* e = form.ProgramElement(i);
    if (!e) {
      boxes.AddNothing();
    } else if (e->ElementType == kLineType && e->HoleCycle != 0) {
      // A hole cycle's moves and circles lie at its own heights and sizes.
      boxes.AddAnywhere();
    } else if (e->ElementType == kLineType) {
      AddLine(boxes, e->X1, e->Y1, e->Z1, e->X2, e->Y2, e->Z2);
    } else if (e->ElementType == 84) {
      AddLine(boxes, e->X1, e->Y1, 0, e->X2, e->Y2, 0);
    } else if (e->ElementType == kArcType) {
      // An arc about (X1, Y1) of radius X2 at the height Z2; a helix drops
      // from there by its depth.
      AddCircle(boxes, e->X1, e->Y1, e->X2, e->Z2, e->Z2 + e->HelixDepth);
    } else {
      // Draws nothing, and costs nothing to visit.
      boxes.AddAnywhere();
    }
  }
  program_.boxes = kernel::BoxIndex(std::move(boxes));
}

void SceneIndex::BuildContours(const TFormaGeom& geom) {
  BoxList boxes;
  boxes.Reserve(geom.ElementCount + 1);
  boxes.AddNothing();
  contours_.contours.assign(static_cast<std::size_t>(geom.ElementCount) + 1, 0);
  for (std::int32_t i = 1; i <= geom.ElementCount; ++i) {
    const TFormaGeom::GeomT* e = geom.Elements[static_cast<std::size_t>(i)].get();
    if (!e) {
      boxes.AddNothing();
      continue;
    }
    contours_.contours[static_cast<std::size_t>(i)] = e->Contour;
    const auto& g = e->Geometry;
    if (e->ElementType == kLineType)
      AddLine(boxes, g[0], g[1], g[4], g[2], g[3], e->Extra);
    else if (e->ElementType == kArcType)
      AddCircle(boxes, g[0], g[1], g[2], e->Extra, e->Extra);
    else
      boxes.AddAnywhere();
  }
  contours_.boxes = kernel::BoxIndex(std::move(boxes));
}

template <class Build>
bool SceneIndex::Look(Store& store, const Key& key, Build build, const TForma& form, QSize size) {
  if (store.boxes.Size() == 0 || !(key == store.key)) {
    build();
    store.key = key;
    ++builds_;
  }
  return store.boxes.Meeting(View(form), size.width(), size.height(), kMarginPixels, store.visits);
}

const std::vector<std::int32_t>* SceneIndex::ProgramVisits(const TForma& form, QSize size) {
  const Key key{&form.ProgramStore, form.ProgramElementCount, form.ProgramGeneration, form.ProgramGeneration,
                form.SceneChanges};
  if (!Look(program_, key, [&] { BuildProgram(form); }, form, size)) return nullptr;
  std::vector<std::int32_t>& visits = program_.visits;
  // The stepped element lends its tool to what follows.
  const std::int32_t stepped = form.ScrollBarTool.Position;
  if (stepped >= 1 && stepped <= form.ProgramElementCount) Insert(visits, stepped);
  return &visits;
}

const std::vector<std::int32_t>* SceneIndex::ContourVisits(const TForma& form, const TFormaGeom& geom, QSize size) {
  const Key key{&geom.ElementStore, geom.ElementCount, geom.Generation, geom.ElementStore.Generation,
                form.SceneChanges};
  if (!Look(contours_, key, [&] { BuildContours(geom); }, form, size)) return nullptr;
  std::vector<std::int32_t>& visits = contours_.visits;
  const std::vector<std::int32_t>& contours = contours_.contours;
  const std::int32_t count = geom.ElementCount;
  auto shown = [&](std::int32_t i) -> const TFormaGeom::GeomT* {
    const TFormaGeom::GeomT* e = geom.Elements[static_cast<std::size_t>(i)].get();
    return e && form.GeomElementVisible(e) ? e : nullptr;
  };
  // Hole diameters are drawn at the ends of every element of their
  // contour, whatever its size.
  std::array<bool, TFormaGeom::SlotCount + 1> holes{};
  bool anyHoles = false;
  for (int c = 1; c <= TFormaGeom::SlotCount; ++c)
    anyHoles |= holes[static_cast<std::size_t>(c)] = geom.HoleDiameters[static_cast<std::size_t>(c)][0] != 0;
  if (anyHoles) {
    std::vector<std::int32_t> merged;
    merged.reserve(visits.size());
    auto next = visits.begin();
    for (std::int32_t i = 1; i <= count; ++i) {
      const std::int32_t c = contours[static_cast<std::size_t>(i)];
      const bool listed = next != visits.end() && *next == i;
      if (listed) ++next;
      if (listed || (c >= 1 && c <= TFormaGeom::SlotCount && holes[static_cast<std::size_t>(c)])) merged.push_back(i);
    }
    visits.swap(merged);
  }
  // The picked contour's start comes from its first element shown that
  // has ends.
  const auto& picked = form.Picked;
  if (picked.Kind == TForma::kContourPick && form.SpeedButtonCursor.Checked)
    for (std::int32_t i = 1; i <= count; ++i) {
      if (contours[static_cast<std::size_t>(i)] != picked.Contour) continue;
      const TFormaGeom::GeomT* e = shown(i);
      if (!e || (e->ElementType != kLineType && e->ElementType != kArcType)) continue;
      Insert(visits, i);
      const auto& g = e->Geometry;
      double sx = 0, sy = 0, ex = 0, ey = 0;
      GeometryKernel::ElementEndPoints(e->ElementType, g[0], g[1], g[2], g[3], g[4], sx, sy, ex, ey);
      if (sx != NoValue) break;
    }
  for (std::int32_t i = count; i >= 1; --i)
    if (shown(i)) {
      Insert(visits, i);
      break;
    }
  return &visits;
}
