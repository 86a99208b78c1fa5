// The DXF window's searches: what is found gets the mark 200, the count is
// shown on the caption button with the first hit's values as its hint, and
// the hits' first points are stepped through with the hit scroll bar.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data_text.h"
#include "core/geometry_kernel.h"
#include "core/forms.h"
#include "core/input_form.h"
#include "core/text.h"
#include "core/tolerances.h"
#include "dxf/dxf_form.h"

namespace {

constexpr double kLikeness = 0.001;  // geometry likeness, circles and hit points
constexpr double kTyped = 0.01;      // typed parameters and symmetry
constexpr double kSection = 0.1;     // the chain of a section line
using tolerance::kDegree;
constexpr std::uint8_t kHit = 200;

// Texts are compared trimmed and upper-cased, Cyrillic letters too.
std::string TrimmedUpper(std::string_view s) { return text::UpperText(text::Trim(s)); }

std::string Number(double v) { return DataTextServices::FormatNumber(3, v); }

kernel::Point OnCircle(double r, double a) { return {r * std::cos(a), r * std::sin(a)}; }

// Start and end of an arc coincide (each coordinate within 0.001); an
// ellipse is never a circle.
bool IsFullCircle(const TFormaDxf::GeomT& e) {
  const auto& g = e.Geometry;
  return e.ElementType == kArcType && g[2] != 0 && (e.EllipseRatio == 0 || e.EllipseRatio == 1) &&
         std::fabs(std::cos(g[3]) - std::cos(g[4])) <= kLikeness &&
         std::fabs(std::sin(g[3]) - std::sin(g[4])) <= kLikeness;
}

// The first character of a UTF-8 text, with its continuation bytes.
std::string FirstCharacter(const std::string& s) {
  std::size_t n = s.empty() ? 0 : 1;
  while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
  return s.substr(0, n);
}

double LineLength(const std::array<double, 5>& g) { return kernel::Distance({g[0], g[1]}, {g[2], g[3]}); }

// Numbers of points by the grid cell they lie in, for finding the points
// within a reach of a place: a query hands over the numbers of the points
// in the cells that a square of a little more than the reach each side of
// the place meets (mostly one to four cells). A point may be handed over that is
// farther away; the caller measures.
//
// The points are first listed, then sorted into buckets in one counting
// pass: no table that grows while it is filled, no allocation per cell. A
// bucket holds the points of a square block of cells (and of the blocks
// that share its hash), so that the cells of one place, and the places of
// a walk along the drawing, mostly read one short run of memory; the block
// is made larger where the points lie sparse, up to 8 × 8 cells. A grid
// keeps its storage for the next search: a large drawing costs its memory
// once.
class PointGrid {
public:
  // Empties the grid for about `expected` points and queries of this reach.
  void Clear(double reach, std::size_t expected) {
    reach_ = reach * 1.1;
    perCell_ = 1 / (2 * reach_);
    cells_.clear();
    numbers_.clear();
    cells_.reserve(expected);
    numbers_.reserve(expected);
    slots_.clear();
    start_.assign(3, 0);
    mask_ = 0;
    shift_ = 0;
    direct_ = false;
  }
  void Add(double x, double y, std::int32_t number) {
    cells_.push_back({Cell(x), Cell(y)});
    numbers_.push_back(number);
  }
  // Sorts the points added so far into their blocks; Near sees only those.
  void Build() {
    const std::size_t size = cells_.size();
    int bits = 4;
    while ((std::size_t{2} << bits) < size) ++bits;
    const std::size_t buckets = std::size_t{1} << bits;
    mask_ = buckets - 1;
    shift_ = 0;
    direct_ = false;
    if (size > 0) {
      std::int64_t i0 = cells_[0].I, i1 = i0, j0 = cells_[0].J, j1 = j0;
      for (const CellT& c : cells_) {
        i0 = std::min(i0, c.I), i1 = std::max(i1, c.I);
        j0 = std::min(j0, c.J), j1 = std::max(j1, c.J);
      }
      // Blocks of about eight points, were the points spread evenly over
      // the cells they span.
      const double blocks = std::max(1.0, static_cast<double>(size) / 8);
      const auto span = [&](int shift) {
        return static_cast<double>((i1 >> shift) - (i0 >> shift) + 1) * static_cast<double>((j1 >> shift) - (j0 >> shift) + 1);
      };
      while (shift_ < kMaxShift && span(shift_) > blocks) ++shift_;
      // Few enough blocks for a bucket each: they lie in the buckets in
      // the order of the drawing, column by column, so that a walk along
      // the drawing reads memory in order.
      if (span(shift_) <= static_cast<double>(buckets)) {
        direct_ = true;
        blockI_ = i0 >> shift_;
        blockJ_ = j0 >> shift_;
        columns_ = (i1 >> shift_) - blockI_ + 1;
        rows_ = (j1 >> shift_) - blockJ_ + 1;
      }
    }
    // Sorted in two steps, so that no step writes all over a large table:
    // first by the bucket's top bits into a few hundred runs that are each
    // written in order, then each run, small enough for the cache, by its
    // buckets. Within a bucket the points keep the order they were added in.
    const int low = std::max(0, bits - 8);
    std::array<std::uint32_t, 257> run{};
    bucketOf_.resize(size);
    for (std::size_t n = 0; n < size; ++n) {
      const std::uint32_t b = static_cast<std::uint32_t>(Bucket(cells_[n].I, cells_[n].J));
      bucketOf_[n] = b;
      ++run[(b >> low) + 1];
    }
    for (std::size_t r = 1; r < run.size(); ++r) run[r] += run[r - 1];
    std::array<std::uint32_t, 256> fill;
    std::copy(run.begin(), run.end() - 1, fill.begin());
    slots_.resize(size);
    byRun_.resize(size);
    for (std::size_t n = 0; n < size; ++n) {
      const std::uint32_t b = bucketOf_[n];
      byRun_[fill[b >> low]++] = {b, Tag(cells_[n].I, cells_[n].J), numbers_[n]};
    }
    // One bucket more, always empty: where places outside the blocks look.
    start_.assign(buckets + 2, 0);
    for (const Keyed& k : byRun_) ++start_[k.Bucket];
    std::uint32_t total = 0;
    for (std::size_t b = 0; b < buckets; ++b) start_[b] = total += start_[b];
    start_[buckets] = start_[buckets + 1] = total;
    // Filled from the back, each bucket's slots ascend in the order added,
    // and start_[b] ends as the first slot of bucket b.
    for (std::size_t n = size; n-- > 0;) slots_[--start_[byRun_[n].Bucket]] = {byRun_[n].Number, byRun_[n].Tag};
  }
  // Visit(number) for the points in the cells near (x, y).
  template <class Visit>
  void Near(double x, double y, Visit&& visit) const {
    // A little more than the reach, and more still far from the origin,
    // where the coordinates' own rounding grows.
    const double rx = reach_ + std::fabs(x) * 1e-12, ry = reach_ + std::fabs(y) * 1e-12;
    const std::int64_t i1 = Cell(x + rx), j0 = Cell(y - ry), j1 = Cell(y + ry);
    for (std::int64_t i = Cell(x - rx); i <= i1; ++i)
      for (std::int64_t j = j0; j <= j1; ++j) {
        const std::uint32_t tag = Tag(i, j);
        const std::size_t b = Bucket(i, j);
        for (std::uint32_t s = start_[b], end = start_[b + 1]; s < end; ++s)
          if (slots_[s].Tag == tag) visit(slots_[s].Number);
      }
  }
  // The numbers near each of `count` places, as Near hands them over, into
  // numbers, with ends[k] the end of place k's numbers. The memory that all
  // the places need is fetched before any of it is read, so that the waits
  // for it overlap instead of following one another.
  void NearMany(const kernel::Point* places, std::size_t count, std::vector<std::int32_t>& numbers,
                std::vector<std::uint32_t>& ends) {
    probes_.clear();
    probeEnds_.clear();
    for (std::size_t k = 0; k < count; ++k) {
      const double x = places[k].x, y = places[k].y;
      const double rx = reach_ + std::fabs(x) * 1e-12, ry = reach_ + std::fabs(y) * 1e-12;
      const std::int64_t i1 = Cell(x + rx), j0 = Cell(y - ry), j1 = Cell(y + ry);
      for (std::int64_t i = Cell(x - rx); i <= i1; ++i)
        for (std::int64_t j = j0; j <= j1; ++j) {
          const std::size_t b = Bucket(i, j);
          __builtin_prefetch(&start_[b]);
          probes_.push_back({b, Tag(i, j)});
        }
      probeEnds_.push_back(probes_.size());
    }
    for (const Probe& p : probes_) __builtin_prefetch(slots_.data() + start_[p.Bucket]);
    numbers.clear();
    ends.clear();
    std::size_t p = 0;
    for (std::size_t k = 0; k < count; ++k) {
      for (; p < probeEnds_[k]; ++p)
        for (std::uint32_t s = start_[probes_[p].Bucket], end = start_[probes_[p].Bucket + 1]; s < end; ++s)
          if (slots_[s].Tag == probes_[p].Tag) numbers.push_back(slots_[s].Number);
      ends.push_back(static_cast<std::uint32_t>(numbers.size()));
    }
  }

private:
  static constexpr int kMaxShift = 3;
  struct CellT {
    std::int64_t I, J;
  };
  struct Slot {
    std::int32_t Number;
    std::uint32_t Tag;
  };
  struct Probe {
    std::size_t Bucket;
    std::uint32_t Tag;
  };
  struct Keyed {
    std::uint32_t Bucket, Tag;
    std::int32_t Number;
  };
  std::int64_t Cell(double v) const {
    // Any rule that never puts a smaller value in a later cell will do:
    // a query looks at every cell from its lowest value's to its highest's.
    // Far-off values share the outermost cells; a value that is no number
    // goes into the last.
    const double c = std::floor(v * perCell_);
    return c < 1e12 ? (c > -1e12 ? static_cast<std::int64_t>(c) : -1000000000000) : 1000000000000;
  }
  static std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  static std::uint64_t Key(std::int64_t i, std::int64_t j) {
    return static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(j);
  }
  std::size_t Bucket(std::int64_t i, std::int64_t j) const {
    if (!direct_) return Mix(Key(i >> shift_, j >> shift_)) & mask_;
    const std::int64_t column = (i >> shift_) - blockI_, row = (j >> shift_) - blockJ_;
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_) return mask_ + 1;
    return static_cast<std::size_t>(column * rows_ + row);
  }
  // Cells in one bucket are told apart by the tag; two cells with the same
  // bucket and tag only cost the query more points to measure.
  static std::uint32_t Tag(std::int64_t i, std::int64_t j) { return static_cast<std::uint32_t>(Mix(Key(i, j) + 1) >> 32); }
  double reach_ = 1, perCell_ = 0.5;
  std::vector<CellT> cells_;           // the cell of each point added
  std::vector<std::int32_t> numbers_;  // its number
  std::vector<std::uint32_t> bucketOf_;  // the bucket of each point added
  std::vector<Keyed> byRun_;           // the points by their bucket's top bits
  std::vector<Slot> slots_;            // the points by bucket
  std::vector<std::uint32_t> start_ = std::vector<std::uint32_t>(3, 0);  // first slot of each bucket, then the end twice
  std::size_t mask_ = 0;
  int shift_ = 0;                      // a block is 2^shift_ cells wide
  bool direct_ = false;                // the blocks in order, else by their hash
  std::int64_t blockI_ = 0, blockJ_ = 0, columns_ = 0, rows_ = 0;  // the blocks' first column and row, and their counts
  std::vector<Probe> probes_;          // NearMany's cells, place by place
  std::vector<std::size_t> probeEnds_;
};

}  // namespace

