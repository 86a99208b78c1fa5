#pragma once
// Printing and comparing kernel elements in tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

#include "core/geometry_kernel.h"

inline std::string Describe(const ElementGeometry& e) {
  std::ostringstream s;
  s.precision(17);
  s << "(" << e.Type << ", " << e.V1 << ", " << e.V2 << ", " << e.V3 << ", " << e.V4 << ", " << e.V5 << ")";
  return s.str();
}

// Angles that differ by a whole turn name the same direction.
inline double AngleGap(double a, double b) {
  constexpr double pi = std::numbers::pi;
  double d = std::fmod(std::fabs(a - b), 2 * pi);
  return std::min(d, 2 * pi - d);
}

// Equal within tolerance; an arc's angles may differ by whole turns.
inline void ExpectSameElement(const ElementGeometry& got, const ElementGeometry& want, double tolerance,
                              const std::string& what) {
  EXPECT_EQ(got.Type, want.Type) << what << ": got " << Describe(got);
  EXPECT_NEAR(got.V1, want.V1, tolerance) << what << ": got " << Describe(got);
  EXPECT_NEAR(got.V2, want.V2, tolerance) << what << ": got " << Describe(got);
  EXPECT_NEAR(got.V3, want.V3, tolerance) << what << ": got " << Describe(got);
  if (want.Type == 2.0) {
    EXPECT_LE(AngleGap(got.V4, want.V4), tolerance) << what << ": got " << Describe(got);
    EXPECT_LE(AngleGap(got.V5, want.V5), tolerance) << what << ": got " << Describe(got);
  } else {
    EXPECT_NEAR(got.V4, want.V4, tolerance) << what << ": got " << Describe(got);
    EXPECT_NEAR(got.V5, want.V5, tolerance) << what << ": got " << Describe(got);
  }
}
