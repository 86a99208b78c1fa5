// Every number of the NC programs and generated texts is written by
// FormatNumber; it should cost little more than std::to_chars itself.
#include <benchmark/benchmark.h>

#include <charconv>
#include <random>
#include <string>
#include <vector>

#include "core/data_text.h"

namespace {

std::vector<double> SampleValues() {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(-2000.0, 2000.0);
  std::vector<double> values(4096);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Coordinates, whole numbers (feeds, speeds) and values that round to 0.
    values[i] = i % 4 == 0 ? static_cast<double>(static_cast<int>(coordinate(random))) : coordinate(random);
    if (i % 16 == 1) values[i] = 1e-7;
  }
  return values;
}

void BM_ToChars(benchmark::State& state) {
  const std::vector<double> values = SampleValues();
  char buffer[64];
  for (auto _ : state) {
    for (double v : values) {
      auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 4);
      benchmark::DoNotOptimize(result.ptr);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

void BM_FormatNumber(benchmark::State& state) {
  const std::vector<double> values = SampleValues();
  for (auto _ : state) {
    for (double v : values) {
      std::string text = DataTextServices::FormatNumber(4, v);
      benchmark::DoNotOptimize(text.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

}  // namespace

BENCHMARK(BM_ToChars);
BENCHMARK(BM_FormatNumber);
