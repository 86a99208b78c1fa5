// Every change to the contours ends in one repaint tick, which joins the texts
// of all contour slots and compiles them. The compiler is the work; the tick's
// own part (joining the texts, the caption, running the process table, the
// refresh) should add little. BM_RepaintTick runs one tick over 254 drawn
// contours and reports, measured in the same iterations, the share of the
// text building and the ratio of the whole tick to the compilation alone
// (target: at most 1.3). Its argument is the number of blocks per contour
// (37 gives about 370 lines and 94,000 elements); the per-element time over
// the three sizes shows whether the tick stays linear.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "drawn_contour.h"
#include "main_forms.h"

namespace {

// The main window's forms with a drawn contour of the given blocks in every slot.
struct Forms : MainForms {
  explicit Forms(int blocks) {
    for (int n = 1; n <= TFormaGeom::SlotCount; ++n)
      FormaGeom->ContourTexts[static_cast<std::size_t>(n)] = DrawnContour(n, blocks);
  }
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_RepaintTick(benchmark::State& state) {
  Forms forms(static_cast<int>(state.range(0)));
  std::chrono::steady_clock::duration building{}, compiling{}, ticking{};
  std::string error;
  std::vector<std::string> text;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    text.clear();
    TForma::JoinContourTexts(*FormaGeom, text);
    const auto t1 = std::chrono::steady_clock::now();
    FormaGeom->CompileContours(text, error);
    const auto t2 = std::chrono::steady_clock::now();
    Forma->TimerRepaint.armOnce();
    Forma->TimerRepaint.fire();
    const auto t3 = std::chrono::steady_clock::now();
    building += t1 - t0;
    compiling += t2 - t1;
    ticking += t3 - t2;
  }
  if (!FormaStringGrid->Caption.empty()) state.SkipWithError(FormaStringGrid->Caption.c_str());
  const double elements = FormaGeom->ElementCount;
  state.counters["elements"] = elements;
  state.counters["lines"] = static_cast<double>(text.size());
  state.counters["tick/compile"] = Seconds(ticking) / Seconds(compiling);
  state.counters["build/compile"] = Seconds(building) / Seconds(compiling);
  state.counters["tick_ns/element"] =
      Seconds(ticking) * 1e9 / (elements * static_cast<double>(state.iterations()));
  state.counters["interpreter runs"] = FormaStringGrid->ActionAutoRuns;
  state.SetComplexityN(static_cast<std::int64_t>(elements));
}

}  // namespace

BENCHMARK(BM_RepaintTick)->Arg(9)->Arg(18)->Arg(37)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
