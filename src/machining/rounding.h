#pragma once
// Rounding of the tool-path code: to the nearest whole number, halves to
// the even neighbour.
#include <cmath>
#include <cstdint>
#include <limits>

inline double RoundHalfEven(double v) { return std::nearbyint(v); }

// RoundHalfEven as a 32-bit integer, held within the integer's range (a
// spindle speed typed as 1e12 must not overflow).
inline std::int32_t RoundToInt32(double v) {
  const double r = std::nearbyint(v);
  if (std::isnan(r)) return 0;
  if (r <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  if (r >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(r);
}
