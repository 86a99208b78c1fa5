#include "core/box_index.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <utility>

namespace kernel {

namespace {

// Coordinates beyond this stand anywhere: their floats and the products of
// the view's map stay finite.
constexpr double kLargest = 1e30;

// The float next to a finite f towards minus infinity.
float Below(float f) {
  if (f == 0) return -std::numeric_limits<float>::denorm_min();
  const auto bits = std::bit_cast<std::uint32_t>(f);
  return std::bit_cast<float>(f > 0 ? bits - 1 : bits + 1);
}

// v rounded down (up) to a float, for |v| up to kLargest.
float Down(double v) {
  const float f = static_cast<float>(v);
  return f > v ? Below(f) : f;
}

float Up(double v) {
  const float f = static_cast<float>(v);
  return f < v ? -Below(-f) : f;
}

// The pixel rectangle that a world box maps into.
struct PixelRange {
  double minX, minY, maxX, maxY;
};

template <class B>
PixelRange Map(const AffineView& v, const B& b) {
  auto span = [](double a, double lo, double hi, double& min, double& max) {
    if (a >= 0) {
      min += a * lo;
      max += a * hi;
    } else {
      min += a * hi;
      max += a * lo;
    }
  };
  PixelRange r{v.x0, v.y0, v.x0, v.y0};
  span(v.xx, b.minX, b.maxX, r.minX, r.maxX);
  span(v.xy, b.minY, b.maxY, r.minX, r.maxX);
  span(v.xz, b.minZ, b.maxZ, r.minX, r.maxX);
  span(v.yx, b.minX, b.maxX, r.minY, r.maxY);
  span(v.yy, b.minY, b.maxY, r.minY, r.maxY);
  span(v.yz, b.minZ, b.maxZ, r.minY, r.maxY);
  return r;
}

// The words of a mark for each of count numbers, and the mark of number i.
std::size_t Words(std::int32_t count) { return (static_cast<std::size_t>(count) + 63) / 64; }

void Mark(std::vector<std::uint64_t>& marks, std::int32_t i) {
  marks[static_cast<std::size_t>(i) >> 6] |= std::uint64_t{1} << (i & 63);
}

}  // namespace

void BoxList::Grow(const Box& box) {
  const auto number = static_cast<std::int32_t>(boxes_.size());
  boxes_.push_back(box);
  if (std::isnan(box.minX)) return;
  if (box.minX == -FLT_MAX) {
    anywhere_.push_back(number);
    return;
  }
  const WorldBox b{box.minX, box.minY, box.minZ, box.maxX, box.maxY, box.maxZ};
  const WorldBox& a = all_;
  all_ = !allUsed_ ? b
                   : WorldBox{std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::min(a.minZ, b.minZ),
                              std::max(a.maxX, b.maxX), std::max(a.maxY, b.maxY), std::max(a.maxZ, b.maxZ)};
  allUsed_ = true;
}

void BoxList::Add(const WorldBox& b) {
  const double values[] = {b.minX, b.minY, b.minZ, b.maxX, b.maxY, b.maxZ};
  for (double v : values)
    if (!(std::fabs(v) <= kLargest)) return AddAnywhere();
  Grow({Down(b.minX), Down(b.minY), Down(b.minZ), Up(b.maxX), Up(b.maxY), Up(b.maxZ)});
}

void BoxList::AddAnywhere() { Grow({-FLT_MAX, -FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX}); }

void BoxList::AddNothing() {
  const float none = std::numeric_limits<float>::quiet_NaN();
  Grow({none, none, none, none, none, none});
}

BoxIndex::BoxIndex(BoxList boxes, double shapesPerCell) : list_(std::move(boxes)) { Sort(shapesPerCell); }

void BoxIndex::Sort(double shapesPerCell) {
  const std::vector<Box>& boxes = list_.boxes_;
  const WorldBox& all = list_.all_;
  // About shapesPerCell shapes a cell, in square cells as far as the extent
  // allows; a shape belongs to the cell of its box's centre, and the cell's
  // box holds the boxes of its shapes.
  constexpr int kMostAcross = 2048;
  auto placed = [](const Box& b) { return !std::isnan(b.minX) && b.minX != -FLT_MAX; };
  std::size_t count = 0;
  for (const Box& b : boxes) count += placed(b);
  const double w = all.maxX - all.minX, h = all.maxY - all.minY;
  const double cells = std::max(1.0, static_cast<double>(count) / shapesPerCell);
  const double side = std::max({std::sqrt(w * h / cells), std::max(w, h) / cells, 1e-30});
  columns_ = CellNumber(std::floor(w / side), kMostAcross) + 1;
  rows_ = CellNumber(std::floor(h / side), kMostAcross) + 1;
  cellWidth_ = w > 0 ? w / columns_ : 1;
  cellHeight_ = h > 0 ? h / rows_ : 1;
  // Each shape's cell, and whether its box is no wider and no taller than
  // a cell, found once; the cells' shapes counted, then listed in number
  // order, a cell's narrow ones first.
  constexpr std::uint32_t kNotPlaced = 0xffffffff, kWide = 0x80000000;
  std::vector<std::uint32_t> where(boxes.size(), kNotPlaced);
  cells_.resize(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_));
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Box& b = boxes[i];
    if (!placed(b)) continue;
    const int column = CellNumber(std::floor((0.5 * b.minX + 0.5 * b.maxX - all.minX) / cellWidth_), columns_);
    const int row = CellNumber(std::floor((0.5 * b.minY + 0.5 * b.maxY - all.minY) / cellHeight_), rows_);
    const auto c = static_cast<std::uint32_t>(row) * static_cast<std::uint32_t>(columns_) +
                   static_cast<std::uint32_t>(column);
    const bool narrow = b.maxX - b.minX <= cellWidth_ && b.maxY - b.minY <= cellHeight_;
    where[i] = narrow ? c : c | kWide;
    Cell& cell = cells_[c];
    const WorldBox& a = cell.box;
    cell.box = cell.end == 0 ? WorldBox{b.minX, b.minY, b.minZ, b.maxX, b.maxY, b.maxZ}
                             : WorldBox{std::min<double>(a.minX, b.minX), std::min<double>(a.minY, b.minY),
                                        std::min<double>(a.minZ, b.minZ), std::max<double>(a.maxX, b.maxX),
                                        std::max<double>(a.maxY, b.maxY), std::max<double>(a.maxZ, b.maxZ)};
    ++cell.end;
    if (narrow) ++cell.narrowEnd;
  }
  std::int32_t next = 0;
  for (Cell& cell : cells_) {
    const std::int32_t total = cell.end, narrowCount = cell.narrowEnd;
    cell.first = next;
    cell.narrowEnd = next;
    cell.end = next + narrowCount;
    next += total;
  }
  members_.resize(count);
  memberBoxes_.resize(count);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (where[i] == kNotPlaced) continue;
    const Box& b = boxes[i];
    const bool narrow = (where[i] & kWide) == 0;
    Cell& cell = cells_[where[i] & ~kWide];
    // Narrow shapes fill the cell from its first place, the others from
    // behind its narrow ones.
    const std::int32_t slot = narrow ? cell.narrowEnd++ : cell.end++;
    memberBoxes_[static_cast<std::size_t>(slot)] = b;
    members_[static_cast<std::size_t>(slot)] = static_cast<std::int32_t>(i);
    if (!narrow) wide_.push_back(static_cast<std::int32_t>(i));
  }
}

