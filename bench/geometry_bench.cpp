// The kernel's crossings, sweeps and fillets run in the inner loops of island
// pocketing, picking, chaining and the contour compiler; this guards their
// cost per call against regressions.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "core/geometry_kernel.h"

namespace {

constexpr double pi = std::numbers::pi;
constexpr int kCalls = 10'000'000;
constexpr std::size_t kInputs = 1024;  // a power of two, cycled through

// Builds 1,024 line and arc pairs from a fixed seed, so every run times the same inputs, and
// cycles through them so the kernel sees varied cases rather than one case the branch predictor
// has learnt.
void BM_IntersectElementsLineArc(benchmark::State& state) {
  std::mt19937_64 random(1);
  std::uniform_real_distribution<double> coordinate(-50, 50), radius(5, 60), angle(0, 2 * pi);
  std::vector<ElementGeometry> lines(kInputs), arcs(kInputs);
  for (std::size_t i = 0; i < kInputs; ++i) {
    lines[i] = {1, coordinate(random), coordinate(random), coordinate(random), coordinate(random), 0};
    arcs[i] = {2, coordinate(random), coordinate(random), radius(random), angle(random), angle(random)};
  }
  GeometryKernel k;
  std::size_t i = 0;
  for (auto _ : state) {
    // Masking with kInputs - 1 is i % kInputs without a division: i = 1030 gives 1030 & 1023 = 6.
    const ElementGeometry& l = lines[i & (kInputs - 1)];
    const ElementGeometry& a = arcs[i & (kInputs - 1)];
    ++i;
    double x1, y1, x2, y2;
    benchmark::DoNotOptimize(
        k.IntersectElements(l.Type, l.V1, l.V2, l.V3, l.V4, l.V5, a.Type, a.V1, a.V2, a.V3, a.V4, a.V5, x1, y1, x2, y2));
    // The crossing comes back through references, so keeping x1 alive stops the compiler from
    // dropping the call's output.
    benchmark::DoNotOptimize(x1);
  }
}

void BM_ArcSweepAngle(benchmark::State& state) {
  std::mt19937_64 random(2);
  std::uniform_real_distribution<double> angle(0, 2 * pi), sign(-1, 1);
  std::vector<ElementGeometry> arcs(kInputs);
  // The third value is drawn from -1 to 1, so both of its signs are timed.
  for (auto& a : arcs) a = {2, 0, 0, sign(random), angle(random), angle(random)};
  std::size_t i = 0;
  for (auto _ : state) {
    const ElementGeometry& a = arcs[i++ & (kInputs - 1)];
    double sweep;
    // Static, so no kernel object is built.
    GeometryKernel::ArcSweepAngle(a.V3, a.V4, a.V5, sweep);
    benchmark::DoNotOptimize(sweep);
  }
}

void BM_FilletElementsLineLine(benchmark::State& state) {
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> coordinate(-100, 100), turn(0.1, 2.5), heading(0, 2 * pi);
  std::vector<ElementGeometry> firsts(kInputs), seconds(kInputs);
  for (std::size_t i = 0; i < kInputs; ++i) {
    double cx = coordinate(random), cy = coordinate(random), a1 = heading(random);
    double a2 = a1 + (i % 2 ? turn(random) : -turn(random));
    // With a1 = 0 and a corner at (0, 0), this line runs from (-40, 0) to (0, 0), ending where the
    // second line starts.
    firsts[i] = {1, cx - 40 * std::cos(a1), cy - 40 * std::sin(a1), cx, cy, 0};
    seconds[i] = {1, cx, cy, cx + 40 * std::cos(a2), cy + 40 * std::sin(a2), 0};
  }
  GeometryKernel k;
  std::size_t i = 0;
  for (auto _ : state) {
    // FilletElements reads its lines from these members, so both must be set before each call; its
    // arc is read back from FilletArc.
    k.FilletFirst = firsts[i & (kInputs - 1)];
    k.FilletSecond = seconds[i & (kInputs - 1)];
    ++i;
    benchmark::DoNotOptimize(k.FilletElements(2));
    benchmark::DoNotOptimize(k.FilletArc);
  }
}

}  // namespace

// A fixed count of ten million calls makes each run time the same work.
BENCHMARK(BM_IntersectElementsLineArc)->Iterations(kCalls);
BENCHMARK(BM_ArcSweepAngle)->Iterations(kCalls);
BENCHMARK(BM_FilletElementsLineLine)->Iterations(kCalls);
