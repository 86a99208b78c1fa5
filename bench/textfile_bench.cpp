// Reading large text files (drawings, meshes, NC programs) goes through the
// one decoder; its cost should stay close to copying the bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "core/textfile.h"

namespace {

std::string SampleText(bool eightBit) {
  std::string line = eightBit ? "L X+12.5 Y-3.25 R0 F MAX ; Au\xDF" "enkontur \xC4nderung\r\n"
                              : "  facet normal 0 0 1\r\n    vertex 1.5 -2.25 3e1\r\n";
  std::string s;
  while (s.size() < (4u << 20)) s += line;
  return s;
}

void BM_CopyBytes(benchmark::State& state) {
  std::string text = SampleText(state.range(0));
  for (auto _ : state) {
    std::string copy(text);
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_Decode(benchmark::State& state) {
  std::string text = SampleText(state.range(0));
  for (auto _ : state) {
    std::string s = textfile::Decode(text, textfile::CodePage::Windows1252);
    benchmark::DoNotOptimize(s.data());
  }
  state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_SplitLines(benchmark::State& state) {
  std::string text = SampleText(false);
  for (auto _ : state) benchmark::DoNotOptimize(textfile::SplitLines(text));
  state.SetBytesProcessed(state.iterations() * text.size());
}

}  // namespace

BENCHMARK(BM_CopyBytes)->Arg(0)->Arg(1);
BENCHMARK(BM_Decode)->Arg(0)->Arg(1);
BENCHMARK(BM_SplitLines);
