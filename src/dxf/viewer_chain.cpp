// "Создать контур" ("Create a contour") builds a whole contour from the picked element: source
// elements are joined at its free end, first forwards and then backwards
// from its start, and a closed outline is made to start where it was picked.
// "Изменить направление" ("Change direction") turns the contour round.
#include <algorithm>
#include <cmath>
#include <vector>

#include "dxf/viewer_geometry.h"

using namespace viewer;

namespace {

// Element ends by grid cell: a step looks only at the elements with an end
// near the free end, not at the whole store. Each bucket chains the entries
// that fell into it, the last added first; cells that share a bucket are
// told apart by the distance tests of the caller.
class EndGrid {
public:
  // Room for at least the given number of ends in as many buckets.
  void Reset(std::size_t ends) {
    std::size_t buckets = 16;
    while (buckets < ends) buckets <<= 1;
    head_.assign(buckets, -1);
    links_.clear();
    links_.reserve(buckets);
  }
  bool Full() const { return links_.size() >= head_.size(); }
  std::size_t Buckets() const { return head_.size(); }
  void Add(Point p, std::int32_t owner) {
    const std::uint64_t b = BucketOf(CellOf(p.x), CellOf(p.y));
    links_.push_back({owner, head_[b]});
    head_[b] = static_cast<std::int32_t>(links_.size() - 1);
  }
  // Every owner with an end in the cells around p (repeated when both its
  // ends lie there).
  template <class Visit>
  void ForEachNear(Point p, Visit&& visit) const {
    const std::int64_t cx = CellOf(p.x), cy = CellOf(p.y);
    std::uint64_t seen[9];
    int seenCount = 0;
    for (std::int64_t dx = -1; dx <= 1; ++dx)
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        const std::uint64_t b = BucketOf(cx + dx, cy + dy);
        if (std::find(seen, seen + seenCount, b) != seen + seenCount) continue;
        seen[seenCount++] = b;
        for (std::int32_t l = head_[b]; l >= 0; l = links_[static_cast<std::size_t>(l)].next)
          visit(links_[static_cast<std::size_t>(l)].owner);
      }
  }

private:
  std::uint64_t BucketOf(std::int64_t cx, std::int64_t cy) const { return CellHash(cx, cy) & (head_.size() - 1); }
  struct Link {
    std::int32_t owner, next;
  };
  std::vector<std::int32_t> head_;
  std::vector<Link> links_;
};

bool SameElement(const Element& a, const Element& b) {
  return a.ElementType == b.ElementType && a.Geometry == b.Geometry;
}

}  // namespace

struct TFormaViewer::ChainState {
  const SourceElementT* picked = nullptr;
  // The used marks of the source elements, by index.
  std::vector<std::uint8_t> used;
  EndGrid sources, contour;
  Point freeEnd;
  // 0 forwards, 1 the first backward step is next, 2 backwards.
  int phase = 0;
  std::int32_t forwardCount = 0;
  std::vector<std::int32_t> candidates;
};

void TFormaViewer::AppendChained(std::int32_t K, bool Reversed) {
  const SourceElementT* source = SourceElements.at(K);
  if (!source || !NewContourElement()) return;
  *CurrentContourElement = *source;
  CurrentContourElement->Enabled = 1;
  if (Reversed) Reverse(*CurrentContourElement);
  if (!Chain) return;
  EndGrid& grid = Chain->contour;
  // A grid the contour outgrows takes twice the buckets and every end again.
  if (grid.Full()) {
    grid.Reset(2 * grid.Buckets());
    for (std::int32_t i = 1; i < ContourElementCount; ++i) {
      grid.Add(StartOf(*ContourElements.at(i)), i);
      grid.Add(EndOf(*ContourElements.at(i)), i);
    }
  }
  grid.Add(StartOf(*CurrentContourElement), ContourElementCount);
  grid.Add(EndOf(*CurrentContourElement), ContourElementCount);
  Chain->freeEnd = EndOf(*CurrentContourElement);
}

bool TFormaViewer::IsChainedAlready(std::int32_t K) {
  const SourceElementT* k = SourceElements.at(K);
  if (!k || !Chain) return false;
  const Point ks = StartOf(*k), ke = EndOf(*k);
  bool found = false;
  Chain->contour.ForEachNear(ks, [&](std::int32_t j) {
    if (found) return;
    const SourceElementT* e = ContourElements.at(j);
    if (!e) return;
    const Point es = StartOf(*e), ee = EndOf(*e);
    found = (Near(ks, es) && Near(ke, ee)) || (Near(ks, ee) && Near(ke, es));
  });
  if (found) Chain->used[static_cast<std::size_t>(K)] = 1;
  return found;
}

