// Contours from external geometry: one pick on a model, sketch or DXF
// element chains every element that touches it end to end into a contour in
// the construction buffer; single external elements can be ignored and taken
// back.
//
// The chain takes, step by step, the first element in list order that
// touches the current one; it never looks back, so a branch is passed in list
// order. Scanning the whole list for every step costs a chain of n elements
// n full passes; an end-point grid answers each step with the same element
// (the lowest list index among those that touch) after one pass.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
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
constexpr double kTouch = 0.01;
// Where the join starts before it has a point.
constexpr double kNoPoint = 65535;

bool Touches(Point a, Point b) {
  // Points far apart along an axis are told apart without a root.
  if (std::fabs(a.x - b.x) > 1.5 * kTouch || std::fabs(a.y - b.y) > 1.5 * kTouch) return false;
  return kernel::Distance(a, b) < kTouch;
}

// The ends of a set of elements, bucketed by cells: a point closer than
// kTouch to an end lies in the end's cell or a neighbour.
// Entries are numbered in the order they were added, which is list order.
class EndPointGrid {
public:
  static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

  struct Entry {
    std::int32_t Index;
    Point Start, End;
  };

  // Empties the grid; its storage stays for the next run, so that a large
  // list costs its allocation once.
  void Clear(std::size_t expected) {
    entries_.clear();
    entries_.reserve(expected);
  }
  void Add(std::int32_t index, Point start, Point end) { entries_.push_back({index, start, end}); }

  void Build() {
    // About two entries a bucket: fewer buckets keep the counting and the
    // filling in the cache, more keep the queries short.
    std::size_t buckets = 16;
    while (buckets * 2 < entries_.size()) buckets *= 2;
    mask_ = buckets - 1;
    first_.assign(buckets + 1, 0);
    // An entry whose ends share a bucket holds one slot there.
    bucketOf_.resize(2 * entries_.size());
    for (std::size_t n = 0; n < entries_.size(); ++n) {
      const std::uint32_t a = static_cast<std::uint32_t>(BucketOf(entries_[n].Start));
      const std::uint32_t b = static_cast<std::uint32_t>(BucketOf(entries_[n].End));
      bucketOf_[2 * n] = a;
      bucketOf_[2 * n + 1] = b;
      ++first_[a + 1];
      if (b != a) ++first_[b + 1];
    }
    for (std::size_t b = 0; b < buckets; ++b) first_[b + 1] += first_[b];
    slots_.resize(first_[buckets]);
    fill_.assign(first_.begin(), first_.end() - 1);
    for (std::uint32_t n = 0; n < entries_.size(); ++n) {
      const std::uint32_t a = bucketOf_[2 * n], b = bucketOf_[2 * n + 1];
      slots_[fill_[a]++] = n;
      if (b != a) slots_[fill_[b]++] = n;
    }
  }

  const std::vector<Entry>& Entries() const { return entries_; }

  // The first entry, in list order, with an end strictly closer than kTouch
  // to p that accept lets through; kNone when there is none.
  template <class Accept>
  std::size_t First(Point p, Accept accept) const {
    std::size_t best = kNone;
    const std::int64_t cx = Cell(p.x), cy = Cell(p.y);
    for (std::int64_t dx = -1; dx <= 1; ++dx)
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        const std::size_t b = Bucket(cx + dx, cy + dy);
        for (std::uint32_t s = first_[b]; s < first_[b + 1]; ++s) {
          const std::size_t n = slots_[s];
          if (n >= best) break;  // slots ascend within a bucket
          const Entry& e = entries_[n];
          if ((Touches(e.Start, p) || Touches(e.End, p)) && accept(n)) best = n;
        }
      }
    return best;
  }

private:
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> first_;  // bucket b holds slots_[first_[b] .. first_[b + 1])
  std::vector<std::uint32_t> slots_;
  std::vector<std::uint32_t> fill_, bucketOf_;
  std::size_t mask_ = 0;

  // Cells twice the touch distance wide: two ends that touch lie in the
  // same or neighbouring cells whatever the rounding of the cell number.
  // Far or invalid coordinates share clamped cells: slower, never wrong, as
  // every candidate is measured.
  static std::int64_t Cell(double v) {
    const double c = std::floor(v * (0.5 / kTouch));
    return std::isfinite(c) ? static_cast<std::int64_t>(std::clamp(c, -1e15, 1e15)) : 0;
  }
  std::size_t Bucket(std::int64_t cx, std::int64_t cy) const {
    std::uint64_t h = static_cast<std::uint64_t>(cx) * 0x9E3779B97F4A7C15ull ^
                      static_cast<std::uint64_t>(cy) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    return static_cast<std::size_t>(h) & mask_;
  }
  std::size_t BucketOf(Point p) const { return Bucket(Cell(p.x), Cell(p.y)); }
};

