// Contours from external geometry: one pick on a model, sketch or DXF
// element chains every element that touches it end to end into a contour in
// the construction buffer; single external elements can be ignored and taken
// back.
//
// The chain takes, step by step, the first element in list order that
// touches the current one; it never looks back, so a branch is passed in list
// order. An open chain is followed from both ends of the picked element and
// taken whole, from one free end to the other; a closed one starts and ends
// at the picked point. Scanning the whole list for every step costs a chain of n elements
// n full passes; an end-point grid answers each step with the same element
// (the lowest list index among those that touch) after one pass.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/input_form.h"
#include "core/novalue.h"
#include "mainwindow/main_form.h"

namespace {

using kernel::Point;

// Two ends touch when they lie strictly closer than this.
constexpr double kEndsTouch = 0.01;
// Where the join starts before it has a point.
constexpr double kNoPoint = 65535;

bool Touches(Point a, Point b) {
  // Points far apart along an axis are told apart without a root.
  if (std::fabs(a.x - b.x) > 1.5 * kEndsTouch || std::fabs(a.y - b.y) > 1.5 * kEndsTouch) return false;
  return kernel::Distance(a, b) < kEndsTouch;
}

// The cells of the ends of a set of elements, five touch distances wide, so
// that a point meets the ends that touch it in at most two cells along each
// axis, mostly in one. The grid keeps no points: a query hands the entries
// of those cells to the caller, who measures them. Entries are numbered in
// the order they were added, which is list order.
class EndPointGrid {
public:
  static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

  // Empties the grid for about `expected` entries; its storage stays for
  // the next run, so that a large list costs its allocation once.
  void Clear(std::size_t expected) {
    size_ = 0;
    if (index_.size() < expected) Reserve(expected);
  }
  // Adds the list element `index` with these ends as the next entry.
  void Add(std::int32_t index, Point start, Point end) {
    if (size_ == index_.size()) Reserve(2 * size_ + 16);
    index_[size_] = index;
    keys_[2 * size_] = KeyOf(start);
    keys_[2 * size_ + 1] = KeyOf(end);
    ++size_;
  }
  std::size_t Size() const { return size_; }
  std::int32_t Index(std::size_t n) const { return index_[n]; }

  void Build() {
    // About eight ends a bucket: the bucket table stays in the cache while
    // it is counted and filled, and a bucket's slots share a cache line or
    // two; the tags keep a query from measuring the entries of other cells.
    std::size_t buckets = 16;
    while (buckets * 4 < size_) buckets *= 2;
    mask_ = buckets - 1;
    start_.assign(buckets + 1, 0);
    // An entry whose ends share a bucket and a tag holds one slot there: a
    // query measures both ends of every entry it meets.
    const auto second = [this](std::size_t n) {
      const std::uint64_t a = keys_[2 * n], b = keys_[2 * n + 1];
      return (a & mask_) != (b & mask_) || Tag(a) != Tag(b);
    };
    const std::size_t size = Size();
    for (std::size_t n = 0; n < size; ++n) {
      ++start_[keys_[2 * n] & mask_];
      if (second(n)) ++start_[keys_[2 * n + 1] & mask_];
    }
    std::size_t total = 0;
    for (std::size_t b = 0; b < buckets; ++b) start_[b] = static_cast<std::uint32_t>(total += start_[b]);
    start_[buckets] = static_cast<std::uint32_t>(total);
    // Filled from the back, each bucket's slots ascend in list order, and
    // start_[b] ends as the first slot of bucket b.
    slots_.resize(total);
    for (std::size_t n = size; n-- > 0;) {
      const auto entry = static_cast<std::uint32_t>(n);
      const std::uint64_t a = keys_[2 * n], b = keys_[2 * n + 1];
      if (second(n)) slots_[--start_[b & mask_]] = {entry, Tag(b)};
      slots_[--start_[a & mask_]] = {entry, Tag(a)};
    }
  }

