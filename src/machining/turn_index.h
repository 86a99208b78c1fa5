#pragma once
// Items of a turning contour bucketed by their extent along the spindle
// axis: the path check and the allowance check of the contour
// transformation look only at the items near a point or a move instead of
// at every element of a long profile.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace turn {

class AxisBuckets {
public:
  // Buckets for items whose extents along the axis lie within lo..hi; about
  // one bucket an item, at least 16 and at most 4096.
  void Reset(double lo, double hi, std::size_t items) {
    lo_ = lo;
    count_ = static_cast<int>(std::clamp<std::size_t>(items, 16, 4096));
    width_ = std::max((hi - lo) / count_, 1e-9);
    buckets_.assign(static_cast<std::size_t>(count_), {});
  }
  // Puts item i into every bucket that its extent z1..z2 touches.
  void Add(std::int32_t i, double z1, double z2) {
    for (int b = Bucket(std::min(z1, z2)); b <= Bucket(std::max(z1, z2)); ++b)
      buckets_[static_cast<std::size_t>(b)].push_back(i);
  }
  // Calls visit(i) for the items of the buckets that z1..z2 touches (an item
  // may come more than once) until it returns true; whether one did.
  template <class Visit>
  bool Any(double z1, double z2, Visit&& visit) const {
    if (buckets_.empty() || z2 < lo_ || z1 > lo_ + width_ * count_) return false;
    for (int b = Bucket(z1); b <= Bucket(z2); ++b)
      for (std::int32_t i : buckets_[static_cast<std::size_t>(b)])
        if (visit(i)) return true;
    return false;
  }
  // The items of the one bucket that holds z; none outside the buckets.
  const std::vector<std::int32_t>* At(double z) const {
    if (buckets_.empty() || z < lo_ || z > lo_ + width_ * count_) return nullptr;
    return &buckets_[static_cast<std::size_t>(Bucket(z))];
  }

private:
  int Bucket(double z) const { return std::clamp(static_cast<int>((z - lo_) / width_), 0, count_ - 1); }
  std::vector<std::vector<std::int32_t>> buckets_;
  double lo_ = 0, width_ = 1;
  int count_ = 0;
};

// Items bucketed on a grid over the turning plane by their boxes: a move
// along the axis at one radius looks only at the items of its row.
class PlaneBuckets {
public:
  // A grid over x1..x2 × y1..y2 for about `items` items.
  void Reset(double x1, double x2, double y1, double y2, std::size_t items) {
    const int side = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(items))), 4, 512);
    columns_ = rows_ = side;
    x_ = x1;
    y_ = y1;
    w_ = std::max((x2 - x1) / columns_, 1e-9);
    h_ = std::max((y2 - y1) / rows_, 1e-9);
    cells_.assign(static_cast<std::size_t>(columns_ * rows_), {});
  }
  void Add(std::int32_t i, double x1, double x2, double y1, double y2) {
    for (int c = Column(std::min(x1, x2)); c <= Column(std::max(x1, x2)); ++c)
      for (int r = Row(std::min(y1, y2)); r <= Row(std::max(y1, y2)); ++r)
        cells_[static_cast<std::size_t>(r * columns_ + c)].push_back(i);
  }
  // Calls visit(i) for the items of the cells the box touches (an item may
  // come more than once) until it returns true; whether one did.
  template <class Visit>
  bool Any(double x1, double x2, double y1, double y2, Visit&& visit) const {
    if (cells_.empty() || x2 < x_ || x1 > x_ + w_ * columns_ || y2 < y_ || y1 > y_ + h_ * rows_) return false;
    for (int r = Row(y1); r <= Row(y2); ++r)
      for (int c = Column(x1); c <= Column(x2); ++c)
        for (std::int32_t i : cells_[static_cast<std::size_t>(r * columns_ + c)])
          if (visit(i)) return true;
    return false;
  }

private:
  int Column(double x) const { return std::clamp(static_cast<int>((x - x_) / w_), 0, columns_ - 1); }
  int Row(double y) const { return std::clamp(static_cast<int>((y - y_) / h_), 0, rows_ - 1); }
  std::vector<std::vector<std::int32_t>> cells_;
  double x_ = 0, y_ = 0, w_ = 1, h_ = 1;
  int columns_ = 0, rows_ = 0;
};

}  // namespace turn
