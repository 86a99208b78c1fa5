// The buffer approximated by short lines: a 1000 x 1000 square at the finest
// tolerance, 0.001, which offers forty million points and writes four
// million lines. The benchmark runs the command's loop and a plain loop that
// offers the same points and writes the same lines with FormatNumber in turn
// in every iteration, in the thread's processor time, and reports their
// ratio ("ratio", the command over the plain loop) and the text's size.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/data_text.h"
#include "core/novalue.h"
#include "main_forms.h"
#include "thread_clock.h"

namespace {

constexpr double kSide = 1000;
constexpr double kTolerance = 0.001;

using Corner = std::array<double, 2>;
constexpr std::array<Corner, 5> kCorners = {{{0, 0}, {kSide, 0}, {kSide, kSide}, {0, kSide}, {0, 0}}};

// The same points and lines without the buffer, the element walk or the
// kernel's helpers.
void PlainLoop(std::vector<std::string>& lines) {
  constexpr double h = 0.0001;
  double lastX = NoValue, lastY = NoValue;
  for (std::size_t c = 0; c + 1 < kCorners.size(); ++c) {
    const double x0 = kCorners[c][0], y0 = kCorners[c][1];
    const double dx = kCorners[c + 1][0] - x0, dy = kCorners[c + 1][1] - y0;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double angle = std::atan2(dy, dx);
    const double cs = std::cos(angle), sn = std::sin(angle);
    for (long long k = 0;; ++k) {
      const double d = std::min(static_cast<double>(k) * h, length);
      const double x = x0 + d * cs, y = y0 + d * sn;
      if ((x - lastX) * (x - lastX) + (y - lastY) * (y - lastY) >= kTolerance * kTolerance) {
        lastX = x;
        lastY = y;
        lines.push_back("x" + DataTextServices::FormatNumber(3, x) + " y" + DataTextServices::FormatNumber(3, y));
      }
      if (d >= length) break;
    }
  }
}

void BM_ApproximateSquareOverPlainLoop(benchmark::State& state) {
  MainForms forms;
  TForma& main = *Forma;
  for (std::size_t c = 0; c + 1 < kCorners.size(); ++c) {
    if (!main.AddBufferElement()) return state.SkipWithError("the buffer is full");
    main.CurrentBufferElement->ElementType = 1;
    main.CurrentBufferElement->Geometry = {kCorners[c][0], kCorners[c][1], kCorners[c + 1][0], kCorners[c + 1][1], 0};
  }
  ThreadClock::duration command{}, plain{};
  std::size_t written = 0, bytes = 0, plainWritten = 0;
  for (auto _ : state) {
    std::vector<std::string> lines, plainLines;
    const auto t0 = ThreadClock::now();
    main.ApproximateBuffer(kTolerance, lines);
    const auto t1 = ThreadClock::now();
    PlainLoop(plainLines);
    const auto t2 = ThreadClock::now();
    command += t1 - t0;
    plain += t2 - t1;
    written = lines.size();
    plainWritten = plainLines.size();
    bytes = 0;
    for (const std::string& line : lines) bytes += line.size() + 2;
  }
  if (written != plainWritten) state.SkipWithError("the two loops wrote different line counts");
  state.counters["ratio"] = std::chrono::duration<double>(command).count() / std::chrono::duration<double>(plain).count();
  state.counters["lines"] = static_cast<double>(written);
  state.counters["text_bytes"] = static_cast<double>(bytes);
}

}  // namespace

BENCHMARK(BM_ApproximateSquareOverPlainLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
