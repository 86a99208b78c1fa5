#pragma once
// A contour as the system writes drawn contours: x, y and b lines, ten lines
// of lines and arcs per block, so a store of any size can be made from it.
#include <string>
#include <vector>

inline std::vector<std::string> DrawnContour(int n, int blocks) {
  auto N = [](int v) { return std::to_string(v); };
  std::vector<std::string> lines = {"(Contour " + N(n) + ")", n % 2 ? "g41" : "g42", "x0 y0"};
  for (int block = 0; block < blocks; ++block) {
    const int a = 60 * block;
    for (std::string line : {"x" + N(a + 10), std::string("y10"), "x" + N(a + 20) + " y20",
                             "x" + N(a + 30) + " y10 b10", std::string("y0"), "x" + N(a + 40) + " b5",
                             "x" + N(a + 50) + " y0 b-5", "x" + N(a + 55) + " y5 b-5 2", std::string("y0"),
                             "x" + N(a + 60)})
      lines.push_back(std::move(line));
  }
  return lines;
}
