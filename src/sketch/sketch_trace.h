#pragma once
// The computing steps of text tracing on a plain bitmap: the boundary pixels
// of the glyphs and their order along a chain.
#include <cstdint>
#include <functional>
#include <vector>

namespace sketch {

// A rendered text: Width × Height pixels row by row, 1 where the pixel is
// pure black, 0 elsewhere.
struct TraceBitmap {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;

  void Resize(int width, int height) {
    Width = width;
    Height = height;
    Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  }
  // Pixels outside the bitmap are not black.
  bool Black(int x, int y) const {
    return x >= 0 && y >= 0 && x < Width && y < Height &&
           Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)] != 0;
  }
};

struct TracePoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const TracePoint&, const TracePoint&) = default;
};

// The boundary points that row y gives (y >= 2), appended left to right: the
// point (x, y) for every x up to Width - 2 whose pixel (x, y - 1) is black
// while not all of (x - 1, y), (x + 1, y) and (x, y - 2) are.
void AppendRowBoundary(const TraceBitmap& bitmap, int y, std::vector<TracePoint>& points);

// Orders the points into a chain: for each position i in turn, the nearest
// of the points after it (of equally near ones the first in the array as it
// then stands) is swapped into position i + 1. ChainOrder finds each through
// a grid of cells and gives exactly the order of ChainOrderAllPairs, which
// compares all pairs. keepGoing is asked now and then; when it answers
// false the ordering stops there and the result is false.
bool ChainOrder(std::vector<TracePoint>& points, const std::function<bool()>& keepGoing = {});
void ChainOrderAllPairs(std::vector<TracePoint>& points);

}  // namespace sketch
