// Text tracing after the text is rendered: the boundary scan, the chain
// order, the segments and the outlines of "12345" in DejaVu Sans at the
// trace's 500 pixels, against potrace tracing the same bitmap in the same
// run; and the trace of a 20-character text against that of "12345" (the
// chain order compares every point with the later ones when done as
// written). Each iteration times, in the thread's processor time, our
// trace of both texts and potrace's of the short one. Counters:
//   ours/potrace        target: at most 3
//   time20_over_time5   target: at most 5
#include <benchmark/benchmark.h>
#include <potracelib.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "gui_application.h"
#include "sketch/sketch_form.h"
#include "sketch/sketch_trace_paint.h"
#include "thread_clock.h"
#include "ui/platform.h"

namespace {

double Seconds(ThreadClock::duration d) { return std::chrono::duration<double>(d).count(); }

// The same pixels as potrace takes them: rows of machine words, the
// leftmost pixel in the highest bit; potrace's y runs upwards.
struct PotraceBitmap {
  std::vector<potrace_word> words;
  potrace_bitmap_t bitmap{};
  explicit PotraceBitmap(const sketch::TraceBitmap& b) {
    constexpr int bits = 8 * sizeof(potrace_word);
    const int dy = (b.Width + bits - 1) / bits;
    words.assign(static_cast<std::size_t>(dy) * static_cast<std::size_t>(b.Height), 0);
    for (int y = 0; y < b.Height; ++y)
      for (int x = 0; x < b.Width; ++x)
        if (b.Black(x, y))
          words[static_cast<std::size_t>((b.Height - 1 - y) * dy + x / bits)] |=
              potrace_word(1) << (bits - 1 - x % bits);
    bitmap = {b.Width, b.Height, dy, words.data()};
  }
};

// Our trace of a rendered text, into an empty sketch; the number of lines.
std::int32_t Trace(TFormaSketch& s, const sketch::TraceBitmap& bitmap) {
  s.RenderTraceText = [&bitmap](const std::string&, const ui::Font&, sketch::TraceBitmap& out) {
    out = bitmap;
    return true;
  };
  s.SpeedButtonTextScanClick();
  const std::int32_t lines = s.ElementCount;
  s.ClearSketchElements();
  return lines;
}

void BM_SketchTrace(benchmark::State& state) {
  EnsureApplication();
  ui::setPlatform(nullptr);
  CreateForm<TFormaDaten>();
  CreateForm<TFormaSettings>();
  CreateForm<TFormaSketch>();
  TFormaSketch& s = *FormaSketch;
  s.FontDialog = {"DejaVu Sans", -33};
  sketch::TraceBitmap shortText, longText;
  RenderTraceText("12345", s.FontDialog, shortText);
  RenderTraceText("12345678901234567890", s.FontDialog, longText);
  const PotraceBitmap forPotrace(shortText);
  potrace_param_t* param = potrace_param_default();

  ThreadClock::duration ours{}, theirs{}, longer{};
  std::int32_t lines = 0;
  bool traced = true;
  for (auto _ : state) {
    const auto t0 = ThreadClock::now();
    lines = Trace(s, shortText);
    const auto t1 = ThreadClock::now();
    potrace_state_t* result = potrace_trace(param, &forPotrace.bitmap);
    const auto t2 = ThreadClock::now();
    traced = traced && lines > 0 && result && result->status == POTRACE_STATUS_OK && Trace(s, longText) > lines;
    const auto t3 = ThreadClock::now();
    potrace_state_free(result);
    ours += t1 - t0;
    theirs += t2 - t1;
    longer += t3 - t2;
  }
  potrace_param_free(param);
  DestroyForm<TFormaSketch>();
  DestroyForm<TFormaSettings>();
  DestroyForm<TFormaDaten>();
  ResetGlobals();
  if (!traced) state.SkipWithError("a trace gave nothing");
  const double n = static_cast<double>(state.iterations());
  state.counters["lines"] = lines;
  state.counters["ours_ms"] = Seconds(ours) * 1e3 / n;
  state.counters["potrace_ms"] = Seconds(theirs) * 1e3 / n;
  state.counters["long_ms"] = Seconds(longer) * 1e3 / n;
  state.counters["ours/potrace"] = Seconds(ours) / Seconds(theirs);
  state.counters["time20_over_time5"] = Seconds(longer) / Seconds(ours);
}

}  // namespace

BENCHMARK(BM_SketchTrace)->Unit(benchmark::kMillisecond)->MinTime(3.0);