// ---- The common frame and the result display ----

std::string DxfSearchForm::CommandCaption(const std::string& Name, const std::string& Design) const {
  const auto text = ControlTexts.find(Name);
  std::string caption = text == ControlTexts.end() || text->second.Caption.empty() ? Design : text->second.Caption;
  if (const std::size_t amp = caption.find('&'); amp != std::string::npos) caption.erase(amp, 1);
  return caption;
}

void DxfSearchForm::BeginDxfSearch() {
  ResetDxfMarks();
  ClearDxfHitPath();
}

bool DxfSearchForm::AskDxfSearch(const std::string& Name, const std::string& Design, std::string StartText,
                             std::string& Answer) {
  if (!FormaInput->InputText(CommandCaption(Name, Design), "", StartText)) return false;
  Answer = TrimmedUpper(StartText);
  return true;
}

void DxfSearchForm::EndDxfSearch(std::int32_t Count) {
  ShowDxfSearchResult(Count);
  Repaint();
}

void DxfSearchForm::ShowDxfSearchResult(std::int32_t Count) {
  std::string info;
  for (std::int32_t i = 1; i <= ElementCount; ++i) {
    const GeomT* e = Elements.at(i);
    if (!e || e->Mark != kHit) continue;
    const auto& g = e->Geometry;
    if (e->ElementType == kLineType)
      info = "L=" + Number(LineLength(g)) + "\r\nA=" + Number(kernel::DirectionAngle({g[0], g[1]}, {g[2], g[3]}) / kDegree);
    else if (e->ElementType == kArcType)
      info = "R=" + Number(g[2]) + "\r\nD=" + Number(2 * g[2]) + "\r\nA1=" + Number(g[3] / kDegree) +
             "\r\nA2=" + Number(g[4] / kDegree);
    break;
  }
  for (std::int32_t i = 1; i <= TextCount; ++i)
    if (const GeomTextT* t = Texts.at(i); t && t->Mark == kHit) {
      info = t->Text;
      break;
    }
  ResultShown = 0;
  SpeedButtonCaption.Hint = info;
  SpeedButtonCaption.Caption.clear();
  SpeedButtonCaption.Enabled = false;
  if (Count == 0) return;
  ResultShown = 1;
  SpeedButtonCaption.Caption = std::to_string(Count);
  SpeedButtonCaption.Enabled = true;
  ActionViewPathExecute();
  SpeedButtonAbort.Enabled = true;
}