  // The first entry, in list order and before `before`, that has an end in
  // a cell near p and that touches(n) accepts; kNone when there is none.
  // touches(n) tells whether an end of entry n lies strictly closer than
  // kEndsTouch to p and the entry may be taken.
  template <class Touches>
  std::size_t First(Point p, Touches touches, std::size_t before = kNone) const {
    std::size_t best = before;
    const CellRange x = CellsNear(p.x), y = CellsNear(p.y);
    for (std::int64_t cx = x.Low; cx <= x.High; ++cx)
      for (std::int64_t cy = y.Low; cy <= y.High; ++cy) {
        const std::uint64_t key = Key(cx, cy);
        const std::uint32_t tag = Tag(key);
        const std::size_t b = key & mask_;
        for (std::uint32_t s = start_[b]; s < start_[b + 1]; ++s) {
          const Slot slot = slots_[s];
          if (slot.Entry >= best) break;  // slots ascend within a bucket
          if (slot.Tag == tag && touches(std::size_t{slot.Entry})) best = slot.Entry;
        }
      }
    return best;
  }

private:
  struct Slot {
    std::uint32_t Entry, Tag;
  };
  struct CellRange {
    std::int64_t Low, High;
  };

  std::size_t size_ = 0;
  std::vector<std::int32_t> index_;   // the list index of entry n
  std::vector<std::uint64_t> keys_;   // the cell keys of entry n's start and end
  std::vector<std::uint32_t> start_;  // bucket b holds slots_[start_[b] .. start_[b + 1])
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;

  void Reserve(std::size_t entries) {
    index_.resize(entries);
    keys_.resize(2 * entries);
  }

  // A touch distance is 0.2 cells wide.
  static constexpr double kCellsPerUnit = 0.2 / kEndsTouch;
  // Far or invalid coordinates share clamped cells: slower, never wrong, as
  // every candidate is measured.
  static std::int64_t Cell(double t) {
    if (std::fabs(t) < 1e15) {
      const auto c = static_cast<std::int64_t>(t);  // toward zero, then down
      return c - (t < static_cast<double>(c));
    }
    constexpr std::int64_t kFar = 1'000'000'000'000'000;
    return std::isnan(t) ? 0 : t < 0 ? -kFar : kFar;
  }
  // The cells that can hold an end closer than kEndsTouch to v: the neighbour
  // on a side only when v lies within 0.25 cells of it, which leaves 0.05
  // cells for rounding; far out, where that no longer holds, both.
  static CellRange CellsNear(double v) {
    const double t = v * kCellsPerUnit;
    const std::int64_t c = Cell(t);
    if (!(std::fabs(t) < 1e12)) return {c - 1, c + 1};
    const double f = t - static_cast<double>(c);
    return {f < 0.25 ? c - 1 : c, f > 0.75 ? c + 1 : c};
  }
  static std::uint64_t Key(std::int64_t cx, std::int64_t cy) {
    std::uint64_t h = static_cast<std::uint64_t>(cx) * 0x9E3779B97F4A7C15ull ^
                      static_cast<std::uint64_t>(cy) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
  }
  static std::uint32_t Tag(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 32); }
  static std::uint64_t KeyOf(Point p) { return Key(Cell(p.x * kCellsPerUnit), Cell(p.y * kCellsPerUnit)); }
};

struct Ends {
  Point Start, End;
};

// The ends of a line or an arc; none for another type.
std::optional<Ends> EndsOf(const ElementGeometry& g) {
  const auto start = kernel::StartPoint(g), end = kernel::EndPoint(g);
  if (!start || !end) return std::nullopt;
  return Ends{*start, *end};
}

bool Touches(const Ends& e, Point p) { return Touches(e.Start, p) || Touches(e.End, p); }

ElementGeometry GeometryOf(double type, const double* g) { return {type, g[0], g[1], g[2], g[3], g[4]}; }

}  // namespace

