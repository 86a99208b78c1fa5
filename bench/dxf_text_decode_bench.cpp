// A text of a drawing may be long and made of formatting codes; its decoding
// must grow with its length, never rescan the whole text per code.
//
// BM_DxfTextDecodeGrowth/K decodes a text of 25,000 characters and one of
// 100,000 in turn, both of the same make:
//   growth = time(100,000) / time(25,000)        (target ≤ 4.5).
// K 0: every kind of code the decoding knows, over and over.
// K 1: codes nested in one another ("\\\…LLL"), so that each deletion joins
//      the text around it into the next code.
// Times are processor times of this thread, each side's the fastest of its
// iterations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "dxf/dxf_text_decode.h"
#include "thread_clock.h"

namespace {

std::string CodedText(int kind, std::size_t length) {
  if (kind == 1) return std::string(length / 2, '\\') + std::string(length / 2, 'L');
  const std::string piece =
      "{\\C1;\\H2.5x;Hole %%c20 \\S1^2;} \\U+00B10.1 &C&B&E&D %%U%%D%%P \\FGDT;n\\FGDT `\\L\\fArial|b1;\\P; ";
  std::string s;
  while (s.size() + piece.size() <= length) s += piece;
  s.append(length - s.size(), 'x');
  return s;
}

ThreadClock::duration Decode(const std::string& text) {
  const auto t0 = ThreadClock::now();
  dxf::DecodedText d = dxf::DecodeFormattedText(text, 1252);
  benchmark::DoNotOptimize(d);
  return ThreadClock::now() - t0;
}

void BM_DxfTextDecodeGrowth(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const std::string quarter = CodedText(kind, 25'000), whole = CodedText(kind, 100'000);
  auto quarterTime = ThreadClock::duration::max(), wholeTime = ThreadClock::duration::max();
  for (auto _ : state) {
    quarterTime = std::min(quarterTime, Decode(quarter));
    wholeTime = std::min(wholeTime, Decode(whole));
  }
  const auto seconds = [](ThreadClock::duration d) { return std::chrono::duration<double>(d).count(); };
  state.counters["growth"] = seconds(wholeTime) / seconds(quarterTime);
  state.counters["quarter_s"] = seconds(quarterTime);
  state.counters["text_s"] = seconds(wholeTime);
}

}  // namespace

BENCHMARK(BM_DxfTextDecodeGrowth)->Arg(0)->Arg(1)->Iterations(50)->Unit(benchmark::kMillisecond);
