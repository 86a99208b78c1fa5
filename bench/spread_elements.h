#pragma once
// Elements spread over the world rectangle that a view shows at one unit a
// pixel with the origin at the picture's centre: short lines and arcs up to a
// quarter turn, as machining paths and drawings are. Element i is a line when
// i is even, else an arc, counter-clockwise when i % 4 is 1.
#include <array>
#include <cmath>
#include <numbers>
#include <random>

class SpreadElements {
public:
  SpreadElements(unsigned seed, int width, int height)
      : random_(seed), x_(-width / 2.0 + 60, width / 2.0 - 60), y_(-height / 2.0 + 60, height / 2.0 - 60) {}

  // Element i's type (1 line, 2 arc) and its five values.
  void Next(int i, double& type, std::array<double, 5>& g) {
    constexpr double pi = std::numbers::pi;
    if (i % 2 == 0) {
      const double x1 = x_(random_), y1 = y_(random_);
      type = 1;
      g = {x1, y1, x1 + length_(random_), y1 + length_(random_), 0};
    } else {
      const double r = radius_(random_) * (i % 4 == 1 ? 1 : -1), a = angle_(random_);
      const double end = std::fmod(a + (r > 0 ? 1 : -1) * sweep_(random_) + 4 * pi, 2 * pi);
      type = 2;
      g = {x_(random_), y_(random_), r, a, end};
    }
  }

private:
  std::mt19937 random_;
  std::uniform_real_distribution<double> x_, y_;
  std::uniform_real_distribution<double> length_{-40, 40}, radius_{5, 50}, angle_{0, 2 * std::numbers::pi},
      sweep_{0.2, std::numbers::pi / 2};
};
