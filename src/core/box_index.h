#pragma once
// Which of many numbered shapes a view may show, or which lie near a box or
// a point, without looking at the shapes: each shape's box in the world,
// kept compact, and a grid over the world whose cells know the boxes of the
// shapes centred in them, so that a question about a part of a large
// drawing passes over the rest cheaply. No coordinate becomes a cell number
// before it is held within the grid: boxes of any extent (flat, a
// nanometre thin, far out, not a number) and questions from anywhere are
// answered alike.
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace kernel {

// A box in the world (minimum and maximum corner).
struct WorldBox {
  double minX, minY, minZ, maxX, maxY, maxZ;
};

// A map from the world to picture pixels that keeps straight lines straight:
// sx = x * xx + y * xy + z * xz + x0, sy = x * yx + y * yy + z * yz + y0.
struct AffineView {
  double xx, xy, xz, x0;
  double yx, yy, yz, y0;
};

// The boxes of numbered shapes as they are gathered; an index is made of
// them once they are all there.
class BoxList {
public:
  // The box of the next number (0 first); one that is not finite, or beyond
  // what a float holds, stands for a shape that may be anywhere.
  void Add(const WorldBox& box);
  // The next number is a shape that may be anywhere, or one that draws
  // nothing.
  void AddAnywhere();
  void AddNothing();
  std::int32_t Size() const { return static_cast<std::int32_t>(boxes_.size()); }
  // Room for n numbers in all, so that adding them does not move the boxes.
  void Reserve(std::int32_t n) { boxes_.reserve(static_cast<std::size_t>(n)); }

private:
  friend class BoxIndex;
  // Rounded outwards to floats; a shape that draws nothing has a minimum X
  // that is not a number, one that may be anywhere the largest floats.
  struct Box {
    float minX, minY, minZ, maxX, maxY, maxZ;
  };
  void Grow(const Box& box);

  std::vector<Box> boxes_;
  // The box of every shape that draws something and lies somewhere.
  WorldBox all_{};
  bool allUsed_ = false;
  std::vector<std::int32_t> anywhere_;
};

// The boxes of a list sorted into the grid when the index is made; after
// that it is only read, so that any number of readers may ask at once.
class BoxIndex {
public:
  // An index of no shapes.
  BoxIndex() = default;
  // The index of the boxes, in a grid of about shapesPerCell shapes to a
  // cell: the views ask about large parts of the world, the checks of a
  // contour about small boxes.
  explicit BoxIndex(BoxList boxes, double shapesPerCell = 16);

  std::int32_t Size() const { return list_.Size(); }

  // The numbers whose box, mapped by view and widened by margin pixels on
  // every side, meets the picture of width x height, ascending, into
  // numbers (those that may be anywhere always among them). False, leaving
  // numbers empty, when every number that draws something is among them:
  // the caller then visits them all.
  bool Meeting(const AffineView& view, int width, int height, double margin,
               std::vector<std::int32_t>& numbers) const;

  // The numbers whose box, looked at from above (Z aside), comes within
  // distance of the point (x, y), ascending, those that may be anywhere
  // always among them.
  void Within(double x, double y, double distance, std::vector<std::int32_t>& numbers) const;

  // Calls visit(number) for every number whose box, looked at from above,
  // meets the box minX..maxX × minY..maxY (edges included), and for those
  // that may be anywhere, each once and in no particular order, until visit
  // returns true; whether it did. A bound that is not a number leaves its
  // side open.
  template <class Visit>
  bool Any(double minX, double minY, double maxX, double maxY, Visit&& visit) const;

private:
  using Box = BoxList::Box;
  // A cell's numbers in members_: from first to end, those whose box is no
  // wider and no taller than a cell before narrowEnd. The others are also
  // in wide_, for the questions about a box.
  struct Cell {
    WorldBox box{};
    std::int32_t first = 0, narrowEnd = 0, end = 0;
  };
  // Sorts the numbers into the grid's cells.
  void Sort(double shapesPerCell);
  // The numbers marked in marks, ascending, with those that may be anywhere.
  void Marked(std::vector<std::uint64_t>& marks, std::vector<std::int32_t>& numbers) const;

  BoxList list_;
  // The grid: cells of cellWidth_ by cellHeight_ from the list's all_
  // minimum corner, row by row.
  int columns_ = 0, rows_ = 0;
  double cellWidth_ = 1, cellHeight_ = 1;
  std::vector<Cell> cells_;
  std::vector<std::int32_t> wide_;
  // The numbers of each cell's shapes and their boxes, cell by cell.
  std::vector<std::int32_t> members_;
  std::vector<Box> memberBoxes_;
};

// The cell of a coordinate given in cells from the grid's edge: the nearest
// of 0..count - 1, 0 for one that is not a number.
inline int CellNumber(double cells, int count) {
  if (!(cells >= 1)) return 0;
  if (!(cells < count)) return count - 1;
  return static_cast<int>(cells);
}

template <class Visit>
bool BoxIndex::Any(double minX, double minY, double maxX, double maxY, Visit&& visit) const {
  constexpr double far = std::numeric_limits<double>::infinity();
  if (std::isnan(minX)) minX = -far;
  if (std::isnan(minY)) minY = -far;
  if (std::isnan(maxX)) maxX = far;
  if (std::isnan(maxY)) maxY = far;
  auto meets = [&](const auto& b) { return b.maxX >= minX && b.minX <= maxX && b.maxY >= minY && b.minY <= maxY; };
  for (std::int32_t i : list_.anywhere_)
    if (visit(i)) return true;
  const WorldBox& all = list_.all_;
  if (!list_.allUsed_ || !meets(all)) return false;
  for (std::int32_t i : wide_)
    if (meets(list_.boxes_[static_cast<std::size_t>(i)]) && visit(i)) return true;
  // A narrow box lies within half a cell of its own cell. Its cell and the
  // question's are found by rounding alike; the boxes are floats, so a
  // grid is never finer than about 1e-10 of its coordinates and that
  // rounding moves either by far less than the rest of the reach.
  constexpr double reach = 0.5 + 1e-3;
  const int firstColumn = CellNumber(std::floor((minX - all.minX) / cellWidth_ - reach), columns_);
  const int lastColumn = CellNumber(std::floor((maxX - all.minX) / cellWidth_ + reach), columns_);
  const int firstRow = CellNumber(std::floor((minY - all.minY) / cellHeight_ - reach), rows_);
  const int lastRow = CellNumber(std::floor((maxY - all.minY) / cellHeight_ + reach), rows_);
  for (int row = firstRow; row <= lastRow; ++row)
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const Cell& cell = cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                                static_cast<std::size_t>(column)];
      if (cell.first == cell.narrowEnd || !meets(cell.box)) continue;
      for (auto k = static_cast<std::size_t>(cell.first); k < static_cast<std::size_t>(cell.narrowEnd); ++k)
        if (meets(memberBoxes_[k]) && visit(members_[k])) return true;
    }
  return false;
}

}  // namespace kernel