bool BoxIndex::Meeting(const AffineView& view, int width, int height, double margin,
                       std::vector<std::int32_t>& numbers) const {
  numbers.clear();
  if (!list_.allUsed_) return false;
  const double left = -margin, top = -margin, right = width + margin, bottom = height + margin;
  auto meets = [&](const PixelRange& r) { return r.maxX >= left && r.minX <= right && r.maxY >= top && r.minY <= bottom; };
  auto inside = [&](const PixelRange& r) {
    return r.minX >= left && r.maxX <= right && r.minY >= top && r.maxY <= bottom;
  };
  if (inside(Map(view, list_.all_))) return false;
  std::vector<std::uint64_t> marks(Words(list_.Size()), 0);
  for (const Cell& cell : cells_) {
    if (cell.first == cell.end) continue;
    const PixelRange r = Map(view, cell.box);
    if (!meets(r)) continue;
    const bool all = inside(r);
    for (auto k = static_cast<std::size_t>(cell.first); k < static_cast<std::size_t>(cell.end); ++k)
      if (all || meets(Map(view, memberBoxes_[k]))) Mark(marks, members_[k]);
  }
  Marked(marks, numbers);
  return true;
}

void BoxIndex::Within(double x, double y, double distance, std::vector<std::int32_t>& numbers) const {
  numbers.clear();
  std::vector<std::uint64_t> marks(Words(list_.Size()), 0);
  auto near = [&](const auto& b) {
    const double gapX = std::max({b.minX - x, x - b.maxX, 0.0});
    const double gapY = std::max({b.minY - y, y - b.maxY, 0.0});
    return gapX * gapX + gapY * gapY <= distance * distance;
  };
  if (list_.allUsed_)
    for (const Cell& cell : cells_) {
      if (cell.first == cell.end || !near(cell.box)) continue;
      for (auto k = static_cast<std::size_t>(cell.first); k < static_cast<std::size_t>(cell.end); ++k)
        if (near(memberBoxes_[k])) Mark(marks, members_[k]);
    }
  Marked(marks, numbers);
}

void BoxIndex::Marked(std::vector<std::uint64_t>& marks, std::vector<std::int32_t>& numbers) const {
  for (std::int32_t i : list_.anywhere_) Mark(marks, i);
  for (std::size_t word = 0; word < marks.size(); ++word)
    for (std::uint64_t bits = marks[word]; bits != 0; bits &= bits - 1)
      numbers.push_back(static_cast<std::int32_t>(word * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
}

}  // namespace kernel