namespace {

// A shown element's values for the symmetry search, side by side: the pairs
// are looked up in no order of the store.
struct ShapeT {
  std::array<double, 5> g;
  std::int32_t index;
  std::uint8_t type;  // a line, an arc, or neither
  bool hit;
};

// A line that a polyline's chain may take.
struct ChainLineT {
  kernel::Point a, b;
  std::int32_t index;
  bool taken;  // marked before, or taken by the chain
};

}  // namespace

// What each search keeps from one run to the next, so that a large
// drawing's memory is taken once.
struct DxfSearchScratch {
  // A grid and the answers of a batch of its queries.
  struct Queries {
    PointGrid grid;
    std::vector<std::int32_t> near;
    std::vector<std::uint32_t> ends;
  };
  struct {
    std::vector<kernel::Point> points;
    std::vector<std::uint8_t> listed;
    Queries queries;
  } path;
  struct {
    std::vector<ShapeT> shapes;
    std::vector<std::int32_t> tried;
    Queries queries;
  } symmetry;
  struct {
    std::vector<ChainLineT> lines;
    PointGrid grid;
  } polyline;
};

namespace {

DxfSearchScratch& Scratch(std::shared_ptr<DxfSearchScratch>& kept) {
  if (!kept) kept = std::make_shared<DxfSearchScratch>();
  return *kept;
}

}  // namespace