ElementGeometry GeometryOf(double type, const double* g) { return {type, g[0], g[1], g[2], g[3], g[4]}; }

}  // namespace

void MainPanelsForm::ActionGroupBlockExecute() {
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

void MainPanelsForm::ChainPickedElement() {
  const std::int32_t kind = Picked.Kind;
  ExternalGeometry* source = ExternalSource(kind);
  if (!IsExternalKind(kind) || !source || !Main().ElementReferenceCurrent(kind, Picked.Source)) return;
  source->SetGroupMark(Picked.Source.Index, 1);
  const ElementGeometry picked = GeometryOf(Picked.ElementType, Picked.Geometry.data());
  Point a = kernel::StartPoint(picked).value_or(Point{}), b = kernel::EndPoint(picked).value_or(Point{});

  // The elements a chain step may take, in list order.
  static EndPointGrid grid;
  grid.Clear(static_cast<std::size_t>(std::max(source->Count(), 0)));
  ExternalGeometry::ElementT e;
  for (std::int32_t i = 1, count = source->Count(); i <= count; ++i) {
    if (!source->Element(i, e) || e.GroupMark == 1 || e.Ignored) continue;
    if (kind != kModelPick && !source->Visible(i)) continue;
    const ElementGeometry g = ElementGeometryOf(e);
    const auto start = kernel::StartPoint(g), end = kernel::EndPoint(g);
    if (!start || !end) continue;
    const double length = kernel::Distance(*start, *end);
    if (length == 0) continue;  // a point or a closed circle
    if (MinEdgeLength != 0 && e.ElementType == kLineType && !(length > MinEdgeLength)) continue;
    grid.Add(i, *start, *end);
  }
  grid.Build();

  static std::vector<char> taken;
  taken.assign(grid.Entries().size(), 0);
  const auto free = [&taken](std::size_t n) { return taken[n] == 0; };
  for (;;) {
    const std::size_t n = std::min(grid.First(a, free), grid.First(b, free));
    if (n == EndPointGrid::kNone) break;
    taken[n] = 1;
    const EndPointGrid::Entry& next = grid.Entries()[n];
    source->SetGroupMark(next.Index, 1);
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
  if (!AppendElement(*this, first)) {
    finish();
    return;
  }

  // The chained elements, in list order.
  EndPointGrid grid;
  std::vector<ElementGeometry> geometry;
  ExternalGeometry::ElementT e;
  for (std::int32_t i = 1, count = source->Count(); i <= count; ++i) {
    if (!source->Element(i, e) || e.GroupMark != 1 || e.Ignored || (kind == kDxfPick && !e.Enabled)) continue;
    const ElementGeometry g = ElementGeometryOf(e);
    const auto start = kernel::StartPoint(g), end = kernel::EndPoint(g);
    if (!start || !end) continue;
    grid.Add(i, *start, *end);
    geometry.push_back(g);
  }
  grid.Build();

  // One join pass for every chained element still waiting when the list
  // reaches it: a pass cut short by a short line resumes from the same point.
  std::vector<char> joined(geometry.size(), 0);
  const auto waiting = [&joined](std::size_t n) { return joined[n] == 0; };
  bool full = false;
  for (std::size_t visit = 0; visit < geometry.size() && !full; ++visit) {
    if (joined[visit]) continue;
    for (;;) {
      const std::size_t n = grid.First(current, waiting);
      if (n == EndPointGrid::kNone) break;
      joined[n] = 1;
      const EndPointGrid::Entry& next = grid.Entries()[n];
      source->SetGroupMark(next.Index, 2);
      ElementGeometry g = geometry[n];
      if (Touches(next.End, current)) g = kernel::Reversed(g);
      if (MinEdgeLength != 0 && g.Type == kLineType && kernel::Distance(next.Start, next.End) < MinEdgeLength) break;
      if (!AppendElement(*this, g)) {
        full = true;
        break;
      }
      current = kernel::EndPoint(g).value_or(current);
    }
  }

  // A chain of more than two elements starts at the picked point; closed on
  // itself, it also ends there.
  if (Buffer.Count > 2) {
    BufferElementT& head = *Buffer.at(1);
    const Point s = StartOf(head), end = EndOf(*Buffer.at(Buffer.Count));
    if (kernel::Distance(s, snapped) > kTouch) {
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
