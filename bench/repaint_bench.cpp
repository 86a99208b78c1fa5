// Every change to the contours ends in one repaint tick: it joins the texts
// of all contour slots and compiles them, runs the process table and paints
// the scene. The compiler and the interpreter are the work; the tick's own
// part (joining the texts, the caption, the refresh) should add little.
// BM_RepaintTick runs one tick over 254 drawn contours, a process table of
// one contour milling row per contour, and the scene's paint into a 1920 x
// 1080 picture, and reports, measured in the same iterations, the share of
// the text building, the share of the paint and the ratio of the whole tick
// to the compilation alone. Its argument is the number of blocks per contour
// (37 gives about 370 lines and 94,000 elements); the per-element time over
// the three sizes shows whether the tick stays linear.
#include <benchmark/benchmark.h>

#include <QImage>
#include <chrono>
#include <string>
#include <vector>

#include "core/settings_form.h"
#include "drawn_contour.h"
#include "gui_application.h"
#include "main_forms.h"
#include "mainwindow/scene_paint.h"
#include "thread_clock.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// The main window's forms with a drawn contour of the given blocks in every
// slot and a process row milling each contour.
struct Forms : MainForms {
  explicit Forms(int blocks) {
    EnsureApplication();
    CreateForm<TFormaSettings>();
    FormaProgram = Forma.get();
    TForma& main = *Forma;
    main.ProjectType = 3;
    main.BitmapWidth = kWidth;
    main.BitmapHeight = kHeight;
    for (int n = 1; n <= TFormaGeom::SlotCount; ++n)
      FormaGeom->ContourTexts[static_cast<std::size_t>(n)] = DrawnContour(n, blocks);
    TFormaStringGrid& grid = *FormaStringGrid;
    grid.SetupProcessGrid();
    grid.StringGrid.SetSize(grid.StringGrid.ColCount, TFormaGeom::SlotCount + 1);
    for (int n = 1; n <= TFormaGeom::SlotCount; ++n) {
      const std::pair<const char*, std::string> cells[] = {
          {"Name", "Contour " + std::to_string(n)}, {"Tool", "Mill"}, {"T", "1"},   {"S", "1000"},
          {"FV", "100"},  {"FH", "200"}, {"CN", "91"}, {"CZ0", "0"}, {"CZ1", "2"}, {"CZ2", "2"},
          {"CZ3", "5"},   {"Label", std::to_string(n)}};
      for (const auto& [header, value] : cells) {
        int column = -1;
        if (grid.FindColumn(header, column)) grid.SetCell(column, n, value);
      }
    }
  }
  ~Forms() {
    FormaProgram = nullptr;
    DestroyForm<TFormaSettings>();
  }
};

double Seconds(ThreadClock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_RepaintTick(benchmark::State& state) {
  Forms forms(static_cast<int>(state.range(0)));
  QImage picture(kWidth, kHeight, QImage::Format_RGB32);
  // A first tick builds the program; the view is fitted to it.
  Forma->TimerRepaint.armOnce();
  Forma->TimerRepaint.fire();
  Forma->ActionReferensExecute();
  ThreadClock::duration building{}, compiling{}, ticking{}, painting{};
  std::string error;
  std::vector<std::string> text;
  for (auto _ : state) {
    const auto t0 = ThreadClock::now();
    text.clear();
    TForma::JoinContourTexts(*FormaGeom, text);
    const auto t1 = ThreadClock::now();
    FormaGeom->CompileContours(text, error);
    const auto t2 = ThreadClock::now();
    Forma->TimerRepaint.armOnce();
    Forma->TimerRepaint.fire();
    const auto t3 = ThreadClock::now();
    DrawScene(picture, *Forma);
    const auto t4 = ThreadClock::now();
    building += t1 - t0;
    compiling += t2 - t1;
    ticking += t4 - t2;
    painting += t4 - t3;
    benchmark::DoNotOptimize(picture.constBits());
  }
  if (!FormaStringGrid->Caption.empty()) state.SkipWithError(FormaStringGrid->Caption.c_str());
  const double elements = FormaGeom->ElementCount;
  state.counters["elements"] = elements;
  state.counters["program elements"] = Forma->ProgramElementCount;
  state.counters["lines"] = static_cast<double>(text.size());
  state.counters["tick/compile"] = Seconds(ticking) / Seconds(compiling);
  state.counters["build/compile"] = Seconds(building) / Seconds(compiling);
  state.counters["paint/tick"] = Seconds(painting) / Seconds(ticking);
  state.counters["tick_ns/element"] =
      Seconds(ticking) * 1e9 / (elements * static_cast<double>(state.iterations()));
  state.counters["interpreter runs"] = FormaStringGrid->ActionAutoRuns;
  state.SetComplexityN(static_cast<std::int64_t>(elements));
}

}  // namespace

BENCHMARK(BM_RepaintTick)->Arg(9)->Arg(18)->Arg(37)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