void DxfSearchForm::ActionViewPathExecute() {
  HitPoints.assign(1, {});
  HitPointCount = 0;
  // The hits' first points in order; one is listed when no point listed
  // before it lies within the likeness.
  auto& [points, listed, queries] = Scratch(SearchScratch).path;
  auto& [grid, near, ends] = queries;
  points.clear();
  GeomT* const element = CurrentElement;
  for (std::int32_t i = 1; i <= ElementCount; ++i) {
    CurrentElement = Elements.at(i);
    if (CurrentElement && CurrentElement->Mark == kHit && IsDxfElementVisible())
      points.push_back({CurrentElement->Geometry[0], CurrentElement->Geometry[1]});
  }
  CurrentElement = element;
  GeomTextT* const text = CurrentText;
  for (std::int32_t i = 1; i <= TextCount; ++i) {
    CurrentText = Texts.at(i);
    if (CurrentText && CurrentText->Mark == kHit && IsDxfTextVisible()) points.push_back({CurrentText->X, CurrentText->Y});
  }
  CurrentText = text;
  HitPoints.reserve(points.size() + 1);
  grid.Clear(kLikeness, points.size());
  for (std::size_t n = 0; n < points.size(); ++n) grid.Add(points[n].x, points[n].y, static_cast<std::int32_t>(n));
  grid.Build();
  listed.assign(points.size(), 0);
  // A few dozen points at a time, the grid's memory for all of them
  // fetched before the first is looked at.
  constexpr std::size_t kBatch = 32;
  for (std::size_t first = 0; first < points.size(); first += kBatch) {
    const std::size_t count = std::min(kBatch, points.size() - first);
    grid.NearMany(points.data() + first, count, near, ends);
    for (std::size_t k = 0, from = 0; k < count; from = ends[k++]) {
      const std::size_t n = first + k;
      const kernel::Point p = points[n];
      bool close = false;
      for (std::size_t c = from; c < ends[k] && !close; ++c) {
        const auto m = static_cast<std::size_t>(near[c]);
        close = m < n && listed[m] && kernel::Distance(points[m], p) <= kLikeness;
      }
      if (close) continue;
      listed[n] = 1;
      HitPoints.push_back(p);
      ++HitPointCount;
    }
  }
  if (HitPointCount > 0) {
    ScrollBarSelect.Position = 0;
    ScrollBarSelect.Max = HitPointCount + 1;
    ScrollBarSelect.Enabled = true;
    PanelScrollSelect.Visible = true;
  } else {
    PanelScrollSelect.Visible = false;
  }
}

void DxfSearchForm::ScrollBarSelectScroll() {
  const int p = ScrollBarSelect.Position;
  if (p <= 0 || p > HitPointCount) return;
  const kernel::Point hit = HitPoints[static_cast<std::size_t>(p)];
  ViewCentreX = hit.x;
  ViewCentreY = hit.y;
  const kernel::Point centre = DrawingAreaCentre();
  ScreenOriginX = centre.x;
  ScreenOriginY = centre.y;
  Repaint();
}

void DxfSearchForm::SpeedButtonCaptionClick() { EndDxfSearchResult(true); }

void DxfSearchForm::EndDxfSearchResult(bool ByCaptionButton) {
  ResultShown = 0;
  if (ByCaptionButton) ResetDxfMarks();
  ClearDxfHitPath();
  SpeedButtonCaption.Caption.clear();
  SpeedButtonCaption.Hint.clear();
  SpeedButtonCaption.Enabled = false;
  if (PanelLayer.Visible && ComboBoxLayer.ItemIndex >= 0) ComboBoxLayer.ItemIndex = -1;
  Repaint();
}

