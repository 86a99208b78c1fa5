// Reading large text files (drawings, meshes, NC programs) goes through the
// one decoder and the one line splitter; each should cost about what the
// plainest way of doing the same costs. Each benchmark runs both sides in
// turn in every iteration and reports their ratio:
//   BM_SplitLines  the views that SplitLines gives against a plain memchr
//                  split of the same bytes at LF into views (target: at most
//                  2); the lines as strings against the same split
//   BM_Decode      Decode of 8-bit text (Windows-1252) against iconv
//                  converting the same bytes to UTF-8 (target: at most 1)
//   BM_CopyBytes   copying the bytes, for scale
#include <benchmark/benchmark.h>

#include <iconv.h>

#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/textfile.h"
#include "thread_clock.h"

namespace {

using Clock = ThreadClock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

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
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// The plain split: views between the LFs, found with memchr.
void MemchrSplit(std::string_view text, std::vector<std::string_view>& lines) {
  lines.clear();
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (!lf) lf = end;
    lines.emplace_back(p, static_cast<std::size_t>(lf - p));
    p = lf + 1;
  }
}

void BM_SplitLines(benchmark::State& state) {
  const std::string text = SampleText(false);
  std::vector<std::string_view> views, plain;
  Clock::duration split{}, strings{}, baseline{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    textfile::SplitLines(text, views);
    const auto t1 = Clock::now();
    MemchrSplit(text, plain);
    const auto t2 = Clock::now();
    std::vector<std::string> lines = textfile::SplitLines(text);
    const auto t3 = Clock::now();
    benchmark::DoNotOptimize(views.data());
    benchmark::DoNotOptimize(plain.data());
    benchmark::DoNotOptimize(lines.data());
    split += t1 - t0;
    baseline += t2 - t1;
    strings += t3 - t2;
  }
  if (views.size() != plain.size()) state.SkipWithError("the splits differ");
  const double bytes = static_cast<double>(text.size()) * static_cast<double>(state.iterations());
  state.counters["split_MB/s"] = bytes / Seconds(split) / 1e6;
  state.counters["memchr_MB/s"] = bytes / Seconds(baseline) / 1e6;
  state.counters["split/memchr"] = Seconds(split) / Seconds(baseline);
  state.counters["strings/memchr"] = Seconds(strings) / Seconds(baseline);
}

// iconv converting the whole text into a buffer large enough for it.
void Iconv(iconv_t cd, std::string_view text, std::string& out) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(text.data());
  std::size_t srcLeft = text.size();
  char* dst = out.data();
  std::size_t dstLeft = out.size();
  iconv(cd, &src, &srcLeft, &dst, &dstLeft);
}

void BM_Decode(benchmark::State& state) {
  const std::string text = SampleText(true);
  iconv_t cd = iconv_open("UTF-8", "CP1252");
  std::string converted(text.size() * 3, '\0');
  Clock::duration decode{}, baseline{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    std::string s = textfile::Decode(text, textfile::CodePage::Windows1252);
    const auto t1 = Clock::now();
    Iconv(cd, text, converted);
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(s.data());
    benchmark::DoNotOptimize(converted.data());
    decode += t1 - t0;
    baseline += t2 - t1;
  }
  iconv_close(cd);
  const double bytes = static_cast<double>(text.size()) * static_cast<double>(state.iterations());
  state.counters["decode_MB/s"] = bytes / Seconds(decode) / 1e6;
  state.counters["iconv_MB/s"] = bytes / Seconds(baseline) / 1e6;
  state.counters["decode/iconv"] = Seconds(decode) / Seconds(baseline);
}

}  // namespace

BENCHMARK(BM_CopyBytes)->Arg(0)->Arg(1);
BENCHMARK(BM_SplitLines);
BENCHMARK(BM_Decode);