bool TFormaViewer::ChainStep() {
  ChainState& c = *Chain;
  if (c.phase == 1) {
    c.phase = 2;
    if (ContourElementCount >= 2) {
      c.freeEnd = StartOf(*ContourElements.at(1));
      c.forwardCount = ContourElementCount;
    }
  }
  const Point free = c.freeEnd;
  c.candidates.clear();
  c.sources.ForEachNear(free, [&](std::int32_t k) { c.candidates.push_back(k); });
  // The earliest candidate in the store wins.
  std::sort(c.candidates.begin(), c.candidates.end());
  c.candidates.erase(std::unique(c.candidates.begin(), c.candidates.end()), c.candidates.end());
  for (const std::int32_t k : c.candidates) {
    const SourceElementT* e = SourceElements.at(k);
    std::uint8_t& used = c.used[static_cast<std::size_t>(k)];
    if (!e || e == c.picked || used || e->Enabled == 0) continue;
    const Point ks = StartOf(*e), ke = EndOf(*e);
    if (ContourElementCount == 1) {
      const SourceElementT& arc = *ContourElements.at(1);
      const auto& a = arc.Geometry;
      const auto& g = e->Geometry;
      if (arc.ElementType == 2 && e->ElementType == 2 && std::fabs(g[0] - a[0]) < kJoin &&
          std::fabs(g[1] - a[1]) < kJoin && std::fabs(g[2] - a[2]) < kJoin && Near(ks, EndOf(arc)) &&
          Near(ke, StartOf(arc))) {
        AppendChained(k, false);
        used = 1;
        return false;
      }
    }
    if (Near(ks, ke)) {
      used = 1;
      continue;
    }
    if (IsChainedAlready(k)) continue;
    if (kernel::Distance(ks, free) <= kJoin) {
      if (SameElement(*e, *ContourElements.at(1))) return false;
      AppendChained(k, false);
      used = 1;
      return true;
    }
    if (kernel::Distance(ke, free) < kJoin) {
      AppendChained(k, true);
      used = 1;
      return true;
    }
  }
  return false;
}

void TFormaViewer::ActionCreateGeomBlockExecute() {
  if (SourceCount == 0) return;
  FreeContourElements();
  SnapCursor();
  const SourceElementT* picked = PickedSource();
  if (!picked || picked->Enabled == 0 || (picked->ElementType != 1 && picked->ElementType != 2) ||
      !NewContourElement()) {
    Repaint();
    return;
  }
  *CurrentContourElement = *picked;
  CurrentContourElement->Enabled = 1;

  Chain = std::make_shared<ChainState>();
  ChainState& c = *Chain;
  c.picked = picked;
  c.used.assign(static_cast<std::size_t>(SourceCount) + 1, 0);
  c.sources.Reset(2 * static_cast<std::size_t>(SourceCount));
  for (std::int32_t i = 1; i <= SourceCount; ++i) {
    const SourceElementT* e = SourceElements.at(i);
    if (!e || e == picked || e->Enabled == 0) continue;
    c.sources.Add(StartOf(*e), i);
    c.sources.Add(EndOf(*e), i);
  }
  c.contour.Reset(64);
  c.contour.Add(StartOf(*CurrentContourElement), 1);
  c.contour.Add(EndOf(*CurrentContourElement), 1);
  c.freeEnd = EndOf(*CurrentContourElement);

  // Each direction runs until a step finds nothing, and once more past the
  // stops of a closed circle and of a return to the first element.
  while (ChainStep()) {
  }
  while (ChainStep()) {
  }
  c.phase = 1;
  c.forwardCount = ContourElementCount;
  while (ChainStep()) {
  }
  while (ChainStep()) {
  }

  // The backward part, turned round, goes in front.
  if (ContourElementCount > c.forwardCount) {
    FreeScratchElements();
    for (std::int32_t i = ContourElementCount; i > c.forwardCount; --i) {
      if (!NewScratchElement()) break;
      *CurrentScratch = *ContourElements.at(i);
      Reverse(*CurrentScratch);
    }
    for (std::int32_t i = 1; i <= c.forwardCount; ++i) {
      if (!NewScratchElement()) break;
      *CurrentScratch = *ContourElements.at(i);
    }
    ContourElements.Clear();
    for (std::int32_t i = 1; i <= ScratchCount; ++i) {
      if (!ContourElements.Append()) break;
      *CurrentContourElement = *ScratchElements.at(i);
    }
    FreeScratchElements();
  }

  // A closed outline starts and ends at the snapped point when that lies on
  // its first element, inside it.
  SourceElementT& first = *ContourElements.at(1);
  const Point s{SnapX, SnapY}, fs = StartOf(first), fe = EndOf(first);
  const Point le = EndOf(*LastContourElement());
  const auto& g = first.Geometry;
  const bool onFirst = first.ElementType == 1 ? kernel::PointOnSegment(fs, fe, s)
                                              : kernel::PointOnArc({g[0], g[1]}, g[2], g[3], g[4], s);
  if (ContourElementCount > 2 && Near(le, fs) && !Near(s, fs) && !Near(s, fe) && onFirst) {
    const SourceElementT before = first;
    if (ContourElements.Append()) {
      SourceElementT& copy = *CurrentContourElement;
      SourceElementT& head = *ContourElements.at(1);
      copy = before;
      copy.Enabled = 1;
      if (head.ElementType == 1) {
        head.Geometry[0] = s.x;
        head.Geometry[1] = s.y;
        copy.Geometry[2] = s.x;
        copy.Geometry[3] = s.y;
      } else {
        const double a = kernel::DirectionAngle({g[0], g[1]}, s);
        head.Geometry[3] = a;
        copy.Geometry[4] = a;
      }
    }
  }
  Chain.reset();
  Repaint();
}

void TFormaViewer::ActionCreateGeomBlockDirectExecute() {
  if (ContourElementCount == 0 || SpeedButtonViewEditor.Checked) return;
  FreeScratchElements();
  for (std::int32_t i = ContourElementCount; i >= 1; --i) {
    if (!NewScratchElement()) break;
    *CurrentScratch = *ContourElements.at(i);
    Reverse(*CurrentScratch);
  }
  if (ScratchCount == ContourElementCount) {
    ContourElements.Clear();
    for (std::int32_t i = 1; i <= ScratchCount; ++i) {
      if (!ContourElements.Append()) break;
      *CurrentContourElement = *ScratchElements.at(i);
    }
  }
  FreeScratchElements();
  Repaint();
}