// ---- Likeness of elements ----

bool DxfSearchForm::IsSimilarArc(const std::array<double, 5>& Picked, const std::array<double, 5>& G) {
  if (std::fabs(Picked[2] - G[2]) > kLikeness) return false;
  const double rp = std::fabs(Picked[2]), r = std::fabs(G[2]);
  const kernel::Point sp = OnCircle(rp, Picked[3]), ep = OnCircle(rp, Picked[4]);
  const kernel::Point s = OnCircle(r, G[3]), e = OnCircle(r, G[4]);
  // The second bound is a whole drawing unit.
  if (kernel::Distance(sp, ep) < kLikeness) return kernel::Distance(s, e) < 1;
  if ((Picked[2] > 0) == (G[2] > 0)) return kernel::Distance(sp, s) < kLikeness && kernel::Distance(ep, e) < 1;
  return kernel::Distance(sp, e) < kLikeness && kernel::Distance(ep, s) < 1;
}

bool DxfSearchForm::IsSimilarToPicked(const GeomT& E) const {
  if (Picked.Kind == kLineType && E.ElementType == kLineType)
    return std::fabs(LineLength(Picked.Geometry) - LineLength(E.Geometry)) <= kLikeness;
  if (Picked.Kind == kArcType && E.ElementType == kArcType) return IsSimilarArc(Picked.Geometry, E.Geometry);
  return false;
}

std::int32_t DxfSearchForm::MarkVisibleElements(const std::function<bool(const GeomT&)>& Hit) {
  std::int32_t count = 0;
  ForEachVisibleElement([&](GeomT& e, std::int32_t) {
    e.Mark = 0;
    if (Hit(e)) {
      e.Mark = kHit;
      ++count;
    }
  });
  return count;
}

std::int32_t DxfSearchForm::MarkVisibleTexts(const std::function<bool(const GeomTextT&)>& Hit) {
  std::int32_t count = 0;
  ForEachVisibleText([&](GeomTextT& t, std::int32_t) {
    t.Mark = 0;
    if (Hit(t)) {
      t.Mark = kHit;
      ++count;
    }
  });
  return count;
}

// ---- The searches ----

void DxfSearchForm::ActionSearchMusterExecute() {
  if (Loading) return;
  BeginDxfSearch();
  std::int32_t count = 0;
  if (!Picked.Text.empty()) {
    const std::string picked = TrimmedUpper(Picked.Text);
    count = MarkVisibleTexts(
        [&](const GeomTextT& t) { return TrimmedUpper(t.Text) == picked; });
  } else if (ElementCount > 0 && Picked.Index >= 1 && Picked.Index <= ElementCount && Elements.at(Picked.Index)) {
    count = MarkVisibleElements([this](const GeomT& e) { return IsSimilarToPicked(e); });
  }
  ClearDxfMeasure();
  EndDxfSearch(count);
}

void DxfSearchForm::ActionSearchCircleExecute() {
  if (Loading) return;
  BeginDxfSearch();
  // Only full circles are offered while this snaps.
  ActionSearchCircle.Checked = true;
  SnapToNearestDxfElement();
  ActionSearchCircle.Checked = false;
  std::string start = "D";
  if (Picked.Kind == kArcType && Picked.Geometry[2] != 0) start += Number(2 * Picked.Geometry[2]);
  std::string answer;
  std::int32_t count = 0;
  if (AskDxfSearch("ActionSearchCircle", "Окружность", start, answer)) {
    DataTextServices reader;
    const double d = reader.GetKeywordValue(answer, "D");
    const double r = reader.GetKeywordValue(answer, "R");
    const double radius = r != NoValue ? r : d != NoValue ? d / 2 : NoValue;
    if (radius != NoValue)
      count = MarkVisibleElements([radius](const GeomT& e) {
        return IsFullCircle(e) && std::fabs(std::fabs(e.Geometry[2]) - std::fabs(radius)) <= kLikeness;
      });
  }
  EndDxfSearch(count);
}

