#include "machining/pass_depths.h"

#include <algorithm>
#include <cmath>

#include "core/data_text.h"
#include "core/novalue.h"

namespace passes {

namespace {

bool Given(double v) { return v != NoValue; }

// A row without a depth still cuts, this far below the surface.
constexpr double kLeastDepth = 0.0001;
// A pass that comes within this of the bottom is the bottom pass, so that
// sums of decimal steps end there and not one hair above it.
constexpr double kBottomReach = 1e-9;
// The safety distance of a depth-pass contour.
constexpr double kLeastSafety = 1;
constexpr double kMostSafety = 10;
// A step fine enough to make so many passes may lie below a thousandth;
// below the last of these decimals it would read as 0, no step at all.
constexpr int kStepDecimals = 6;
constexpr double kLeastWrittenStep = 0.000001;
// Past this a count has no last digit worth writing.
constexpr double kCountable = 1e15;

}  // namespace

ContourPassesT ContourPassDepths(double Surface, double Depth, double Step) {
  double depth = Given(Depth) ? std::fabs(Depth) : 0;
  if (depth == 0) depth = kLeastDepth;
  double step = Given(Step) ? std::fabs(Step) : 0;
  if (step == 0) step = depth;
  const double bottom = Surface - depth;
  // Pass k lies at Surface - k·step; the first one to come within reach of
  // the bottom is the bottom pass and the last.
  auto reaches = [&](double k) {
    const double z = Surface - k * step;
    return z < bottom + kBottomReach || z <= bottom;
  };
  ContourPassesT passes;
  double n = std::max(1.0, std::floor((depth - kBottomReach) / step) + 1);
  if (n <= kMostPasses) {
    // The quotient may be a rounding off the first pass that reaches.
    while (n > 1 && reaches(n - 1)) --n;
    while (!reaches(n) && n <= kMostPasses) ++n;
  }
  passes.Count = n;
  if (n > kMostPasses) return passes;
  const auto count = static_cast<std::size_t>(n);
  passes.Depths.reserve(count);
  for (std::size_t k = 1; k < count; ++k) passes.Depths.push_back(Surface - static_cast<double>(k) * step);
  passes.Depths.push_back(bottom);
  return passes;
}

double DepthContourPassCount(double Safety, double Depth, double Step) {
  const double safety = std::clamp(Given(Safety) ? std::fabs(Safety) : kLeastSafety, kLeastSafety, kMostSafety);
  const double depth = Given(Depth) ? std::fabs(Depth) : 0;
  const double full = safety + depth;
  double step = Given(Step) ? std::fabs(Step) : 0;
  if (step == 0 || step > full) step = full;
  return std::max(1.0, std::ceil(full / step));
}

std::string TooManyPassesValue(double Step, double Count) {
  auto write = [](int decimals, double v) { return DataTextServices::FormatNumber(decimals, v); };
  const double step = std::fabs(Step);
  const std::string stepText = step < kLeastWrittenStep ? "CI<" + write(kStepDecimals, kLeastWrittenStep)
                                                        : "CI=" + write(kStepDecimals, step);
  const std::string count = Count < kCountable ? write(0, Count) : ">" + write(0, kCountable);
  return stepText + ": " + count + " > " + write(0, kMostPasses);
}

}  // namespace passes
