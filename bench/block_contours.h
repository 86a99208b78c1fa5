#pragma once
// The drawn contours of the interpreter and tool-centre benchmarks: n
// contours, alternately G41 and G42, each of 18 blocks of ten lines and arcs
// from (0, 0) along X.
#include <string>
#include <vector>

namespace block_contours {

inline std::string N(int v) { return std::to_string(v); }

// A block from (a, y) to (a + 60, y). Wide: its arcs are wide enough for a
// Ø4 tool on either side and meet no neighbour at a cusp, so that the
// tool-centre check passes the whole contour.
inline void AddBlock(std::vector<std::string>& lines, int a, bool wide) {
  lines.push_back("x" + N(a + 10));
  lines.push_back("y10");
  lines.push_back("x" + N(a + 20) + " y20");
  lines.push_back("x" + N(a + 30) + " y10 b10");
  lines.push_back("y0");
  if (wide) {
    lines.push_back("x" + N(a + 40) + " y10 b10");
    lines.push_back("x" + N(a + 50) + " y0 b-10");
    lines.push_back("x" + N(a + 55) + " y5");
  } else {
    lines.push_back("x" + N(a + 40) + " b5");
    lines.push_back("x" + N(a + 50) + " y0 b-5");
    lines.push_back("x" + N(a + 55) + " y5 b-5 2");
  }
  lines.push_back("y0");
  lines.push_back("x" + N(a + 60));
}

inline std::vector<std::string> Contours(int count, bool wide) {
  std::vector<std::string> lines;
  for (int n = 1; n <= count; ++n) {
    lines.push_back("%" + N(n));
    lines.push_back(n % 2 ? "g41" : "g42");
    lines.push_back("x0 y0");
    for (int block = 0; block < 18; ++block) AddBlock(lines, 60 * block, wide);
    lines.emplace_back();
  }
  return lines;
}

}  // namespace block_contours