void DxfSearchForm::ActionSearchParamExecute() {
  if (Loading) return;
  BeginDxfSearch();
  const auto& g = Picked.Geometry;
  std::string start;
  if (Picked.Kind == kLineType && Picked.Text.empty())
    start = "x1=" + Number(g[0]) + " y1=" + Number(g[1]) + " x2=" + Number(g[2]) + " y2=" + Number(g[3]) +
            " l=" + Number(LineLength(g)) + " a=" + Number(kernel::DirectionAngle({g[0], g[1]}, {g[2], g[3]}) / kDegree);
  else if (Picked.Kind == kArcType)
    start = "x=" + Number(g[0]) + " y=" + Number(g[1]) + " r=" + Number(std::fabs(g[2])) + " a1=" +
            Number(g[3] / kDegree) + " a2=" + Number(g[4] / kDegree);
  std::string answer;
  std::int32_t count = 0;
  if (AskDxfSearch("ActionSearchParam", "С параметрами", start, answer)) {
    DataTextServices reader;
    auto value = [&](const char* key) { return reader.GetKeywordValue(answer, key); };
    auto magnitude = [&](const char* key, double unit) {
      const double v = value(key);
      return v == NoValue ? NoValue : std::fabs(v) * unit;
    };
    const double x = value("X="), y = value("Y="), x1 = value("X1="), y1 = value("Y1="), x2 = value("X2="),
                 y2 = value("Y2="), l = magnitude("L=", 1), r = magnitude("R=", 1), a = magnitude("A=", kDegree),
                 a1 = magnitude("A1=", kDegree), a2 = magnitude("A2=", kDegree);
    // Every value given lies within the tolerance, and one at least is given.
    auto matches = [](std::initializer_list<std::pair<double, double>> pairs) {
      bool any = false;
      for (const auto& [typed, actual] : pairs) {
        if (typed == NoValue) continue;
        if (std::fabs(typed - actual) > kTyped) return false;
        any = true;
      }
      return any;
    };
    count = MarkVisibleElements([&](const GeomT& e) {
      const auto& v = e.Geometry;
      if (e.ElementType == kLineType)
        return matches({{x1, v[0]}, {y1, v[1]}, {x2, v[2]}, {y2, v[3]}, {l, LineLength(v)},
                        {a, kernel::DirectionAngle({v[0], v[1]}, {v[2], v[3]})}});
      if (e.ElementType == kArcType)
        return matches({{x, v[0]}, {y, v[1]}, {r, std::fabs(v[2])}, {a1, v[3]}, {a2, v[4]}});
      return false;
    });
  }
  EndDxfSearch(count);
}

void DxfSearchForm::ActionSearchTextExecute() {
  SearchDxfTexts("ActionSearchText", "Найти текст", [](const std::string& text, const std::string& answer) {
    return TrimmedUpper(text).find(answer) != std::string::npos;
  });
}

void DxfSearchForm::ActionSearchBlockExecute() {
  SearchDxfTexts("ActionSearchBlock", "Найти строку",
                 [](const std::string& text, const std::string& answer) { return TrimmedUpper(text) == answer; });
}

void DxfSearchForm::ActionSearchGroupExecute() {
  DataTextServices reader;
  SearchDxfTexts("ActionSearchGroup", "Найти группу", [&reader](const std::string& text, const std::string& answer) {
    // A group is a letter and a number after it: an answer that is itself
    // a number names none.
    if (reader.GetKeywordValue(answer, "") != NoValue) return false;
    const std::string key = FirstCharacter(answer);
    return reader.GetKeywordValue(text, key) != NoValue;
  });
}

void DxfSearchForm::SearchDxfTexts(const std::string& Name, const std::string& Design,
                               const std::function<bool(const std::string&, const std::string&)>& Hit) {
  if (Loading) return;
  BeginDxfSearch();
  std::string answer;
  std::int32_t count = 0;
  if (AskDxfSearch(Name, Design, Picked.Text, answer) && !answer.empty())
    count = MarkVisibleTexts([&](const GeomTextT& t) { return Hit(t.Text, answer); });
  EndDxfSearch(count);
}

void DxfSearchForm::ActionSearchEditExecute() {
  if (Loading || Picked.Text.empty()) return;
  GeomTextT* t = Picked.Index >= 1 && Picked.Index <= TextCount ? Texts.at(Picked.Index) : nullptr;
  if (!t) return;
  // The answer is kept as typed: it is the drawing's text.
  std::string text = Picked.Text;
  if (FormaInput->InputText(CommandCaption("ActionSearchEdit", "Редактировать"), "", text)) t->Text = text;
  Repaint();
}

// ---- Symmetry and sections: found through a grid of points ----