void MainPanelsForm::ActionGroupBlockExecute() {
  if (!ProjectForChaining()) return;
  ClearContourBuffer();
  ClearExternalSelection();
  ActionGroupBlock.Checked = true;
  ScanSearch();
  ActionGroupBlock.Checked = false;

  // Whatever ends the chaining, the joining runs (it does nothing unless the
  // chain began) and the buffer takes its compensation.
  const auto finish = [this] {
    if (ActionGroupKontPath.Enabled) ActionGroupKontPathExecute();
    for (std::int32_t i = 1; i <= Buffer.Count; ++i)
      if (BufferElementT* e = Buffer.at(i)) e->Compensation = BufferCompensation;
  };
  try {
    ChainPickedElement();
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

// The grid and marks of a chaining, kept by the form from pick to pick.
struct ChainScratch {
  EndPointGrid grid;
  std::vector<char> taken;
};

void MainPanelsForm::ChainPickedElement() {
  const std::int32_t kind = Picked.Kind;
  ExternalGeometry* source = ExternalSource(kind);
  if (!IsExternalKind(kind) || !source || !Main().ElementReferenceCurrent(kind, Picked.Source)) return;
  source->SetGroupMark(Picked.Source.Index, 1);
  const ElementGeometry picked = GeometryOf(Picked.ElementType, Picked.Geometry.data());
  Point a = kernel::StartPoint(picked).value_or(Point{}), b = kernel::EndPoint(picked).value_or(Point{});

  // The elements a chain step may take, in list order; a step measures
  // only the few in the cells near its ends.
  if (!ChainScratchKept) ChainScratchKept = std::make_shared<ChainScratch>();
  auto& [grid, taken] = *ChainScratchKept;
  const auto capacity = static_cast<std::size_t>(std::max(source->Count(), 0));
  grid.Clear(capacity);
  ExternalGeometry::ElementT e;
  for (std::int32_t i = 1, count = source->Count(); i <= count; ++i) {
    if (!source->Element(i, e) || e.GroupMark == 1 || e.Ignored) continue;
    if (kind != kModelPick && !source->Visible(i)) continue;
    const auto ends = EndsOf(ElementGeometryOf(e));
    if (!ends) continue;
    // Ends well apart need no root unless a length limit is set.
    const double dx = ends->Start.x - ends->End.x, dy = ends->Start.y - ends->End.y;
    if (!(dx * dx + dy * dy > 4 * tolerance::kCoincident * tolerance::kCoincident) || MinEdgeLength != 0) {
      const double length = kernel::Distance(ends->Start, ends->End);
      if (length == 0) continue;  // a point or a closed circle
      if (MinEdgeLength != 0 && e.ElementType == kLineType && !(length > MinEdgeLength)) continue;
    }
    grid.Add(i, ends->Start, ends->End);
  }
  grid.Build();

  taken.assign(grid.Size(), 0);
  const auto touching = [&](Point p) {
    return [&, p](std::size_t n) {
      if (taken[n] || !source->Element(grid.Index(n), e)) return false;
      const auto ends = EndsOf(ElementGeometryOf(e));
      return ends && Touches(*ends, p);
    };
  };
  // The first step leaves the picked element at one end; when the walk from
  // there ends without coming round, an open chain goes on from the other
  // end, so that the whole chain through the pick is taken.
  const Point pickedStart = a, pickedEnd = b;
  bool firstStep = true;
  bool goOnFromOtherEnd = false;
  Point otherEnd{};
  for (;;) {
    const std::size_t n = grid.First(b, touching(b), grid.First(a, touching(a)));
    if (n == EndPointGrid::kNone) {
      if (!goOnFromOtherEnd) break;
      a = b = otherEnd;
      goOnFromOtherEnd = false;
      continue;
    }
    taken[n] = 1;
    source->SetGroupMark(grid.Index(n), 1);
    source->Element(grid.Index(n), e);
    const Ends next = EndsOf(ElementGeometryOf(e)).value_or(Ends{});
    if (firstStep) {
      firstStep = false;
      const bool atStart = Touches(next, pickedStart), atEnd = Touches(next, pickedEnd);
      if (atStart != atEnd) {
        otherEnd = atStart ? pickedEnd : pickedStart;
        goOnFromOtherEnd = true;
      }
    }
    a = next.Start;
    b = next.End;
  }
  ActionGroupKontPath.Enabled = true;
}

namespace {

// Appends an element with the buffer's compensation; false when full.
bool AppendElement(MainBufferForm& form, const ElementGeometry& g) {
  if (!form.AddBufferElement()) return false;
  auto& e = *form.CurrentBufferElement;
  e.ElementType = g.Type;
  e.Geometry = {g.V1, g.V2, g.V3, g.V4, g.V5};
  e.Compensation = form.BufferCompensation;
  return true;
}

Point StartOf(const MainBufferForm::BufferElementT& e) {
  return kernel::StartPoint(ElementGeometryOf(e)).value_or(Point{});
}
Point EndOf(const MainBufferForm::BufferElementT& e) { return kernel::EndPoint(ElementGeometryOf(e)).value_or(Point{}); }

}  // namespace

void MainPanelsForm::ActionGroupKontPathExecute() {
  ClearContourBuffer();
  const std::int32_t kind = Picked.Kind;
  ExternalGeometry* source = IsExternalKind(kind) ? ExternalSource(kind) : nullptr;
  const auto finish = [&] {
    if (source) source->ClearGroupMarks();
    UpdateBufferCaption();
    Repaint();
  };
  const auto& pg = Picked.Geometry;
  const bool point = Picked.ElementType == kLineType && pg[0] == pg[2] && pg[1] == pg[3];
  const bool noRadius = Picked.ElementType == kArcType && pg[2] == 0;
  if (!source || point || noRadius || !Main().ElementReferenceCurrent(kind, Picked.Source)) {
    finish();
    return;
  }
  constexpr double pi = std::numbers::pi;
  if (Picked.ElementType == kArcType && pg[3] == pg[4]) {
    if (AppendElement(*this, {kArcType, pg[0], pg[1], pg[2], 0, pi}))
      AppendElement(*this, {kArcType, pg[0], pg[1], pg[2], pi, 2 * pi});
    finish();
    return;
  }

  const Point snapped{Picked.PointX, Picked.PointY};
  source->SetGroupMark(Picked.Source.Index, 2);
  ElementGeometry first = GeometryOf(Picked.ElementType, pg.data());
  Point current = kernel::EndPoint(first).value_or(Point{kNoPoint, kNoPoint});
  if (kernel::Distance(snapped, current) == 0) {
    current = kernel::StartPoint(first).value_or(current);
    first = kernel::Reversed(first);
  }

  // The chained elements, in list order.
  EndPointGrid grid;
  std::vector<ElementGeometry> geometry;
  std::vector<Ends> ends;
  ExternalGeometry::ElementT e;
  for (std::int32_t i = 1, count = source->Count(); i <= count; ++i) {
    if (!source->Element(i, e) || e.GroupMark != 1 || e.Ignored || (kind == kDxfPick && !e.Enabled)) continue;
    const ElementGeometry g = ElementGeometryOf(e);
    const auto chained = EndsOf(g);
    if (!chained) continue;
    grid.Add(i, chained->Start, chained->End);
    geometry.push_back(g);
    ends.push_back(*chained);
  }
  grid.Build();

  // One join pass for every chained element still waiting when the list
  // reaches it: a pass cut short by a short line resumes from the same point.
  std::vector<char> joined(geometry.size(), 0);
  const auto waiting = [&](std::size_t n) { return !joined[n] && Touches(ends[n], current); };
  const auto tooShort = [&](const ElementGeometry& g, const Ends& end) {
    return MinEdgeLength != 0 && g.Type == kLineType && kernel::Distance(end.Start, end.End) < MinEdgeLength;
  };
  std::vector<ElementGeometry> ahead;
  for (std::size_t visit = 0; visit < geometry.size(); ++visit) {
    if (joined[visit]) continue;
    for (;;) {
      const std::size_t n = grid.First(current, waiting);
      if (n == EndPointGrid::kNone) break;
      joined[n] = 1;
      const Ends& next = ends[n];
      source->SetGroupMark(grid.Index(n), 2);
      ElementGeometry g = geometry[n];
      if (Touches(next.End, current)) g = kernel::Reversed(g);
      if (tooShort(g, next)) break;
      ahead.push_back(g);
      current = kernel::EndPoint(g).value_or(current);
    }
  }

  // A chain that did not come round to the picked element is open: the part
  // behind the picked element's start goes in front of it, each element
  // running towards the pick.
  const Point pickedStart = kernel::StartPoint(first).value_or(Point{kNoPoint, kNoPoint});
  const bool closed = !ahead.empty() && Touches(pickedStart, current);
  std::vector<ElementGeometry> behind;
  if (!closed) {
    Point back = pickedStart;
    const auto reaching = [&](std::size_t n) { return !joined[n] && Touches(ends[n], back); };
    for (;;) {
      const std::size_t n = grid.First(back, reaching);
      if (n == EndPointGrid::kNone) break;
      joined[n] = 1;
      const Ends& next = ends[n];
      source->SetGroupMark(grid.Index(n), 2);
      ElementGeometry g = geometry[n];
      if (!Touches(next.End, back)) g = kernel::Reversed(g);
      if (tooShort(g, next)) continue;
      behind.push_back(g);
      back = kernel::StartPoint(g).value_or(back);
    }
  }

  // Into the buffer from the free end behind the pick; a full buffer keeps
  // what it took.
  bool full = false;
  for (auto g = behind.rbegin(); g != behind.rend() && !full; ++g) full = !AppendElement(*this, *g);
  if (!full && !AppendElement(*this, first)) full = true;
  for (auto g = ahead.begin(); g != ahead.end() && !full; ++g) full = !AppendElement(*this, *g);

  // A closed chain of more than two elements starts at the picked point and
  // ends there; an open chain is taken whole, from end to end.
  if (closed && Buffer.Count > 2) {
    BufferElementT& head = *Buffer.at(1);
    const Point s = StartOf(head), end = EndOf(*Buffer.at(Buffer.Count));
    if (kernel::Distance(s, snapped) > kEndsTouch) {
      auto& g = head.Geometry;
      if (head.ElementType == kLineType) {
        g[0] = snapped.x;
        g[1] = snapped.y;
      } else {
        g[3] = kernel::DirectionAngle({g[0], g[1]}, snapped);
      }
      if (Touches(s, end)) {
        const double type = head.ElementType;
        const std::array<double, 5> c = head.Geometry;
        if (type == kLineType)
          AppendElement(*this, {type, end.x, end.y, snapped.x, snapped.y, 0});
        else
          AppendElement(*this, {type, c[0], c[1], c[2], kernel::DirectionAngle({c[0], c[1]}, end),
                                kernel::DirectionAngle({c[0], c[1]}, snapped)});
      }
    }
  }
  finish();
}

void MainPanelsForm::ActionGroupBlockEdgeExecute() {
  TFormaInput* input = FormaInput.ifCreated();
  TFormaDaten* daten = FormaDaten.ifCreated();
  if (!input || !daten) return;
  ui::ControlText& texts = Texts["ActionGroupBlockEdge"];
  std::string answer = texts.Hint.empty() ? "1" : texts.Hint;
  if (!input->InputText(texts.Caption, "", answer)) return;
  const double length = daten->GetKeywordValue(answer, "");
  if (length == NoValue) return;
  texts.Hint = answer;
  MinEdgeLength = std::fabs(length);
  try {
    ActionGroupBlockExecute();
  } catch (...) {
    MinEdgeLength = 0;
    throw;
  }
  MinEdgeLength = 0;
}

void MainPanelsForm::SetPickedExternalEnabled(std::uint8_t value) {
  if (Picked.Source.Index == 0) return;
  if (IsExternalKind(Picked.Kind) && Main().ElementReferenceCurrent(Picked.Kind, Picked.Source))
    if (ExternalGeometry* source = ExternalSource(Picked.Kind)) source->SetIgnoreFlag(Picked.Source.Index, value == 0);
  ClearPickedElement();
  Repaint();
}

void MainPanelsForm::ActionGroupEnabledExecute() {
  ScanSearch();
  SetPickedExternalEnabled(0);
}

void MainPanelsForm::ActionGroupEnabledAbortExecute() {
  ActionGroupEnabled.Tag = 1;
  ScanSearch();
  ActionGroupEnabled.Tag = 0;
  SetPickedExternalEnabled(1);
  ClearPickedElement();
  Repaint();
}

const ui::HandlerTable<MainPanelsForm>& MainPanelsForm::ExternalGroupHandlers() {
  static const ui::HandlerTable<MainPanelsForm> handlers = {
      {"ActionGroupBlock", &MainPanelsForm::ActionGroupBlockExecute},
      {"ActionGroupBlockEdge", &MainPanelsForm::ActionGroupBlockEdgeExecute},
      {"ActionGroupKontPath", &MainPanelsForm::ActionGroupKontPathExecute},
      {"ActionGroupEnabled", &MainPanelsForm::ActionGroupEnabledExecute},
      {"ActionGroupEnabledAbort", &MainPanelsForm::ActionGroupEnabledAbortExecute},
  };
  return handlers;
}
