#pragma once
// Which of many numbered shapes a view may show, without looking at the
// shapes: each shape's box in the world, kept compact, and a grid over the
// world whose cells know the boxes of the shapes centred in them, so that a
// view showing a part of a large drawing passes over the rest cheaply. The
// numbers come out in ascending order, the order the shapes are drawn in.
#include <cstdint>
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

class BoxIndex {
public:
  // Forgets every box.
  void Clear();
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

private:
  void Mark(std::int32_t i) const;
  // The numbers marked in marks_, ascending, with those that may be anywhere.
  void Marked(std::vector<std::int32_t>& numbers) const;
  // Rounded outwards to floats; a shape that draws nothing has a minimum X
  // that is not a number, one that may be anywhere the largest floats.
  struct Box {
    float minX, minY, minZ, maxX, maxY, maxZ;
  };
  struct Cell {
    WorldBox box{};
    std::int32_t first = 0, end = 0;  // its numbers in members_
  };
  void Grow(const Box& box);
  // Sorts the numbers into the grid's cells, once after they have changed.
  void Sort() const;

  std::vector<Box> boxes_;
  // The box of every shape that draws something and lies somewhere.
  WorldBox all_{};
  bool allUsed_ = false;
  std::vector<std::int32_t> anywhere_;
  // The grid: cells of cellSize_ from all_'s minimum corner, row by row.
  mutable bool sorted_ = false;
  mutable int columns_ = 0, rows_ = 0;
  mutable double cellSize_ = 1;
  mutable std::vector<Cell> cells_;
  // The numbers of each cell's shapes and their boxes, cell by cell.
  mutable std::vector<std::int32_t> members_;
  mutable std::vector<Box> memberBoxes_;
  mutable std::vector<std::uint64_t> marks_;
};

}  // namespace kernel