namespace {

// Whether F is E's mirror partner, about the Y axis for t = 1 and about the
// X axis for t = −1. F's kind decides; E's values are read in the same
// places whatever E is.
bool IsMirrorPartner(const std::array<double, 5>& E, double FType, const std::array<double, 5>& F, int t) {
  auto near = [](double a, double b) { return std::fabs(a - b) < kTyped; };
  if (FType == kLineType) {
    if (std::fabs(std::fabs(E[0] - E[2]) - std::fabs(F[0] - F[2])) > kTyped ||
        std::fabs(std::fabs(E[1] - E[3]) - std::fabs(F[1] - F[3])) > kTyped)
      return false;
    // m: the mirrored coordinate (0 for X), k: the kept one.
    const int m = t == 1 ? 0 : 1, k = 1 - m;
    const bool mirrored = (near(E[m], -F[m]) && near(E[m + 2], -F[m + 2])) ||
                          (near(E[m], -F[m + 2]) && near(E[m + 2], -F[m]));
    const bool kept = (near(E[k], F[k]) && near(E[k + 2], F[k + 2])) || (near(E[k], F[k + 2]) && near(E[k + 2], F[k]));
    return mirrored && kept;
  }
  if (FType != kArcType) return false;
  const double rf = std::fabs(F[2]);
  if (std::fabs(std::fabs(E[2]) - rf) > kTyped) return false;
  const kernel::Point mirror = t == 1 ? kernel::Point{-F[0], F[1]} : kernel::Point{F[0], -F[1]};
  if (kernel::Distance({E[0], E[1]}, mirror) > kTyped) return false;
  const kernel::Point es = OnCircle(E[2], E[3]), ee = OnCircle(E[2], E[4]);
  const kernel::Point fs = OnCircle(rf, F[3]), fe = OnCircle(rf, F[4]);
  if (std::fabs(std::fabs(es.x - ee.x) - std::fabs(fs.x - fe.x)) > kTyped ||
      std::fabs(std::fabs(es.y - ee.y) - std::fabs(fs.y - fe.y)) > kTyped)
    return false;
  return std::fabs(std::fabs(kernel::ArcSweepAngle(std::fabs(E[2]), E[3], E[4])) -
                   std::fabs(kernel::ArcSweepAngle(rf, F[3], F[4]))) <= kTyped;
}

}  // namespace

void DxfSearchForm::ActionSearchSymmetrExecute() {
  if (Loading) return;
  ClearDxfHitPath();
  const int t = ActionSearchSymmetr.Tag == -1 ? -1 : 1;
  auto& [shapes, tried, queries] = Scratch(SearchScratch).symmetry;
  auto& [grid, near, ends] = queries;
  shapes.clear();
  shapes.reserve(static_cast<std::size_t>(ElementCount));
  // A partner F has, among its coordinate pairs (a line's four mixes of
  // its ends' X and Y, an arc's centre), one near E's first point
  // mirrored: the grid holds those pairs.
  grid.Clear(kTyped, 3 * static_cast<std::size_t>(ElementCount));
  // Every element's mark is cleared (ClearDxfElementMarks) in the same walk
  // over the store that takes the shown ones: a large store is read once.
  GeomT* const current = CurrentElement;
  for (std::int32_t index = 1; index <= ElementCount; ++index) {
    CurrentElement = Elements.at(index);
    if (!CurrentElement) continue;
    CurrentElement->Mark = 0;
    if (!IsDxfElementVisible()) continue;
    const GeomT& e = *CurrentElement;
    const std::int32_t n = static_cast<std::int32_t>(shapes.size());
    const std::uint8_t type = e.ElementType == kLineType ? 1 : e.ElementType == kArcType ? 2 : 0;
    shapes.push_back({e.Geometry, index, type, false});
    const auto& g = e.Geometry;
    if (e.ElementType == kLineType) {
      grid.Add(g[0], g[1], n);
      grid.Add(g[2], g[3], n);
      if (g[0] != g[2] && g[1] != g[3]) {
        grid.Add(g[0], g[3], n);
        grid.Add(g[2], g[1], n);
      }
    } else if (e.ElementType == kArcType) {
      grid.Add(g[0], g[1], n);
    }
  }
  CurrentElement = current;
  grid.Build();
  tried.assign(shapes.size(), -1);
  // The shapes are taken in store order, a few dozen at a time: the grid
  // and the shapes that their queries meet are fetched for all of them
  // before the first is looked at.
  constexpr std::size_t kBatch = 32;
  kernel::Point places[kBatch];
  for (std::size_t first = 0; first < shapes.size(); first += kBatch) {
    const std::size_t count = std::min(kBatch, shapes.size() - first);
    for (std::size_t k = 0; k < count; ++k) {
      const auto& g = shapes[first + k].g;
      places[k] = t == 1 ? kernel::Point{-g[0], g[1]} : kernel::Point{g[0], -g[1]};
    }
    grid.NearMany(places, count, near, ends);
    for (const std::int32_t n : near) {
      __builtin_prefetch(&shapes[static_cast<std::size_t>(n)]);
      __builtin_prefetch(&tried[static_cast<std::size_t>(n)]);
    }
    for (std::size_t k = 0, from = 0; k < count; from = ends[k++]) {
      const std::size_t i = first + k;
      ShapeT& E = shapes[i];
      if (E.hit) continue;
      bool partner = false;
      for (std::size_t c = from; c < ends[k]; ++c) {
        const auto f = static_cast<std::size_t>(near[c]);
        if (f == i || tried[f] == static_cast<std::int32_t>(i)) continue;
        tried[f] = static_cast<std::int32_t>(i);
        ShapeT& F = shapes[f];
        if (F.hit || !IsMirrorPartner(E.g, F.type == 1 ? kLineType : F.type == 2 ? kArcType : 0, F.g, t)) continue;
        F.hit = true;
        partner = true;
      }
      if (partner) E.hit = true;
    }
  }
  // Every mark was cleared above: the hits are all there is to count.
  std::int32_t count = 0;
  for (const ShapeT& shape : shapes)
    if (shape.hit) {
      Elements.at(shape.index)->Mark = kHit;
      ++count;
    }
  ActionSearchSymmetr.Tag = -t;
  EndDxfSearch(count);
}

