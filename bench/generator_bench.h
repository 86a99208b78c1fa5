#pragma once
// What the generator benchmarks share: the milling project of 254 labels,
// the numbers of a program as the baseline formats them again, and the timing
// of generation against that baseline.
#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <system_error>
#include <vector>

#include "core/data_text.h"
#include "ncoutput/nc_program.h"

namespace generatorbench {

// Contours 1..254, each two elements, except contour big: a closed polygon of
// 2,000 lines on a circle of radius 100.
inline std::vector<std::string> LabelContours(int big) {
  auto n = [](int v) { return std::to_string(v); };
  std::vector<std::string> lines;
  for (int k = 1; k <= 254; ++k) {
    lines.push_back("%" + n(k));
    if (k == big) {
      for (int i = 0; i <= 2000; ++i) {
        const double a = 2 * std::numbers::pi * i / 2000;
        lines.push_back("x" + DataTextServices::FormatNumber(4, 100 * std::cos(a)) + " y" +
                        DataTextServices::FormatNumber(4, 100 * std::sin(a)));
      }
    } else {
      lines.push_back("g41");
      lines.push_back("x" + n(k) + " y0");
      lines.push_back("x" + n(k + 5) + " y5 b5");
    }
    lines.emplace_back();
  }
  return lines;
}

// The numbers of the program's lines, as the baseline formats them again.
inline std::vector<double> Numbers(const std::vector<std::string>& lines) {
  std::vector<double> numbers;
  for (const std::string& line : lines) {
    const char* p = line.data();
    const char* end = p + line.size();
    while (p < end) {
      if ((*p >= '0' && *p <= '9') || (*p == '-' && p + 1 < end && p[1] >= '0' && p[1] <= '9')) {
        double v = 0;
        const auto r = std::from_chars(p, end, v);
        if (r.ec == std::errc()) {
          numbers.push_back(v);
          p = r.ptr;
          continue;
        }
      }
      ++p;
    }
  }
  return numbers;
}

struct TimesT {
  double Generating = 0;  // seconds over all iterations
  double Baseline = 0;
  std::size_t Bytes = 0;  // of the program as written
};

// Runs the state's iterations: each generates the program of In and then, as
// the baseline, formats every number of Numbers and writes all the program's
// bytes.
inline TimesT TimeOverNumbers(benchmark::State& state, nc::GeneratorResult (*generate)(const nc::GeneratorInput&),
                              const nc::GeneratorInput& in, const std::vector<double>& numbers) {
  std::chrono::steady_clock::duration generating{}, baseline{};
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    auto result = generate(in);
    benchmark::DoNotOptimize(result.Lines.data());
    const auto t1 = std::chrono::steady_clock::now();
    std::string out;
    for (double v : numbers) out += DataTextServices::FormatNumber(3, v);
    out.clear();
    for (const std::string& line : result.Lines) {
      out += line;
      out += "\r\n";
    }
    benchmark::DoNotOptimize(out.data());
    bytes = out.size();
    const auto t2 = std::chrono::steady_clock::now();
    generating += t1 - t0;
    baseline += t2 - t1;
  }
  return {std::chrono::duration<double>(generating).count(), std::chrono::duration<double>(baseline).count(), bytes};
}

}  // namespace generatorbench
