// Every reader of the system (contour language, process lists, tool library,
// ASCII STL, STEP) goes through GetKeywordValue, so it should cost little more
// than converting the same numbers with std::from_chars alone. Each benchmark
// reads one line both ways in turn in every iteration, a thousand times each,
// and reports keyword/from_chars, the ratio of the two.
#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <string>
#include <string_view>

#include "core/data_text.h"
#include "thread_clock.h"

namespace {

const std::string VertexLine = "      vertex 1.5 -2.25 3e1";
const std::string ContourLine = "G1 X12.5 Y-3.25 Z-2 RND0.5 F250 S1200 M3";
// Callers pass literal keywords, whose lengths are known when compiling.
constexpr std::string_view ContourKeywords[] = {"X", "Y", "Z", "RND", "F", "S", "M"};

// The baseline: split at blanks, skip each token's letters and convert the
// rest with from_chars, once for the whole line.
double FromCharsLoop(std::string_view line) {
  double sum = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    std::size_t end = line.find(' ', i);
    if (end == std::string_view::npos) end = line.size();
    std::size_t first = i;
    while (first < end && ((line[first] >= 'A' && line[first] <= 'Z') || (line[first] >= 'a' && line[first] <= 'z')))
      ++first;
    double v = 0;
    if (std::from_chars(line.data() + first, line.data() + end, v).ec == std::errc()) sum += v;
    i = end;
  }
  return sum;
}

using Clock = ThreadClock;
constexpr int kReads = 1000;

// Times both ways of reading in turn and reports their ratio.
template <class Keyword, class Baseline>
void Compare(benchmark::State& state, Keyword keyword, Baseline baseline) {
  Clock::duration keywordTime{}, baselineTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kReads; ++i) benchmark::DoNotOptimize(keyword());
    const auto t1 = Clock::now();
    for (int i = 0; i < kReads; ++i) benchmark::DoNotOptimize(baseline());
    const auto t2 = Clock::now();
    keywordTime += t1 - t0;
    baselineTime += t2 - t1;
  }
  const double reads = static_cast<double>(state.iterations()) * kReads;
  state.counters["keyword_ns"] = std::chrono::duration<double, std::nano>(keywordTime).count() / reads;
  state.counters["from_chars_ns"] = std::chrono::duration<double, std::nano>(baselineTime).count() / reads;
  state.counters["keyword/from_chars"] =
      std::chrono::duration<double>(keywordTime).count() / std::chrono::duration<double>(baselineTime).count();
}

void BM_GetKeywordValue_Vertex(benchmark::State& state) {
  DataTextServices services;
  Compare(
      state,
      [&] {
        double sum = services.GetKeywordValue(VertexLine, "vertex");
        return sum + services.Values[2] + services.Values[3];
      },
      [] { return FromCharsLoop(VertexLine); });
}

// One call per keyword, as the contour compiler reads a line.
void BM_GetKeywordValue_Contour(benchmark::State& state) {
  DataTextServices services;
  Compare(
      state,
      [&] {
        double sum = 0;
        for (std::string_view key : ContourKeywords) sum += services.GetKeywordValue(ContourLine, key);
        return sum;
      },
      [] { return FromCharsLoop(ContourLine); });
}

}  // namespace

BENCHMARK(BM_GetKeywordValue_Vertex);
BENCHMARK(BM_GetKeywordValue_Contour);