void DxfSearchForm::ActionSearchPolylineExecute() {
  if (Loading) return;
  ClearDxfHitPath();
  GeomT* picked = Picked.Kind == kLineType && Picked.Text.empty() && Picked.Index >= 1 && Picked.Index <= ElementCount
                      ? Elements.at(Picked.Index)
                      : nullptr;
  if (!picked) {
    EndDxfSearch(0);
    return;
  }
  picked->Mark = 0;
  const std::uint8_t lineType = picked->LineType;
  // The lines a chain may take, numbered in store order, by both their
  // ends. The hits are counted in the same walk over the store (the marks
  // found are kept, and the chain takes only unmarked lines), so that a
  // large store is read once.
  auto& [lines, grid] = Scratch(SearchScratch).polyline;
  lines.clear();
  grid.Clear(kSection, 2 * static_cast<std::size_t>(ElementCount));
  std::int32_t count = 0;
  GeomT* const current = CurrentElement;
  for (std::int32_t index = 1; index <= ElementCount; ++index) {
    CurrentElement = Elements.at(index);
    if (!CurrentElement) continue;
    const GeomT& e = *CurrentElement;
    if (e.Mark == kHit) ++count;
    if (!IsDxfElementVisible() || e.ElementType != kLineType || e.LineType != lineType ||
        LineLength(e.Geometry) < kSection)
      continue;
    const std::int32_t n = static_cast<std::int32_t>(lines.size());
    lines.push_back({{e.Geometry[0], e.Geometry[1]}, {e.Geometry[2], e.Geometry[3]}, index, e.Mark != 0});
    grid.Add(e.Geometry[0], e.Geometry[1], n);
    grid.Add(e.Geometry[2], e.Geometry[3], n);
  }
  CurrentElement = current;
  grid.Build();
  for (const kernel::Point from : {kernel::Point{picked->Geometry[0], picked->Geometry[1]},
                                   kernel::Point{picked->Geometry[2], picked->Geometry[3]}}) {
    kernel::Point at = from;
    for (;;) {
      // The first line in store order whose start or end touches.
      std::int32_t next = -1;
      grid.Near(at.x, at.y, [&](std::int32_t n) {
        const ChainLineT& line = lines[static_cast<std::size_t>(n)];
        if (line.taken || (next >= 0 && n >= next)) return;
        if (kernel::Distance(line.a, at) <= kSection || kernel::Distance(line.b, at) <= kSection) next = n;
      });
      if (next < 0) break;
      ChainLineT& line = lines[static_cast<std::size_t>(next)];
      line.taken = true;
      Elements.at(line.index)->Mark = kHit;
      ++count;
      at = kernel::Distance(line.a, at) <= kSection ? line.b : line.a;
    }
  }
  EndDxfSearch(count);
}

void DxfSearchForm::ClearDxfHitPath() {
  HitPointCount = 0;
  HitPoints.assign(1, {});
  PanelScrollSelect.Visible = false;
}

const ui::HandlerTable<DxfSearchForm>& DxfSearchForm::SearchHandlers() {
  static const ui::HandlerTable<DxfSearchForm> table = {
      {"ActionSearchMuster", &DxfSearchForm::ActionSearchMusterExecute},
      {"ActionSearchCircle", &DxfSearchForm::ActionSearchCircleExecute},
      {"ActionSearchParam", &DxfSearchForm::ActionSearchParamExecute},
      {"ActionSearchSymmetr", &DxfSearchForm::ActionSearchSymmetrExecute},
      {"ActionSearchPolyline", &DxfSearchForm::ActionSearchPolylineExecute},
      {"ActionSearchText", &DxfSearchForm::ActionSearchTextExecute},
      {"ActionSearchBlock", &DxfSearchForm::ActionSearchBlockExecute},
      {"ActionSearchGroup", &DxfSearchForm::ActionSearchGroupExecute},
      {"ActionSearchEdit", &DxfSearchForm::ActionSearchEditExecute},
      {"SpeedButtonCaption", &DxfSearchForm::SpeedButtonCaptionClick},
      {"ScrollBarSelect", &DxfSearchForm::ScrollBarSelectScroll},
  };
  return table;
}
