#include "core/box_index.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>

namespace kernel {

namespace {

// Coordinates beyond this stand anywhere: their floats and the products of
// the view's map stay finite.
constexpr double kLargest = 1e30;

float Down(double v) {
  const float f = static_cast<float>(v);
  return f > v ? std::nextafter(f, -FLT_MAX) : f;
}

float Up(double v) {
  const float f = static_cast<float>(v);
  return f < v ? std::nextafter(f, FLT_MAX) : f;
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

}  // namespace

void BoxIndex::Clear() {
  boxes_.clear();
  anywhere_.clear();
  allUsed_ = false;
  sorted_ = false;
}

void BoxIndex::Grow(const Box& box) {
  sorted_ = false;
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

void BoxIndex::Add(const WorldBox& b) {
  const double values[] = {b.minX, b.minY, b.minZ, b.maxX, b.maxY, b.maxZ};
  for (double v : values)
    if (!(std::fabs(v) <= kLargest)) return AddAnywhere();
  Grow({Down(b.minX), Down(b.minY), Down(b.minZ), Up(b.maxX), Up(b.maxY), Up(b.maxZ)});
}

void BoxIndex::AddAnywhere() { Grow({-FLT_MAX, -FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX}); }

void BoxIndex::AddNothing() {
  const float none = std::numeric_limits<float>::quiet_NaN();
  Grow({none, none, none, none, none, none});
}

void BoxIndex::Sort() const {
  sorted_ = true;
  cells_.clear();
  // About kPerCell shapes a cell, in square cells as far as the extent
  // allows; a shape belongs to the cell of its box's centre, and the cell's
  // box holds the boxes of its shapes.
  constexpr double kPerCell = 16;
  constexpr int kMostAcross = 2048;
  std::size_t placed = 0;
  for (const Box& b : boxes_) placed += !std::isnan(b.minX) && b.minX != -FLT_MAX;
  const double w = all_.maxX - all_.minX, h = all_.maxY - all_.minY;
  const double cells = std::max(1.0, static_cast<double>(placed) / kPerCell);
  const double side = std::max({std::sqrt(w * h / cells), std::max(w, h) / cells, 1e-30});
  columns_ = static_cast<int>(std::clamp(std::floor(w / side) + 1, 1.0, double{kMostAcross}));
  rows_ = static_cast<int>(std::clamp(std::floor(h / side) + 1, 1.0, double{kMostAcross}));
  const double cellWidth = w > 0 ? w / columns_ : 1, cellHeight = h > 0 ? h / rows_ : 1;
  auto cellOf = [&](const Box& b) {
    const double cx = (0.5 * b.minX + 0.5 * b.maxX - all_.minX) / cellWidth;
    const double cy = (0.5 * b.minY + 0.5 * b.maxY - all_.minY) / cellHeight;
    const int column = static_cast<int>(std::clamp(std::floor(cx), 0.0, columns_ - 1.0));
    const int row = static_cast<int>(std::clamp(std::floor(cy), 0.0, rows_ - 1.0));
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column);
  };
  cells_.resize(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_) + 1);
  for (const Box& b : boxes_)
    if (!std::isnan(b.minX) && b.minX != -FLT_MAX) ++cells_[cellOf(b) + 1].first;
  for (std::size_t c = 1; c < cells_.size(); ++c) cells_[c].first += cells_[c - 1].first;
  for (Cell& c : cells_) c.end = c.first;
  members_.resize(placed);
  memberBoxes_.resize(placed);
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    const Box& b = boxes_[i];
    if (std::isnan(b.minX) || b.minX == -FLT_MAX) continue;
    Cell& cell = cells_[cellOf(b)];
    const WorldBox& a = cell.box;
    cell.box = cell.end == cell.first
                   ? WorldBox{b.minX, b.minY, b.minZ, b.maxX, b.maxY, b.maxZ}
                   : WorldBox{std::min<double>(a.minX, b.minX), std::min<double>(a.minY, b.minY),
                              std::min<double>(a.minZ, b.minZ), std::max<double>(a.maxX, b.maxX),
                              std::max<double>(a.maxY, b.maxY), std::max<double>(a.maxZ, b.maxZ)};
    memberBoxes_[static_cast<std::size_t>(cell.end)] = b;
    members_[static_cast<std::size_t>(cell.end++)] = static_cast<std::int32_t>(i);
  }
  cells_.pop_back();
}

bool BoxIndex::Meeting(const AffineView& view, int width, int height, double margin,
                       std::vector<std::int32_t>& numbers) const {
  numbers.clear();
  if (!allUsed_) return false;
  const double left = -margin, top = -margin, right = width + margin, bottom = height + margin;
  auto meets = [&](const PixelRange& r) { return r.maxX >= left && r.minX <= right && r.maxY >= top && r.minY <= bottom; };
  auto inside = [&](const PixelRange& r) {
    return r.minX >= left && r.maxX <= right && r.minY >= top && r.maxY <= bottom;
  };
  if (inside(Map(view, all_))) return false;
  if (!sorted_) Sort();
  marks_.assign((boxes_.size() + 63) / 64, 0);
  for (const Cell& cell : cells_) {
    if (cell.first == cell.end) continue;
    const PixelRange r = Map(view, cell.box);
    if (!meets(r)) continue;
    const bool all = inside(r);
    for (auto k = static_cast<std::size_t>(cell.first); k < static_cast<std::size_t>(cell.end); ++k)
      if (all || meets(Map(view, memberBoxes_[k]))) Mark(members_[k]);
  }
  Marked(numbers);
  return true;
}

void BoxIndex::Within(double x, double y, double distance, std::vector<std::int32_t>& numbers) const {
  numbers.clear();
  if (!sorted_) Sort();
  marks_.assign((boxes_.size() + 63) / 64, 0);
  auto near = [&](const auto& b) {
    const double gapX = std::max({b.minX - x, x - b.maxX, 0.0});
    const double gapY = std::max({b.minY - y, y - b.maxY, 0.0});
    return gapX * gapX + gapY * gapY <= distance * distance;
  };
  if (allUsed_)
    for (const Cell& cell : cells_) {
      if (cell.first == cell.end || !near(cell.box)) continue;
      for (auto k = static_cast<std::size_t>(cell.first); k < static_cast<std::size_t>(cell.end); ++k)
        if (near(memberBoxes_[k])) Mark(members_[k]);
    }
  Marked(numbers);
}

void BoxIndex::Mark(std::int32_t i) const {
  marks_[static_cast<std::size_t>(i) >> 6] |= std::uint64_t{1} << (i & 63);
}

void BoxIndex::Marked(std::vector<std::int32_t>& numbers) const {
  for (std::int32_t i : anywhere_) Mark(i);
  for (std::size_t word = 0; word < marks_.size(); ++word)
    for (std::uint64_t bits = marks_[word]; bits != 0; bits &= bits - 1)
      numbers.push_back(static_cast<std::int32_t>(word * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
}

}  // namespace kernel
